/*
 * Turns coordinate text into latitude, longitude and altitude, and turns coordinates back into
 * degree texts or projected x and y. For degree text, parse sums up the input with shapeOf, lets
 * canMatch rule out expressions, runs the remaining ones in table order and has toOridinate
 * compute the numbers from the captures; the first match wins. Geo URIs and SRID texts have their
 * own expressions, and the latter also go through a projection. The map-filling parsers touch
 * their result only on success. The combined expressions are built once and shared by the whole
 * process.
 */
#include "Coordinate.h"

#include "Proj4.h"
#include "RegExpUtility.h"
#include "ST_Projection.h"
#include "ST_ProjectionCache.h"
#include "SqlLogging.h"

#include <QDebug>

#include <cmath>
#include <limits>
#include <mutex>

namespace {

constexpr auto kCoordinateCaseInsensitive = QRegularExpression::CaseInsensitiveOption;

// The blocks the degree forms are made of.
#define PL_SIGN R"x((?:\+|-)?)x"
// Whole degrees from 0 to 90. The limit is on the degrees alone: 90°30' matches and yields 90.5,
// which the validity check in the map version of parse then refuses. The groups here do not
// capture, because the capture counts in the table depend on it.
#define PL_LAT_WHOLE R"x((?:90)|(?:0?\d|[1-8]\d))x"
// 0 to 180, with leading zeros allowed up to three digits: 7, 07 and 007 are the same.
#define PL_LON_WHOLE R"x((?:180)|(?:00?\d|0?[1-9]\d|1[0-7]\d|\d))x"
// At the limit only zeros may follow the point: 90.00 matches, 90.5 does not. The longitude form
// treats 180 the same way.
#define PL_LAT_DECIMAL R"x((?:90(?:(?:\.0*)?)|(?:0?\d|[1-8]\d)(?:(?:\.\d*)?)))x"
#define PL_LON_DECIMAL R"x((?:180(?:(?:\.0*)?)|(?:00?\d|0?[1-9]\d|1[0-7]\d|\d)(?:(?:\.\d*)?)))x"
// 0 to 59. Unlike the degree blocks, the two minute blocks bring their own capture group.
#define PL_WHOLE_MINUTES R"x(((?:0?\d)|[1-5]\d))x"
#define PL_DECIMAL_MINUTES R"x(((?:(?:0?\d)|[1-5]\d)(?:\.\d*)?))x"
// A blank counts as a degree mark, so "10 20" can be degrees and minutes as well as two ordinates;
// the order of the trials decides.
#define PL_DEGREE_MARK R"x((?:[\|:°˚º\^~\*D\s]))x"
#define PL_MINUTE_MARK R"x((?:[\|:'`’′M\s]))x"
#define PL_SECOND_MARK R"x((?:[\|"”″\s])?)x"
#define PL_SPACES R"x(\s*)x"

// The sign is captured together with the digits, because toOridinate reads it from the text.
#define PL_SIGNED(WHOLE) "(" PL_SIGN "(?:" WHOLE "))"
#define PL_UNSIGNED(WHOLE) "(" WHOLE ")"
// Seconds reuse the decimal minutes block, as both run from 0 to below 60. The three captures are
// degrees, minutes and seconds, in that order.
#define PL_DMS(DEGREES)                                                                                      \
    DEGREES PL_DEGREE_MARK PL_SPACES PL_WHOLE_MINUTES PL_MINUTE_MARK PL_SPACES PL_DECIMAL_MINUTES            \
        PL_SECOND_MARK
#define PL_DDM(DEGREES) DEGREES PL_DEGREE_MARK PL_SPACES PL_DECIMAL_MINUTES PL_MINUTE_MARK "?"
#define PL_DD(DEGREES) DEGREES PL_DEGREE_MARK "?"
#define PL_BEFORE(HEMISPHERE, FORM) HEMISPHERE PL_SPACES FORM
#define PL_AFTER(FORM, HEMISPHERE) FORM PL_SPACES HEMISPHERE
#define PL_NS "([NS])"
#define PL_EW "([EW])"

// Joining a pair of ordinates into one expression.
const QString kStart = QStringLiteral(R"x(^\s*)x");
// One separator character is required and further blanks may follow. It captures nothing, so the
// group numbers of the joined forms simply add up.
const QString kSeparator = QStringLiteral(R"x((?:[,;_\|\s])\s*)x");
const QString kEnd = QStringLiteral(R"x(\s*$)x");
// Two captures: the number, then FT, M or nothing. toAltitude takes both of the latter as metres.
const QString kAltitude = QStringLiteral(R"x((?:((?:\+|-)?(?:\d+)(?:(?:\.\d*)?))\s*(FT|M?)))x");

// Latitude comes first. Whatever follows the second number, such as ";u=35" or a third number, is
// matched but not captured.
const QString kGeoUriPattern
    = QStringLiteral(R"x(^\s*geo:((?:\+|-)?(?:\d+)(?:(?:\.\d*)?)),((?:\+|-)?(?:\d+)(?:(?:\.\d*)?));?.*$)x");
// Captures the SRID, x and y. The keyword is required and its colon or equals sign is optional, so
// "SRID=3857;10,20" and "WKID 3857" differ: the second has no coordinates and a blank where the
// SRID digits must start.
const QString kSrsPattern = QStringLiteral(
    R"x(^\s*(?:(?:SRID|WKID)(?:[:=])?)(\d{4,6})(?:[,;_\|\s])\s*((?:\+|-)?(?:\d+)(?:(?:\.\d*)?))(?:[,;_\|\s])\s*((?:\+|-)?(?:\d+)(?:(?:\.\d*)?))\s*$)x");
// Groups 1 to 3 are the same as in kSrsPattern, so parseSRS can read either match alike; groups 4
// and 5 are the altitude and its unit.
const QString kSrsAltitudePattern = QStringLiteral(
    R"x(^\s*(?:(?:SRID|WKID)(?:[:=])?)(\d{4,6})(?:[,;_\|\s])\s*((?:\+|-)?(?:\d+)(?:(?:\.\d*)?))(?:[,;_\|\s])\s*((?:\+|-)?(?:\d+)(?:(?:\.\d*)?))(?:[,;_\|\s])\s*(?:((?:\+|-)?(?:\d+)(?:(?:\.\d*)?))\s*(FT|M?))\s*$)x");

const QString kPrecision = QStringLiteral("precision");

constexpr double kFeetPerMetre = 3.28084;
constexpr double kCoordinateNaN = std::numeric_limits<double>::quiet_NaN();

// 0 to 15 decimals: below 0 means none, and a double holds no more decimals of a degree, minute or
// second; more would only write noise (or "nan" once 10^p overflows).
int precisionOption(const QVariantMap &options, int defaultPrecision)
{
    const auto found = options.constFind(kPrecision);
    // The default applies only when the option is absent. A value that is not a number converts to
    // 0 and so means no decimals.
    const int precision = found == options.constEnd() ? defaultPrecision : found->toInt();
    return qBound(0, precision, 15);
}

// Fixed notation with a point and exactly `decimals` decimals, at least two digits before the point.
QString twoDigits(double value, int decimals)
{
    // The width counts two digits, the point and the decimals: 5.25 with 3 decimals has width 6
    // and gives "05.250".
    return QStringLiteral("%1").arg(value, decimals > 0 ? decimals + 3 : 2, 'f', decimals, QLatin1Char('0'));
}

QString wholeNumber(double value)
{
    // The conversion drops any fraction, so callers pass degrees they have already floored.
    return QString::number(qint64(value));
}

QVariantMap degreeResult(const QString &latitudeText, const QString &longitudeText)
{
    return QVariantMap { { QStringLiteral("latitudeText"), latitudeText },
        { QStringLiteral("longitudeText"), longitudeText } };
}

// The key is inserted even for an empty letter, which is what an ordinate of exactly 0 has.
void setHemisphere(QVariantMap &result, const char *key, const QString &hemisphere)
{
    result.insert(QLatin1String(key), hemisphere);
}

// Transforms (x, y) from one projection to another; logs the error of a failure.
bool transformLogged(const char *function, const Proj4 &source, const Proj4 &target, double &x, double &y)
{
    // x and y are changed in place, so a caller that still needs the input values must keep its
    // own copy.
    const int status = source.transform(target, x, y);
    if (status == 0)
        return true;
    qCCritical(SQL_COORDINATE).noquote() << function << "error:" << status << Proj4::errorString(status);
    return false;
}

} // namespace

