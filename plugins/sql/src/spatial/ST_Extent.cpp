/*
 * Stores the bounds unchecked and unsorted; the parameters run xMin, yMin, xMax, yMax, while the
 * members pair up by axis.
 */
#include "ST_Extent.h"

ST_Extent::ST_Extent(int srid, double xMin, double yMin, double xMax, double yMax, double zMin, double zMax,
    double mMin, double mMax, bool is3d, bool isMeasured)
    : m_srid(srid)
    , m_minX(xMin)
    , m_maxX(xMax)
    , m_minY(yMin)
    , m_maxY(yMax)
    , m_minZ(zMin)
    , m_maxZ(zMax)
    , m_minM(mMin)
    , m_maxM(mMax)
    , m_is3d(is3d)
    , m_isMeasured(isMeasured)
{ }
