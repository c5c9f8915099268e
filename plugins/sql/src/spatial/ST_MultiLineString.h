#pragma once

#include "ST_LineString.h"

#include <QList>

// A multi line string: line strings with their own headers in WKB.
class ST_MultiLineString : public ST_Geometry
{
    Q_GADGET

public:
    // The class, not the kind of the same name.
    using ST_LineString = ::ST_LineString;

    explicit ST_MultiLineString(int srid = -1);
    ST_MultiLineString(BinaryFormat format, const char *&data, int &length, int srid = -1);

    // A copy of the member at a 0-based index; an empty line with this SRID for one out of range.
    Q_INVOKABLE ST_LineString lineString(int index) const;

    ST_GeometryPointer geometryN(int index) const override;
    int numGeometries() const override { return m_LineStrings.size(); }
    QString toString(StringFormat format = WKT) const override;
    void clear() override;
    bool setWkb(const char *&data, int &length) override;

    QList<ST_LineString> m_LineStrings;
};

Q_DECLARE_METATYPE(ST_MultiLineString)
