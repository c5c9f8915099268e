// The virtual-device tools' output through the main GUI's parser library in a script engine: adb's
// device list and properties, an AVD INI file, an "ls -lR" listing and the simulator tool's JSON.
// Parts: devices, properties, ini, listing, simulators.
#include "FuzzSupport.h"

#include <QFile>
#include <QJSEngine>
#include <QJSValue>

namespace {

QJSEngine *deviceEngine = nullptr;
QJSValue deviceLibrary;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    QFile file(QStringLiteral(PALLORA_DEVICES_JS));
    if (!file.open(QIODevice::ReadOnly))
        FuzzSupport::fail("cannot read the parser library", file.fileName());
    // The QML library pragma is no script statement.
    QString source = QString::fromUtf8(file.readAll());
    source.replace(QStringLiteral(".pragma library"), QString());
    deviceEngine = new QJSEngine;
    const QJSValue result = deviceEngine->evaluate(source, file.fileName());
    if (result.isError())
        FuzzSupport::fail("the parser library does not load", result.toString());
    deviceLibrary = deviceEngine->globalObject();
    return 0;
}

static QJSValue callDevice(const char *name, const QJSValueList &arguments)
{
    const QJSValue result = deviceLibrary.property(QLatin1String(name)).call(arguments);
    if (result.isError())
        FuzzSupport::fail(name, result.toString());
    return result;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = FuzzSupport::parts(data, size, 5);
    const QString devices = QString::fromUtf8(parts.at(0));
    const QJSValue serials = callDevice("parseDeviceList", { devices });
    const QJSValue properties
        = callDevice("parseProperties", { QString::fromUtf8(parts.at(1)), serials.property(0) });
    callDevice("playerSuffix", { properties });
    callDevice("parseIni", { QString::fromUtf8(parts.at(2)) });
    callDevice("parseAvdList", { devices });
    const QJSValue remote
        = callDevice("parseListing", { QString::fromUtf8(parts.at(3)), QStringLiteral("/sdcard/Apps") });
    const QJSValue local
        = deviceEngine->evaluate(QStringLiteral("[{path: 'a/main.qml', size: 1, modified: 0}]"));
    callDevice("syncActions", { local, remote, true });
    callDevice("parseSimulators", { QString::fromUtf8(parts.at(4)) });
    callDevice("consoleCommands", { QString::fromUtf8(parts.at(1)) });
    const QJSValue quoted = callDevice("shellQuote", { devices });
    // A quoted path is one shell word: no quote leaves it open.
    const QString text = quoted.toString();
    if (!text.startsWith(QLatin1Char('\'')) || !text.endsWith(QLatin1Char('\'')))
        FuzzSupport::fail("a quoted path that is not one word", text);
    return 0;
}
