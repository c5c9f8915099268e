/*
 * Gives QML scripts one object for paths, system facts, display scale, ids, type names, window
 * grabs and synthetic key events, mostly by forwarding to utility classes. Helpers such as
 * settings and the clipboard are created on first use and belong to this object, while file,
 * folder, URL and locale objects are new on each call and go to the script engine. Whatever needs
 * the QML engine asks engine() first and falls back to an empty result or no action without one.
 * The window grabs to clipboard and file both run through grabWindow(), which takes the window
 * from window().
 */
#include "Corvala.h"

#include "AppletsPlayer.h"
#include "BinaryData.h"
#include "CheckPermissionInterface.h"
#include "CheckPermissionPlatform.h"
#include "ColorUtility.h"
#include "CorvalaObject.h"
#include "EventUtility.h"
#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "PalloraVersion.h"
#include "PermissionType.h"
#include "PermissionUtility.h"
#include "RunningPlatform.h"
#include "SysInfoInterface.h"
#include "SysInfoPlatform.h"
#include "XmlUtility.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSslSocket>
#include <QSysInfo>
#include <QUuid>
#include <qqml.h>

#ifdef Q_OS_UNIX
#include <sys/utsname.h>
#endif

namespace {

// The logical density at which displayScaleFactor() comes out as 1.
constexpr double kReferenceDotsPerInch = 72;

// Gives the script-facing name for a variant's type. An empty result is not an error: it tells
// typeOf() to go on with its own checks.
QString variantTypeName(const QVariant &variant)
{
    switch (variant.userType()) {
    case QMetaType::Bool:
        return QStringLiteral("bool");
    case QMetaType::Int:
        return QStringLiteral("int");
    case QMetaType::Double:
        return QStringLiteral("double");
    case QMetaType::QVariantMap:
        return QStringLiteral("object");
    case QMetaType::QStringList:
        return QStringLiteral("array");
    case QMetaType::QDateTime:
        return QStringLiteral("date");
    case QMetaType::QUrl:
        return QStringLiteral("url");
    case QMetaType::QRectF:
        return QStringLiteral("rect");
    case QMetaType::QSizeF:
        return QStringLiteral("size");
    case QMetaType::QPointF:
        return QStringLiteral("point");
    // Qt 5.15 hands script regular expressions over as the newer class.
    case QMetaType::QRegExp:
    case QMetaType::QRegularExpression:
        return QStringLiteral("regexp");
    case QMetaType::QFont:
        return QStringLiteral("font");
    case QMetaType::QColor:
        return QStringLiteral("color");
    case QMetaType::QMatrix4x4:
        return QStringLiteral("matrix4x4");
    case QMetaType::QVector2D:
        return QStringLiteral("vector2d");
    case QMetaType::QVector3D:
        return QStringLiteral("vector3d");
    case QMetaType::QVector4D:
        return QStringLiteral("vector4d");
    case QMetaType::QQuaternion:
        return QStringLiteral("quaternion");
    // Left unnamed so that typeOf() can call it "array" through isArray(). Returning here also
    // skips the list reference test below.
    case QMetaType::QVariantList:
        return QString();
    default:
        break;
    }
    // Reached by types that the switch doesn't know; this catches list properties of QML objects.
    if (variant.canConvert<QQmlListReference>())
        return QStringLiteral("list");
    return QString();
}

} // namespace

Corvala::Corvala(QObject *parent)
    : QObject(parent)
{
    // The cast also fails when no application exists yet, so this object must be created after the
    // QGuiApplication; qFatal() ends the process.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        qFatal("This is not a GUI application");

    // Can be null on a system without screens, hence the checks on each use.
    QScreen *screen = QGuiApplication::primaryScreen();
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "devicePixelRatio" << qApp->devicePixelRatio()
                            << "primaryScreen.physicalDotsPerInch"
                            << (screen ? screen->physicalDotsPerInch() : 0.0)
                            << "primaryScreen.logicalDotsPerInch"
                            << (screen ? screen->logicalDotsPerInch() : 0.0) << "referenceDotsPerInch"
                            << kReferenceDotsPerInch;
    if (screen)
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &Corvala::onLogicalDotsPerInchChanged);

    // Created here rather than on first use, so that online changes are relayed from the start.
    m_network = new Network(this);
    connect(m_network, &Network::onlineStateChanged, this, &Corvala::onlineStateChanged);
}

