/*
 * Looks up notations by name in two tables of function pointers: convert runs the single converter
 * asked for, while parse runs parsers in list order until one accepts the text. Both wrap the
 * outcome in a map that repeats the input and carries coordinateValid and formatValid, so a caller
 * gets a filled map on failure too. The lists and tables are constant; the pointer to the instance
 * handed to QML engines is the state that changes.
 */
#include "CoordinateSingleton.h"

#include "Coordinate.h"
#include "MGRS.h"
#include "SqlLogging.h"
#include "UniversalGrid.h"

#include <QDebug>
#include <QHash>
#include <QQmlEngine>

const QStringList CoordinateSingleton::m_ConvertFormats { QStringLiteral("universalGrid"),
    QStringLiteral("utm"), QStringLiteral("ups"), QStringLiteral("mgrs"), QStringLiteral("dd"),
    QStringLiteral("ddm"), QStringLiteral("dms"), QStringLiteral("srs") };
// This order decides the result when the options name no formats, because the first parser to
// accept the text wins. QHash keeps no such order, so a new parser needs an entry here as well as
// in m_CoordinateParsers.
const QStringList CoordinateSingleton::m_ParseFormats { QStringLiteral("mgrs"), QStringLiteral("utm"),
    QStringLiteral("srs"), QStringLiteral("geographic"), QStringLiteral("geouri") };
CoordinateSingleton *CoordinateSingleton::m_Instance = nullptr;

namespace {

using CoordinateConverter = QVariantMap (*)(const QGeoCoordinate &, const QVariantMap &);
using CoordinateParser = bool (*)(const QString &, QVariantMap &, const QVariantMap &);

const QHash<QString, CoordinateConverter> m_CoordinateConverters {
    { QStringLiteral("universalGrid"), &UniversalGrid::convert },
    { QStringLiteral("utm"), &UniversalGrid::convertUTM },
    { QStringLiteral("ups"), &UniversalGrid::convertUPS },
    { QStringLiteral("mgrs"), &MGRS::convert },
    { QStringLiteral("dd"), &Coordinate::convertDD },
    { QStringLiteral("ddm"), &Coordinate::convertDDM },
    { QStringLiteral("dms"), &Coordinate::convertDMS },
    { QStringLiteral("srs"), &Coordinate::convertSRS },
};

// Coordinate::parse is overloaded; the cast picks the overload that fills a map.
const QHash<QString, CoordinateParser> m_CoordinateParsers {
    { QStringLiteral("mgrs"), &MGRS::parse },
    { QStringLiteral("utm"), &UniversalGrid::parseUTM },
    { QStringLiteral("srs"), &Coordinate::parseSRS },
    { QStringLiteral("geographic"), static_cast<CoordinateParser>(&Coordinate::parse) },
    { QStringLiteral("geouri"), &Coordinate::parseGeoUri },
};

} // namespace

CoordinateSingleton::CoordinateSingleton(QQmlEngine *engine, QJSEngine *scriptEngine, QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(engine)
    Q_UNUSED(scriptEngine)
    qCInfo(SQL_COORDINATE) << "Convert formats:" << m_ConvertFormats;
    qCInfo(SQL_COORDINATE) << "Parse formats:" << m_ParseFormats;
}

QVariantMap CoordinateSingleton::convert(
    const QGeoCoordinate &coordinate, const QString &format, const QVariantMap &options) const
{
    QVariantMap result {
        { QStringLiteral("coordinate"), Coordinate::toVariant(coordinate) },
        { QStringLiteral("coordinateValid"), coordinate.isValid() },
        { QStringLiteral("format"), format },
        { QStringLiteral("options"), options },
    };
    const QString formatValid = QStringLiteral("formatValid");
    if (!coordinate.isValid()) {
        result.insert(formatValid, false);
        return result;
    }
    // QHash::value gives a null pointer for an unknown name, which the next test relies on.
    const CoordinateConverter converter = m_CoordinateConverters.value(format);
    if (!converter) {
        qCCritical(SQL_COORDINATE) << Q_FUNC_INFO << "No coordinate converter:" << format;
        result.insert(formatValid, false);
        return result;
    }
    // An empty map is how a converter reports failure. It is still stored under the format name,
    // with formatValid false beside it.
    const QVariantMap converted = converter(coordinate, options);
    result.insert(format, converted);
    result.insert(formatValid, !converted.isEmpty());
    return result;
}

QVariantMap CoordinateSingleton::parse(const QString &text, const QVariantMap &options) const
{
    const QString formatsKey = QStringLiteral("formats");
    QStringList formats = options.value(formatsKey).toStringList();
    if (formats.isEmpty())
        formats = m_ParseFormats;
    // Keeps the first of each repeated name, so a parser that refused the text is not run again.
    formats.removeDuplicates();
    QVariantMap usedOptions = options;
    usedOptions.insert(formatsKey, formats);

    QVariantMap result;
    bool parsed = false;
    for (const QString &format : qAsConst(formats)) {
        const CoordinateParser parser = m_CoordinateParsers.value(format);
        if (!parser) {
            qCCritical(SQL_COORDINATE) << Q_FUNC_INFO << "No coordinate parser:" << format;
            continue;
        }
        // Each parser sees just the options stored under its own name, such as {mgrs: {spaces:
        // true}}, whereas convert hands its options on whole. All parsers share one result, so a
        // parser must not write to it before it is sure to return true.
        if (parser(text, result, usedOptions.value(format).toMap())) {
            result.insert(QStringLiteral("format"), format);
            parsed = true;
            break;
        }
    }
    // Inserted after the parser has run, so these keys replace entries of the same name.
    result.insert(QStringLiteral("text"), text);
    result.insert(QStringLiteral("options"), usedOptions);
    result.insert(QStringLiteral("coordinateValid"), parsed);
    result.insert(QStringLiteral("formatValid"), parsed);
    return result;
}

QObject *CoordinateSingleton::provider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    qCDebug(SQL_COORDINATE) << Q_FUNC_INFO << m_Instance;
    if (!m_Instance) {
        m_Instance = new CoordinateSingleton(engine, scriptEngine);
        // Shared by every engine: none of them may delete it.
        QQmlEngine::setObjectOwnership(m_Instance, QQmlEngine::CppOwnership);
    }
    return m_Instance;
}
