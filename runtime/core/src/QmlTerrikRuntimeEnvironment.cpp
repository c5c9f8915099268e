/*
 * Forwards a script singleton's reads and writes to the one core environment of the process. The
 * install state and the global request configuration live in the core, so the singletons of
 * several engines share them, while the logging flag belongs to each object. Core errors come back
 * through the connection made in the constructor, and object creation is handed to QmlUtility with
 * the stored engine.
 */
#include "QmlTerrikRuntimeEnvironment.h"

#include "FileUtility.h"
#include "QmlDebug.h"
#include "QmlJavaScriptOwned.h"
#include "QmlRequestConfiguration.h"
#include "QmlUtility.h"
#include "RequestConfigurationImpl.h"
#include "TerrikRuntimeEnvironmentImpl.h"

#include <QLoggingCategory>
#include <QQmlEngine>

using QGVImpl::TerrikRuntimeEnvironmentImpl;

QmlTerrikRuntimeEnvironment::QmlTerrikRuntimeEnvironment(QQmlEngine *engine, QJSEngine *, QObject *parent)
    : QmlObject(parent)
    , m_engine(engine)
{
    // Each singleton connects to the same core instance, so one core error reaches them all. With
    // this as the receiver, Qt drops the connection when the singleton is destroyed.
    connect(TerrikRuntimeEnvironmentImpl::instance(), &QGVImpl::ObjectImpl::errorOccurred, this,
        &QmlObject::setError);
}

QmlTerrikRuntimeEnvironment::~QmlTerrikRuntimeEnvironment() = default;

bool QmlTerrikRuntimeEnvironment::isInstallOk() const
{
    return TerrikRuntimeEnvironmentImpl::instance()->isInstallOk();
}

QString QmlTerrikRuntimeEnvironment::installDirectory() const
{
    return TerrikRuntimeEnvironmentImpl::instance()->installDirectory();
}

void QmlTerrikRuntimeEnvironment::setInstallDirectory(const QString &installDirectory)
{
    // Compared and stored in resolved form: a path that resolves to the current directory neither
    // writes nor signals.
    const QString resolved = QGVImpl::FileUtility::resolvedPath(installDirectory, true);
    auto *environment = TerrikRuntimeEnvironmentImpl::instance();
    if (resolved == environment->installDirectory())
        return;
    environment->setInstallDirectory(resolved);
    emit installDirectoryChanged();
}

void QmlTerrikRuntimeEnvironment::setloggingEnabled(bool loggingEnabled)
{
    if (m_loggingEnabled == loggingEnabled)
        return;
    m_loggingEnabled = loggingEnabled;
    QmlDebug::setAllEnabled(loggingEnabled);
    emit loggingEnabledChanged();
}

QString QmlTerrikRuntimeEnvironment::version() const
{
    return QStringLiteral("100.4.0.2207");
}

QmlRequestConfiguration *QmlTerrikRuntimeEnvironment::globalRequestConfiguration() const
{
    return javaScriptOwned<QmlRequestConfiguration>(
        QGVImpl::RequestConfigurationImpl::globalRequestConfiguration());
}

void QmlTerrikRuntimeEnvironment::setGlobalRequestConfiguration(QmlRequestConfiguration *configuration)
{
    if (!configuration)
        return;
    QGVImpl::RequestConfigurationImpl::setGlobalRequestConfiguration(
        configuration->rtRequestConfigurationImplSP());
}

bool QmlTerrikRuntimeEnvironment::initialize()
{
    return TerrikRuntimeEnvironmentImpl::instance()->initialize();
}

QObject *QmlTerrikRuntimeEnvironment::createObject(
    const QString &typeName, const QVariant &parameters, QObject *parent)
{
    // m_engine is a guarded pointer and reads null once the engine is gone; the call then logs a
    // critical message and returns null.
    return QmlUtility::createObject(m_engine, typeName, parameters, parent);
}

void QmlTerrikRuntimeEnvironment::setLoggingFilterRules(const QString &rules)
{
    QLoggingCategory::setFilterRules(rules);
}
