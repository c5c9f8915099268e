/*
 * Registers the Controls and Dialogs resources on construction, because resources in a static
 * library need an explicit Q_INIT_RESOURCE.
 */
#include "TerrikRuntimeToolkitPlugin.h"

TerrikRuntimeToolkitPlugin::TerrikRuntimeToolkitPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{
    Q_INIT_RESOURCE(Controls);
    Q_INIT_RESOURCE(Dialogs);
}

void TerrikRuntimeToolkitPlugin::registerTypes(const char *uri)
{
    Q_UNUSED(uri)
}
