#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QQmlParserStatus>

#include <memory>

namespace QGVImpl {
class ErrorImpl;
class ObjectImpl;
} // namespace QGVImpl

class QmlError;

// Base of every QML object of the mapping module ("RuntimeObject"). A wrapper holds one implementation
// object of the core library; the base keeps the last error it reported and the children declared inside it.
class QmlObject : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_CLASSINFO("DefaultProperty", "objects")

    // The class name without its leading "Qml".
    Q_PROPERTY(QString objectType READ objectType CONSTANT)
    // A new object on every read while an error is set; null otherwise.
    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlObject(QObject *parent = nullptr);
    ~QmlObject() override;

    void classBegin() override;
    void componentComplete() override;
    virtual std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const;

    // True while QML builds the object, between classBegin() and componentComplete().
    bool isInstantiating() const { return m_instantiating; }
    bool isOuter() const;

    QString objectType() const;
    static QString objectType(const QObject *object);

    QmlError *error() const;
    // Every non-empty error emits errorChanged, also the one already set; an empty one clears silently.
    void setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error);
    static std::shared_ptr<QGVImpl::ErrorImpl> errorWithMessage(const QString &message);
    // A refusal of the wrapper's own: logged at debug level in the category after the refusing function's
    // signature, then set as the error.
    void setRefusal(const QLoggingCategory &category, const char *function, const QString &message);

    // impl's registered wrapper, unless the script engine has let it go: a wrapper its garbage collector
    // queued for deletion only waits for the event loop, and scripts would read it as null.
    static QObject *liveOuter(const QGVImpl::ObjectImpl *impl);
    template<typename Impl>
    static QObject *liveOuter(const std::shared_ptr<Impl> &impl)
    {
        return liveOuter(static_cast<const QGVImpl::ObjectImpl *>(impl.get()));
    }

    // Parent of wrappers that must outlive whoever asked for them; lives until the process ends.
    static QObject *globalLifetimeParent();

    // Wires the implementation object's errors to this wrapper; subclasses call it after their own wiring.
    void connectSignals();

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);
    static int objectsCount(QQmlListProperty<QObject> *list);
    static QObject *objectAt(QQmlListProperty<QObject> *list, int index);
    static void objectsClear(QQmlListProperty<QObject> *list);

signals:
    void objectChanged();
    void componentCompleted();
    void errorChanged();

private:
    bool m_instantiating = false;
    // Children are owned through their QObject parent; one destroyed elsewhere reads as null.
    QList<QPointer<QObject>> m_objects;
    std::shared_ptr<QGVImpl::ErrorImpl> m_error;
    QMetaObject::Connection m_errorConnection;
};
