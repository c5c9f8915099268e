#pragma once

#include <QMetaType>

class QQmlEngine;

// A geometry value with a spatial reference id.
class ST_Geometry
{
    Q_GADGET

public:
    // The engine that initialised the SQL module last ("STEngine"), for script values made outside a
    // call from QML; null when there is none.
    static QQmlEngine *engine();
};

Q_DECLARE_METATYPE(ST_Geometry)