// clang-format off
const LatitudeLongitudePattern kLatitudeLongitudePatterns[9] = {
    { 2, "±DMS", PL_DMS(PL_SIGNED(PL_LAT_WHOLE)), PL_DMS(PL_SIGNED(PL_LON_WHOLE)), 3, 0, -1, false },
    { 2, "HDMS", PL_BEFORE(PL_NS, PL_DMS(PL_UNSIGNED(PL_LAT_WHOLE))),
        PL_BEFORE(PL_EW, PL_DMS(PL_UNSIGNED(PL_LON_WHOLE))), 4, 1, 0, true },
    { 2, "DMSH", PL_AFTER(PL_DMS(PL_UNSIGNED(PL_LAT_WHOLE)), PL_NS),
        PL_AFTER(PL_DMS(PL_UNSIGNED(PL_LON_WHOLE)), PL_EW), 4, 0, 3, true },
    { 1, "±DDM", PL_DDM(PL_SIGNED(PL_LAT_WHOLE)), PL_DDM(PL_SIGNED(PL_LON_WHOLE)), 2, 0, -1, false },
    { 1, "HDDM", PL_BEFORE(PL_NS, PL_DDM(PL_UNSIGNED(PL_LAT_WHOLE))),
        PL_BEFORE(PL_EW, PL_DDM(PL_UNSIGNED(PL_LON_WHOLE))), 3, 1, 0, true },
    { 1, "DDMH", PL_AFTER(PL_DDM(PL_UNSIGNED(PL_LAT_WHOLE)), PL_NS),
        PL_AFTER(PL_DDM(PL_UNSIGNED(PL_LON_WHOLE)), PL_EW), 3, 0, 2, true },
    { 0, "±DD", PL_DD("(" PL_SIGN PL_LAT_DECIMAL ")"), PL_DD("(" PL_SIGN PL_LON_DECIMAL ")"), 1, 0, -1, false },
    { 0, "HDD", PL_BEFORE(PL_NS, PL_DD("(" PL_LAT_DECIMAL ")")), PL_BEFORE(PL_EW, PL_DD("(" PL_LON_DECIMAL ")")),
        2, 1, 0, true },
    { 0, "DDH", PL_AFTER(PL_DD("(" PL_LAT_DECIMAL ")"), PL_NS), PL_AFTER(PL_DD("(" PL_LON_DECIMAL ")"), PL_EW),
        2, 0, 1, true },
};
// clang-format on

