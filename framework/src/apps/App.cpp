/*
 * Gives a QML item access to the app it belongs to, through helpers created on first request. The
 * URL of the declaring QML file leads to the app's information, and from that come the
 * dependencies, the settings file and the environment values; the folder uses the URL directly.
 * The helpers are kept and parented to the item, so later calls return the same objects. Without a
 * QML context, info(), folder() and settings() return null and cache nothing, so a later call can
 * still succeed.
 */
#include "App.h"

#include "AppDependency.h"
#include "AppInfo.h"
#include "AppInfoList.h"
#include "Environment.h"
#include "FileFolder.h"
#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>

App::App(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // Reading the property needs an application object; without one the release type stays empty.
    m_releaseType = QCoreApplication::instance()
        ? QCoreApplication::instance()->property("releaseType").toString()
        : QString();
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "releaseType:" << m_releaseType;
    setRenderTarget(QQuickPaintedItem::FramebufferObject);
    setFillColor(Qt::white);
    connect(this, &App::openUrl, this, &App::onOpenUrl);
}

App::~App()
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
}

QUrl App::declaringFileUrl(const char *caller) const
{
    QQmlContext *context = qmlContext(this);
    if (!context) {
        qCCritical(FRAMEWORK_CORE) << caller << "No context";
        return QUrl();
    }
    const QUrl baseUrl = context->baseUrl();
    qCDebug(FRAMEWORK_CORE) << caller << "baseUrl" << baseUrl;
    return baseUrl;
}

AppInfo *App::info()
{
    if (m_info)
        return m_info;

    const QUrl baseUrl = declaringFileUrl(Q_FUNC_INFO);
    if (baseUrl.isEmpty())
        return nullptr;
    // Keeping the object also means the dependency list below is filled only once, however often
    // info() is called.
    m_info = new AppInfo(baseUrl, this);

    const QVariantList dependencies = m_info->dependencies();
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << dependencies;
    for (const QVariant &entry : dependencies) {
        const QVariantMap map = entry.toMap();
        if (map.isEmpty())
            continue;
        auto dependency = new AppDependency(map, this);
        // An entry without an item id is dropped; the others stay owned by this item.
        if (dependency->itemId().isEmpty())
            delete dependency;
        else
            m_dependencies.append(dependency);
    }
    return m_info;
}

FileFolder *App::folder()
{
    if (m_folder)
        return m_folder;

    const QUrl baseUrl = declaringFileUrl(Q_FUNC_INFO);
    if (baseUrl.isEmpty())
        return nullptr;
    // The folder is the one that holds the QML file: "/apps/Demo/Main.qml" gives "/apps/Demo".
    const QString path = QFileInfo(FileUtility::resolvedPath(baseUrl, true)).absolutePath();
    m_folder = new FileFolder(path, this);
    // QML may read the app's files but never move the folder or change them through it.
    m_folder->setConstant(true);
    m_folder->setReadOnly(true);
    return m_folder;
}

Settings *App::settings()
{
    if (m_settings)
        return m_settings;

    AppInfo *appInfo = info();
    if (!appInfo) {
        qCCritical(FRAMEWORK_CORE) << Q_FUNC_INFO << "Null info";
        return nullptr;
    }

    // The id comes from the app's own description: it names a file only when it cannot lead out of
    // the settings folder.
    QString fileName = appInfo->itemId();
    if (!FileUtility::isPlainFileName(fileName)) {
        if (!fileName.isEmpty())
            qCWarning(FRAMEWORK_CORE)
                << Q_FUNC_INFO << "Item id is not a plain file name, using the folder's name:" << fileName;
        // For an app in "/apps/Demo" this gives "Demo", and so the settings file "Demo.json".
        fileName = QFileInfo(appInfo->path()).fileName();
    }
    fileName += QStringLiteral(".json");

    const QString path = AppInfoList().folderDir(AppInfoList::Settings).filePath(fileName);
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << path;
    m_settings = new Settings(path, Settings::jsonFormat(), this);
    return m_settings;
}

QQmlListProperty<AppDependency> App::dependencies()
{
    // Called to fill m_dependencies. The property points at that member instead of copying it, and
    // having only count and at functions it lets QML read the list but not change it.
    info();
    return QQmlListProperty<AppDependency>(this, &m_dependencies, &App::dependencyCount, &App::dependencyAt);
}

int App::dependencyCount(QQmlListProperty<AppDependency> *list)
{
    return static_cast<QList<AppDependency *> *>(list->data)->count();
}

AppDependency *App::dependencyAt(QQmlListProperty<AppDependency> *list, int index)
{
    const auto dependencies = static_cast<QList<AppDependency *> *>(list->data);
    return index >= 0 && index < dependencies->count() ? dependencies->at(index) : nullptr;
}

QStringList App::arguments() const
{
    QQmlContext *context = qmlContext(this);
    QQmlEngine *engine = context ? context->engine() : nullptr;
    // The command line goes only to an app whose context sits directly below the engine's root
    // context; otherwise the list is empty.
    if (context && engine && context->parentContext() == engine->rootContext())
        return QCoreApplication::arguments();

    qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "App is not the root object";
    return {};
}

AppDependency *App::dependency(const QString &value)
{
    return dependency(QStringLiteral("name"), value);
}

AppDependency *App::dependency(const QString &propertyName, const QString &value)
{
    info();
    const QByteArray name = propertyName.toUtf8();
    for (AppDependency *dependency : qAsConst(m_dependencies)) {
        // A property the type lacks reads as empty text, so it matches only an empty value. The
        // first match in list order wins.
        if (dependency->property(name.constData()).toString().compare(value, Qt::CaseInsensitive) == 0)
            return dependency;
    }
    return nullptr;
}

// QQuickPaintedItem requires this function; the item itself paints nothing beyond its fill colour.
void App::paint(QPainter *) { }

void App::initializeEnvironment()
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
    AppInfo *appInfo = info();
    if (!appInfo)
        return;
    Environment::setValues(appInfo->appInfoValue(QStringLiteral("environment"), QVariant()).toMap(), true);
}

void App::classBegin()
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
    QQuickPaintedItem::classBegin();
}

void App::componentComplete()
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO;
    // Runs once the QML properties are set, and creates the info object if nothing has asked for
    // it yet.
    initializeEnvironment();
    QQuickPaintedItem::componentComplete();
}

void App::onOpenUrl(const QUrl &url)
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << url;
}
