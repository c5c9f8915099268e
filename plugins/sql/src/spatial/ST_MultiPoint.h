#pragma once

#include "ST_Geometry.h"

// A multipoint geometry value.
class ST_MultiPoint : public ST_Geometry
{
    Q_GADGET
};

Q_DECLARE_METATYPE(ST_MultiPoint)