#undef PL_SIGN
#undef PL_LAT_WHOLE
#undef PL_LON_WHOLE
#undef PL_LAT_DECIMAL
#undef PL_LON_DECIMAL
#undef PL_WHOLE_MINUTES
#undef PL_DECIMAL_MINUTES
#undef PL_DEGREE_MARK
#undef PL_MINUTE_MARK
#undef PL_SECOND_MARK
#undef PL_SPACES
#undef PL_SIGNED
#undef PL_UNSIGNED
#undef PL_DMS
#undef PL_DDM
#undef PL_DD
#undef PL_BEFORE
#undef PL_AFTER
#undef PL_NS
#undef PL_EW

// index is the capture group where this form begins, and the pattern's own indexes count from
// there. For the HDDM text N 12°30.5' at index 1, group 1 is the letter, group 2 the degrees and
// group 3 the minutes, which gives 12 + 30.5 / 60 = 12.50833.
double toOridinate(const QStringList &captured, int index, const LatitudeLongitudePattern &pattern)
{
    const QString degreesText = captured.value(index + pattern.degreesIndex);
    const double degrees = degreesText.toDouble();
    double sign = 1.0;
    // The sign comes from the text because the number loses it at zero: "-0" compares equal to 0,
    // yet -0°30' has to give -0.5.
    if (pattern.hemisphereIndex < 0)
        sign = degreesText.startsWith(QLatin1Char('-')) ? -1.0 : 1.0;
    else {
        const QString letter = captured.value(index + pattern.hemisphereIndex);
        sign = Coordinate::hemiSign(letter.isEmpty() ? QChar() : letter.at(0));
    }

    // Minutes and seconds are added to the magnitude and the sign is applied last: -12°30' is -(12
    // + 0.5) = -12.5, not -11.5.
    double magnitude = std::abs(degrees);
    if (pattern.notation == 1) {
        magnitude += captured.value(index + pattern.degreesIndex + 1).toDouble() / 60;
    } else if (pattern.notation == 2) {
        const double minutes = captured.value(index + pattern.degreesIndex + 1).toDouble();
        const double seconds = captured.value(index + pattern.degreesIndex + 2).toDouble();
        // 10°15'36" gives 10 + 0.25 + 0.01 = 10.26.
        magnitude += seconds / 3600 + minutes / 60;
    }
    return magnitude * sign;
}

namespace {

// The four combined expressions of a pair of rows, in the order they are tried.
enum Arrangement {
    LatitudeFirst,
    LongitudeFirst,
    LatitudeFirstWithAltitude,
    LongitudeFirstWithAltitude,
    ArrangementCount
};

bool isLongitudeFirst(int arrangement)
{
    return arrangement == LongitudeFirst || arrangement == LongitudeFirstWithAltitude;
}

bool hasAltitude(int arrangement)
{
    // Depends on the two altitude values standing last in the enumeration.
    return arrangement >= LatitudeFirstWithAltitude;
}

// One combined expression, kept for the process and optimised on its first use: most of the 324 are
// never needed, and compiling all of them at once would stall the first parse.
class CombinedPattern
{
public:
    void setPattern(const QString &pattern)
    {
        // Stores the pattern and its option; match asks for the compilation later.
        m_expression = QRegularExpression(pattern, kCoordinateCaseInsensitive);
    }
    QRegularExpressionMatch match(const QString &text) const
    {
        // Several threads may share one entry; call_once lets one of them optimise while the
        // others wait.
        std::call_once(m_optimized, [this] { m_expression.optimize(); });
        return m_expression.match(text);
    }

private:
    QRegularExpression m_expression;
    // Mutable because match is const. A once_flag can be neither copied nor moved, so the entries
    // are constructed in place and get their pattern through setPattern.
    mutable std::once_flag m_optimized;
};

// The text of one combined expression, as a trial builds it.
QString combinedPattern(const LatitudeLongitudePattern &latitudePattern,
    const LatitudeLongitudePattern &longitudePattern, int arrangement)
{
    // The patterns hold characters outside ASCII, such as the degree sign, so they must be decoded
    // as UTF-8.
    const QString latitude = QString::fromUtf8(latitudePattern.latitudePattern);
    const QString longitude = QString::fromUtf8(longitudePattern.longitudePattern);
    const QString pair = isLongitudeFirst(arrangement) ? longitude + kSeparator + latitude
                                                       : latitude + kSeparator + longitude;
    // Anchored at both ends: the whole text has to fit, and leftover characters mean no match.
    return kStart + pair + (hasAltitude(arrangement) ? kSeparator + kAltitude : QString()) + kEnd;
}

// Every pair of rows of the table in every arrangement.
class CombinedPatterns
{
public:
    CombinedPatterns()
    {
        for (int i = 0; i < 9; ++i) {
            for (int j = 0; j < 9; ++j) {
                for (int arrangement = 0; arrangement < ArrangementCount; ++arrangement)
                    m_patterns[i][j][arrangement].setPattern(combinedPattern(
                        kLatitudeLongitudePatterns[i], kLatitudeLongitudePatterns[j], arrangement));
            }
        }
    }

