/*
 * Writes UTM and UPS positions as MGRS references and reads references back into coordinates.
 * Going out, convert gets zone, band, easting and northing from UniversalGrid, and toInfo turns
 * them into a designator, two square letters and truncated digits. Coming in, parse picks a
 * pattern by the number of digits, gridSquareOrigin turns the letters back into metres, and
 * universalGridFromMGRS adds the digits and projects the sum. The letter tables serve both
 * directions, so a change to them must keep gridSquareId and its two inverses in step. Cell
 * arithmetic runs in whole micrometres where the values fit, with doubles as the fallback.
 */
#include "MGRS.h"

#include "Coordinate.h"
#include "RegExpUtility.h"
#include "ST_Projection.h"
#include "ST_ProjectionCache.h"
#include "SqlLogging.h"
#include "UniversalGrid.h"

#include <QDebug>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr double kSquare = 100000;
// Twenty row letters of 100 km each: the same row letter returns every 2,000 km of northing, and
// gridSquareOrigin has to undo that.
constexpr double kRowCycle = 2000000;
constexpr double kMgrsNaN = std::numeric_limits<double>::quiet_NaN();
constexpr auto kMgrsCaseInsensitive = QRegularExpression::CaseInsensitiveOption;

// Column letters restart every 6 zones; row letters are offset by five letters in even zones.
const char kGridOriginX[] = "AJSAJS";
// Both origin strings are indexed by gridSet. Zones 1, 7 and 31 have set 0, so their columns and
// rows start at A; zone 2 has set 1 and starts at column J and row F.
const char kGridOriginY[] = "AFAFAF";
const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ"; // 24 letters, no I or O
const char kRows[] = "ABCDEFGHJKLMNPQRSTUV"; // the 20-letter row cycle
constexpr int kAlphabetSize = 24;
constexpr int kRowCount = 20;

// The polar 100 km squares: two letters and a zero per cell, two blanks outside the lettered area.
template<int Size>
struct PolarTable
{
    char cells[Size][Size][3];
};

// Row and column indexes grow with northing and easting. firstColumn[r] is the first lettered cell
// of a row and its mirror image the last: row 0 of the 24-cell table starts at 10 and so ends at
// 24 - 1 - 10 = 13, which gives YA, ZA, AA and BA.
template<int Size>
constexpr PolarTable<Size> makePolarTable(
    const char *columns, const char *rows, const int (&firstColumn)[Size])
{
    PolarTable<Size> table {};
    for (int r = 0; r < Size; ++r) {
        for (int c = 0; c < Size; ++c) {
            // The lettered area is symmetric about the pole.
            const bool lettered = c >= firstColumn[r] && c <= Size - 1 - firstColumn[r];
            table.cells[r][c][0] = lettered ? columns[c] : ' ';
            table.cells[r][c][1] = lettered ? rows[r] : ' ';
            table.cells[r][c][2] = 0;
        }
    }
    return table;
}

constexpr int kABFirstColumn[24]
    = { 10, 7, 5, 4, 3, 2, 2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 4, 5, 7, 10 };
constexpr int kYZFirstColumn[14] = { 4, 2, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 2, 4 };
// South: UPS easting and northing from 800 km; north: from 1,300 km.
constexpr PolarTable<24> kAB
    = makePolarTable<24>("JKLPQRSTUXYZABCFGHJKLPQR", "ABCDEFGHJKLMNPQRSTUVWXYZ", kABFirstColumn);
constexpr PolarTable<14> kYZ = makePolarTable<14>("RSTUXYZABCFGHJ", "ABCDEFGHJKLMNP", kYZFirstColumn);

