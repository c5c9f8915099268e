#pragma once

#include "GeometryImpl.h"

namespace QGVImpl {

class PointImpl;

// An envelope: the lower and upper corner, each minimum at most its maximum. Empty while one of the x and y
// bounds is missing; it has z when both z bounds are numbers, m alike.
class EnvelopeImpl : public GeometryImpl
{
    Q_OBJECT

public:
    EnvelopeImpl();
    EnvelopeImpl(double xMin, double yMin, double xMax, double yMax,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference = nullptr);
    // The envelope spanned by two corners, with the first corner's spatial reference (the second's when the
    // first has none); empty when a corner is missing.
    EnvelopeImpl(const std::shared_ptr<PointImpl> &corner1, const std::shared_ptr<PointImpl> &corner2);
    // A model of another kind gives the empty envelope.
    EnvelopeImpl(const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    ~EnvelopeImpl() override;

    Qelvo::TerrikRuntime::GeometryType geometryType() const override;
    Vertex lower() const;
    Vertex upper() const;
    double xMin() const { return lower().x; }
    double yMin() const { return lower().y; }
    double zMin() const { return lower().z; }
    double mMin() const { return lower().m; }
    double xMax() const { return upper().x; }
    double yMax() const { return upper().y; }
    double zMax() const { return upper().z; }
    double mMax() const { return upper().m; }
    double width() const { return xMax() - xMin(); }
    double height() const { return yMax() - yMin(); }
    double depth() const { return zMax() - zMin(); }
    // The middle of each bound pair; null for an empty envelope.
    std::shared_ptr<PointImpl> center() const;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::EnvelopeImpl>)
