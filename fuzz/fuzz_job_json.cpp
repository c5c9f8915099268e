// The JSON form of the core's jobs, as an app saves and restores it: what restores must write a form that
// restores again to the same content. (Compared as values: Qt orders object keys that hold NUL characters
// differently from one parse to the next, so the texts may differ in member order only.)
#include "JobImpl.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QVariant>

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
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const auto job = JobImpl::fromJson(text);
    if (!job)
        return 0;
    if (job->jobStatus() < 0 || job->jobStatus() > 4 || job->progress() < -1 || job->progress() > 100)
        std::abort();
    const QString written = job->toJson();
    const auto again = JobImpl::fromJson(written);
    if (!again || again->jobType() != job->jobType()
        || QJsonDocument::fromJson(again->toJson().toUtf8()).toVariant()
            != QJsonDocument::fromJson(written.toUtf8()).toVariant())
        std::abort();
    return 0;
}
