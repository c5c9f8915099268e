// Any bytes as a project's resource collection file: load, list a small folder into it, save. A load
// that succeeds leaves a file that loads again; a failure always says why.
#include "FuzzSupport.h"
#include "ResourceFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir *resourceFuzzFolder()
{
    static QTemporaryDir folder;
    return &folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    QDir qml(resourceFuzzFolder()->filePath("qml"));
    QDir().mkpath(qml.filePath("images"));
    QFile(qml.filePath("main.qml")).open(QIODevice::WriteOnly);
    QFile(qml.filePath("images/a.png")).open(QIODevice::WriteOnly);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString qml = resourceFuzzFolder()->filePath("qml");
    const QString path = qml + "/qml.qrc";
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    ResourceFile resourceFile;
    if (!resourceFile.load(path)) {
        FUZZ_CHECK(!resourceFile.errorString().isEmpty(),
            QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(data), int(size)).toHex()));
        return 0;
    }
    if (!resourceFile.addFolder(qml)) {
        FUZZ_CHECK(!resourceFile.errorString().isEmpty(), resourceFile.fileName());
        return 0;
    }
    ResourceFile again;
    FUZZ_CHECK(again.load(path), again.errorString());
    return 0;
}