// Group 1 is zone and band, group 2 the square letters, groups 3 and 4 the digits; arg() replaces
// both %1 marks with the same count. Equal counts leave one way to split an unspaced run such as
// 4825111932. A zone number and a band from C to X are required, so the polar references that
// toInfo can write do not match.
const QString kFullPattern = QStringLiteral(
    R"x(^\s*(?:MGRS:?|USNG:?)?\s*((?:0?[1-9]|[1-5]\d|60)[C-HJ-NP-X])(?:[_\s])*([A-HJ-NP-Z][A-HJ-NP-V])(?:[_\s])*(\d{%1})(?:[_\s])*(\d{%1})\s*$)x");
const QString kSquarePattern = QStringLiteral(
    R"x(^\s*(?:MGRS:?|USNG:?)?\s*((?:0?[1-9]|[1-5]\d|60)[C-HJ-NP-X])(?:[_\s])*([A-HJ-NP-Z][A-HJ-NP-V])\s*$)x");
const QString kZonePattern
    = QStringLiteral(R"x(^\s*(?:MGRS:?|USNG:?)?\s*((?:0?[1-9]|[1-5]\d|60)[C-HJ-NP-X])\s*$)x");

// The full-reference expressions (index n - 1) and the 100 km one, compiled and optimised once for
// the process.
class ReferencePatterns
{
public:
    ReferencePatterns()
    {
        for (int n = 1; n <= kMaxDigits; ++n)
            m_full[n - 1] = optimized(kFullPattern.arg(n));
        m_square = optimized(kSquarePattern);
    }

    const QRegularExpression &full(int n) const { return m_full[n - 1]; }
    const QRegularExpression &square() const { return m_square; }

    // Built on the first call, so the nine expressions cost nothing until a text is parsed.
    static const ReferencePatterns &instance()
    {
        static const ReferencePatterns patterns;
        return patterns;
    }

    // Eight digits mean cells of 10^(5 - 8) = 0.001 m, and 99,999,999 still fits the unsigned int
    // of digitValue.
    static constexpr int kMaxDigits = 8;

private:
    static QRegularExpression optimized(const QString &pattern)
    {
        QRegularExpression expression(pattern, kMgrsCaseInsensitive);
        // Compiles the expression now instead of leaving that to a later match.
        expression.optimize();
        return expression;
    }

    QRegularExpression m_full[kMaxDigits];
    QRegularExpression m_square;
};

// What \d takes: ASCII digits only.
int asciiDigitCount(const QString &text)
{
    int count = 0;
    for (const QChar c : text) {
        if (c.unicode() >= '0' && c.unicode() <= '9')
            ++count;
    }
    return count;
}

// The value of a digit group as the full pattern captures it: at most eight ASCII digits.
unsigned int digitValue(const QString &digits)
{
    unsigned int value = 0;
    for (const QChar c : digits)
        value = value * 10 + unsigned(c.unicode() - '0');
    return value;
}

// The number right-aligned in `width` characters with leading zeros, as QString::arg pads it.
void appendPadded(QString &text, unsigned int value, int width)
{
    // Ten characters hold the largest 32-bit value, 4,294,967,295.
    char digits[10];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    // The digits were collected last one first, so they are read backwards after the zeros. 42 in
    // width 5 becomes 00042; a value longer than the width is written in full.
    for (int i = count; i < width; ++i)
        text += QLatin1Char('0');
    while (count > 0)
        text += QLatin1Char(digits[--count]);
}

// 8-bit reading: a character above 255 is 0, which matches no letter.
char latin1At(const QString &text, int index)
{
    // An index outside the text gives 0 too, so a missing letter ends up as -1 from indexOf.
    return index >= 0 && index < text.size() ? text.at(index).toLatin1() : 0;
}

int indexOf(const char *letters, char letter)
{
    // strchr also finds the terminating zero, which would yield an index one past the last letter.
    if (letter == 0)
        return -1;
    const char *found = std::strchr(letters, letter);
    return found ? int(found - letters) : -1;
}

