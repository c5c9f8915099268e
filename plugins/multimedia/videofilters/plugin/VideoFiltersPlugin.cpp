/*
 * Registers the two video filters as QML types of version 1.0 and initialises the module's
 * linked-in resources when an engine loads it.
 */
#include "VideoFiltersPlugin.h"

#include "MotionFilter.h"
#include "VideoInfoFilter.h"

#include <qqml.h>

// Q_INIT_RESOURCE declares functions, so it has to expand in the global namespace; hence a free
// function.
static void initResources()
{
    Q_INIT_RESOURCE(CorvalaVideoFiltersPlugin_qmldir);
}

VideoFiltersPlugin::VideoFiltersPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void VideoFiltersPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.VideoFilters"));

    qmlRegisterType<MotionFilter>(uri, 1, 0, "MotionFilter");
    qmlRegisterType<VideoInfoFilter>(uri, 1, 0, "VideoInfoFilter");
}

void VideoFiltersPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    initResources();
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}
