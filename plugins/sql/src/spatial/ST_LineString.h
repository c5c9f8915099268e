#pragma once

#include "ST_Curve.h"
#include "ST_PointList.h"

// A line string of vertices.
class ST_LineString : public ST_Curve
{
    Q_GADGET
    Q_PROPERTY(int numPoints READ numPoints)
    // A script array of QGeoCoordinate values.
    Q_PROPERTY(QJSValue path READ path)

public:
    explicit ST_LineString(int srid = -1);
    ST_LineString(BinaryFormat format, const char *&data, int &length, int srid = -1);

    int numPoints() const { return m_PointList.size(); }
    QJSValue path() const { return m_PointList.path(); }
    // The vertex at a 0-based index, with SRID -1; an empty point for an index out of range.
    Q_INVOKABLE ST_Point pointN(int index) const;
    // The first and last vertex with the line's SRID; empty points for a line without vertices.
    ST_Point startPoint() const override;
    ST_Point endPoint() const override;

    QString toString(StringFormat format = WKT) const override;
    void clear() override;
    bool setWkb(const char *&data, int &length) override;

    ST_PointList m_PointList;

private:
    ST_Point vertex(int index, int srid) const;
};

Q_DECLARE_METATYPE(ST_LineString)
