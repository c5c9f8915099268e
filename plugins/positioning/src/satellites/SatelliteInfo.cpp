/*
 * Holds the data of one satellite for QML and turns missing angles into NaN.
 */
#include "SatelliteInfo.h"

#include <limits>

SatelliteInfo::SatelliteInfo(const QGeoSatelliteInfo &info, bool inUse)
    : m_info(info)
    , m_inUse(inUse)
{
    emit objectChanged();
}

double SatelliteInfo::elevation() const
{
    // attribute() returns -1 for a value that was not set, so hasAttribute() is asked first to
    // tell unknown from measured.
    return m_info.hasAttribute(QGeoSatelliteInfo::Elevation) ? m_info.attribute(QGeoSatelliteInfo::Elevation)
                                                             : std::numeric_limits<double>::quiet_NaN();
}

double SatelliteInfo::azimuth() const
{
    return m_info.hasAttribute(QGeoSatelliteInfo::Azimuth) ? m_info.attribute(QGeoSatelliteInfo::Azimuth)
                                                           : std::numeric_limits<double>::quiet_NaN();
}

void SatelliteInfo::update(const QGeoSatelliteInfo &info, bool inUse)
{
    // Sends no objectChanged(), so bindings on this object are not re-evaluated by this call.
    m_info = info;
    m_inUse = inUse;
}
