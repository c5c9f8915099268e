// The JSON forms of devices: any text through Device::fromJson of both devices modules, and what each
// makes back through its own toJson.
#include "Device.h"
#include "DeviceWin7.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

using FromJson = std::function<Device *(const QString &)>;

// A serial-port device comes from the process-wide registry: asking again gives the same object.
void releaseDevice(Device *device, Device *copy)
{
    if (copy != device)
        delete copy;
    delete device;
}

void roundTrip(const QString &json, const FromJson &fromJson)
{
    Device *device = fromJson(json);
    if (!device)
        return;
    const QVariantMap form = device->toJson();
    // A serial port without a name is made, but has no form to be saved in.
    if (form.isEmpty() && device->deviceType() == Device::DeviceType::DeviceTypeSerialPort) {
        releaseDevice(device, nullptr);
        return;
    }
    const QString text = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(form)).toJson());
    Device *copy = fromJson(text);
    // A device that was made has a name, so its own form makes it again.
    if (!copy || copy->name() != device->name() || copy->address() != device->address()
        || copy->toJson() != form)
        std::abort();
    releaseDevice(device, copy);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString json = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    roundTrip(json, [](const QString &text) { return Device::fromJson(text); });
    roundTrip(json, [](const QString &text) { return DeviceWin7::fromJson(text); });
    return 0;
}
