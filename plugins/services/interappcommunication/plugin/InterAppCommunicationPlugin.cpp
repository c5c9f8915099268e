/*
 * Registers EmailComposer as version 1.0 of its QML module and sets up the module's resources for
 * an engine.
 */
#include "InterAppCommunicationPlugin.h"

#include "EmailComposer.h"

#include <qqml.h>

InterAppCommunicationPlugin::InterAppCommunicationPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void InterAppCommunicationPlugin::registerTypes(const char *uri)
{
    // Checked in debug builds only.
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.InterAppCommunication"));
    qmlRegisterType<EmailComposer>(uri, 1, 0, "EmailComposer");
}

void InterAppCommunicationPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    // Registers the qmldir resource explicitly, before the base class continues.
    Q_INIT_RESOURCE(CorvalaInterAppCommunicationPlugin_qmldir);
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}
