#include "AndroidTestHooks.h"

#include "AndroidWorld.h"

namespace PalloraAndroid::TestHooks {

namespace {

template<typename Function>
auto withWorld(Function function)
{
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    return function(world);
}

QString argumentText(const QVariantList &arguments, int index)
{
    return index < arguments.size() ? JniObject::toObject(arguments.at(index)).toString() : QString();
}

} // namespace

void reset()
{
    JniObject previousActivity;
    QHash<QByteArray, JavaClass> previousClasses;
    withWorld([&](AndroidWorld &world) {
        // Scripted methods may hold references; let them go after the lock is released.
        previousActivity = world.activity;
        previousClasses = world.classes;
        world.clear();
    });
}

void setEmulated(bool emulated)
{
    withWorld([&](AndroidWorld &world) { world.emulated = emulated; });
}

void setSdkVersion(int sdkVersion)
{
    withWorld([&](AndroidWorld &world) { world.sdkVersion = sdkVersion; });
}

void setPermission(const QString &permission, PermissionResult result)
{
    withWorld([&](AndroidWorld &world) { world.permissions.insert(permission, result); });
}

void setRequestAnswer(const QString &permission, PermissionResult answer)
{
    withWorld([&](AndroidWorld &world) { world.requestAnswers.insert(permission, answer); });
}

QList<QStringList> permissionRequests()
{
    return withWorld([](AndroidWorld &world) { return world.permissionRequests; });
}

int lastRequestTimeout()
{
    return withWorld([](AndroidWorld &world) { return world.lastRequestTimeout; });
}

void setActivity(const JniObject &activity)
{
    withWorld([&](AndroidWorld &world) { world.activity = activity; });
}

void defineStaticMethod(
    const char *className, const char *methodName, const char *signature, JniObject::Method method)
{
    withWorld([&](AndroidWorld &world) {
        world.classes[className].staticMethods.insert(methodKey(methodName, signature), std::move(method));
    });
}

void defineStaticField(const char *className, const char *fieldName, const QVariant &value)
{
    withWorld([&](AndroidWorld &world) { world.classes[className].staticFields.insert(fieldName, value); });
}

void setBuild(const QString &model, const QString &manufacturer)
{
    defineStaticField("android/os/Build", "MODEL", QVariant::fromValue(JniObject::fromString(model)));
    defineStaticField(
        "android/os/Build", "MANUFACTURER", QVariant::fromValue(JniObject::fromString(manufacturer)));
}

void setDisplayMetrics(int densityDpi, int widthPixels, int heightPixels)
{
    JniObject metrics = JniObject::create("android/util/DisplayMetrics");
    metrics.setField("densityDpi", densityDpi);
    metrics.setField("widthPixels", widthPixels);
    metrics.setField("heightPixels", heightPixels);

    JniObject resources = JniObject::create("android/content/res/Resources");
    resources.setMethod("getDisplayMetrics", "()Landroid/util/DisplayMetrics;",
        [metrics](const JniObject &, const QVariantList &) { return QVariant::fromValue(metrics); });

    JniObject activity = JniObject::create("com/terrik/corvala/QmlApplicationActivity");
    activity.setMethod("getResources", "()Landroid/content/res/Resources;",
        [resources](const JniObject &, const QVariantList &) { return QVariant::fromValue(resources); });
    setActivity(activity);
}

void setLocaleList(const QString &text)
{
    JniObject list = JniObject::create("android/os/LocaleList");
    list.setMethod("toString", "()Ljava/lang/String;", [text](const JniObject &, const QVariantList &) {
        return QVariant::fromValue(JniObject::fromString(text));
    });
    defineStaticMethod("android/os/LocaleList", "getDefault", "()Landroid/os/LocaleList;",
        [list](const JniObject &, const QVariantList &) { return QVariant::fromValue(list); });
}

void installApplicationActivity(const QStringList &installedPackages)
{
    const char *activityClass = "com/terrik/corvala/QmlApplicationActivity";
    defineStaticMethod(activityClass, "isAppInstalled", "(Ljava/lang/String;)Z",
        [installedPackages](const JniObject &, const QVariantList &arguments) {
            return QVariant(installedPackages.contains(argumentText(arguments, 0)));
        });
    defineStaticMethod(activityClass, "share", "(Ljava/lang/String;Ljava/lang/String;)V",
        [](const JniObject &, const QVariantList &arguments) {
            const QPair<QString, QString> shared(argumentText(arguments, 0), argumentText(arguments, 1));
            withWorld([&](AndroidWorld &world) { world.sharedTexts.append(shared); });
            return QVariant();
        });
}

QList<QPair<QString, QString>> sharedTexts()
{
    return withWorld([](AndroidWorld &world) { return world.sharedTexts; });
}

} // namespace PalloraAndroid::TestHooks