QString Corvala::userHomePath()
{
    // A stored "." counts as not set, so the path is looked up again on the next call.
    if (!m_userHomePath.isEmpty() && m_userHomePath != QLatin1String("."))
        return m_userHomePath;

    // The application property wins over the default. It is also passed to FileUtility, so that
    // paths resolved there use the same home.
    QString path = qApp->property("userHomePath").toString();
    if (!path.isEmpty()) {
        qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "App property:" << path;
        FileUtility::setHomePath(path);
    }
    if (path.isEmpty()) {
        path = FileUtility::homePath();
        qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "Default:" << path;
    }
    // Cached without a change signal, since this is the getter: the first read settles the value
    // rather than changing it.
    m_userHomePath = path;
    return m_userHomePath;
}

void Corvala::setUserHomePath(const QString &path)
{
    if (path == m_userHomePath)
        return;
    // Both copies are updated before the signal, so a handler that reads the path or resolves a
    // file already sees the new home.
    m_userHomePath = path;
    FileUtility::setHomePath(path);
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << path;
    emit userHomePathChanged();
}

FileFolder *Corvala::userHomeFolder()
{
    // A new object on each call, without a parent and handed to the script engine, so C++ callers
    // should not hold on to the pointer.
    return CorvalaObject::setJavaScriptOwnership(new FileFolder(userHomePath()));
}

FileFolder *Corvala::temporaryFolder() const
{
    return CorvalaObject::setJavaScriptOwnership(new FileFolder(QDir::tempPath()));
}

StandardPaths *Corvala::standardPaths()
{
    // Made on first use with this object as parent: later reads return the same instance, and it
    // is destroyed together with this object.
    if (!m_standardPaths)
        m_standardPaths = new StandardPaths(this);
    return m_standardPaths;
}

QString Corvala::offlineStoragePath() const
{
    QQmlEngine *qmlEngine = engine();
    return qmlEngine ? qmlEngine->offlineStoragePath() : QString();
}

void Corvala::setOfflineStoragePath(const QString &path)
{
    QQmlEngine *qmlEngine = engine();
    // Without an engine, or with an unchanged path, no signal is sent, so a binding that writes
    // the same path back cannot loop.
    if (!qmlEngine || qmlEngine->offlineStoragePath() == path)
        return;
    qmlEngine->setOfflineStoragePath(path);
    emit offlineStoragePathChanged();
}

QString Corvala::version() const
{
    // QStringLiteral works at compile time, so PALLORA_VERSION must expand to a string literal and
    // not to a variable.
    return QStringLiteral(PALLORA_VERSION);
}

QString Corvala::sslLibraryVersion() const
{
    // The library in use at run time; sslLibraryBuildVersion() names the one Qt was compiled
    // against, and the two can differ.
    return QSslSocket::sslLibraryVersionString();
}

QString Corvala::sslLibraryBuildVersion() const
{
    return QSslSocket::sslLibraryBuildVersionString();
}

QString Corvala::osName() const
{
    // Must come before the preprocessor branches: Android builds define Q_OS_LINUX as well and
    // would otherwise report "Linux".
    if (RunningPlatform::isAndroid())
        return QStringLiteral("Android");
#if defined(Q_OS_IOS)
    return QStringLiteral("iOS");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#else
    return QSysInfo::productType();
#endif
}

QString Corvala::osDisplayName() const
{
    return QSysInfo::prettyProductName();
}

QString Corvala::osVersion() const
{
    return QSysInfo::productVersion();
}

QString Corvala::kernelType() const
{
    return QSysInfo::kernelType();
}

QString Corvala::kernelVersion() const
{
    return QSysInfo::kernelVersion();
}

