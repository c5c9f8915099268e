// The JSON form of devices: any text through Device::fromJson, and what it makes back through its
// own toJson.
#include "Device.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString json = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    std::unique_ptr<Device> device(Device::fromJson(json));
    if (!device)
        return 0;
    const QVariantMap form = device->toJson();
    const QString text = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(form)).toJson());
    std::unique_ptr<Device> copy(Device::fromJson(text));
    // A device that was made has a name, so its own form makes it again.
    if (!copy || copy->name() != device->name() || copy->address() != device->address()
        || copy->toJson() != form)
        std::abort();
    return 0;
}
