// The desktop launchers' command lines: one argument a line, parsed through every program's table and
// turned into the map QML reads.
#include "DesktopLauncher.h"
#include "FuzzSupport.h"

#include <QCommandLineParser>
#include <QVariantMap>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> lines = QByteArray(reinterpret_cast<const char *>(data), int(size)).split('\n');
    static const char *const programs[] = { "Pallora", "Pallconf", "Pallship", "Pallterm" };
    for (const char *program : programs) {
        QStringList arguments { QLatin1String(program) };
        for (const QByteArray &line : lines)
            arguments.append(QString::fromUtf8(line));
        QCommandLineParser parser;
        const bool parsed = DesktopLauncher::parse(parser, QLatin1String(program), arguments);
        const QVariantMap map = DesktopLauncher::commandLineMap(parser, parsed);
        // The map's invariants: every name given is in options, and an error always has its text.
        const QVariantMap options = map.value(QStringLiteral("options")).toMap();
        const QStringList names = map.value(QStringLiteral("optionNames")).toStringList();
        for (const QString &name : names) {
            if (!options.contains(name))
                FuzzSupport::fail("an option name without its entry", name);
        }
        if (map.value(QStringLiteral("parseError")).toBool() && map.value(QStringLiteral("errorText")).toString().isEmpty())
            FuzzSupport::fail("a parse error without its text", arguments.join(QLatin1Char(' ')));
        DesktopLauncher::uiLocale(parser);
        DesktopLauncher::splashSuppressed(arguments);
    }
    return 0;
}
