// A JSON settings file from outside: read, written with one more key, read again. Every key the file
// held must come back with the same value, whether the file was sound or kept aside as damaged.
#include "FuzzJson.h"
#include "FuzzSupport.h"
#include "Settings.h"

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A new name each run: Qt's settings cache must not hand back an earlier file's contents.
    const QString path = s_dir->filePath(QStringLiteral("settings%1.json").arg(++s_run));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    QMap<QString, QVariant> before;
    {
        Settings settings(path, Settings::jsonFormat());
        const QStringList keys = settings.allKeys();
        for (const QString &key : keys)
            before.insert(key, settings.QSettings::value(key));
        settings.setValue(QStringLiteral("\x01"
                                         "added"),
            1);
        settings.sync();
    }
    {
        Settings settings(path, Settings::jsonFormat());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            FUZZ_CHECK(settings.contains(it.key()), it.key());
            FUZZ_CHECK(FuzzJson::sameValue(settings.QSettings::value(it.key()), it.value()), it.key());
        }
        FUZZ_CHECK(
            settings.QSettings::value(QStringLiteral("\x01"
                                                     "added"))
                    .toInt()
                == 1,
            path);
    }
    const QStringList files = QDir(s_dir->path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &file : files)
        QFile::remove(s_dir->filePath(file));
    return 0;
}
