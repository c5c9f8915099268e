#pragma once

#include "ST_Geometry.h"

// A polygon geometry value.
class ST_Polygon : public ST_Geometry
{
    Q_GADGET
};

Q_DECLARE_METATYPE(ST_Polygon)
