// An app folder's description files from outside, read, used the way the player and the app item use
// them, written and read again. Parts: appinfo.json, iteminfo.json, .info.json, the player's arguments
// (one a line).
#include "AppDependency.h"
#include "AppInfo.h"
#include "AppletsCommandLineParser.h"
#include "FileUtility.h"
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

namespace {

QTemporaryDir *s_home = nullptr;
QString s_app;
QString s_data;

void writePart(const QString &name, const QByteArray &content)
{
    QFile file(QDir(s_app).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

// The top-level keys of a JSON object, as a file can hold them.
QStringList keysOf(const QByteArray &json)
{
    QStringList keys;
    const QStringList names = QJsonDocument::fromJson(json).object().keys();
    for (const QString &name : names)
        keys.append(QString::fromUtf8(name.toUtf8()));
    return keys;
}

bool isInside(const QString &path, const QString &folder)
{
    return path.isEmpty() || QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    s_home = new QTemporaryDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, s_home->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, s_home->path());
    FileUtility::setPathVariable(QStringLiteral("HOME"), s_home->path());
    s_data = s_home->filePath(QStringLiteral("data"));
    QSettings().setValue(QStringLiteral("dataPath"), s_data);
    s_app = s_home->filePath(QStringLiteral("app"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = FuzzSupport::parts(data, size, 4);
    QDir(s_app).removeRecursively();
    QDir().mkpath(s_app);
    writePart(QStringLiteral("appinfo.json"), parts.at(0));
    writePart(QStringLiteral("iteminfo.json"), parts.at(1));
    writePart(QStringLiteral(".info.json"), parts.at(2));

    AppInfo info(s_app);
    info.isValid();
    info.isEditable();
    info.contentUrl(info.mainFile());
    info.typeString();
    info.version();
    info.title();
    info.tags();
    info.thumbnail();
    info.created();
    info.modified(true);
    info.sortKey();
    info.pinned();
    info.isOnlineRequired();
    info.isSignInRequired();
    info.propertyValue(QStringLiteral("x"), QVariant());
    info.appInfoValue(QStringLiteral("translations"), QVariant());
    info.appInfoValue(QStringLiteral("display"), QVariant()).toMap();

    // The item id names the app's settings file only when it cannot lead out of the settings folder.
    const QString itemId = info.itemId();
    if (FileUtility::isPlainFileName(itemId))
        FUZZ_CHECK(isInside(QDir(s_home->path()).filePath(itemId + QStringLiteral(".json")), s_home->path()),
            itemId);

    // Dependency folders stay inside the data folder.
    const QVariantList dependencies = info.dependencies();
    for (const QVariant &entry : dependencies) {
        AppDependency dependency(entry.toMap());
        if (!dependency.isValid())
            continue;
        FUZZ_CHECK(isInside(dependency.folderPath(), s_data), dependency.itemId());
        FUZZ_CHECK(isInside(dependency.dataPath(), s_data), dependency.itemId());
    }

    AppletsCommandLineParser parser;
    parser.addAppOptions(info.appInfoValue(QStringLiteral("commandLineOptions"), QVariant()).toList());
    QStringList arguments { QStringLiteral("Pallplay") };
    const QList<QByteArray> lines = parts.at(3).split('\n');
    for (const QByteArray &line : lines)
        arguments.append(QString::fromUtf8(line));
    if (parser.parse(arguments))
        parser.appletPath();

    // Written and read again, every member stays, whatever the files held before.
    const QStringList appKeys = keysOf(parts.at(0));
    const QStringList itemKeys = keysOf(parts.at(1));
    QStringList appKept;
    QStringList itemKept;
    for (const QString &key : appKeys) {
        if (info.appInfoValue(key, QVariant()).isValid())
            appKept.append(key);
    }
    for (const QString &key : itemKeys) {
        if (info.itemInfoValue(key, QVariant()).isValid())
            itemKept.append(key);
    }
    info.write();
    const AppInfo reread(s_app);
    for (const QString &key : qAsConst(appKept))
        FUZZ_CHECK(reread.appInfoValue(key, QVariant()).isValid(), key);
    for (const QString &key : qAsConst(itemKept))
        FUZZ_CHECK(reread.itemInfoValue(key, QVariant()).isValid(), key);
    return 0;
}