QString Corvala::qtVersion() const
{
    // qVersion() reports the Qt library loaded at run time, which can be newer than the headers
    // used for the build.
    return QString::fromLatin1(qVersion());
}

QString Corvala::buildAbi() const
{
    return QSysInfo::buildAbi();
}

QString Corvala::buildCpuArchitecture() const
{
    return QSysInfo::buildCpuArchitecture();
}

QString Corvala::currentCpuArchitecture() const
{
    // Describes the machine, while buildCpuArchitecture() describes the binary: a 32-bit x86 build
    // on a 64-bit system gives "x86_64" here and "i386" there.
    return QSysInfo::currentCpuArchitecture();
}

QVariantMap Corvala::systemInformation() const
{
    SysInfoInterface *info = SysInfoPlatform::instance();
    QVariantMap map {
        { QStringLiteral("model"), info->model() },
        { QStringLiteral("manufacturer"), info->manufacturer() },
        { QStringLiteral("family"), info->family() },
    };
#ifdef Q_OS_UNIX
    struct utsname name;
    // If the call fails the unix keys are left out, as they are on Windows, so scripts must expect
    // them to be missing.
    if (uname(&name) == 0) {
        map.insert(QStringLiteral("unixSysName"), QString::fromLocal8Bit(name.sysname));
        map.insert(QStringLiteral("unixNodeName"), QString::fromLocal8Bit(name.nodename));
        map.insert(QStringLiteral("unixRelease"), QString::fromLocal8Bit(name.release));
        map.insert(QStringLiteral("unixVersion"), QString::fromLocal8Bit(name.version));
        map.insert(QStringLiteral("unixMachine"), QString::fromLocal8Bit(name.machine));
    }
#endif
    return map;
}

Settings *Corvala::settings()
{
    if (!m_settings)
        m_settings = new Settings(this);
    return m_settings;
}

Environment *Corvala::environment()
{
    if (!m_environment)
        m_environment = new Environment(this);
    return m_environment;
}

Logging *Corvala::logging() const
{
    // One shared instance, not owned by this object, unlike settings() and environment().
    return Logging::instance();
}

double Corvala::displayScaleFactor() const
{
    // A positive stored factor was set explicitly and wins; zero means that the factor follows the
    // screen.
    if (m_displayScaleFactor > 0)
        return m_displayScaleFactor;
    QScreen *screen = QGuiApplication::primaryScreen();
    // At 96 logical dots per inch this gives 96 / 72, about 1.33, and at 144 it gives 2. Without a
    // screen the factor is 1.
    return screen ? screen->logicalDotsPerInch() / kReferenceDotsPerInch : 1.0;
}

// Always emits: a reset to the default changes what reads return even when the stored value does not.
void Corvala::setDisplayScaleFactor(double factor)
{
    // Each value of zero or less is stored as 0, the mark for following the screen: passing -1 and
    // passing 0 have the same effect.
    if (factor <= 0) {
        qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "Reset to default scale factor";
        factor = 0;
    }
    m_displayScaleFactor = factor;
    emit displayScaleFactorChanged();
}

void Corvala::onLogicalDotsPerInchChanged(qreal dpi)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << dpi << "devicePixelRatio" << qApp->devicePixelRatio()
                            << "physicalDotsPerInch" << (screen ? screen->physicalDotsPerInch() : 0.0)
                            << "logicalDotsPerInch" << (screen ? screen->logicalDotsPerInch() : 0.0);
    // An explicit factor hides the screen's density, so a change there alters nothing that
    // bindings can read.
    if (m_displayScaleFactor <= 0)
        emit displayScaleFactorChanged();
}

