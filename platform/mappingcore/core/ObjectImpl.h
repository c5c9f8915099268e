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

signals:
    void errorOccurred(const std::shared_ptr<QGVImpl::ErrorImpl> &error);

private:
    QPointer<QObject> m_outer;
};

} // namespace QGVImpl