    const CombinedPattern &get(int latitudeRow, int longitudeRow, int arrangement) const
    {
        return m_patterns[latitudeRow][longitudeRow][arrangement];
    }

    static const CombinedPatterns &instance()
    {
        // Built at the first call, and by one thread if several arrive together. The QString
        // constants above must be initialised by then, since the constructor joins them into the
        // patterns.
        static const CombinedPatterns patterns;
        return patterns;
    }

private:
    CombinedPattern m_patterns[9][9][ArrangementCount];
};

// What the text has that an expression needs, read in one pass, so that the expressions that cannot
// match are never run. Exact, not a guess:
// - digits and points are taken only by the number groups, and between two numbers every expression
//   has a mark, a letter or a separator, so a match has as many runs of digits and points as the
//   expression has numbers;
// - the first and last characters that are not blanks (what \s takes: ASCII white space) are those
//   of the expression's first and last parts: a hemisphere letter, or a number (sign or digit first)
//   and the marks, units and digits, none of which is a hemisphere letter.
// Case-insensitive matching also lets the long s (U+017F) stand for "S".
struct TextShape
{
    int numberCount = 0;
    QChar first;
    QChar last;
    bool hasLatitudeLetter = false;
    bool hasLongitudeLetter = false;
};

bool isLatitudeLetter(QChar c)
{
    // Has to accept whatever the [NS] group accepts. A letter missing here would make canMatch
    // drop texts that the expression itself takes.
    const ushort u = c.unicode();
    return u == 'N' || u == 'n' || u == 'S' || u == 's' || u == 0x017F;
}

bool isLongitudeLetter(QChar c)
{
    const ushort u = c.unicode();
    return u == 'E' || u == 'e' || u == 'W' || u == 'w';
}

bool isLetterOf(QChar c, bool latitude)
{
    return latitude ? isLatitudeLetter(c) : isLongitudeLetter(c);
}

bool isNumberStart(QChar c)
{
    const ushort u = c.unicode();
    // A point is not a start: the number groups want a digit before it, so ".5" matches no form.
    return (u >= '0' && u <= '9') || u == '+' || u == '-';
}

// For "N 12°30.5', E 7" the result is 3 numbers (12, 30.5 and 7), first character N, last
// character 7, and both letter flags set.
TextShape shapeOf(const QString &text)
{
    TextShape shape;
    bool inNumber = false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool numeric = (u >= '0' && u <= '9') || u == '.';
        if (numeric && !inNumber)
            ++shape.numberCount;
        // Updated before blanks are skipped, so that a blank ends a number and "12 30" counts as
        // two.
        inNumber = numeric;
        if (RegExpUtility::isBlank(c))
            continue;
        // Stays null for an empty or blank text. Such a text has 0 numbers and fails the count in
        // canMatch before the character is looked at.
        if (shape.first.isNull())
            shape.first = c;
        shape.last = c;
        shape.hasLatitudeLetter = shape.hasLatitudeLetter || isLatitudeLetter(c);
        shape.hasLongitudeLetter = shape.hasLongitudeLetter || isLongitudeLetter(c);
    }
    return shape;
}

bool letterBefore(const LatitudeLongitudePattern &pattern)
{
    // In the lettered forms the index is 0 when the letter is the first capture; the signed forms
    // have -1.
    return pattern.hemisphereIndex == 0;
}

bool letterAfter(const LatitudeLongitudePattern &pattern)
{
    // The flag is needed because the -1 of the signed forms is not 0 either.
    return pattern.hasHemisphere && pattern.hemisphereIndex != 0;
}

