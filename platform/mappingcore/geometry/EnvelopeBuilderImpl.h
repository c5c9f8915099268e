#pragma once

#include "GeometryBuilderImpl.h"
#include "Vertex.h"

namespace QGVImpl {

class PointImpl;

// Builds an envelope from its eight bounds. The editing operations act on x and y and need a valid sketch
// (they change nothing otherwise):
// - expand(f) scales width and height by f about the centre, expand(anchor, f) about the anchor, so the
//   anchor stays where it is; a factor that is not a positive number changes nothing.
// - changeAspectRatio(w, h) keeps the centre and grows the shorter side until width:height is w:h.
// - offsetBy moves the envelope, centerAt moves its centre onto the point.
// - unionOf grows the envelope to take in the point or envelope; on an empty builder it becomes that one.
class EnvelopeBuilderImpl : public GeometryBuilderImpl
{
    Q_OBJECT

public:
    EnvelopeBuilderImpl();
    ~EnvelopeBuilderImpl() override;

    Qelvo::TerrikRuntime::GeometryBuilderType geometryBuilderType() const override;
    bool isSketchValid() const override;
    std::shared_ptr<GeometryImpl> toGeometry() const override;
    bool hasZ() const override;
    bool hasM() const override;
    bool isEmpty() const override;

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

    double width() const { return m_upper.x - m_lower.x; }
    double height() const { return m_upper.y - m_lower.y; }
    double depth() const { return m_upper.z - m_lower.z; }
    // The middle of each bound pair, with the builder's spatial reference; null while x or y is missing.
    std::shared_ptr<PointImpl> center() const;

    void setXY(double xMin, double yMin, double xMax, double yMax);
    void setZ(double zMin, double zMax);
    void setM(double mMin, double mMax);
    void expand(double factor);
    void expand(const std::shared_ptr<PointImpl> &anchor, double factor);
    void changeAspectRatio(double width, double height);
    void offsetBy(double offsetX, double offsetY);
    void centerAt(const std::shared_ptr<PointImpl> &center);
    void unionOf(const std::shared_ptr<PointImpl> &point);
    void unionOf(const std::shared_ptr<EnvelopeImpl> &envelope);

protected:
    Qelvo::TerrikRuntime::GeometryType geometryKind() const override;
    void replaceContent(const std::shared_ptr<GeometryImpl> &geometry) override;

private:
    void scaleAbout(double x, double y, double factor);
    void include(const Vertex &lower, const Vertex &upper);

    Vertex m_lower;
    Vertex m_upper;
};

} // namespace QGVImpl
