// The player's command line: the app's own flag options (a JSON array as its description gives them) and
// the arguments, one a line. Parts: options, arguments.
#include "AppletsCommandLineParser.h"
#include "FuzzSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    // The parser reads stored choices from the application's settings: keep them in a folder of our own.
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = FuzzSupport::parts(data, size, 2);
    AppletsCommandLineParser parser;
    parser.addAppOptions(QJsonDocument::fromJson(parts.at(0)).array().toVariantList());
    QStringList arguments { QStringLiteral("Pallplay") };
    const QList<QByteArray> lines = parts.at(1).split('\n');
    for (const QByteArray &line : lines)
        arguments.append(QString::fromUtf8(line));
    if (!parser.parse(arguments)) {
        parser.errorText();
        return 0;
    }
    parser.appletPath();
    parser.showState();
    parser.showSplash();
    parser.frameless();
    parser.importPaths();
    parser.homePath();
    const QStringList names = parser.optionNames();
    for (const QString &name : names)
        parser.values(name);
    return 0;
}
