#pragma once

#include "ST_Geometry.h"

// A multi line string geometry value.
class ST_MultiLineString : public ST_Geometry
{
    Q_GADGET
};

Q_DECLARE_METATYPE(ST_MultiLineString)
