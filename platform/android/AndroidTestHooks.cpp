/*
 * Scripts the pretend Java side for tests and reads back what the tested code did to it. Setters
 * and getters go through the shared AndroidWorld under its mutex, and getters return copies. The
 * install functions build objects whose scripted methods run later, when the tested code calls
 * them, and log into that same world. Library loading, natives and result handlers run with the
 * mutex released, because they may come back into code that locks it.
 */
#include "AndroidTestHooks.h"

#include "AndroidUiThread.h"
#include "AndroidWorld.h"

#include <QDebug>
#include <QFile>

#include <dlfcn.h>

namespace PalloraAndroid::TestHooks {

namespace {

// Runs the function with the world locked and passes on its result. The plain auto return type
// drops references, so a getter that returns a world member gives a copy, made before the mutex is
// released. The mutex is not recursive: a function passed here must not call withWorld() again, or
// the thread blocks on itself.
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

// The running activity; a new one of the app's activity class when there is none.
JniObject ensureActivity()
{
    // Check and creation share one lock, so two threads asking at once get the same activity
    // instead of one replacing the other's.
    return withWorld([](AndroidWorld &world) {
        if (!world.activity.isValid())
            world.activity = JniObject::create("com/terrik/corvala/QmlApplicationActivity");
        return world.activity;
    });
}

// Call with the mutex held, from inside a withWorld() function. The thread check reads an atomic
// id and takes no mutex, so it can be made here, at the moment of the call.
void recordWindowCall(AndroidWorld &world, const char *method, int value)
{
    world.windowCalls.append(WindowCall { method, value, AndroidUiThread::instance().isCurrentThread() });
}

} // namespace

void reset()
{
    // Tasks still queued belong to the old scripting; run after the clear, they could write into
    // the fresh world. Called on the UI thread itself, this does not wait.
    waitForAndroidThread();
    JniObject previousActivity;
    QHash<QByteArray, JavaClass> previousClasses;
    withWorld([&](AndroidWorld &world) {
        // Scripted methods may hold references; let them go after the lock is released.
        previousActivity = world.activity;
        previousClasses = world.classes;
        world.clear();
        // A loaded library stays loaded, and so do the natives it registered.
        for (auto javaClass = previousClasses.cbegin(); javaClass != previousClasses.cend(); ++javaClass) {
            // Indexing creates the class when clear() dropped it, so a class with natives stays
            // known to findClass() although its scripted methods, fields and constructors are
            // gone.
            if (!javaClass->natives.isEmpty())
                world.classes[javaClass.key()].natives = javaClass->natives;
        }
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

// The key joins name and signature, so overloads live side by side and defining the same pair
// again replaces the earlier method. An unknown class is created on the way; "android.os.Build"
// and "android/os/Build" reach the same entry.
void defineStaticMethod(
    const char *className, const char *methodName, const char *signature, JniObject::Method method)
{
    withWorld([&](AndroidWorld &world) {
        world.classes[classKey(className)].staticMethods.insert(
            methodKey(methodName, signature), std::move(method));
    });
}

void defineStaticField(const char *className, const char *fieldName, const QVariant &value)
{
    withWorld([&](AndroidWorld &world) {
        world.classes[classKey(className)].staticFields.insert(fieldName, value);
    });
}

void defineClass(const char *className)
{
    // The bare index is the whole effect: it inserts an empty class when the key is new and leaves
    // an existing class untouched.
    withWorld([&](AndroidWorld &world) { world.classes[classKey(className)]; });
}

void defineConstructor(const char *className, const char *signature, Constructor constructor)
{
    withWorld([&](AndroidWorld &world) {
        world.classes[classKey(className)].constructors.insert(QByteArray(signature), std::move(constructor));
    });
}

// RTLD_NOW resolves the library's symbols while opening, so an undefined function shows up as a
// failed load and not in a later call. JNI_OnLoad runs without the world's mutex, since getEnv(),
// findClass() and registerNatives() lock it themselves.
int loadLibrary(const QString &path)
{
    // A library already in the process is found again, as Android's loader does; it is never closed.
    void *library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW);
    if (!library) {
        qWarning() << "Cannot load" << path << dlerror();
        return JniError;
    }
    const auto onLoad = reinterpret_cast<JniOnLoad>(dlsym(library, "JNI_OnLoad"));
    if (!onLoad) {
        qWarning() << path << "has no JNI_OnLoad";
        return JniError;
    }
    // Static, so a pointer the library keeps from JNI_OnLoad stays valid after this function
    // returns.
    static JavaVM javaVM;
    return onLoad(&javaVM, nullptr);
}

void setJavaEnvironmentAvailable(bool available)
{
    withWorld([&](AndroidWorld &world) { world.javaEnvironmentAvailable = available; });
}

QStringList registeredNatives(const char *className)
{
    return withWorld([&](AndroidWorld &world) {
        QStringList natives;
        for (const JniNativeMethod &method : world.classes.value(classKey(className)).natives)
            natives.append(QLatin1String(method.name) + QLatin1Char(' ') + QLatin1String(method.signature));
        return natives;
    });
}

QVariant callNative(const char *className, const char *name, const char *signature,
    const QVariantList &arguments, const JniObject &self)
{
    // Only the function pointer leaves the lock. Name and signature must both match, so an
    // overload with other arguments is passed over; with duplicates the earliest registration
    // wins.
    const NativeFunction function = withWorld([&](AndroidWorld &world) -> NativeFunction {
        const QList<JniNativeMethod> natives = world.classes.value(classKey(className)).natives;
        for (const JniNativeMethod &method : natives) {
            if (qstrcmp(method.name, name) == 0 && qstrcmp(method.signature, signature) == 0)
                return method.function;
        }
        return nullptr;
    });
    // Called unlocked, like Java calling into the library: the native may call back into Java.
    return function ? function(self, arguments) : QVariant();
}

void setBuild(const QString &model, const QString &manufacturer)
{
    defineStaticField("android/os/Build", "MODEL", QVariant::fromValue(JniObject::fromString(model)));
    defineStaticField(
        "android/os/Build", "MANUFACTURER", QVariant::fromValue(JniObject::fromString(manufacturer)));
}

// Builds the chain a caller walks: activity, getResources(), getDisplayMetrics(), then the three
// int fields. The closures hold the inner objects. The chain hangs on the activity present now, so
// a setActivity() belongs before this call, not after it.
void setDisplayMetrics(int densityDpi, int widthPixels, int heightPixels)
{
    JniObject metrics = JniObject::create("android/util/DisplayMetrics");
    metrics.setField("densityDpi", densityDpi);
    metrics.setField("widthPixels", widthPixels);
    metrics.setField("heightPixels", heightPixels);

    JniObject resources = JniObject::create("android/content/res/Resources");
    resources.setMethod("getDisplayMetrics", "()Landroid/util/DisplayMetrics;",
        [metrics](const JniObject &, const QVariantList &) { return QVariant::fromValue(metrics); });

    ensureActivity().setMethod("getResources", "()Landroid/content/res/Resources;",
        [resources](const JniObject &, const QVariantList &) { return QVariant::fromValue(resources); });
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

void waitForAndroidThread()
{
    AndroidUiThread::instance().waitUntilIdle();
}

bool isAndroidThread()
{
    return AndroidUiThread::instance().isCurrentThread();
}

QList<StartedActivity> startedActivities()
{
    return withWorld([](AndroidWorld &world) {
        QList<StartedActivity> started;
        for (const ActivityStart &start : qAsConst(world.activityStarts))
            started.append(StartedActivity { start.intent, start.requestCode });
        return started;
    });
}

// Claims the start under the lock, runs the handler on the UI thread and waits for that task. With
// waiting starts of codes 7, 7 and 9, delivering 7 answers the second start, delivering it again
// answers the first, and a third time returns false. Called on the UI thread, it cannot wait, and
// the handler runs only after it returns.
bool deliverActivityResult(int requestCode, int resultCode, const JniObject &data)
{
    int index = -1;
    ActivityResultReceiver *receiver = nullptr;
    withWorld([&](AndroidWorld &world) {
        for (int i = world.activityStarts.size() - 1; i >= 0; --i) {
            ActivityStart &start = world.activityStarts[i];
            if (start.requestCode == requestCode && !start.answered && start.receiver) {
                start.answered = true;
                index = i;
                receiver = start.receiver;
                return;
            }
        }
    });
    if (!receiver)
        return false;

    const quint64 task = AndroidUiThread::instance().post([=] {
        const bool registered = withWorld([&](AndroidWorld &world) {
            // Between claiming and running, the world may have been reset, which shortens the
            // list, or the receiver may have gone, which nulls its entry. Either way the pointer
            // must not be called.
            if (index >= world.activityStarts.size() || world.activityStarts.at(index).receiver != receiver)
                return false;
            // Set in the same lock as the check, so there is no gap in which the receiver looks
            // idle while its handler is about to start.
            world.receiverInCall = receiver;
            return true;
        });
        if (!registered)
            return;
        // Unlocked, so the handler may call scripted Java methods that lock the world themselves.
        receiver->handleActivityResult(requestCode, resultCode, data);
        withWorld([](AndroidWorld &world) {
            world.receiverInCall = nullptr;
            world.receiverCallDone.wakeAll();
        });
    });
    AndroidUiThread::instance().waitFor(task);
    return true;
}

JniObject uri(const QString &text)
{
    JniObject object = JniObject::create("android/net/Uri");
    object.setMethod("toString", "()Ljava/lang/String;", [text](const JniObject &, const QVariantList &) {
        return QVariant::fromValue(JniObject::fromString(text));
    });
    return object;
}

// The flags live in the world and not in the window objects, so windowFlags() and
// systemUiVisibility() can read them. Installing again sets both values afresh but keeps the calls
// recorded so far.
void installWindow(int flags, int systemUiFlags)
{
    withWorld([&](AndroidWorld &world) {
        world.windowFlags = flags;
        world.systemUiVisibility = systemUiFlags;
    });

    JniObject decorView = JniObject::create("android/view/View");
    decorView.setMethod("getSystemUiVisibility", "()I", [](const JniObject &, const QVariantList &) {
        return QVariant(withWorld([](AndroidWorld &world) { return world.systemUiVisibility; }));
    });
    decorView.setMethod(
        "setSystemUiVisibility", "(I)V", [](const JniObject &, const QVariantList &arguments) {
            withWorld([&](AndroidWorld &world) {
                // Replaces the whole value, unlike the window flags below, which change bit by
                // bit. A missing argument counts as 0.
                world.systemUiVisibility = arguments.value(0).toInt();
                recordWindowCall(world, "setSystemUiVisibility", world.systemUiVisibility);
            });
            return QVariant();
        });

    JniObject window = JniObject::create("android/view/Window");
    window.setMethod("addFlags", "(I)V", [](const JniObject &, const QVariantList &arguments) {
        withWorld([&](AndroidWorld &world) {
            // With flags 0x1, adding 0x4 gives 0x5; the log gets the argument 0x4, not the
            // resulting 0x5.
            world.windowFlags |= arguments.value(0).toInt();
            recordWindowCall(world, "addFlags", arguments.value(0).toInt());
        });
        return QVariant();
    });
    window.setMethod("clearFlags", "(I)V", [](const JniObject &, const QVariantList &arguments) {
        withWorld([&](AndroidWorld &world) {
            // Clears just the given bits: 0x5 with 0x4 cleared leaves 0x1, and bits that were not
            // set stay unset.
            world.windowFlags &= ~arguments.value(0).toInt();
            recordWindowCall(world, "clearFlags", arguments.value(0).toInt());
        });
        return QVariant();
    });
    window.setMethod("setStatusBarColor", "(I)V", [](const JniObject &, const QVariantList &arguments) {
        withWorld([&](AndroidWorld &world) {
            recordWindowCall(world, "setStatusBarColor", arguments.value(0).toInt());
        });
        return QVariant();
    });
    window.setMethod("getDecorView", "()Landroid/view/View;",
        [decorView](const JniObject &, const QVariantList &) { return QVariant::fromValue(decorView); });

    JniObject resolver = JniObject::create("android/content/ContentResolver");
    resolver.setMethod("takePersistableUriPermission", "(Landroid/net/Uri;I)V",
        [](const JniObject &, const QVariantList &arguments) {
            const QPair<QString, int> permission(argumentText(arguments, 0), arguments.value(1).toInt());
            withWorld([&](AndroidWorld &world) { world.persistedUriPermissions.append(permission); });
            return QVariant();
        });

    // Comes last, once window, decor view and resolver are complete, because from here on the
    // activity's getters hand them out.
    JniObject activity = ensureActivity();
    activity.setMethod("getWindow", "()Landroid/view/Window;",
        [window](const JniObject &, const QVariantList &) { return QVariant::fromValue(window); });
    activity.setMethod("getContentResolver", "()Landroid/content/ContentResolver;",
        [resolver](const JniObject &, const QVariantList &) { return QVariant::fromValue(resolver); });
}

QList<WindowCall> windowCalls()
{
    return withWorld([](AndroidWorld &world) { return world.windowCalls; });
}

int windowFlags()
{
    return withWorld([](AndroidWorld &world) { return world.windowFlags; });
}

int systemUiVisibility()
{
    return withWorld([](AndroidWorld &world) { return world.systemUiVisibility; });
}

QList<QPair<QString, int>> persistedUriPermissions()
{
    return withWorld([](AndroidWorld &world) { return world.persistedUriPermissions; });
}

} // namespace PalloraAndroid::TestHooks
