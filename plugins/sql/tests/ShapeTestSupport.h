/*
 * Makes the binary input for shapefile tests. `poly` assembles the content of one record, and
 * `shapefile` wraps a list of such contents into a main file and its matching index. Both build on
 * small helpers that turn integers and doubles into fixed-width bytes in a chosen byte order.
 * Counts and values are not checked, so a caller can pass z or m lists whose length differs from
 * the number of points.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QVector>
#include <QtEndian>

#include <cstring>

// Builds shape record contents and whole shapefiles byte by byte, for the records writers never make.
namespace ShapeTest {

inline QByteArray le32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

inline QByteArray be32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<qint32>(value, bytes.data());
    return bytes;
}

inline QByteArray leDouble(double value)
{
    // The bits are copied to an integer first, so that the byte order is changed on a plain 64-bit
    // value.
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian<quint64>(bits, bytes.data());
    return bytes;
}

inline QByteArray doubles(std::initializer_list<double> values)
{
    QByteArray bytes;
    for (double value : values)
        bytes += leDouble(value);
    return bytes;
}

// A polyline or polygon record: parts of points, with z and m blocks when given.
inline QByteArray poly(qint32 type, const QList<QVector<QPointF>> &parts, const QVector<double> &z = {},
    const QVector<double> &m = {})
{
    QVector<QPointF> points;
    QByteArray starts;
    for (const QVector<QPointF> &part : parts) {
        // A part starts at the number of points before it, so this must precede the append: parts
        // of 4 and 3 points give 0 and 4.
        starts += le32(points.size());
        points += part;
    }
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF &p = points.at(i);
        // The first point replaces the initial zeros, which would otherwise stretch the box to the
        // origin. Without points the box stays zero.
        xmin = i ? qMin(xmin, p.x()) : p.x();
        ymin = i ? qMin(ymin, p.y()) : p.y();
        xmax = i ? qMax(xmax, p.x()) : p.x();
        ymax = i ? qMax(ymax, p.y()) : p.y();
    }
    QByteArray bytes = le32(type) + doubles({ xmin, ymin, xmax, ymax }) + le32(parts.size())
        + le32(points.size()) + starts;
    for (const QPointF &p : points)
        bytes += doubles({ p.x(), p.y() });
    const auto block = [&bytes](const QVector<double> &values) {
        double lo = 0, hi = 0;
        for (int i = 0; i < values.size(); ++i) {
            lo = i ? qMin(lo, values.at(i)) : values.at(i);
            hi = i ? qMax(hi, values.at(i)) : values.at(i);
        }
        bytes += doubles({ lo, hi });
        for (double v : values)
            bytes += leDouble(v);
    };
    if (!z.isEmpty())
        block(z);
    if (!m.isEmpty())
        block(m);
    return bytes;
}

// A main file and its index of the given records (contents), big-endian header fields as written.
inline void shapefile(qint32 type, const QList<QByteArray> &contents, QByteArray &main, QByteArray &index)
{
    const auto header = [type](qint32 lengthWords) {
        QByteArray bytes = be32(9994) + QByteArray(20, '\0') + be32(lengthWords) + le32(1000) + le32(type);
        bytes += doubles({ -180, -90, 180, 90, 0, 0, 0, 0 });
        return bytes;
    };
    QByteArray records;
    QByteArray entries;
    for (int i = 0; i < contents.size(); ++i) {
        // Offsets count from the file's start, past the 100-byte header, and are written in 16-bit
        // words. A first record with 44 bytes of content sits at 50, the next at (100 + 8 + 44) /
        // 2 = 76.
        const qint32 offset = 100 + records.size();
        entries += be32(offset / 2) + be32(contents.at(i).size() / 2);
        records += be32(i + 1) + be32(contents.at(i).size() / 2) + contents.at(i);
    }
    main = header((100 + records.size()) / 2) + records;
    index = header((100 + entries.size()) / 2) + entries;
}

} // namespace ShapeTest