bool Corvala::isOnline() const
{
    qCCritical(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "*** DEPRECATED. Use Networking.isOnline instead. ***";
    return m_network->isOnline();
}

QStringList Corvala::importPathList() const
{
    QQmlEngine *qmlEngine = engine();
    return qmlEngine ? qmlEngine->importPathList() : QStringList();
}

void Corvala::setImportPathList(const QStringList &paths)
{
    QQmlEngine *qmlEngine = engine();
    if (!qmlEngine)
        return;
    // Replaces the whole list and signals without comparing; addImportPath() is the way to add a
    // single entry.
    qmlEngine->setImportPathList(paths);
    emit importPathListChanged();
}

QStringList Corvala::availableLocaleNames()
{
    // An empty list doubles as the mark for not loaded yet, so the names are collected once and
    // then reused.
    if (m_availableLocaleNames.isEmpty())
        m_availableLocaleNames = LocaleInfo::localeNames(QString(), QString(), QString());
    return m_availableLocaleNames;
}

Clipboard *Corvala::clipboard()
{
    if (!m_clipboard)
        m_clipboard = new Clipboard(this);
    return m_clipboard;
}

QString Corvala::resolvedPath(const QString &path) const
{
    return FileUtility::resolvedPath(path, true);
}

QString Corvala::resolvedPath(const QUrl &pathUrl) const
{
    return FileUtility::resolvedPath(pathUrl, true);
}

QUrl Corvala::resolvedPathUrl(const QString &pathUrl) const
{
    return FileUtility::resolvedPathUrl(pathUrl, true);
}

QString Corvala::pathVariable(const QString &name) const
{
    return FileUtility::pathVariable(name, QString(), true);
}

void Corvala::setPathVariable(const QString &name, const QString &value)
{
    FileUtility::setPathVariable(name, value);
}

QUrl Corvala::resolvedUrl(const QUrl &url) const
{
    return url;
}

UrlInfo *Corvala::urlInfo(const QUrl &url) const
{
    return CorvalaObject::setJavaScriptOwnership(new UrlInfo(url));
}

QColor Corvala::contrastColor(const QColor &color, const QColor &tintColor) const
{
    return ColorUtility::contrastColor(color, tintColor);
}

QColor Corvala::alphaColor(const QColor &color, double alpha) const
{
    return ColorUtility::alphaColor(color, alpha);
}

QString Corvala::createId() const
{
    // Format 2 gives 32 lower-case hex digits without braces or hyphens.
    return createUuidString(2);
}

QString Corvala::createUuidString(int format) const
{
    // Starts from the 38-character form with braces. Format 0 or less keeps it, format 1 cuts the
    // first and last character and leaves 36, and higher formats also drop the four hyphens and
    // leave 32.
    QString text = QUuid::createUuid().toString(QUuid::WithBraces).toLower();
    if (format > 0)
        text = text.mid(1, text.length() - 2);
    if (format > 1)
        text.remove(QLatin1Char('-'));
    return text;
}

void Corvala::clearComponentCache()
{
    QQmlEngine *qmlEngine = engine();
    if (!qmlEngine) {
        qCCritical(FRAMEWORK_CORE) << "Null engine";
        return;
    }
    qmlEngine->clearComponentCache();
}

void Corvala::trimComponentCache()
{
    if (QQmlEngine *qmlEngine = engine())
        qmlEngine->trimComponentCache();
}

void Corvala::addImportPath(const QString &path)
{
    QQmlEngine *qmlEngine = engine();
    if (!qmlEngine)
        return;
    qmlEngine->addImportPath(path);
    emit importPathListChanged();
}

void Corvala::removeImportPath(const QString &path)
{
    QStringList paths = importPathList();
    // Removes each exact match and writes the list back through the setter, which signals the
    // change. If nothing matched, or there is no engine and the list is empty, no signal is sent.
    if (paths.removeAll(path) > 0)
        setImportPathList(paths);
}

void Corvala::collectGarbage()
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
    if (QQmlEngine *qmlEngine = engine())
        qmlEngine->collectGarbage();
}