// Whether the combined expression of the two rows in this arrangement can match a text of this shape.
bool canMatch(const TextShape &shape, const LatitudeLongitudePattern &latitudePattern,
    const LatitudeLongitudePattern &longitudePattern, int arrangement)
{
    const bool altitude = hasAltitude(arrangement);
    // Notations 0, 1 and 2 have 1, 2 and 3 numbers, hence the 2 added for the pair. DMS with DD
    // and an altitude needs 2 + 0 + 2 + 1 = 5.
    if (shape.numberCount != latitudePattern.notation + longitudePattern.notation + 2 + (altitude ? 1 : 0))
        return false;
    if ((latitudePattern.hasHemisphere && !shape.hasLatitudeLetter)
        || (longitudePattern.hasHemisphere && !shape.hasLongitudeLetter))
        return false;
    const bool longitudeFirst = isLongitudeFirst(arrangement);
    const LatitudeLongitudePattern &first = longitudeFirst ? longitudePattern : latitudePattern;
    const LatitudeLongitudePattern &second = longitudeFirst ? latitudePattern : longitudePattern;
    // A leading letter must belong to the ordinate that comes first. A form without one starts
    // with a digit or a sign, even if its letter follows later.
    if (letterBefore(first) ? !isLetterOf(shape.first, !longitudeFirst) : !isNumberStart(shape.first))
        return false;
    // Without an altitude, a trailing letter of the second form ends the text. The second ordinate
    // is the latitude exactly when longitude comes first, so longitudeFirst also selects the
    // letter set.
    if (!altitude && letterAfter(second))
        return isLetterOf(shape.last, longitudeFirst);
    // Here the expression ends with a digit, a point, a mark or an altitude unit, so a hemisphere
    // letter at the end rules it out.
    return !isLatitudeLetter(shape.last) && !isLongitudeLetter(shape.last);
}

// The row of the table, -1 for a form of the caller's own.
int rowOf(const LatitudeLongitudePattern &pattern)
{
    for (int row = 0; row < 9; ++row) {
        // Compares addresses, not contents: a copy of a table row counts as the caller's own form
        // and takes the slower path of matchOrdinates.
        if (&pattern == &kLatitudeLongitudePatterns[row])
            return row;
    }
    return -1;
}

// Tries the arrangements of one pair of forms in order; `matched` runs the expression of an arrangement
// and `possible` says whether it can match at all.
template<typename Possible, typename Matched>
bool matchArrangements(const LatitudeLongitudePattern &latitudePattern,
    const LatitudeLongitudePattern &longitudePattern, double &latitude, double &longitude, double &altitude,
    const Possible &possible, const Matched &matched)
{
    const bool bothLettered = latitudePattern.hasHemisphere && longitudePattern.hasHemisphere;
    for (int arrangement = 0; arrangement < ArrangementCount; ++arrangement) {
        const bool longitudeFirst = isLongitudeFirst(arrangement);
        // Longitude may lead only when both ordinates carry letters to tell them apart. Plain
        // numbers are read latitude first, so "100, 20" fails to match instead of being swapped.
        if ((longitudeFirst && !bothLettered) || !possible(arrangement))
            continue;
        const QRegularExpressionMatch match = matched(arrangement);
        if (!match.hasMatch())
            continue;
        const QStringList captured = match.capturedTexts();
        // Group 0 is the whole match, so the first form starts at 1 and the second right after its
        // captures. HDD with 2 captures followed by DDMH with 3 puts the second form at 3 and an
        // altitude at 6.
        const int secondIndex
            = (longitudeFirst ? longitudePattern.captureCount : latitudePattern.captureCount) + 1;
        latitude = toOridinate(captured, longitudeFirst ? secondIndex : 1, latitudePattern);
        longitude = toOridinate(captured, longitudeFirst ? 1 : secondIndex, longitudePattern);
        // In the arrangements without an altitude the caller's value is left as it was, which is
        // why the callers here start with NaN.
        if (hasAltitude(arrangement))
            altitude = Coordinate::toAltitude(
                captured, latitudePattern.captureCount + longitudePattern.captureCount + 1);
        return true;
    }
    return false;
}

bool matchRows(const QString &text, const TextShape &shape, int latitudeRow, int longitudeRow,
    double &latitude, double &longitude, double &altitude)
{
    const LatitudeLongitudePattern &latitudePattern = kLatitudeLongitudePatterns[latitudeRow];
    const LatitudeLongitudePattern &longitudePattern = kLatitudeLongitudePatterns[longitudeRow];
    // The first call builds the pattern texts of the whole table; later calls only look them up.
    const CombinedPatterns &patterns = CombinedPatterns::instance();
    return matchArrangements(
        latitudePattern, longitudePattern, latitude, longitude, altitude,
        [&](int arrangement) { return canMatch(shape, latitudePattern, longitudePattern, arrangement); },
        [&](int arrangement) { return patterns.get(latitudeRow, longitudeRow, arrangement).match(text); });
}

} // namespace

