/*
 * Ties the loading of the QML module to the library: type registration is passed on for the one
 * expected uri, the process-wide setup runs with the first engine, and the image provider is set
 * up for every engine.
 */
#include "TerrikRuntimePlugin.h"

#include "QmlApiInfo.h"
#include "QmlUtils.h"
#include "TerrikRuntimeEnvironmentImpl.h"
#include "TerrikRuntimeLogging.h"

#include <QCoreApplication>

bool TerrikRuntimePlugin::s_initialized = false;

TerrikRuntimePlugin::TerrikRuntimePlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void TerrikRuntimePlugin::registerTypes(const char *uri)
{
    qCDebug(QML_PLUGIN) << Q_FUNC_INFO << uri;
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Qelvo.TerrikRuntime"));
    QmlUtils::registerTypes(uri);
}

void TerrikRuntimePlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    if (!s_initialized) {
        s_initialized = true;
        QmlUtils::initializeRuntimeLogging();
        qCDebug(QML_PLUGIN) << Q_FUNC_INFO << uri;

        // Read once per process, so the application has to set the property before its first
        // engine loads the module; without a value the text is "QML".
        QString apiInfo = QCoreApplication::instance()
            ? QCoreApplication::instance()->property("Qelvo.TerrikRuntime.ApiInfo").toString()
            : QString();
        if (apiInfo.isEmpty())
            apiInfo = QStringLiteral("QML");
        QGVImpl::TerrikRuntimeEnvironmentImpl::instance()->setApiInfoObject(
            std::make_unique<QmlApiInfo>(apiInfo));
    }

    QmlUtils::initializeImageProvider(engine);
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}
