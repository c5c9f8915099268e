// The mapping core's label definition JSON reader: text from outside (an app's JSON, a web map). It reads
// exactly the JSON objects, keeps them whole, and what it writes reads back as a label definition that
// writes the same text. (Qt writes every number as a double, so integers past 2^53 come back rounded.)
#include "FuzzSupport.h"
#include "LabelDefinitionImpl.h"

#include <QJsonDocument>
#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const auto definition = QGVImpl::LabelDefinitionImpl::fromJson(text);
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Exactly what parses as an object makes a label definition.
    FUZZ_CHECK(bool(definition) == (!document.isNull() && document.isObject()), text.left(200));
    if (!definition)
        return 0;
    FUZZ_CHECK(definition->toJsonObject() == document.object(), text.left(200));
    (void)definition->unknownJson();
    (void)definition->unsupportedJson();

    const QString written = definition->toJson();
    const auto again = QGVImpl::LabelDefinitionImpl::fromJson(written);
    FUZZ_CHECK(again, written.left(200));
    FUZZ_CHECK(again->toJson() == written, written.left(200));
    return 0;
}
