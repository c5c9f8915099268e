/*
 * Declares the builder whose whole draft is a single vertex, edited one ordinate at a time or as
 * an x, y pair and turned into a point by toGeometry.
 */
#pragma once

#include "GeometryBuilderImpl.h"
#include "Vertex.h"

namespace QGVImpl {

// Builds a point. offsetBy moves x and y; a missing ordinate stays missing.
class PointBuilderImpl : public GeometryBuilderImpl
{
    Q_OBJECT

public:
    PointBuilderImpl();
    ~PointBuilderImpl() override;

    Qelvo::TerrikRuntime::GeometryBuilderType geometryBuilderType() const override;
    bool isSketchValid() const override;
    std::shared_ptr<GeometryImpl> toGeometry() const override;
    bool hasZ() const override;
    bool hasM() const override;
    bool isEmpty() const override;

    double x() const { return m_vertex.x; }
    double y() const { return m_vertex.y; }
    double z() const { return m_vertex.z; }
    double m() const { return m_vertex.m; }
    void setX(double x) { m_vertex.x = x; }
    void setY(double y) { m_vertex.y = y; }
    void setZ(double z) { m_vertex.z = z; }
    void setM(double m) { m_vertex.m = m; }
    void setXY(double x, double y);
    void offsetBy(double offsetX, double offsetY);

protected:
    Qelvo::TerrikRuntime::GeometryType geometryKind() const override;
    void replaceContent(const std::shared_ptr<GeometryImpl> &geometry) override;

private:
    // The draft. NaN marks a missing ordinate, so setZ(NaN) or setM(NaN) takes z or m away again,
    // and the point is valid only while neither x nor y is NaN.
    Vertex m_vertex;
};

} // namespace QGVImpl
