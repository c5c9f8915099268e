/*
 * Passes QML's questions about datum transformations to the core catalog and wraps the answers.
 * The arguments are unwrapped by catalogReference() and catalogArea(), the core does the search,
 * and QmlDatumTransformationFactory makes the wrappers. The two list queries share m_results: each
 * clears it, and keep() then fills it and returns it. Errors come back separately, through the
 * signal connected in the constructor.
 */
#include "QmlTransformationCatalog.h"

#include "DatumTransformationImpl.h"
#include "EnvelopeImpl.h"
#include "QmlDatumTransformation.h"
#include "QmlDatumTransformationFactory.h"
#include "QmlEnvelope.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"
#include "TransformationCatalogImpl.h"

namespace {

QGVImpl::TransformationCatalogImpl *catalogCore()
{
    return QGVImpl::TransformationCatalogImpl::instance();
}

// A missing reference becomes a null pointer and is passed on, so the core decides what it means.
std::shared_ptr<QGVImpl::SpatialReferenceImpl> catalogReference(QmlSpatialReference *reference)
{
    return reference ? reference->rtSpatialReferenceImplSP() : nullptr;
}

std::shared_ptr<QGVImpl::EnvelopeImpl> catalogArea(QmlEnvelope *envelope)
{
    return envelope ? envelope->rtEnvelopeImplSP() : nullptr;
}

} // namespace

QmlTransformationCatalog::QmlTransformationCatalog(QObject *parent)
    : QmlObject(parent)
{
    // The core catalog is shared, so an error reaches every wrapper connected to it, whichever one
    // asked. Having this object as receiver ends the connection when it is destroyed.
    connect(
        catalogCore(), &QGVImpl::ObjectImpl::errorOccurred, this, &QmlTransformationCatalog::onErrorOccurred);
}

QmlTransformationCatalog::~QmlTransformationCatalog() = default;

void QmlTransformationCatalog::onErrorOccurred(const std::shared_ptr<QGVImpl::ErrorImpl> &error)
{
    setError(error);
}

QUrl QmlTransformationCatalog::projectionEngineDirectory() const
{
    return QUrl::fromLocalFile(catalogCore()->projectionEngineDirectory());
}

void QmlTransformationCatalog::setProjectionEngineDirectory(const QUrl &directory)
{
    // toLocalFile() gives an empty string for a URL that is not a local file, and that string is
    // then handed on.
    catalogCore()->setProjectionEngineDirectory(directory.toLocalFile());
}

QmlDatumTransformation *QmlTransformationCatalog::transformation(
    QmlSpatialReference *inputSpatialReference, QmlSpatialReference *outputSpatialReference)
{
    return QmlDatumTransformationFactory::create(catalogCore()->transformation(
        catalogReference(inputSpatialReference), catalogReference(outputSpatialReference)));
}

QmlDatumTransformation *QmlTransformationCatalog::transformation(QmlSpatialReference *inputSpatialReference,
    QmlSpatialReference *outputSpatialReference, QmlEnvelope *areaOfInterest)
{
    return QmlDatumTransformationFactory::create(
        catalogCore()->transformation(catalogReference(inputSpatialReference),
            catalogReference(outputSpatialReference), catalogArea(areaOfInterest)));
}

QVariantList QmlTransformationCatalog::keep(
    const QList<std::shared_ptr<QGVImpl::DatumTransformationImpl>> &found)
{
    // Null entries are left out, so the result can be shorter than the core's list; the order is
    // kept.
    for (const auto &transformation : found) {
        if (transformation)
            m_results.append(QVariant::fromValue(QmlDatumTransformationFactory::create(transformation)));
    }
    return m_results;
}

QVariantList QmlTransformationCatalog::transformationsBySuitability(
    QmlSpatialReference *inputSpatialReference, QmlSpatialReference *outputSpatialReference)
{
    // keep() appends, so without this the answers of the previous query would come back as well.
    m_results.clear();
    return keep(catalogCore()->transformationsBySuitability(
        catalogReference(inputSpatialReference), catalogReference(outputSpatialReference)));
}

QVariantList QmlTransformationCatalog::transformationsBySuitabilityWithAreaOfInterest(
    QmlSpatialReference *inputSpatialReference, QmlSpatialReference *outputSpatialReference,
    QmlEnvelope *areaOfInterest)
{
    // Cleared for the same reason as in transformationsBySuitability(), which uses the same list.
    m_results.clear();
    return keep(catalogCore()->transformationsBySuitability(catalogReference(inputSpatialReference),
        catalogReference(outputSpatialReference), catalogArea(areaOfInterest)));
}