// Tests run from the specific to the general, and the first match decides the name. Objects and
// functions must be recognised before the conversion to a variant, which would lose what the
// script engine knows about them.
QString Corvala::typeOf(const QJSValue &value, bool displayName) const
{
    if (value.isUndefined())
        return QStringLiteral("undefined");
    if (value.isNull())
        return QStringLiteral("null");
    if (value.isString())
        return QStringLiteral("string");

    if (value.isQObject()) {
        QString name = QString::fromLatin1(value.toQObject()->metaObject()->className());
        if (displayName) {
            // Strips the suffixes that the QML engine adds to the class names of QML-defined
            // types: "MyButton_QMLTYPE_12" becomes "MyButton". The expressions are static, so they
            // are compiled only once.
            static const QRegularExpression qmlTypeSuffix(QStringLiteral("_QMLTYPE_\\d+"));
            static const QRegularExpression qmlSuffix(QStringLiteral("_QML_\\d+"));
            name.remove(qmlTypeSuffix);
            name.remove(qmlSuffix);
            // The counts are the lengths of the prefixes: "QQuickRectangle" becomes "Rectangle"
            // and "QQmlTimer" becomes "Timer".
            if (name.startsWith(QLatin1String("QQuick")))
                name.remove(0, 6);
            else if (name.startsWith(QLatin1String("QQml")))
                name.remove(0, 4);
        }
        return name;
    }

    if (value.isCallable())
        return QStringLiteral("function");

    const QVariant variant = value.toVariant();
    // The variant's name comes before the script checks below, so a number held as an integer is
    // "int" and 1.5 is "double"; "number" is left for numbers that got no name here.
    const QString name = variantTypeName(variant);
    if (!name.isEmpty())
        return name;

    if (value.isNumber())
        return QStringLiteral("number");
    if (value.isArray())
        return QStringLiteral("array");

    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << variant << variant.type() << variant.typeName()
                            << variant.userType();
    // Last resort: the C++ type name, which is empty for an invalid variant.
    return QString::fromLatin1(variant.typeName());
}

bool Corvala::instanceOf(const QJSValue &value, const QJSValue &type) const
{
    // A string is taken as the type name itself; for any other value its own type is used, so two
    // objects can be compared directly.
    const QString typeName = type.isString() ? type.toString() : typeOf(type);
    if (typeName.isEmpty())
        return false;
    if (typeOf(value) == typeName)
        return true;
    if (!value.isQObject())
        return false;

    QObject *object = value.toQObject();
    if (!object)
        return false;
    const QByteArray name = typeName.toLatin1();
    // Covers C++ inheritance: for a Rectangle and "QQuickItem" the cast succeeds because its class
    // derives from QQuickItem.
    if (object->qt_metacast(name.constData()))
        return true;
    // Covers types defined in QML: their class names exist only in the meta objects made at run
    // time, which the compiled cast doesn't know.
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (name == meta->className())
            return true;
    }
    return false;
}

AppletsPlayer *Corvala::player() const
{
    QQmlEngine *qmlEngine = engine();
    if (!qmlEngine)
        return nullptr;
    QQmlContext *rootContext = qmlEngine->rootContext();
    if (!rootContext) {
        qCCritical(FRAMEWORK_CORE) << "Null root context";
        return nullptr;
    }
    // The player is found by the name "player" in the root context, so whoever sets it up must use
    // exactly that name there.
    const QVariant value = rootContext->contextProperty(QStringLiteral("player"));
    QObject *object = value.value<QObject *>();
    // Treats an unset property and a null object alike. A value of some other type passes this
    // test with a null object, and the cast below then gives null as well.
    if (!value.isValid() || value.isNull() || (value.canConvert<QObject *>() && !object)) {
        qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "Empty player property";
        return nullptr;
    }
    return qobject_cast<AppletsPlayer *>(object);
}

QQuickWindow *Corvala::window() const
{
    // The first Quick window in Qt's list is taken and other kinds of window are skipped; with
    // several Quick windows the list order decides.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (auto quickWindow = qobject_cast<QQuickWindow *>(window))
            return quickWindow;
    }
    qCCritical(FRAMEWORK_CORE) << "No QuickWindow found";
    return nullptr;
}

QImage Corvala::grabWindow(const QRect &rect) const
{
    QQuickWindow *quickWindow = window();
    if (!quickWindow)
        return QImage();
    const QImage image = quickWindow->grabWindow();
    // An invalid rectangle means the whole window. The callers' default QRectF rounds to a size of
    // 0 by 0, which is invalid. The rectangle counts pixels of the grabbed image, not item
    // coordinates.
    return rect.isValid() ? image.copy(rect) : image;
}

