#pragma once

#include "ST_LineString.h"
#include "ST_Surface.h"

#include <QVector>

// A polygon: the exterior ring first, then the interior rings.
class ST_Polygon : public ST_Surface
{
    Q_GADGET

public:
    // The class, not the kind of the same name.
    using ST_LineString = ::ST_LineString;

private:
    // A copy of the first ring; an empty line with the polygon's SRID when there is none.
    Q_PROPERTY(ST_LineString exteriorRing READ exteriorRing)
    Q_PROPERTY(int numInteriorRing READ numInteriorRing)

public:
    explicit ST_Polygon(int srid = -1);
    ST_Polygon(BinaryFormat format, const char *&data, int &length, int srid = -1);

    ST_LineString exteriorRing() const;
    int numInteriorRing() const;
    // Interior rings count from 0; an empty line with the polygon's SRID for an index out of range.
    Q_INVOKABLE ST_LineString interiorRingN(int index) const;

    QString toString(StringFormat format = WKT) const override;
    void clear() override;
    bool setWkb(const char *&data, int &length) override;

    // The ring texts, "(...),(...)", as the polygon and multipolygon texts share them.
    QString ringsText() const;

    QVector<ST_LineString> m_Rings;
};

Q_DECLARE_METATYPE(ST_Polygon)