bool matchOrdinates(const QString &text, const LatitudeLongitudePattern &latitudePattern,
    const LatitudeLongitudePattern &longitudePattern, double &latitude, double &longitude, double &altitude)
{
    const int latitudeRow = rowOf(latitudePattern);
    const int longitudeRow = rowOf(longitudePattern);
    // The shortcuts of canMatch are derived from the table's own forms, so both rows must come
    // from it.
    if (latitudeRow >= 0 && longitudeRow >= 0)
        return matchRows(text, shapeOf(text), latitudeRow, longitudeRow, latitude, longitude, altitude);
    // Forms of the caller's own: built and compiled for this call, and no shortcut assumed of them.
    return matchArrangements(
        latitudePattern, longitudePattern, latitude, longitude, altitude, [](int) { return true; },
        [&](int arrangement) {
            return RegExpUtility::match(combinedPattern(latitudePattern, longitudePattern, arrangement), text,
                kCoordinateCaseInsensitive);
        });
}

QVariant Coordinate::toVariant(const QGeoCoordinate &coordinate)
{
    // The static makes the registration run at the first call only, before a variant is made; the
    // two overloads below do the same for their types.
    static const int type = qRegisterMetaType<QGeoCoordinate>("QGeoCoordinate");
    Q_UNUSED(type)
    return QVariant::fromValue(coordinate);
}

QVariant Coordinate::toVariant(const QGeoRectangle &rectangle)
{
    static const int type = qRegisterMetaType<QGeoRectangle>("QGeoRectangle");
    Q_UNUSED(type)
    return QVariant::fromValue(rectangle);
}

QVariant Coordinate::toVariant(const QGeoCircle &circle)
{
    static const int type = qRegisterMetaType<QGeoCircle>("QGeoCircle");
    Q_UNUSED(type)
    return QVariant::fromValue(circle);
}

void Coordinate::setCoordinate(QVariantMap &result, const QGeoCoordinate &coordinate)
{
    result.insert(QStringLiteral("coordinate"), toVariant(coordinate));
}

double Coordinate::hemiSign(const QChar &letter)
{
    // Upper-casing also turns the long s, which the expressions accept, into S. A null character,
    // or any letter but S and W, counts as positive.
    const QChar upper = letter.toUpper();
    return upper == QLatin1Char('S') || upper == QLatin1Char('W') ? -1.0 : 1.0;
}

// index is the group of the number, and the unit is expected in the group after it. NaN stands for
// no altitude when the number's group is absent.
double Coordinate::toAltitude(const QStringList &captured, int index)
{
    if (index < 0 || index >= captured.size())
        return kCoordinateNaN;
    double value = captured.at(index).toDouble();
    // 328.084 ft becomes 328.084 / 3.28084 = 100 metres.
    if (index + 1 < captured.size()
        && captured.at(index + 1).compare(QLatin1String("ft"), Qt::CaseInsensitive) == 0)
        value /= kFeetPerMetre;
    return value;
}

bool Coordinate::parse(const QString &text, double &latitude, double &longitude, double &altitude)
{
    const TextShape shape = shapeOf(text);
    // The order of the table settles ambiguous texts: "10 20 30 40" is read as latitude 10°20'30"
    // with longitude 40, because ±DMS is tried before ±DDM. Reordering the rows would change
    // results. On failure the three outputs keep their values.
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            if (matchRows(text, shape, i, j, latitude, longitude, altitude)) {
                qCDebug(SQL_COORDINATE) << Q_FUNC_INFO << "Matched:" << kLatitudeLongitudePatterns[i].name
                                        << kLatitudeLongitudePatterns[j].name;
                return true;
            }
        }
    }
    return false;
}

bool Coordinate::parse(const QString &text, QVariantMap &result, const QVariantMap &options)
{
    Q_UNUSED(options)
    double latitude = kCoordinateNaN;
    double longitude = kCoordinateNaN;
    double altitude = kCoordinateNaN;
    if (!parse(text, latitude, longitude, altitude))
        return false;
    // A NaN altitude makes a coordinate without altitude, which is still valid; latitude or
    // longitude out of range is not.
    const QGeoCoordinate coordinate(latitude, longitude, altitude);
    if (!coordinate.isValid())
        return false;
    setCoordinate(result, coordinate);
    return true;
}

// Zero lies in no hemisphere and gives an empty string. The callers pass the unrounded value, so a
// tiny negative latitude still gets its S when its digits round to 0.
QString Coordinate::hemi(double value, const QVariantMap &options, bool isLatitude)
{
    Q_UNUSED(options)
    if (value == 0)
        return QString();
    if (isLatitude)
        return value < 0 ? QStringLiteral("S") : QStringLiteral("N");
    return value < 0 ? QStringLiteral("W") : QStringLiteral("E");
}

QString Coordinate::dd(
    double value, const QVariantMap &options, bool isLatitude, double &degrees, QString &hemisphere)
{
    const int p = precisionOption(options, 6);
    const double scale = std::pow(10.0, p);
    // The number handed back is rounded like the text: -12.3456789 with 6 decimals gives 12.345679
    // and the text 12.345679°S.
    degrees = std::round(std::abs(value) * scale) / scale;
    hemisphere = hemi(value, options, isLatitude);
    return QStringLiteral("%1°%2").arg(QString::number(degrees, 'f', p), hemisphere);
}

