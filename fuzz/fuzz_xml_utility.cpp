// XmlUtility over XML text and options from outside. Parts: XML, options (JSON object).
#include "FuzzSupport.h"
#include "XmlUtility.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = FuzzSupport::parts(data, size, 2);
    const QVariantMap options = QJsonDocument::fromJson(parts.at(1)).object().toVariantMap();
    const QVariantMap map = XmlUtility::toVariantMap(QString::fromUtf8(parts.at(0)), options);
    // What a script does with the result: turn it into JSON.
    QJsonDocument::fromVariant(map).toJson();
    return 0;
}
