#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QString>

#include <memory>

namespace QGVImpl {

class DatumTransformationImpl;
class EnvelopeImpl;
class SpatialReferenceImpl;

// The process-wide catalog of datum transformations: PROJ's operations between the geographic bases of two
// spatial references (proj_create_operations). With an area of interest, those whose area contains it
// (PROJ's default spatial test); without one, those whose area intersects. Ballpark operations are left
// out; PROJ's order stands, operations that miss grids coming last and flagged. transformation answers the
// first candidate that has all its grids. A pair on one geographic base needs none: null and an empty
// list. The projection engine directory is PROJ's grid search path, on every thread's context; it starts
// at PROJ's own data directory.
class TransformationCatalogImpl : public ObjectImpl
{
    Q_OBJECT

public:
    static TransformationCatalogImpl *instance();

    std::shared_ptr<DatumTransformationImpl> transformation(
        const std::shared_ptr<SpatialReferenceImpl> &input,
        const std::shared_ptr<SpatialReferenceImpl> &output,
        const std::shared_ptr<EnvelopeImpl> &areaOfInterest = nullptr);
    QList<std::shared_ptr<DatumTransformationImpl>> transformationsBySuitability(
        const std::shared_ptr<SpatialReferenceImpl> &input,
        const std::shared_ptr<SpatialReferenceImpl> &output,
        const std::shared_ptr<EnvelopeImpl> &areaOfInterest = nullptr);
    QString projectionEngineDirectory() const;
    void setProjectionEngineDirectory(const QString &directory);

private:
    TransformationCatalogImpl();
    ~TransformationCatalogImpl() override;
    friend class TransformationCatalogHolder;

    void report(const QString &message);
};

} // namespace QGVImpl
