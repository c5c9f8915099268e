// Coordinate text from outside (user input, pasted references, scanned codes): any bytes as UTF-8
// through every coordinate reader. The first byte picks the options: the MGRS layout and the list of
// formats the singleton tries. Whatever a reader accepts must give a valid coordinate.
#include "Coordinate.h"
#include "CoordinateSingleton.h"
#include "MGRS.h"
#include "UniversalGrid.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

namespace {

QGeoCoordinate coordinateOf(const QVariantMap &result)
{
    return result.value(QStringLiteral("coordinate")).value<QGeoCoordinate>();
}

void requireCoordinate(const QVariantMap &result)
{
    if (!coordinateOf(result).isValid())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("Terrik.Corvala.Sql*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const CoordinateSingleton singleton;
    const quint8 choice = size > 0 ? data[0] : 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));

    const QVariantMap spaces { { QStringLiteral("spaces"), bool(choice & 1) } };
    QVariantMap result;
    if (MGRS::parse(text, result, spaces)) {
        requireCoordinate(result);
        // The rewritten reference reads back as the same one.
        QVariantMap again;
        const QString rewritten
            = result.value(QStringLiteral("mgrs")).toMap().value(QStringLiteral("text")).toString();
        if (!MGRS::parse(rewritten, again, {}) || coordinateOf(again) != coordinateOf(result))
            std::abort();
    }
    result.clear();
    if (UniversalGrid::parseUTM(text, result, {}))
        requireCoordinate(result);
    result.clear();
    if (Coordinate::parseSRS(text, result, {}))
        requireCoordinate(result);
    result.clear();
    if (Coordinate::parse(text, result, {}))
        requireCoordinate(result);
    result.clear();
    if (Coordinate::parseGeoUri(text, result, {}))
        requireCoordinate(result);

    static const QStringList names { "mgrs", "utm", "srs", "geographic", "geouri", "dms", "" };
    QVariantMap options { { QStringLiteral("mgrs"), spaces } };
    if (choice & 2) {
        QStringList formats;
        for (int bit = 2; bit < 8; ++bit)
            formats << names.at((choice >> bit) % names.size());
        options.insert(QStringLiteral("formats"), formats);
    } else if (choice & 4) {
        options.insert(QStringLiteral("formats"), names.at((choice >> 3) % names.size()));
    }
    const QVariantMap parsed = singleton.parse(text, options);
    if (parsed.value(QStringLiteral("coordinateValid")).toBool()) {
        requireCoordinate(parsed);
        // What was read can be written in every notation.
        const QGeoCoordinate coordinate = coordinateOf(parsed);
        for (const QString &format : singleton.availableConvertFormats())
            singleton.convert(coordinate, format, { { QStringLiteral("srid"), 3857 } });
    }
    return 0;
}
