#pragma once

#include "ViewshedImpl.h"

#include <memory>

namespace QGVImpl {

class GeoElementImpl;

// A viewshed from a geo element: the element's point geometry moved by the offsets (metres east, north and
// up at the point), looking along the heading offset and at the horizon turned by the pitch offset. An
// element without a point geometry leaves the viewshed without observer; graphics' moves are followed.
class GeoElementViewshedImpl : public ViewshedImpl
{
    Q_OBJECT

public:
    GeoElementViewshedImpl();
    ~GeoElementViewshedImpl() override;

    std::shared_ptr<GeoElementImpl> geoElement() const { return m_element; }
    void setGeoElement(const std::shared_ptr<GeoElementImpl> &element);
    double headingOffset() const { return m_headingOffset; }
    void setHeadingOffset(double offset);
    double pitchOffset() const { return m_pitchOffset; }
    void setPitchOffset(double offset);
    double offsetX() const { return m_offset[0]; }
    void setOffsetX(double offset);
    double offsetY() const { return m_offset[1]; }
    void setOffsetY(double offset);
    double offsetZ() const { return m_offset[2]; }
    void setOffsetZ(double offset);

protected:
    bool currentObserver(Observer *observer) const override;

private:
    std::shared_ptr<GeoElementImpl> m_element;
    QMetaObject::Connection m_moves;
    double m_headingOffset = 0.0;
    double m_pitchOffset = 0.0;
    double m_offset[3] = { 0.0, 0.0, 0.0 };
};

} // namespace QGVImpl
