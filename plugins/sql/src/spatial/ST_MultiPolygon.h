#pragma once

#include "ST_Geometry.h"

// A multipolygon geometry value.
class ST_MultiPolygon : public ST_Geometry
{
    Q_GADGET
};

Q_DECLARE_METATYPE(ST_MultiPolygon)
