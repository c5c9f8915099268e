#pragma once

#include "ObjectImpl.h"

#include <limits>

namespace QGVImpl {

// One level of a tiling scheme: its number, its scale and its resolution (map units per pixel). A new
// one has level -1 and NaN scale and resolution: nothing is known of it yet.
class LevelOfDetailImpl : public ObjectImpl
{
    Q_OBJECT

public:
    LevelOfDetailImpl() = default;
    LevelOfDetailImpl(int level, double resolution, double scale);
    ~LevelOfDetailImpl() override;

    int level() const { return m_level; }
    void setLevel(int level) { m_level = level; }
    double resolution() const { return m_resolution; }
    // So named in the core.
    void setReslution(double resolution) { m_resolution = resolution; }
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }

private:
    int m_level = -1;
    double m_resolution = std::numeric_limits<double>::quiet_NaN();
    double m_scale = std::numeric_limits<double>::quiet_NaN();
};

} // namespace QGVImpl