bool Corvala::grabWindowToClipboard(const QRectF &rect)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        qCCritical(FRAMEWORK_CORE) << "Null clipboard";
        return false;
    }
    const QImage image = grabWindow(rect.toRect());
    // Stops before the clipboard is touched, so a failed grab leaves its old content in place.
    if (image.isNull())
        return false;
    clipboard->setImage(image);
    return true;
}

bool Corvala::grabWindowToFile(const QString &path, const QRectF &rect)
{
    // Resolved once, so that the permission request and the save refer to the same file.
    const QString filePath = resolvedPath(path);
    // A refusal is only logged; whether the file was written is decided by the save below.
    if (!PermissionUtility::requestPermission(PermissionUtility::WRITE_EXTERNAL_STORAGE, filePath))
        qmlWarning(this) << Q_FUNC_INFO << " PermissionUtility::WRITE_EXTERNAL_STORAGE"
                         << " false";

    const QImage image = grabWindow(rect.toRect());
    if (image.isNull())
        return false;
    // The image format follows from the file suffix, so a path with an unsupported one gives
    // false.
    return image.save(filePath);
}

QVariantMap Corvala::xmlToJson(const QString &xml, const QVariantMap &options) const
{
    return XmlUtility::toVariantMap(xml, options);
}

File *Corvala::file(const QString &path) const
{
    return CorvalaObject::setJavaScriptOwnership(new File(path));
}

File *Corvala::file(const QUrl &pathUrl) const
{
    return CorvalaObject::setJavaScriptOwnership(new File(pathUrl));
}

FileFolder *Corvala::fileFolder(const QString &path) const
{
    return CorvalaObject::setJavaScriptOwnership(new FileFolder(path));
}

FileFolder *Corvala::fileFolder(const QUrl &pathUrl) const
{
    return CorvalaObject::setJavaScriptOwnership(new FileFolder(pathUrl));
}

FileInfo *Corvala::fileInfo(const QString &path) const
{
    return CorvalaObject::setJavaScriptOwnership(new FileInfo(path));
}

FileInfo *Corvala::fileInfo(const QUrl &pathUrl) const
{
    return CorvalaObject::setJavaScriptOwnership(new FileInfo(pathUrl));
}

// The description goes to the log only; the result stays empty.
QString Corvala::objectToString(QObject *object) const
{
    if (!object)
        return QStringLiteral("null");

    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << object;
    qCDebug(FRAMEWORK_CORE) << "static className" << QObject::staticMetaObject.className();

    // The loops start at index 0, so inherited properties and methods are logged as well.
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        qCDebug(FRAMEWORK_CORE) << "property" << property.name() << "typeName" << property.typeName()
                                << "isEnumType" << property.isEnumType();
    }
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        qCDebug(FRAMEWORK_CORE) << "method" << method.name().constData() << "signature"
                                << method.methodSignature().constData();
    }
    // Indents two spaces per step up the inheritance chain: the object's own class at 0, its base
    // at 2, and so on up to QObject.
    int level = 0;
    for (const QMetaObject *m = meta; m; m = m->superClass(), ++level) {
        qCDebug(FRAMEWORK_CORE).noquote()
            << QString(level * 2, QLatin1Char(' ')) + QStringLiteral("metaObject className")
            << m->className();
    }
    return QString();
}

BinaryData *Corvala::binaryData(const QJSValue &value) const
{
    // Nothing to convert for the default argument, so nothing to warn about.
    if (value.isUndefined())
        return BinaryData::fromByteArray(QByteArray());
    return BinaryData::fromValue(value);
}

LocaleInfo *Corvala::localeInfo(const QJSValue &locale) const
{
    // No argument means the system locale and not the C locale.
    if (locale.isNull() || locale.isUndefined())
        return CorvalaObject::setJavaScriptOwnership(new LocaleInfo(LocaleInfo::systemLocale()));
    // Any other value is read as a locale name such as "de_DE"; QLocale falls back to the C locale
    // for names it doesn't know.
    return CorvalaObject::setJavaScriptOwnership(new LocaleInfo(QLocale(locale.toString())));
}

