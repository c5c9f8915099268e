#pragma once

#include "ST_Point.h"

// The base of surfaces.
class ST_Surface : public ST_Geometry
{
    Q_GADGET

public:
    // The class, not the kind of the same name.
    using ST_Point = ::ST_Point;

private:
    // An empty point with the surface's SRID: no centroid is computed.
    Q_PROPERTY(ST_Point centroid READ centroid)

public:
    ST_Point centroid() const { return ST_Point(m_srid); }

protected:
    explicit ST_Surface(ST_Type type, int srid = -1)
        : ST_Geometry(type, srid)
    { }
};
