#pragma once

#include "ST_Geometry.h"

#include <QByteArray>
#include <QJSValue>
#include <QVariant>

// Geometry values from blobs, hexadecimal text and script values, and geometry values as variants
// that QML reads as value types. Readers never read beyond the bytes they are given: a blob that ends
// early, announces more members or vertices than it holds, or a negative count gives null.
class ST_GeometryFactory
{
public:
    ST_GeometryFactory() = delete;

    // A GeoPackage geometry blob, WKB or EWKB; null for anything else.
    static ST_GeometryPointer create(const QByteArray &bytes);
    static ST_GeometryPointer create(const QVariant &value);
    // Hexadecimal text of a blob, or a value whose variant form is bytes (an ArrayBuffer).
    static ST_GeometryPointer create(const QJSValue &value);

    // The geometry at `data`, which moves past it; a null or invalid value (nothing consumed) for
    // the kinds 0 and unsupported codes, null when the bytes are not enough.
    static ST_GeometryPointer createFromWkb(const char *&data, int length, int srid);
    static ST_GeometryPointer createFromWkb(const QByteArray &bytes, int srid);
    static bool isGeoPackageBinary(const QByteArray &bytes);
    static ST_GeometryPointer createFromGeoPackageBinary(const QByteArray &bytes);

    // The first 2 × byteCount characters are hexadecimal digits.
    static bool isHex(const QString &text, int byteCount);
    static bool isGeometry(const QVariant &value);
    // The geometry inside the variant (no copy), or null.
    static const ST_Geometry *toGeometry(const QVariant &value);
    // The geometry as a variant of its own class; invalid for null and invalid values.
    static QVariant toVariant(const ST_Geometry *geometry);
};
