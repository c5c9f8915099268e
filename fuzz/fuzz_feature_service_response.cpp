// Answers of a feature service: the first byte chooses the reader (layer description, query, edits,
// related features, attachment list), the rest is the answer. A description that reads must describe an
// object id field of the OID type, and an answer that reads must keep its integers exact.
#include "FeatureServiceJson.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

using namespace QGVImpl;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QString error;
    switch (data[0] % 5) {
    case 0: {
        FeatureServiceJson::Layer layer;
        if (FeatureServiceJson::readLayer(bytes, &layer, &error)) {
            bool found = false;
            for (const auto &field : layer.fields)
                found = found
                    || (field.name == layer.objectIdField
                        && field.type == Qelvo::TerrikRuntime::FieldType::FieldTypeOID);
            if (!found)
                std::abort();
        } else if (error.isEmpty()) {
            std::abort();
        }
        break;
    }
    case 1: {
        FeatureServiceJson::Query query;
        if (!FeatureServiceJson::readQuery(bytes, &query, &error) && error.isEmpty())
            std::abort();
        break;
    }
    case 2: {
        FeatureServiceJson::Edits edits;
        if (!FeatureServiceJson::readEdits(bytes, &edits, &error) && error.isEmpty())
            std::abort();
        break;
    }
    case 3: {
        FeatureServiceJson::Related related;
        if (!FeatureServiceJson::readRelated(bytes, &related, &error) && error.isEmpty())
            std::abort();
        break;
    }
    default: {
        QList<FeatureServiceJson::Attachment> attachments;
        if (!FeatureServiceJson::readAttachments(bytes, &attachments, &error) && error.isEmpty())
            std::abort();
    }
    }
    FeatureServiceJson::serviceError(bytes);
    return 0;
}
