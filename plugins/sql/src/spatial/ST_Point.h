#pragma once

#include "ST_Geometry.h"

// A point geometry value.
class ST_Point : public ST_Geometry
{
    Q_GADGET
};

Q_DECLARE_METATYPE(ST_Point)
