/*
 * Projects a geometry along an explicitly given datum transformation. The geometry first goes to
 * its geographic base through the two-argument project, then its vertices run through the
 * transformation's steps in order, each step taking the output of the one before. The result is
 * tagged with the transformation's output reference and handed to the two-argument project again
 * to reach the target. A failure at any stage gives null, never a partly transformed geometry.
 */
#include "DatumTransformationImpl.h"
#include "EngineSupport.h"
#include "GeographicTransformationStepImpl.h"
#include "GeometryEngineImpl.h"
#include "ProjContext.h"
#include "SpatialReferenceImpl.h"

#include <vector>

namespace QGVImpl {

using namespace EngineSupport;

Geometry GeometryEngineImpl::project(const Geometry &geometry,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference,
    const std::shared_ptr<DatumTransformationImpl> &datumTransformation)
{
    if (!datumTransformation)
        return project(geometry, spatialReference);
    if (!present(this, geometry.get(), "geometry")
        || !present(this, spatialReference.get(), "spatialReference"))
        return nullptr;
    const auto from = geometry->spatialReference();
    if (!from) {
        report(QStringLiteral("The geometry has no spatial reference to project from"));
        return nullptr;
    }
    const auto base = from->isGeographic() ? from : from->baseGeographic();
    const auto input = datumTransformation->inputSpatialReference();
    const auto output = datumTransformation->outputSpatialReference();
    // The steps run only forward, so the transformation must start at this base; one that ends
    // there is refused, not inverted.
    if (!base || !input || !output || !SpatialReferenceImpl::equal(base, input)) {
        report(QStringLiteral(
            "The datum transformation does not start from the geometry's geographic coordinate system"));
        return nullptr;
    }
    if (datumTransformation->isMissingProjectionEngineFiles()) {
        report(QStringLiteral("The datum transformation misses projection engine files"));
        return nullptr;
    }
    // An empty geometry gives null without a report.
    if (geometry->isEmpty())
        return nullptr;
    const Geometry geographic = project(geometry, base);
    if (!geographic)
        return nullptr;
    PJ_CONTEXT *context = ProjContext::current();
    const GeometryModel &model = geographic->model();
    QVector<GeometryModel::Path> parts = polygonOfEnvelope(model).parts();
    const bool envelope = model.type() == Qelvo::TerrikRuntime::GeometryType::GeometryTypeEnvelope;
    for (const auto &step : datumTransformation->steps()) {
        const ProjObject operation = step->operation();
        // Normalizing puts longitude or easting in x whatever axis order the authority defines;
        // without it, latitude-first systems would swap x and y.
        const ProjObject normalized(
            operation ? proj_normalize_for_visualization(context, operation.get()) : nullptr);
        if (!normalized) {
            report(QStringLiteral("PROJ cannot run the step %1").arg(step->name()));
            return nullptr;
        }
        for (GeometryModel::Path &part : parts) {
            for (Vertex &v : part) {
                const PJ_COORD c = proj_trans(normalized.get(), PJ_FWD, proj_coord(v.x, v.y, 0, 0));
                // PROJ marks a failed point with HUGE_VAL. One such vertex fails the whole
                // geometry, and the message shows the vertex as it entered this step.
                if (!qIsFinite(c.xy.x) || !qIsFinite(c.xy.y) || c.xy.x == HUGE_VAL) {
                    report(QStringLiteral("The point (%1, %2) cannot be transformed by %3")
                               .arg(v.x)
                               .arg(v.y)
                               .arg(step->name()));
                    return nullptr;
                }
                v.x = c.xy.x;
                v.y = c.xy.y;
            }
        }
    }
    GeometryModel transformed;
    // An envelope must stay an envelope, so the box around its transformed vertices is taken.
    if (envelope) {
        Vertex lower, upper;
        if (!GeometryModel::polygon(parts, false, false).bounds(&lower, &upper))
            return nullptr;
        transformed = GeometryModel::envelope(lower, upper);
    } else {
        transformed = withParts(model, parts, model.hasZ(), model.hasM());
    }
    const Geometry inOutput = made(transformed, output);
    return inOutput ? project(inOutput, spatialReference) : nullptr;
}

} // namespace QGVImpl