QQuickItem *Corvala::keyTarget(QQuickItem *item, const QJSValue &key) const
{
    // An explicit item wins over the focus object. The focus object may be missing or not a Quick
    // item, and the result is then null. That case is logged here, so callers just return.
    QQuickItem *target = item ? item : qobject_cast<QQuickItem *>(QGuiApplication::focusObject());
    if (!target)
        qCWarning(FRAMEWORK_CORE) << "No target item:" << item << "key:" << key.toString();
    return target;
}

void Corvala::sendKey(const QJSValue &key, QQuickItem *item) const
{
    QQuickItem *target = keyTarget(item, key);
    if (!target || key.isNull() || key.isUndefined())
        return;

    if (key.isString()) {
        // Text is sent one character at a time: "ab" makes two sendKey() calls, in order.
        const QString text = key.toString();
        for (const QChar character : text)
            EventUtility::sendKey(target, character);
    } else if (key.isArray()) {
        // Arrays are objects too, so they must be tested before isObject(). Each element goes
        // through this method again, so strings, numbers and nested arrays can be mixed. Passing
        // the resolved target keeps the sequence on one item even if an earlier key moves the
        // focus.
        const int length = key.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < length; ++i)
            sendKey(key.property(static_cast<quint32>(i)), target);
    } else if (key.isObject()) {
        EventUtility::sendKey(target, key.toVariant().toMap());
    } else if (key.isNumber()) {
        // The number is taken as a key code, sent without modifiers or text; a map is the form for
        // passing more than the code.
        EventUtility::sendKey(target, key.toInt(), Qt::NoModifier, QString());
    } else {
        qCWarning(FRAMEWORK_CORE) << "Unexpected key:" << key.toString();
    }
}

void Corvala::sendStandardKey(const QJSValue &key, QQuickItem *item) const
{
    QQuickItem *target = keyTarget(item, key);
    if (!target || key.isNull() || key.isUndefined())
        return;

    if (key.isString()) {
        // Unlike in sendKey(), the string is passed on whole and not split into characters.
        EventUtility::sendKey(target, key.toString());
    } else if (key.isArray()) {
        const int length = key.property(QStringLiteral("length")).toInt();
        // As in sendKey(), the target resolved at the start is passed on, so a focus change cannot
        // redirect the rest of the array.
        for (int i = 0; i < length; ++i)
            sendStandardKey(key.property(static_cast<quint32>(i)), target);
    } else if (key.isNumber()) {
        // Here a number means a QKeySequence::StandardKey value, so the same number names a
        // different key than in sendKey().
        EventUtility::sendKey(target, static_cast<QKeySequence::StandardKey>(key.toInt()));
    } else {
        qCWarning(FRAMEWORK_CORE) << "Unexpected standard key:" << key.toString();
    }
}

bool Corvala::checkCapability(int capability) const
{
    // The range test relies on Location being the lowest and Microphone the highest capability. A
    // new PermissionType value outside them is refused until this line is changed.
    if (capability < PermissionType::Location || capability > PermissionType::Microphone)
        return false;
    return CheckPermissionPlatform::instance()->isCapabilityPermitted(capability);
}

bool Corvala::isAppInstalled(const QString &appIdentifier) const
{
    return CheckPermissionPlatform::instance()->isAppInstalled(appIdentifier);
}

QQmlEngine *Corvala::engine() const
{
    // An object created in C++ may have no engine of its own, so the parent is tried next;
    // creating this object with the engine as its parent is enough.
    if (QQmlEngine *qmlEngineOfThis = qmlEngine(this))
        return qmlEngineOfThis;
    if (auto parentEngine = qobject_cast<QQmlEngine *>(parent()))
        return parentEngine;
    // Each failed lookup is logged here, so callers only need to handle null.
    qCCritical(FRAMEWORK_CORE) << "Null engine";
    return nullptr;
}
