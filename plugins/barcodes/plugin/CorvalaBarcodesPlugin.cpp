/*
 * Registers the barcode decoder and filter as version 1.0 QML types under the module's URI, and
 * loads its compiled-in resources when an engine is initialised.
 */
#include "CorvalaBarcodesPlugin.h"

#include "BarcodeDecoder.h"
#include "BarcodeFilter.h"

#include <qqml.h>

// Kept outside any namespace because Q_INIT_RESOURCE declares an external function that has to be
// found in the global one.
static void initResources()
{
    Q_INIT_RESOURCE(CorvalaBarcodesPlugin_qmldir);
}

CorvalaBarcodesPlugin::CorvalaBarcodesPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void CorvalaBarcodesPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.Barcodes"));

    qmlRegisterType<BarcodeDecoder>(uri, 1, 0, "BarcodeDecoder");
    // The filter's decoded() reaches QML queued from the render thread.
    qRegisterMetaType<BarcodeDecoder::BarcodeType>("BarcodeDecoder::BarcodeType");
    qRegisterMetaType<BarcodeDecoder::Status>("BarcodeDecoder::Status");
    qmlRegisterType<BarcodeFilter>(uri, 1, 0, "BarcodeFilter");
}

void CorvalaBarcodesPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    initResources();
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}
