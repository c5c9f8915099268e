#pragma once

#include "ST_Geometry.h"

// A collection of geometry values.
class ST_GeometryCollection : public ST_Geometry
{
    Q_GADGET
};

Q_DECLARE_METATYPE(ST_GeometryCollection)
