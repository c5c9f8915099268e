// Argument lists, one a line, through every launcher's option table and the command-line map: the map
// always names what the parser saw and never ends the program.
#include "DesktopLauncher.h"
#include "FuzzSupport.h"

#include <QCommandLineParser>

// Splits the input at newlines into a single argument list and parses it under five program names,
// then holds each resulting map against the parser's own verdict. Every program gets a new parser,
// so one parse leaves no options behind for the next.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 8192)
        return 0;
    QStringList arguments;
    // Empty lines stay as empty arguments: "-a", an empty line and "b" give three, and an empty
    // input still gives one.
    const QList<QByteArray> lines = QByteArray(reinterpret_cast<const char *>(data), int(size)).split('\n');
    for (const QByteArray &line : lines)
        arguments.append(QString::fromUtf8(line));
    for (const char *program : { "Pallora", "Pallconf", "Pallship", "Pallterm", "Pallbuild" }) {
        QCommandLineParser parser;
        DesktopLauncher::setUpParser(parser, QLatin1String(program));
        // The parser takes the first element as the program's name and skips it, so without this
        // prefix the input's first line would go unparsed.
        const bool parsed = parser.parse(QStringList { QLatin1String(program) } + arguments);
        const QVariantMap map = DesktopLauncher::commandLineMap(parser, parsed);
        FUZZ_CHECK(map.value(QStringLiteral("parseError")).toBool() == !parsed, arguments.join('|'));
        const QStringList names = map.value(QStringLiteral("optionNames")).toStringList();
        const QVariantMap options = map.value(QStringLiteral("options")).toMap();
        for (const QString &name : names)
            FUZZ_CHECK(options.contains(name), name);
        const QVariantMap unknown = map.value(QStringLiteral("unknownOptions")).toMap();
        // A map holds a name once while the list may repeat it, so the map may be smaller but not
        // larger.
        FUZZ_CHECK(unknown.size() <= map.value(QStringLiteral("unknownOptionNames")).toStringList().size(),
            arguments.join('|'));
        FUZZ_CHECK(
            parsed || !map.value(QStringLiteral("errorText")).toString().isEmpty(), arguments.join('|'));
        DesktopLauncher::chooseLocale(parser);
    }
    DesktopLauncher::splashSuppressed(arguments);
    return 0;
}
