#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

namespace QGVImpl {

class ErrorImpl;

// Common base of the core's implementation objects, which are held through std::shared_ptr.
class ObjectImpl : public QObject
{
    Q_OBJECT

public:
    explicit ObjectImpl(QObject *parent = nullptr);
    ~ObjectImpl() override;

    // The one wrapper registered for this object; reads null once that wrapper is destroyed.
    QObject *outer() const { return m_outer.data(); }
    void setOuter(QObject *outer);

    // While one lives, the objects this thread makes without a parent belong to home from the start: a
    // worker that reads a large document from outside makes its objects for the thread they are handed to,
    // so that their events and queued signals reach them there. They are still the worker's alone until
    // it hands them over.
    class MadeFor
    {
    public:
        explicit MadeFor(QThread *home);
        ~MadeFor();
        MadeFor(const MadeFor &) = delete;
        MadeFor &operator=(const MadeFor &) = delete;

    private:
        QThread *m_previous;
    };

signals:
    void errorOccurred(const std::shared_ptr<QGVImpl::ErrorImpl> &error);

private:
    QPointer<QObject> m_outer;
};

} // namespace QGVImpl
