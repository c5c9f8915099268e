/*
 * Lists the side files that may georeference a raster and decides whether the bytes of one are
 * acceptable. names() gives the candidate names; check() takes a name with its content and passes
 * it by suffix to checkAuxFile() or readWorldFile(). The first only validates, while the second
 * also yields a six-number transform, which check() discards. Both parse numbers through
 * sideNumber(), so the two formats share one strict rule. A refusal returns false with the reason
 * in *error; success leaves *error untouched.
 */
#include "RasterSideFiles.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

namespace QGVImpl {

namespace {

// GDAL trims these and no other characters around a line.
QByteArray sideTrimmed(const QByteArray &line)
{
    int start = 0;
    int end = line.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (start < end && blank(line.at(start)))
        ++start;
    // For an all-blank line start has already reached end, so the result is empty; readWorldFile()
    // skips blank lines by that.
    while (end > start && blank(line.at(end - 1)))
        --end;
    return line.mid(start, end - start);
}

// One finite number and nothing else.
bool sideNumber(const QByteArray &text, double *value)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString trimmed = QString::fromLatin1(sideTrimmed(text));
    if (!number.match(trimmed).hasMatch())
        return false;
    bool ok = false;
    *value = trimmed.toDouble(&ok);
    // A well-formed number can still overflow, as 1e999 does. *value is already written by then,
    // so it counts only when this returns true.
    return ok && std::isfinite(*value);
}

bool sideSpatialReference(const QString &text)
{
    // Tests the shape only: EPSG:4326 passes, as does an upper-case keyword with a bracketed body,
    // which may run over several lines.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(EPSG:[0-9]+|[A-Z][A-Z0-9_]*\\s*\\[[\\s\\S]*\\])\\s*$"));
    return form.match(text).hasMatch();
}

} // namespace

QStringList RasterSideFiles::names(const QString &rasterFileName)
{
    QStringList names;
    const int dot = rasterFileName.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 starts no extension: ".tif" gets the base ".tif." and only the names
    // that need no extension.
    const QString base = dot > 0 ? rasterFileName.left(dot + 1) : rasterFileName + QLatin1Char('.');
    const QString extension = dot > 0 ? rasterFileName.mid(dot + 1) : QString();
    auto add = [&names](const QString &name) {
        if (!names.contains(name))
            names.append(name);
    };
    if (extension.size() >= 2) {
        // image.tif gives image.tfw and image.TFW from its first and last letters, then image.tifw
        // and image.TIFW. For a two-letter extension both forms coincide and add() drops the
        // repeats.
        const QString first = extension.left(1) + extension.right(1) + QLatin1Char('w');
        add(base + first.toLower());
        add(base + first.toUpper());
        const QString whole = extension + QLatin1Char('w');
        add(base + whole.toLower());
        add(base + whole.toUpper());
    }
    add(base + QStringLiteral("wld"));
    add(base + QStringLiteral("WLD"));
    add(rasterFileName + QStringLiteral(".aux.xml"));
    return names;
}

bool RasterSideFiles::isAuxFile(const QString &name)
{
    return name.endsWith(QLatin1String(".aux.xml"), Qt::CaseInsensitive);
}

bool RasterSideFiles::check(const QString &name, const QByteArray &bytes, QString *error)
{
    if (bytes.size() > maximumBytes(name)) {
        *error = QStringLiteral("it is larger than %1 bytes").arg(maximumBytes(name));
        return false;
    }
    if (isAuxFile(name))
        return checkAuxFile(bytes, error);
    std::array<double, 6> transform;
    return readWorldFile(bytes, &transform, error);
}

