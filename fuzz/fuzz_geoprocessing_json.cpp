// A geoprocessing service's answers: the first byte chooses a tool description, a job status document or
// one value form (of the parameter type the second byte names); the rest is the answer. What reads is
// written back in the service's form and read again, which must give the same type.
#include "GeoprocessingJson.h"
#include "GeoprocessingParameterImpl.h"
#include "GeoprocessingTaskImpl.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
    if (size < 2)
        return 0;
    const QUrl tool(QStringLiteral("http://127.0.0.1:1/tools/t"));
    const QByteArray answer(reinterpret_cast<const char *>(data) + 2, int(size - 2));
    QString error;
    switch (data[0] % 3) {
    case 0: {
        const auto info = GeoprocessingTaskInfoImpl::read(answer, tool, &error);
        if (!info) {
            if (error.isEmpty())
                std::abort();
            return 0;
        }
        auto job = std::make_shared<GeoprocessingJobImpl>(
            tool, std::make_shared<GeoprocessingParametersImpl>(), info);
        for (const auto &parameter : info->parameterInfos) {
            if (parameter->dataType < 0 || parameter->dataType > 10)
                std::abort();
            if (const auto value = parameter->defaultParameter()) {
                QJsonValue json;
                GeoprocessingJson::toJson(*value, &json, &error);
            }
        }
        return 0;
    }
    case 1: {
        auto job = std::make_shared<GeoprocessingJobImpl>(
            tool, std::make_shared<GeoprocessingParametersImpl>(), nullptr);
        if (!job->applyStatus(answer, &error) && error.isEmpty())
            std::abort();
        if (const auto result = job->result()) {
            for (const auto &value : result->outputs()) {
                QJsonValue json;
                if (value)
                    GeoprocessingJson::toJson(*value, &json, &error);
            }
        }
        return 0;
    }
    default: {
        const int type = data[1] % 11;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + answer + QByteArray("]"));
        const auto value
            = GeoprocessingJson::fromJson(type, document.array().at(0), tool, (data[1] >> 4) % 11);
        if (!value || value->parameterType() != type)
            std::abort();
        // Any URL a value keeps is a web URL.
        if (auto *file = qobject_cast<GeoprocessingDataFileImpl *>(value.get())) {
            const QString scheme = file->url().scheme();
            if (!file->url().isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https"))
                std::abort();
        }
        QJsonValue json;
        if (GeoprocessingJson::toJson(*value, &json, &error)) {
            const auto again = GeoprocessingJson::fromJson(type, json, tool, (data[1] >> 4) % 11);
            if (!again || again->parameterType() != type)
                std::abort();
        }
        return 0;
    }
    }
}
