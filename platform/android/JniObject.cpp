/*
 * Answers JNI-style lookups and calls from tables filled at run time, with no Java virtual machine
 * behind them. Class-level entries come from the shared AndroidWorld, while instance fields and
 * methods sit in a data block that copies of a JniObject share. One world mutex guards both kinds
 * of table; a callable is copied out under it and run after it is released. A miss gives an
 * invalid QVariant or a null object, which the header's templates turn into false, 0 or a null
 * reference.
 */
#include "JniObject.h"

#include "AndroidStandIn.h"
#include "AndroidTestHooks.h"
#include "AndroidWorld.h"

#include <QDebug>

namespace PalloraAndroid {

namespace {

// The calling thread's pending Java exception, as JNI keeps one per thread.
thread_local bool t_exceptionPending = false;
thread_local QString t_exceptionMessage;

// A scripted method that throws answers like a failed call and leaves its exception pending. A call
// made while one is pending is a fault of the caller (Android would abort): it is warned about.
QVariant callJava(const JniObject::Method &method, const JniObject &self, const QVariantList &arguments)
{
    // The warning does not stop the call, which still runs and can return its value.
    if (t_exceptionPending)
        qWarning() << "JNI call with a Java exception pending:" << t_exceptionMessage;
    // Lowering the flag first lets the check afterwards tell a new exception from an old one. If
    // one was pending and the method simply returns 3, thrown stays false, the caller gets 3 and
    // the flag goes up again.
    const bool pendingBefore = t_exceptionPending;
    t_exceptionPending = false;
    QVariant result = method(self, arguments);
    const bool thrown = t_exceptionPending;
    t_exceptionPending = thrown || pendingBefore;
    // A value returned after throwing is dropped, so the caller sees the same invalid result as
    // for a failed lookup.
    return thrown ? QVariant() : result;
}

} // namespace

bool exceptionCheck()
{
    return t_exceptionPending;
}

QString exceptionClear()
{
    // Copied before the state is cleared. The text is null when nothing was pending.
    const QString message = t_exceptionPending ? t_exceptionMessage : QString();
    t_exceptionPending = false;
    t_exceptionMessage.clear();
    return message;
}

namespace TestHooks {

// Affects the calling thread only, so a scripted method must call it on the thread that runs the
// method. A second exception replaces the message of the first.
void throwJavaException(const QString &message)
{
    t_exceptionPending = true;
    t_exceptionMessage = message;
}

} // namespace TestHooks

struct JniObject::Data
{
    QByteArray className;
    bool isString = false;
    QString text;
    // Fields are keyed by name alone, methods by name and signature together, so overloads can
    // coexist.
    QHash<QByteArray, QVariant> fields;
    QHash<QByteArray, Method> methods;
};

JniObject JniObject::fromString(const QString &text)
{
    JniObject object = create("java/lang/String");
    object.m_data->isString = true;
    object.m_data->text = text;
    return object;
}

JniObject JniObject::create(const char *className)
{
    JniObject object;
    object.m_data = std::make_shared<Data>();
    object.m_data->className = classKey(className);
    return object;
}

JniObject JniObject::construct(const char *className, const char *signature, const QVariantList &arguments)
{
    // A copy of the callable, so that it can outlive the lock below. It stays empty when the class
    // or signature is unknown.
    TestHooks::Constructor constructor;
    {
        AndroidWorld &world = AndroidWorld::instance();
        QMutexLocker locker(&world.mutex);
        const auto javaClass = world.classes.constFind(classKey(className));
        if (javaClass != world.classes.constEnd())
            constructor = javaClass->constructors.value(QByteArray(signature));
    }
    // A scripted constructor runs unlocked: it may make objects and call methods itself.
    if (constructor)
        return constructor(arguments);
    // Reached only without a scripted constructor, so a scripted one takes precedence over a
    // built-in of the same signature.
    return constructBuiltin(classKey(className), QByteArray(signature), arguments);
}

QByteArray JniObject::className() const
{
    return m_data ? m_data->className : QByteArray();
}

QString JniObject::toString() const
{
    if (!m_data)
        return QString();
    if (m_data->isString)
        return m_data->text;

    // A scripted toString() that throws also ends in the fallback below, with its exception still
    // pending.
    const QVariant text = invoke("toString", "()Ljava/lang/String;", QVariantList());
    if (text.isValid())
        return toObject(text).toString();
    // java.lang.Object's form: the class name and an identity.
    return QString::fromLatin1(m_data->className).replace(QLatin1Char('/'), QLatin1Char('.'))
        + QLatin1Char('@') + QString::number(reinterpret_cast<quintptr>(m_data.get()), 16);
}

void JniObject::setField(const char *fieldName, const QVariant &value)
{
    if (!m_data)
        return;
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    m_data->fields.insert(fieldName, value);
}

void JniObject::setMethod(const char *methodName, const char *signature, Method method)
{
    if (!m_data)
        return;
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    // A second method with the same name and signature replaces the first.
    m_data->methods.insert(methodKey(methodName, signature), std::move(method));
}

JniObject JniObject::getStaticObjectField(const char *className, const char *fieldName, const char *signature)
{
    Q_UNUSED(signature)
    return toObject(staticField(className, fieldName));
}

JniObject JniObject::getObjectField(const char *fieldName, const char *signature) const
{
    Q_UNUSED(signature)
    return toObject(field(fieldName));
}

JniObject JniObject::toObject(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<JniObject>())
        return value.value<JniObject>();
    if (value.userType() == QMetaType::QString)
        return fromString(value.toString());
    // Other values, such as a number, are no reference and become null.
    return JniObject();
}

QVariant JniObject::invokeStatic(
    const char *className, const char *methodName, const char *signature, const QVariantList &arguments)
{
    AndroidWorld &world = AndroidWorld::instance();
    Method method;
    {
        QMutexLocker locker(&world.mutex);
        // Qt's own Java side is always there; the activity it hands out is null on the desktop.
        const QByteArray key = classKey(className);
        // Answered before the class table is consulted, so a scripted entry for this method would
        // not be reached.
        if (key == "org/qtproject/qt5/android/QtNative"
            && methodKey(methodName, signature) == methodKey("activity", "()Landroid/app/Activity;"))
            return QVariant::fromValue(world.activity);

        const auto javaClass = world.classes.constFind(key);
        if (javaClass == world.classes.constEnd())
            return QVariant();
        method = javaClass->staticMethods.value(methodKey(methodName, signature));
    }
    return method ? callJava(method, JniObject(), arguments) : QVariant();
}

QVariant JniObject::staticField(const char *className, const char *fieldName)
{
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    const auto javaClass = world.classes.constFind(classKey(className));
    return javaClass == world.classes.constEnd() ? QVariant() : javaClass->staticFields.value(fieldName);
}

QVariant JniObject::invoke(const char *methodName, const char *signature, const QVariantList &arguments) const
{
    if (!m_data)
        return QVariant();
    Method method;
    {
        QMutexLocker locker(&AndroidWorld::instance().mutex);
        method = m_data->methods.value(methodKey(methodName, signature));
    }
    // The method gets this object itself, so fields it sets through a copy show up here.
    return method ? callJava(method, *this, arguments) : QVariant();
}

QVariant JniObject::field(const char *fieldName) const
{
    if (!m_data)
        return QVariant();
    QMutexLocker locker(&AndroidWorld::instance().mutex);
    return m_data->fields.value(fieldName);
}

} // namespace PalloraAndroid
