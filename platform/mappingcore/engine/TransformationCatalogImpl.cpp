/*
 * Finds datum transformations by asking PROJ for the operations between the geographic bases of
 * two references. transformationsBySuitability runs the search and turns each operation into a
 * list of steps, keeping PROJ's order; transformation walks that list for the first usable
 * candidate. Bad input and failed setup are announced through errorOccurred and give an empty
 * list, while a search without matches gives an empty list silently. The one instance lives in a
 * global static.
 */
#include "TransformationCatalogImpl.h"

#include "DatumTransformationImpl.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "GeographicTransformationStepImpl.h"
#include "GeometryEngineImpl.h"
#include "ProjContext.h"
#include "SpatialReferenceImpl.h"

namespace QGVImpl {

// The catalog's constructor and destructor are private, so this friend class owns it and gives
// Q_GLOBAL_STATIC a type it can construct.
class TransformationCatalogHolder
{
public:
    TransformationCatalogImpl catalog;
};

// Built on first use, thread-safely, and destroyed at program exit; instance must not be called
// after that, when the accessor returns null.
Q_GLOBAL_STATIC(TransformationCatalogHolder, s_transformationCatalog)

namespace {

ProjObject catalogCrs(const SpatialReferenceImpl &reference)
{
    // A positive wkid is looked up by code; a reference without one can only be described to PROJ
    // by its text.
    return reference.wkid() > 0 ? ProjContext::crsFromCode(reference.wkid())
                                : ProjContext::crsFromWkt(reference.wkText());
}

// A step for one operation of PROJ: by its EPSG code when it has one, else by its well-known text.
std::shared_ptr<GeographicTransformationStepImpl> catalogStep(PJ_CONTEXT *context, PJ *operation)
{
    const char *authority = proj_get_id_auth_name(operation, 0);
    const char *code = proj_get_id_code(operation, 0);
    // Codes of other authorities are numbered independently and could collide with EPSG numbers,
    // so those operations go by text instead.
    if (authority && code && qstrcmp(authority, "EPSG") == 0)
        return std::make_shared<GeographicTransformationStepImpl>(QByteArray(code).toInt(), false);
    // PROJ returns null for an operation it cannot write as WKT. The text belongs to the
    // operation, so it is copied into a QString before the operation is released.
    const char *wkt = proj_as_wkt(context, operation, PJ_WKT2_2019, nullptr);
    return wkt ? std::make_shared<GeographicTransformationStepImpl>(QString::fromUtf8(wkt), false) : nullptr;
}

} // namespace

TransformationCatalogImpl::TransformationCatalogImpl() = default;
TransformationCatalogImpl::~TransformationCatalogImpl() = default;

TransformationCatalogImpl *TransformationCatalogImpl::instance()
{
    return &s_transformationCatalog()->catalog;
}

void TransformationCatalogImpl::report(const QString &message)
{
    emit errorOccurred(std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
}

// Null can mean bad input, a shared base, no operation found, or candidates that all miss grids;
// only errorOccurred tells the first apart.
std::shared_ptr<DatumTransformationImpl> TransformationCatalogImpl::transformation(
    const std::shared_ptr<SpatialReferenceImpl> &input, const std::shared_ptr<SpatialReferenceImpl> &output,
    const std::shared_ptr<EnvelopeImpl> &areaOfInterest)
{
    const auto candidates = transformationsBySuitability(input, output, areaOfInterest);
    for (const auto &candidate : candidates) {
        if (!candidate->isMissingProjectionEngineFiles())
            return candidate;
    }
    return nullptr;
}

QList<std::shared_ptr<DatumTransformationImpl>> TransformationCatalogImpl::transformationsBySuitability(
    const std::shared_ptr<SpatialReferenceImpl> &input, const std::shared_ptr<SpatialReferenceImpl> &output,
    const std::shared_ptr<EnvelopeImpl> &areaOfInterest)
{
    QList<std::shared_ptr<DatumTransformationImpl>> found;
    if (!input || !output || input->isEmpty() || output->isEmpty()) {
        report(QStringLiteral("Both spatial references are needed to find transformations"));
        return found;
    }
    const auto inputBase = input->isGeographic() ? input : input->baseGeographic();
    const auto outputBase = output->isGeographic() ? output : output->baseGeographic();
    if (!inputBase || !outputBase) {
        report(QStringLiteral("A spatial reference has no geographic base"));
        return found;
    }
    if (SpatialReferenceImpl::equal(inputBase, outputBase))
        return found;
    PJ_CONTEXT *context = ProjContext::current();
    const ProjObject source = catalogCrs(*inputBase);
    const ProjObject target = catalogCrs(*outputBase);
    if (!source || !target) {
        report(QStringLiteral("PROJ does not know a geographic base of the spatial references"));
        return found;
    }
    PJ_OPERATION_FACTORY_CONTEXT *factory = proj_create_operation_factory_context(context, nullptr);
    if (!factory) {
        report(QStringLiteral("PROJ cannot search for transformations"));
        return found;
    }
    proj_operation_factory_context_set_allow_ballpark_transformations(context, factory, 0);
    proj_operation_factory_context_set_grid_availability_use(
        context, factory, PROJ_GRID_AVAILABILITY_USED_FOR_SORTING);
    if (areaOfInterest && !areaOfInterest->isEmpty()) {
        std::shared_ptr<GeometryImpl> area = areaOfInterest;
        // PROJ takes the area of interest as degrees of longitude and latitude, so an area in
        // another reference is projected first.
        const auto wgs84 = SpatialReferenceImpl::wgs84();
        if (areaOfInterest->spatialReference()
            && !SpatialReferenceImpl::equal(areaOfInterest->spatialReference(), wgs84))
            area = GeometryEngineImpl::instance()->project(areaOfInterest, wgs84);
        double west = 0, south = 0, east = 0, north = 0;
        if (!area || !area->xyBox(&west, &south, &east, &north)) {
            // The factory context is a raw handle, unlike the ProjObject values, so this early
            // return has to free it itself.
            proj_operation_factory_context_destroy(factory);
            report(QStringLiteral("The area of interest cannot be taken to WGS 84"));
            return found;
        }
        proj_operation_factory_context_set_area_of_interest(context, factory, west, south, east, north);
    } else {
        proj_operation_factory_context_set_spatial_criterion(
            context, factory, PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    }
    PJ_OBJ_LIST *operations = proj_create_operations(context, source.get(), target.get(), factory);
    // The finished list no longer needs the factory context, so it is freed before the result is
    // tested and neither path leaks it.
    proj_operation_factory_context_destroy(factory);
    if (!operations)
        return found;
    const int count = proj_list_get_count(operations);
    for (int i = 0; i < count; ++i) {
        // proj_list_get makes a new object that the caller must release; ProjObject does so at the
        // end of each pass.
        const ProjObject operation(proj_list_get(context, operations, i));
        if (!operation)
            continue;
        QList<std::shared_ptr<GeographicTransformationStepImpl>> steps;
        // A concatenated operation is split so that each part becomes a step, in the order PROJ
        // applies them: a shift from A to WGS 84 and on to B gives two steps. Any other operation
        // gives a list of one.
        if (proj_get_type(operation.get()) == PJ_TYPE_CONCATENATED_OPERATION) {
            const int stepCount = proj_concatoperation_get_step_count(context, operation.get());
            for (int j = 0; j < stepCount; ++j) {
                const ProjObject part(proj_concatoperation_get_step(context, operation.get(), j));
                if (const auto step = part ? catalogStep(context, part.get()) : nullptr)
                    steps.append(step);
            }
        } else if (const auto step = catalogStep(context, operation.get())) {
            steps.append(step);
        }
        // An operation for which no step could be made is left out instead of becoming a
        // transformation without steps.
        if (!steps.isEmpty())
            found.append(std::make_shared<GeographicTransformationImpl>(steps));
    }
    proj_list_destroy(operations);
    return found;
}

QString TransformationCatalogImpl::projectionEngineDirectory() const
{
    return ProjContext::searchPath();
}

void TransformationCatalogImpl::setProjectionEngineDirectory(const QString &directory)
{
    ProjContext::setSearchPath(directory);
}

} // namespace QGVImpl
