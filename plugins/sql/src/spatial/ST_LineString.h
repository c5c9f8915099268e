#pragma once

#include "ST_Geometry.h"

// A line string geometry value.
class ST_LineString : public ST_Geometry
{
    Q_GADGET
};

Q_DECLARE_METATYPE(ST_LineString)