// A floored value's position in a cycle of `size`: a negative value wraps from the end, and
// nothing leaves the cycle.
int wrapped(double value, int size)
{
    if (!std::isfinite(value))
        return 0;
    // fmod keeps the sign of its first operand: -1 in a cycle of 24 stays -1 and becomes 23 by the
    // addition below.
    double r = std::fmod(value, double(size));
    if (r < 0)
        r += size;
    const int index = int(r);
    // A tiny negative remainder plus size can round up to size itself, hence the second range test
    // before the value is used as an array index.
    return index >= 0 && index < size ? index : 0;
}

// Integer division in C++ truncates towards zero, while a cell index must go down: -1 / 10 is 0
// there but -1 here, and floorMod(-1, 10) is then 9. The divisor must not be 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::int64_t floorMod(std::int64_t a, std::int64_t b)
{
    return a - floorDiv(a, b) * b;
}

// A position in whole micrometres, as the common MGRS tools count: a double division would turn
// 612345.7 / 0.1 into 6123456.99999... and lose a digit.
bool toMicrometres(double metres, std::int64_t &micrometres)
{
    const double value = std::floor(metres * 1e6);
    // 9e18 lies just below the largest 64-bit integer, so the cast cannot overflow. On false the
    // output is left as it was.
    if (!std::isfinite(value) || std::abs(value) > 9e18)
        return false;
    micrometres = std::int64_t(value);
    return true;
}

// The south-west corner of the cell of `size` metres that holds the position.
double cellCorner(double position, double size)
{
    std::int64_t value = 0;
    const double sizeMicrometres = std::round(size * 1e6);
    // A size under a micrometre, or a size or position too large for 64 bits, takes the
    // floating-point path below. Otherwise 448251.7 at size 10 is 448,251,700,000 / 10,000,000 =
    // 44825 whole steps, so the corner is 448250.
    if (sizeMicrometres >= 1 && sizeMicrometres < 9e18 && toMicrometres(position, value)) {
        const std::int64_t step = std::int64_t(sizeMicrometres);
        return double(floorDiv(value, step) * step) / 1e6;
    }
    return std::floor(position / size) * size;
}

// Digits of a position at a precision of 10^exponent metres (exponent -4 to 4), `count` of them.
unsigned int gridDigits(double position, int exponent, int count)
{
    std::int64_t value = 0;
    std::int64_t step = 1;
    // The step is the cell size in micrometres: 10^6 for 1 m, 100 for exponent -4.
    for (int i = 0; i < 6 + exponent; ++i)
        step *= 10;
    std::int64_t modulus = 1;
    for (int i = 0; i < count; ++i)
        modulus *= 10;
    if (toMicrometres(position, value))
        return unsigned(floorMod(floorDiv(value, step), modulus));
    const double digits = std::fmod(std::floor(position / std::pow(10.0, exponent)), double(modulus));
    return std::isfinite(digits) ? unsigned(digits < 0 ? digits + modulus : digits) : 0;
}

// Digit value times the cell size; a fraction of a metre by division, which is exact for the digits.
double scaled(double digits, double scale)
{
    if (scale >= 1)
        return digits * scale;
    // 0.001 has no exact binary form, but its rounded reciprocal 1000 has: 48251123 becomes
    // 48251123 / 1000 = 48251.123.
    return digits / std::round(1 / scale);
}

bool isAsciiLetter(char c)
{
    // Upper case only, so callers convert the text first.
    return c >= 'A' && c <= 'Z';
}

} // namespace

// Maps zones 1 to 6 to sets 0 to 5 and repeats from there: 31 gives 0, 60 gives 5. The sign of the
// zone has no effect.
int MGRS::gridSet(int zone)
{
    const int r = std::abs(zone) % 6;
    return r != 0 ? r - 1 : 5;
}

