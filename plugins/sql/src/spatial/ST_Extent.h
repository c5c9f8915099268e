#pragma once

#include <QMetaType>

// The extent of a geometry value.
class ST_Extent
{
    Q_GADGET
};

Q_DECLARE_METATYPE(ST_Extent)