QString Coordinate::ddm(double value, const QVariantMap &options, bool isLatitude, double &degrees,
    double &minutes, QString &hemisphere)
{
    const int p = precisionOption(options, 3);
    const double scale = std::pow(10.0, p);
    const double a = std::abs(value);
    degrees = std::floor(a);
    minutes = std::round((a - degrees) * 60 * scale) / scale;
    hemisphere = hemi(value, options, isLatitude);
    // Rounding can reach 60: 12.999999 has 59.99994 minutes, which become 60.000 at 3 decimals.
    // The carry turns that into 13°00.000'.
    if (minutes >= 60) {
        minutes -= 60;
        degrees += 1;
    }
    return QStringLiteral("%1°%2'%3").arg(wholeNumber(degrees), twoDigits(minutes, p), hemisphere);
}

QString Coordinate::dms(double value, const QVariantMap &options, bool isLatitude, double &degrees,
    double &minutes, double &seconds, QString &hemisphere)
{
    const int p = precisionOption(options, 1);
    const double scale = std::pow(10.0, p);
    const double a = std::abs(value);
    degrees = std::floor(a);
    const double m = (a - degrees) * 60;
    minutes = std::floor(m);
    seconds = std::round((m - minutes) * 60 * scale) / scale;
    hemisphere = hemi(value, options, isLatitude);
    // Seconds carry before minutes, since the first carry can cause the second. 10.99999 has 59
    // minutes and 59.964 seconds; at 1 decimal the seconds round to 60.0, the minutes become 60,
    // and the result is 11°00'00.0".
    if (seconds >= 60) {
        seconds -= 60;
        minutes += 1;
    }
    if (minutes >= 60) {
        minutes -= 60;
        degrees += 1;
    }
    return QStringLiteral("%1°%2'%3\"%4")
        .arg(wholeNumber(degrees), QStringLiteral("%1").arg(qint64(minutes), 2, 10, QLatin1Char('0')),
            twoDigits(seconds, p), hemisphere);
}

QVariantMap Coordinate::convertDD(const QGeoCoordinate &coordinate, const QVariantMap &options)
{
    double latitudeDegrees = 0;
    double longitudeDegrees = 0;
    QString latitudeHemisphere;
    QString longitudeHemisphere;
    const QString latitudeText
        = dd(coordinate.latitude(), options, true, latitudeDegrees, latitudeHemisphere);
    const QString longitudeText
        = dd(coordinate.longitude(), options, false, longitudeDegrees, longitudeHemisphere);
    QVariantMap result = degreeResult(latitudeText, longitudeText);
    // The degrees are magnitudes without a sign; the hemisphere letter carries the direction. The
    // same holds for the DDM and DMS maps.
    result.insert(QStringLiteral("latitudeDegrees"), latitudeDegrees);
    result.insert(QStringLiteral("longitudeDegrees"), longitudeDegrees);
    setHemisphere(result, "latitudeHemisphere", latitudeHemisphere);
    setHemisphere(result, "longitudeHemisphere", longitudeHemisphere);
    return result;
}

QVariantMap Coordinate::convertDDM(const QGeoCoordinate &coordinate, const QVariantMap &options)
{
    double latitudeDegrees = 0;
    double latitudeMinutes = 0;
    double longitudeDegrees = 0;
    double longitudeMinutes = 0;
    QString latitudeHemisphere;
    QString longitudeHemisphere;
    const QString latitudeText
        = ddm(coordinate.latitude(), options, true, latitudeDegrees, latitudeMinutes, latitudeHemisphere);
    const QString longitudeText = ddm(
        coordinate.longitude(), options, false, longitudeDegrees, longitudeMinutes, longitudeHemisphere);
    // Texts and numbers come from the same ddm calls, so a carry from minutes to degrees shows in
    // both.
    QVariantMap result = degreeResult(latitudeText, longitudeText);
    result.insert(QStringLiteral("latitudeDegrees"), latitudeDegrees);
    result.insert(QStringLiteral("latitudeMinutes"), latitudeMinutes);
    result.insert(QStringLiteral("longitudeDegrees"), longitudeDegrees);
    result.insert(QStringLiteral("longitudeMinutes"), longitudeMinutes);
    setHemisphere(result, "latitudeHemisphere", latitudeHemisphere);
    setHemisphere(result, "longitudeHemisphere", longitudeHemisphere);
    return result;
}

