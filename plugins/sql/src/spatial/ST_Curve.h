#pragma once

#include "ST_Point.h"

// The base of curves.
class ST_Curve : public ST_Geometry
{
    Q_GADGET

public:
    // The class, not the kind of the same name.
    using ST_Point = ::ST_Point;

private:
    Q_PROPERTY(ST_Point startPoint READ startPoint)
    Q_PROPERTY(ST_Point endPoint READ endPoint)

public:
    virtual ST_Point startPoint() const = 0;
    virtual ST_Point endPoint() const = 0;

protected:
    explicit ST_Curve(ST_Type type, int srid = -1)
        : ST_Geometry(type, srid)
    { }
};
