// A JSON settings file from outside: read, written with one more key, read again. Every key the file
// held must come back with the same value, whether the file was sound or kept aside as damaged.
#include "FuzzJson.h"
#include "FuzzSupport.h"
#include "Settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir *s_dir = nullptr;
int s_run = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    s_dir = new QTemporaryDir;
    return 0;
}

// What the settings format reads from bytes, the way a store reads its file.
QVariantMap readFormat(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map;
    Settings::readJsonFormat(buffer, map);
    return map;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A new name each run: Qt's settings cache must not hand back an earlier file's contents.
    const QString path = s_dir->filePath(QStringLiteral("settings%1.json").arg(++s_run));
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(input);
    }

    // Members are compared in the file: the store's own functions cannot even address some keys
    // (QSettings folds repeated slashes), yet those must survive a write of another key as well.
    const QVariantMap before = readFormat(input);
    {
        Settings settings(path, Settings::jsonFormat());
        settings.allKeys();
        settings.setValue(QStringLiteral("\x01"
                                         "added"),
            1);
        settings.sync();
    }
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly), path);
    const QVariantMap after = readFormat(file.readAll());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        FUZZ_CHECK(after.contains(it.key()), it.key());
        FUZZ_CHECK(FuzzJson::sameValue(after.value(it.key()), it.value()), it.key());
    }
    FUZZ_CHECK(
        after.value(QStringLiteral("\x01"
                                   "added"))
                .toInt()
            == 1,
        path);

    const QStringList files = QDir(s_dir->path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : files)
        QFile::remove(s_dir->filePath(name));
    return 0;
}