// Column letters count from an easting of 100 km, hence column - 1, while rows count from 0. Zone
// 31 at 448251, 5411932 has column 4 and row 54: letter 3 is D, and 54 mod 20 = 14 is Q, so the
// square is DQ. The outer wrap is needed because the origin can push the sum past the last letter.
QString MGRS::gridSquareId(int zone, double easting, double northing)
{
    const int set = gridSet(zone);
    const double column = std::floor(easting / kSquare);
    const double row = std::floor(northing / kSquare);
    const int columnOrigin = indexOf(kAlphabet, kGridOriginX[set]);
    const int rowOrigin = indexOf(kRows, kGridOriginY[set]);
    const char letters[2]
        = { kAlphabet[wrapped(columnOrigin + wrapped(column - 1, kAlphabetSize), kAlphabetSize)],
              kRows[wrapped(rowOrigin + wrapped(row, kRowCount), kRowCount)] };
    return QString::fromLatin1(letters, 2);
}

// Inverse of the column step in gridSquareId, returning the western edge: D in zone 31 is 100000 *
// (1 + 3) = 400000. A result of 0 marks a bad letter, since a valid one gives at least 100000.
double MGRS::gridSquareEasting(int zone, const QString &gridSquareId)
{
    const char letter = latin1At(gridSquareId, 0);
    const int index = indexOf(kAlphabet, letter);
    if (index < 0) {
        qCCritical(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid:" << gridSquareId.left(1);
        return 0;
    }
    const int origin = indexOf(kAlphabet, kGridOriginX[gridSet(zone)]);
    return kSquare * (1 + wrapped(index - origin, kAlphabetSize));
}

// Inverse of the row step, but only within one 2,000 km cycle: Q in zone 31 gives 1400000 whatever
// the band. Here 0 is also the value of a valid first row, so the log entry is what tells a bad
// letter apart.
double MGRS::gridSquareNorthing(int zone, const QString &gridSquareId)
{
    const char letter = latin1At(gridSquareId, 1);
    // The casts matter where char is signed: Latin-1 letters above 127 would otherwise compare as
    // negative.
    if (static_cast<unsigned char>(letter) > 'V' && static_cast<unsigned char>(letter) <= 127) {
        qCCritical(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid grid:" << gridSquareId.mid(1, 1);
        return 0;
    }
    const int index = indexOf(kRows, letter);
    if (index < 0) {
        qCCritical(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid:" << gridSquareId.mid(1, 1);
        return 0;
    }
    const int origin = indexOf(kRows, kGridOriginY[gridSet(zone)]);
    return kSquare * wrapped(index - origin, kRowCount);
}

QString MGRS::polarGridSquareId(bool south, double easting, double northing)
{
    // Offsets count 100 km squares. The pole at 2,000,000, 2,000,000 is cell 20 - 8 = 12 in the
    // south, named AN, and 20 - 13 = 7 in the north, named AH.
    const double offset = south ? 8 : 13;
    const int size = south ? 24 : 14;
    const double column = std::floor(easting / kSquare - offset);
    const double row = std::floor(northing / kSquare - offset);
    // Written as a negated range so that NaN, for which every comparison is false, is refused as
    // well. A cell inside the table but outside the lettered area yields two blanks, not an empty
    // text.
    if (!(column >= 0 && column < size && row >= 0 && row < size)) {
        qCCritical(SQL_COORDINATE) << Q_FUNC_INFO
                                   << (south ? "South out of range x:" : "North out of range x:") << column
                                   << "y:" << row;
        return QString();
    }
    const char *cell = south ? kAB.cells[int(row)][int(column)] : kYZ.cells[int(row)][int(column)];
    return QString::fromLatin1(cell, 2);
}

// Outputs not reached keep the caller's values, so callers must initialise them. An empty
// designator sets nothing and a single letter sets just the band; without a square, easting and
// northing stay untouched while zone, band and srid are still set.
void MGRS::gridSquareOrigin(const QString &gridZoneDesignator, const QString &gridSquareId, int &srid,
    int &zone, char &band, double &easting, double &northing)
{
    if (gridZoneDesignator.isEmpty())
        return;
    band = gridZoneDesignator.back().toUpper().toLatin1();
    if (gridZoneDesignator.size() == 1) {
        qCCritical(SQL_COORDINATE) << Q_FUNC_INFO << "Polar GZD";
        return;
    }
    zone = gridZoneDesignator.leftRef(gridZoneDesignator.size() - 1).toInt();
    if (!gridSquareId.isEmpty()) {
        easting = gridSquareEasting(zone, gridSquareId);
        northing = gridSquareNorthing(zone, gridSquareId);
        // The square's 2,000 km cycle is the one that reaches the band.
        const double bandNorthing = UniversalGrid::utmBandNorthing(band);
        // With a band starting at 5,300,000, say, a square at 1,400,000 is raised twice, to
        // 3,400,000 and then 5,400,000.
        while (bandNorthing > northing)
            northing += kRowCycle;
    }
    srid = UniversalGrid::utmSrid(zone, band);
}

// A lone letter is passed on as zone 0 with that band, an empty text as zone 0 and band 0.
QGeoRectangle MGRS::boundingBox(const QString &gridZoneDesignator)
{
    const int zone = gridZoneDesignator.size() < 2
        ? 0
        : gridZoneDesignator.leftRef(gridZoneDesignator.size() - 1).toInt();
    const char band = gridZoneDesignator.isEmpty() ? 0 : gridZoneDesignator.back().toUpper().toLatin1();
    return UniversalGrid::utmBoundingBox(zone, band);
}

QGeoRectangle MGRS::boundingBox(const QString &gridZoneDesignator, const QString &gridSquareId)
{
    int srid = 0;
    int zone = 0;
    char band = 0;
    double easting = 0;
    double northing = 0;
    gridSquareOrigin(gridZoneDesignator, gridSquareId, srid, zone, band, easting, northing);
    const QGeoRectangle zoneBox = UniversalGrid::utmBoundingBox(zone, band);
    const ST_Projection &projection = ST_ProjectionCache::get(srid);
    // Two opposite corners are enough for a QGeoRectangle: south-east supplies the bottom and
    // right edges, north-west the top and left.
    const QGeoCoordinate southEast = projection.toCoordinate(easting + kSquare, northing, kMgrsNaN);
    const QGeoCoordinate northWest = projection.toCoordinate(easting, northing + kSquare, kMgrsNaN);
    // fmin and fmax take the other operand when one is NaN.
    const QGeoCoordinate topLeft(std::fmin(northWest.latitude(), zoneBox.topLeft().latitude()),
        std::fmax(northWest.longitude(), zoneBox.topLeft().longitude()));
    // Each edge takes the inner of the two boxes, so a square that crosses the zone's border is
    // cut to the part inside the zone.
    const QGeoCoordinate bottomRight(std::fmax(southEast.latitude(), zoneBox.bottomRight().latitude()),
        std::fmin(southEast.longitude(), zoneBox.bottomRight().longitude()));
    return QGeoRectangle(topLeft, bottomRight);
}

// The position may lie anywhere in the cell; it is first moved to the south-west corner, so the
// box covers the cell rather than starting at the point.
QGeoRectangle MGRS::boundingBox(int srid, double easting, double northing, double size)
{
    const double e = cellCorner(easting, size);
    const double n = cellCorner(northing, size);
    const ST_Projection &projection = ST_ProjectionCache::get(srid);
    return QGeoRectangle(
        projection.toCoordinate(e, n + size, kMgrsNaN), projection.toCoordinate(e + size, n, kMgrsNaN));
}

QString MGRS::toString(const QString &gridZoneDesignator, const QString &gridSquareId, unsigned int easting,
    unsigned int northing, bool spaces, int digitCount)
{
    QString text = gridZoneDesignator;
    if (gridSquareId.isEmpty())
        return text;
    // Three blanks at most. The bound limits the reservation alone, not the digits written.
    text.reserve(text.size() + 3 + gridSquareId.size() + 2 * qBound(0, digitCount, 16));
    if (spaces)
        text += QLatin1Char(' ');
    text += gridSquareId;
    if (digitCount > 0) {
        if (spaces)
            text += QLatin1Char(' ');
        appendPadded(text, easting, digitCount);
        if (spaces)
            text += QLatin1Char(' ');
        appendPadded(text, northing, digitCount);
    }
    return text;
}

// An empty map tells CoordinateSingleton::convert that the position has no grid reference, and it
// then sets formatValid to false.
QVariantMap MGRS::convert(const QGeoCoordinate &coordinate, const QVariantMap &options)
{
    int srid = 0;
    int zone = 0;
    char band = 0;
    double easting = kMgrsNaN;
    double northing = kMgrsNaN;
    if (!UniversalGrid::toUniversalGrid(coordinate, srid, zone, band, easting, northing, options))
        return QVariantMap();
    return toInfo(zone, band, easting, northing, options);
}

QVariantMap MGRS::toInfo(int zone, char band, double easting, double northing, const QVariantMap &options)
{
    double precision = 1;
    int exponent = 0;
    const auto precisionOption = options.constFind(QStringLiteral("precision"));
    if (precisionOption != options.constEnd()) {
        bool ok = false;
        const double value = precisionOption->toDouble(&ok);
        const double logarithm = ok ? std::log10(value) : kMgrsNaN;
        // Only powers of ten correspond to a number of digits. The tolerance in the test below
        // absorbs rounding in log10: 0.01 gives -2, while 25 gives about 1.4 and is refused. Zero
        // and negative values give no finite logarithm. A refused option leaves the precision at 1
        // m.
        const double whole = std::round(logarithm);
        // A power of ten, and no finer than 0.1 mm: ten digits would not fit the digit values.
        if (ok && value > 0 && std::isfinite(logarithm) && std::abs(logarithm - whole) < 1e-12
            && whole >= -4) {
            precision = value;
            exponent = int(qMin(whole, 1e6));
        } else {
            qCWarning(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid precision:" << *precisionOption;
        }
    }
    // Precision 1 gives five digits per axis, 100 gives three and 0.0001 nine. From 100000 upwards
    // the count is 0 or less, so the reference ends after the square letters, and gridDigits is
    // never called with an exponent above 4.
    const int digitCount = 5 - exponent;

    QString gridZoneDesignator;
    QString squareId;
    const QString bandLetter = QString(QLatin1Char(band));
    if (zone == 0) {
        gridZoneDesignator = bandLetter;
        // Zone 0 stands for the polar grids, where bands A and B are south and later letters
        // north.
        squareId = polarGridSquareId(band <= 'B', easting, northing);
    } else {
        // Two digits with a leading zero, so zone 5 is written 05.
        gridZoneDesignator = QStringLiteral("%1").arg(std::abs(zone), 2, 10, QLatin1Char('0')) + bandLetter;
        squareId = gridSquareId(zone, easting, northing);
    }
    const bool spaces = options.value(QStringLiteral("spaces")).toBool();
    const QString blank = spaces ? QStringLiteral(" ") : QString();

    QString text = gridZoneDesignator + blank + squareId;
    QString gridEasting;
    QString gridNorthing;
    if (digitCount >= 1) {
        gridEasting = QStringLiteral("%1").arg(
            gridDigits(easting, exponent, digitCount), digitCount, 10, QLatin1Char('0'));
        gridNorthing = QStringLiteral("%1").arg(
            gridDigits(northing, exponent, digitCount), digitCount, 10, QLatin1Char('0'));
        text += blank + gridEasting + blank + gridNorthing;
    }

    const int srid = UniversalGrid::srid(zone, band);
    // The text holds truncated digits, but universalGrid receives the full easting and northing.
    // The box is that of the cell at the chosen precision.
    return QVariantMap {
        { QStringLiteral("gridZoneDesignator"), gridZoneDesignator },
        { QStringLiteral("gridSquareId"), squareId },
        { QStringLiteral("gridEasting"), gridEasting },
        { QStringLiteral("gridNorthing"), gridNorthing },
        { QStringLiteral("precision"), precision },
        { QStringLiteral("text"), text },
        { QStringLiteral("boundingBox"),
            Coordinate::toVariant(boundingBox(srid, easting, northing, precision)) },
        { QStringLiteral("universalGrid"), UniversalGrid::toInfo(srid, zone, band, easting, northing, true) },
    };
}

// Tries the full reference, then zone with square, then the zone alone. Nothing is written to the
// result until the reference has been resolved, which the loop in CoordinateSingleton::parse needs
// when it goes on to the next format.
bool MGRS::parse(const QString &text, QVariantMap &result, const QVariantMap &options)
{
    const QString subject = RegExpUtility::withoutLeadingBlanks(text);
    QString gridZoneDesignator;
    QString squareId;
    QString eastingText;
    QString northingText;
    unsigned int eastingDigits = 0;
    unsigned int northingDigits = 0;
    int digitCount = 0;
    double scale = kSquare;

    // Digits appear in the patterns only as the zone's one or two and the n of each coordinate, so the
    // count of digits leaves one n that can match and rules out the shorter references past two.
    const int digits = asciiDigitCount(subject);
    // The halving absorbs a zone of one or two digits: 31UDQ4825111932 has 12 digits and
    // 4QFJ1234567890 has 11, and both give 5. Up to two digits give 0, so the shorter patterns are
    // tried instead.
    const int n = (digits - 1) / 2;
    if (n >= 1 && n <= ReferencePatterns::kMaxDigits) {
        const QRegularExpressionMatch match = ReferencePatterns::instance().full(n).match(subject);
        if (match.hasMatch()) {
            qCDebug(SQL_COORDINATE) << Q_FUNC_INFO << "Matched MGRS:" << match.capturedTexts();
            gridZoneDesignator = match.captured(1).toUpper();
            squareId = match.captured(2).toUpper();
            eastingText = match.captured(3);
            northingText = match.captured(4);
            eastingDigits = digitValue(eastingText);
            northingDigits = digitValue(northingText);
            // The cell size in metres: three digits per axis mean 100 m, five mean 1 m.
            scale = std::pow(10.0, 5 - n);
            digitCount = n;
        }
    }
    if (gridZoneDesignator.isEmpty() && digits <= 2) {
        const QRegularExpressionMatch match = ReferencePatterns::instance().square().match(subject);
        if (match.hasMatch()) {
            qCDebug(SQL_COORDINATE) << Q_FUNC_INFO << "Matched 100K:" << match.capturedTexts();
            gridZoneDesignator = match.captured(1).toUpper();
            squareId = match.captured(2).toUpper();
        }
    }
    if (gridZoneDesignator.isEmpty() && digits <= 2) {
        const QRegularExpressionMatch match
            = RegExpUtility::match(kZonePattern, subject, kMgrsCaseInsensitive);
        if (match.hasMatch()) {
            qCDebug(SQL_COORDINATE) << Q_FUNC_INFO << "Matched GZD:" << kZonePattern << "text:" << text
                                    << "==>" << match.capturedTexts();
            gridZoneDesignator = match.captured(1).toUpper();
        }
    }
    if (gridZoneDesignator.isEmpty())
        return false;
    // The case-insensitive classes also take letters that stay outside ASCII when upper-cased (the
    // Kelvin sign): they name no band or square.
    if (!isAsciiLetter(latin1At(gridZoneDesignator, gridZoneDesignator.size() - 1)))
        return false;
    if (!squareId.isEmpty()
        && !(isAsciiLetter(latin1At(squareId, 0)) && isAsciiLetter(latin1At(squareId, 1))))
        return false;

    QGeoCoordinate coordinate;
    const QVariantMap info = universalGridFromMGRS(
        coordinate, gridZoneDesignator, squareId, eastingDigits, northingDigits, scale);
    if (info.isEmpty())
        return false;

    // No failure can follow from here on, so the result may now be filled.
    Coordinate::setCoordinate(result, coordinate);
    const bool spaces = options.value(QStringLiteral("spaces")).toBool();
    const double easting = info.value(QStringLiteral("easting")).toDouble();
    const double northing = info.value(QStringLiteral("northing")).toDouble();
    // The box matches what the text names: a cell, a 100 km square or a whole zone and band.
    const QGeoRectangle box = digitCount > 0
        ? boundingBox(info.value(QStringLiteral("srid")).toInt(), easting, northing, scale)
        : !squareId.isEmpty() ? boundingBox(gridZoneDesignator, squareId)
                              : boundingBox(gridZoneDesignator);
    QVariantMap mgrs;
    // The keys must stay in ascending order for the hint at the end of the map to hold. A new key
    // belongs in its alphabetical place.
    Coordinate::appendInOrder(mgrs, QStringLiteral("boundingBox"), Coordinate::toVariant(box));
    Coordinate::appendInOrder(mgrs, QStringLiteral("gridEasting"), eastingText);
    Coordinate::appendInOrder(mgrs, QStringLiteral("gridNorthing"), northingText);
    Coordinate::appendInOrder(mgrs, QStringLiteral("gridSquareId"), squareId);
    Coordinate::appendInOrder(mgrs, QStringLiteral("gridZoneDesignator"), gridZoneDesignator);
    // Without digits this is still 100000, also when the text named only a zone.
    Coordinate::appendInOrder(mgrs, QStringLiteral("precision"), scale);
    Coordinate::appendInOrder(mgrs, QStringLiteral("text"),
        toString(gridZoneDesignator, squareId, eastingDigits, northingDigits, spaces, digitCount));
    Coordinate::appendInOrder(mgrs, QStringLiteral("universalGrid"), info);
    result.insert(QStringLiteral("mgrs"), mgrs);
    return true;
}

// Easting and northing come in as bare digit values and become full metres here: 48251 and 11932
// at scale 1 in 31U DQ give 400000 + 48251 = 448251 and 5400000 + 11932 = 5411932. The coordinate
// is therefore the cell's south-west corner, not its centre.
QVariantMap MGRS::universalGridFromMGRS(QGeoCoordinate &coordinate, const QString &gridZoneDesignator,
    const QString &gridSquareId, double easting, double northing, double scale)
{
    int srid = 0;
    int zone = 0;
    char band = 0;
    double squareEasting = 0;
    double squareNorthing = 0;
    // Has to run first: the srid it finds selects the projection below.
    gridSquareOrigin(gridZoneDesignator, gridSquareId, srid, zone, band, squareEasting, squareNorthing);
    if (!gridSquareId.isEmpty()) {
        const ST_Projection &projection = ST_ProjectionCache::get(srid);
        if (!projection.isValid()) {
            qCWarning(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid spatial reference:" << srid;
            return QVariantMap();
        }
        easting = scaled(easting, scale) + squareEasting;
        northing = scaled(northing, scale) + squareNorthing;
        coordinate = projection.toCoordinate(easting, northing, kMgrsNaN);
    } else {
        // A zone alone has no position on the grid, so the coordinate comes from the band's
        // latitude and the zone's meridian, and easting and northing are reported as 0.
        coordinate = QGeoCoordinate(UniversalGrid::utmBandLatitude(band), UniversalGrid::utmMeridian(zone));
        qCDebug(SQL_COORDINATE) << Q_FUNC_INFO << coordinate;
        easting = 0;
        northing = 0;
    }
    return UniversalGrid::toInfo(srid, zone, band, easting, northing, true);
}
