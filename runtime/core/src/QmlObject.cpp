/*
 * Gives QML wrappers their shared plumbing: error state, build phase and child list. A core
 * object's errorOccurred signal runs setError(), which stores the error and emits errorChanged;
 * error() then hands out a fresh QmlError for it. Subclasses return their core object from
 * rtObjectImplSP() and call connectSignals() once it is set and again after replacing it. Between
 * classBegin() and componentComplete() that call does nothing, and completion makes the connection
 * instead.
 */
#include "QmlObject.h"

#include "ErrorImpl.h"
#include "ObjectImpl.h"
#include "QmlError.h"

#include <QQmlEngine>

QmlObject::QmlObject(QObject *parent)
    : QObject(parent)
{ }

QmlObject::~QmlObject() = default;

void QmlObject::classBegin()
{
    m_instantiating = true;
}

void QmlObject::componentComplete()
{
    // The flag must fall before connectSignals(), which returns at once while it is set; listeners
    // of componentCompleted then find the errors already wired.
    m_instantiating = false;
    connectSignals();
    emit componentCompleted();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlObject::rtObjectImplSP() const
{
    return {};
}

bool QmlObject::isOuter() const
{
    const auto impl = rtObjectImplSP();
    return impl && impl->outer();
}

void QmlObject::connectSignals()
{
    if (m_instantiating)
        return;
    const auto impl = rtObjectImplSP();
    if (!impl)
        return;
    // Only this wrapper's own earlier link is dropped: other wrappers of the same object keep theirs.
    disconnect(m_errorConnection);
    // With this wrapper as the receiver, Qt ends the link when either object is destroyed.
    m_errorConnection = connect(impl.get(), &QGVImpl::ObjectImpl::errorOccurred, this, &QmlObject::setError);
}

QString QmlObject::objectType() const
{
    return objectType(this);
}

QString QmlObject::objectType(const QObject *object)
{
    if (!object)
        return QString();
    const QString name = QString::fromLatin1(object->metaObject()->className());
    // QmlOrderBy gives "OrderBy"; a name without the prefix is returned whole.
    return name.startsWith(QLatin1String("Qml")) ? name.mid(3) : name;
}

QmlError *QmlObject::error() const
{
    if (!m_error)
        return nullptr;
    // No parent is given, so the JavaScript engine is free to collect the object once scripts let
    // go of it.
    auto *error = new QmlError(m_error, nullptr);
    QQmlEngine::setObjectOwnership(error, QQmlEngine::JavaScriptOwnership);
    return error;
}

void QmlObject::setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error)
{
    m_error = error;
    if (m_error)
        emit errorChanged();
}

std::shared_ptr<QGVImpl::ErrorImpl> QmlObject::errorWithMessage(const QString &message)
{
    return std::make_shared<QGVImpl::ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

void QmlObject::setRefusal(const QLoggingCategory &category, const char *function, const QString &message)
{
    qCDebug(category).noquote() << function << message;
    setError(errorWithMessage(message));
}

Q_GLOBAL_STATIC(QObject, s_globalLifetimeParent)

QObject *QmlObject::globalLifetimeParent()
{
    return s_globalLifetimeParent();
}

QQmlListProperty<QObject> QmlObject::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlObject::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlObject::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *owner = qobject_cast<QmlObject *>(list->object);
    if (!owner || !child)
        return;
    owner->m_objects.append(child);
    child->setParent(owner);
}

int QmlObject::objectsCount(QQmlListProperty<QObject> *list)
{
    auto *owner = qobject_cast<QmlObject *>(list->object);
    // Counts destroyed children too; objectAt() returns null for those.
    return owner ? owner->m_objects.size() : 0;
}

QObject *QmlObject::objectAt(QQmlListProperty<QObject> *list, int index)
{
    auto *owner = qobject_cast<QmlObject *>(list->object);
    if (!owner || index < 0 || index >= owner->m_objects.size())
        return nullptr;
    return owner->m_objects.at(index);
}

void QmlObject::objectsClear(QQmlListProperty<QObject> *list)
{
    auto *owner = qobject_cast<QmlObject *>(list->object);
    if (!owner)
        return;
    // The list is emptied before any child is released, so code that runs on the parent change
    // already sees it empty. Children are released, not deleted.
    const QList<QPointer<QObject>> children = std::exchange(owner->m_objects, {});
    for (const QPointer<QObject> &child : children) {
        if (child)
            child->setParent(nullptr);
    }
}

// QmlError is only declared in the header; its meta-type needs the full class.
#include "moc_QmlObject.cpp"