QVariantMap Coordinate::convertDMS(const QGeoCoordinate &coordinate, const QVariantMap &options)
{
    // The slots hold degrees, minutes and seconds.
    double latitude[3] = {};
    double longitude[3] = {};
    QString latitudeHemisphere;
    QString longitudeHemisphere;
    const QString latitudeText = dms(
        coordinate.latitude(), options, true, latitude[0], latitude[1], latitude[2], latitudeHemisphere);
    const QString longitudeText = dms(coordinate.longitude(), options, false, longitude[0], longitude[1],
        longitude[2], longitudeHemisphere);
    QVariantMap result = degreeResult(latitudeText, longitudeText);
    result.insert(QStringLiteral("latitudeDegrees"), latitude[0]);
    result.insert(QStringLiteral("latitudeMinutes"), latitude[1]);
    result.insert(QStringLiteral("latitudeSeconds"), latitude[2]);
    result.insert(QStringLiteral("longitudeDegrees"), longitude[0]);
    result.insert(QStringLiteral("longitudeMinutes"), longitude[1]);
    result.insert(QStringLiteral("longitudeSeconds"), longitude[2]);
    setHemisphere(result, "latitudeHemisphere", latitudeHemisphere);
    setHemisphere(result, "longitudeHemisphere", longitudeHemisphere);
    return result;
}

bool Coordinate::parseGeoUri(const QString &text, QVariantMap &result, const QVariantMap &options)
{
    Q_UNUSED(options)
    const QRegularExpressionMatch match
        = RegExpUtility::match(kGeoUriPattern, text, kCoordinateCaseInsensitive);
    if (!match.hasMatch())
        return false;
    qCDebug(SQL_COORDINATE) << Q_FUNC_INFO << "Matched geouri:" << match.capturedTexts();
    // The expression does not limit the numbers, so a text such as "geo:95,10" matches and is
    // refused by the validity check.
    const QGeoCoordinate coordinate(match.captured(1).toDouble(), match.captured(2).toDouble());
    if (!coordinate.isValid())
        return false;
    setCoordinate(result, coordinate);
    return true;
}

bool Coordinate::parseSRS(const QString &text, QVariantMap &result, const QVariantMap &options)
{
    Q_UNUSED(options)
    double altitude = kCoordinateNaN;
    QRegularExpressionMatch match = RegExpUtility::match(kSrsPattern, text, kCoordinateCaseInsensitive);
    // The first expression allows nothing after y, so a text with an altitude reaches the second
    // one.
    if (!match.hasMatch()) {
        match = RegExpUtility::match(kSrsAltitudePattern, text, kCoordinateCaseInsensitive);
        if (!match.hasMatch())
            return false;
        altitude = toAltitude(match.capturedTexts(), 4);
    }
    qCDebug(SQL_COORDINATE) << Q_FUNC_INFO << "Matched srid:" << match.capturedTexts();

    const int srid = match.captured(1).toInt();
    const double x = match.captured(2).toDouble();
    const double y = match.captured(3).toDouble();
    const ST_Projection &projection = ST_ProjectionCache::get(srid);
    if (!projection.isValid()) {
        qCWarning(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid spatial reference:" << srid;
        return false;
    }
    // The transform works in place on these copies, while x and y keep the given values for the
    // srs map. x stands for longitude and y for latitude.
    double longitude = x;
    double latitude = y;
    if (!transformLogged(Q_FUNC_INFO, projection, ST_Projection::wgs84(), longitude, latitude))
        return false;

    const QGeoCoordinate coordinate(latitude, longitude, altitude);
    if (!coordinate.isValid())
        return false;
    setCoordinate(result, coordinate);
    QVariantMap srs { { QStringLiteral("srid"), srid }, { QStringLiteral("x"), x },
        { QStringLiteral("y"), y } };
    // z appears only when an altitude was given, and in metres even if the text had feet:
    // "328.084ft" is stored as 100.
    if (std::isfinite(altitude))
        srs.insert(QStringLiteral("z"), altitude);
    result.insert(QStringLiteral("srs"), srs);
    return true;
}

QVariantMap Coordinate::convertSRS(const QGeoCoordinate &coordinate, const QVariantMap &options)
{
    // A missing option or one that is not a number converts to 0 and ends in an empty map, which
    // is also the answer to an invalid projection or a failed transform.
    const int srid = options.value(QStringLiteral("srid")).toInt();
    if (srid <= 0)
        return QVariantMap();
    const ST_Projection &projection = ST_ProjectionCache::get(srid);
    if (!projection.isValid()) {
        qCWarning(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid spatial reference:" << srid;
        return QVariantMap();
    }
    // The reverse of parseSRS: longitude goes in as x and latitude as y, and the transform
    // overwrites them with the projected values.
    double x = coordinate.longitude();
    double y = coordinate.latitude();
    if (!transformLogged(Q_FUNC_INFO, ST_Projection::wgs84(), projection, x, y))
        return QVariantMap();
    QVariantMap result { { QStringLiteral("srid"), srid }, { QStringLiteral("x"), x },
        { QStringLiteral("y"), y } };
    // The altitude takes no part in the transform and is passed on unchanged; a coordinate without
    // one has NaN here and gets no z.
    if (std::isfinite(coordinate.altitude()))
        result.insert(QStringLiteral("z"), coordinate.altitude());
    return result;
}
