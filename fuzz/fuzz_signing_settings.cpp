// Any bytes as an app's signing file "appinfo.user", through the framework's settings store as the
// settings editor and the build tool open it: every key of the file's table reads by the value rules,
// and after one write that key reads back while every other key reads as before.
#include "FuzzSupport.h"
#include "Settings.h"

#include <QFile>
#include <QJSEngine>
#include <QJSValue>
#include <QTemporaryDir>

namespace {

QTemporaryDir *signingDir = nullptr;
int signingRun = 0;

struct SigningKey
{
    QString key;
    bool isBool = false;
    QVariant defaultValue;
};

QList<SigningKey> signingKeys;

// A key read the way the tools read it: booleans through boolValue, texts as text.
QVariant readKey(const Settings &settings, const SigningKey &entry)
{
    if (entry.isBool)
        return settings.boolValue(entry.key, entry.defaultValue.toBool());
    return settings.value(entry.key, entry.defaultValue);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    signingDir = new QTemporaryDir;
    // The key table is the settings editor's own, so the two cannot drift apart.
    QFile file(QStringLiteral(PALLORA_SIGNING_JS));
    if (!file.open(QIODevice::ReadOnly))
        FuzzSupport::fail("cannot read the key table", file.fileName());
    QString source = QString::fromUtf8(file.readAll());
    source.replace(QStringLiteral(".pragma library"), QString());
    QJSEngine engine;
    const QJSValue result = engine.evaluate(source, file.fileName());
    if (result.isError())
        FuzzSupport::fail("the key table does not load", result.toString());
    const QJSValue keys = engine.globalObject().property(QStringLiteral("keys"));
    const int count = keys.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i) {
        const QJSValue entry = keys.property(quint32(i));
        signingKeys.append({ entry.property(QStringLiteral("key")).toString(),
            entry.property(QStringLiteral("type")).toString() == QLatin1String("bool"),
            entry.property(QStringLiteral("defaultValue")).toVariant() });
    }
    if (signingKeys.size() < 20)
        FuzzSupport::fail("the key table is incomplete", QString::number(signingKeys.size()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the key written and its value; the rest is the file.
    const SigningKey &written = signingKeys.at(data[0] % signingKeys.size());
    const QByteArray input(reinterpret_cast<const char *>(data + 1), int(size - 1));
    // A new name each run: Qt's settings cache must not hand back an earlier file's contents.
    const QString path = signingDir->filePath(QStringLiteral("appinfo%1.user").arg(++signingRun));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(input);
    }

    QList<QVariant> before;
    QString writtenText;
    {
        Settings settings(path, QSettings::IniFormat);
        for (const SigningKey &entry : qAsConst(signingKeys)) {
            const QVariant value = readKey(settings, entry);
            const QVariant raw = settings.QSettings::value(entry.key);
            // The value rules: missing, null or blank reads the default; a stored text reads false as a
            // boolean only when it is "0" or "false" in any case.
            if (!raw.isValid() || raw.isNull()
                || (raw.userType() == QMetaType::QString && raw.toString().trimmed().isEmpty()))
                FUZZ_CHECK(value == entry.defaultValue, entry.key);
            else if (entry.isBool && raw.userType() == QMetaType::QString) {
                const QString text = raw.toString().toLower();
                FUZZ_CHECK(value.toBool() == (text != QLatin1String("0") && text != QLatin1String("false")),
                    entry.key);
            }
            before.append(value);
        }
        // A text made of the file's first bytes, or a boolean.
        writtenText = QString::fromUtf8(input.left(40));
        if (written.isBool)
            settings.setValue(written.key, (data[0] & 0x80) != 0);
        else
            settings.setValue(written.key, writtenText);
        // Qt rewrites even a file it reported a format error for, keeping every key it could read.
        settings.sync();
    }

    Settings settings(path, QSettings::IniFormat);
    for (int i = 0; i < signingKeys.size(); ++i) {
        const SigningKey &entry = signingKeys.at(i);
        const QVariant value = readKey(settings, entry);
        if (entry.key != written.key) {
            FUZZ_CHECK(value == before.at(i), entry.key);
            continue;
        }
        if (entry.isBool)
            FUZZ_CHECK(value.toBool() == ((data[0] & 0x80) != 0), entry.key + QLatin1String(" not written"));
        else if (writtenText.trimmed().isEmpty())
            FUZZ_CHECK(value == entry.defaultValue, entry.key);
        else
            FUZZ_CHECK(value.toString() == writtenText, entry.key + QLatin1String(": ") + value.toString());
    }
    QFile::remove(path);
    return 0;
}
