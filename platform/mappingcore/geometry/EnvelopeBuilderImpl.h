#pragma once

#include "GeometryBuilderImpl.h"
#include "Vertex.h"

namespace QGVImpl {

class EnvelopeBuilderImpl : public GeometryBuilderImpl
{
    Q_OBJECT

public:
    EnvelopeBuilderImpl();
    ~EnvelopeBuilderImpl() override;

    bool isSketchValid() const override;
    std::shared_ptr<GeometryImpl> toGeometry() const override;
    bool hasZ() const override;
    bool hasM() const override;

    double xMin() const { return m_lower.x; }
    double yMin() const { return m_lower.y; }
    double zMin() const { return m_lower.z; }
    double mMin() const { return m_lower.m; }
    double xMax() const { return m_upper.x; }
    double yMax() const { return m_upper.y; }
    double zMax() const { return m_upper.z; }
    double mMax() const { return m_upper.m; }
    void setXMin(double value) { m_lower.x = value; }
    void setYMin(double value) { m_lower.y = value; }
    void setZMin(double value) { m_lower.z = value; }
    void setMMin(double value) { m_lower.m = value; }
    void setXMax(double value) { m_upper.x = value; }
    void setYMax(double value) { m_upper.y = value; }
    void setZMax(double value) { m_upper.z = value; }
    void setMMax(double value) { m_upper.m = value; }

private:
    Vertex m_lower;
    Vertex m_upper;
};

} // namespace QGVImpl