bool RasterSideFiles::readWorldFile(const QByteArray &bytes, std::array<double, 6> *transform, QString *error)
{
    if (bytes.size() > MaximumWorldFileBytes) {
        *error = QStringLiteral("it is larger than %1 bytes").arg(MaximumWorldFileBytes);
        return false;
    }
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u >= 0x7f) {
            *error = QStringLiteral("it is no plain text");
            return false;
        }
    }
    double world[6];
    int found = 0;
    const QList<QByteArray> lines = bytes.split('\n');
    // Stops at the sixth number, so later lines meet only the size and plain text tests above.
    // Blank lines are skipped but count towards the 100.
    for (int i = 0; i < lines.size() && found < 6; ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        if (i >= 100 || line.size() >= 100 || line.contains('\r')) {
            *error = i >= 100 ? QStringLiteral("it has no six numbers in its first 100 lines")
                              : QStringLiteral("line %1 is no line of a world file").arg(i + 1);
            return false;
        }
        if (sideTrimmed(line).isEmpty())
            continue;
        if (!sideNumber(line, &world[found])) {
            *error = QStringLiteral("line %1 is no number").arg(i + 1);
            return false;
        }
        ++found;
    }
    if (found < 6) {
        *error = QStringLiteral("it has %1 numbers, not six").arg(found);
        return false;
    }
    // File order is x and y step per column, x and y step per row, then centre x and y. Equal
    // products mean the two steps are parallel or zero, so the transform could not be inverted.
    if (world[0] * world[3] == world[1] * world[2]) {
        *error = QStringLiteral("its cells have no area");
        return false;
    }
    // As GDAL reads it: the file gives the centre of the top left cell, the transform its corner.
    (*transform)[0] = world[4];
    (*transform)[1] = world[0];
    (*transform)[2] = world[2];
    (*transform)[3] = world[5];
    (*transform)[4] = world[1];
    (*transform)[5] = world[3];
    (*transform)[0] -= 0.5 * (*transform)[1];
    (*transform)[0] -= 0.5 * (*transform)[2];
    (*transform)[3] -= 0.5 * (*transform)[4];
    (*transform)[3] -= 0.5 * (*transform)[5];
    // For example, 10, 0, 0, -10, 500005, 4999995 become 500000, 10, 0, 5000000, 0, -10.
    // *transform is written only after every test has passed.
    return true;
}

bool RasterSideFiles::checkAuxFile(const QByteArray &bytes, QString *error)
{
    if (bytes.size() > MaximumAuxFileBytes) {
        *error = QStringLiteral("it is larger than %1 bytes").arg(MaximumAuxFileBytes);
        return false;
    }
    QXmlStreamReader xml(bytes);
    bool root = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // A document type comes before the root element, so stopping here means no entity it
        // declares is expanded.
        if (token == QXmlStreamReader::DTD) {
            *error = QStringLiteral("it declares a document type");
            return false;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!root) {
            if (xml.name() != QLatin1String("PAMDataset")) {
                *error = QStringLiteral("its root element is %1, not PAMDataset").arg(xml.name().toString());
                return false;
            }
            root = true;
            continue;
        }
        const QString element = xml.name().toString();
        if (element == QLatin1String("GeoTransform")) {
            // An empty text splits into one empty item and fails the count; blanks around the
            // commas are allowed because sideNumber() trims.
            const QList<QByteArray> values
                = xml.readElementText(QXmlStreamReader::SkipChildElements).toLatin1().split(',');
            double value = 0;
            bool ok = values.size() == 6;
            for (int i = 0; ok && i < values.size(); ++i)
                ok = sideNumber(values.at(i), &value);
            // Malformed XML also ends readElementText(); that case is left to the hasError() test
            // after the loop, which reports the parser's message and line.
            if (!ok && !xml.hasError()) {
                *error = QStringLiteral("its GeoTransform is not six numbers");
                return false;
            }
        } else if (element == QLatin1String("SRS")) {
            const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
            if (!sideSpatialReference(text) && !xml.hasError()) {
                *error = QStringLiteral("its SRS is neither WKT nor an EPSG code");
                return false;
            }
        } else if (element == QLatin1String("NoDataValue")) {
            const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            bool ok = false;
            text.toDouble(&ok);
            // Unlike the transform's numbers, a no-data value may be non-finite, in upper or lower
            // case.
            static const QStringList named { QStringLiteral("nan"), QStringLiteral("inf"),
                QStringLiteral("-inf") };
            if (!ok && !named.contains(text.toLower()) && !xml.hasError()) {
                *error = QStringLiteral("its NoDataValue is no number");
                return false;
            }
        }
    }
    if (xml.hasError()) {
        *error = QStringLiteral("it is no XML: %1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber());
        return false;
    }
    if (!root) {
        *error = QStringLiteral("it is empty");
        return false;
    }
    return true;
}

} // namespace QGVImpl
