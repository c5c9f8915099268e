#include "EncLayerImpl.h"

#include "AttributeListImpl.h"
#include "EncCellImpl.h"
#include "EncFeatureImpl.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "GdalAccess.h"
#include "GeometryImpl.h"
#include "GeometryModel.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

namespace {

std::shared_ptr<GeometryImpl> encGeometry(const ChartFeature &feature)
{
    const auto wgs84 = SpatialReferenceImpl::wgs84();
    if (feature.parts.isEmpty() || feature.parts.first().isEmpty())
        return nullptr;
    switch (feature.shape) {
    case ChartFeature::Points:
        if (feature.parts.first().size() == 1)
            return std::make_shared<PointImpl>(feature.parts.first().first(), wgs84);
        return GeometryImpl::create(
            GeometryModel::multipoint(feature.parts.first(), GeometryModel::anyZ(feature.parts), false),
            wgs84);
    case ChartFeature::Lines:
        return GeometryImpl::create(
            GeometryModel::polyline(feature.parts, GeometryModel::anyZ(feature.parts), false), wgs84);
    case ChartFeature::Areas:
        return GeometryImpl::create(
            GeometryModel::polygon(feature.parts, GeometryModel::anyZ(feature.parts), false), wgs84);
    case ChartFeature::NoShape:
        break;
    }
    return nullptr;
}

} // namespace

EncLayerImpl::EncLayerImpl() = default;

EncLayerImpl::~EncLayerImpl() = default;

void EncLayerImpl::selectFeature(const std::shared_ptr<EncFeatureImpl> &feature)
{
    if (feature && m_features.contains(feature) && !m_selected.contains(feature))
        m_selected.append(feature);
}

void EncLayerImpl::clearSelection()
{
    m_selected.clear();
}

void EncLayerImpl::loadContent(const LoadDone &done)
{
    if (!m_cell) {
        done(std::make_shared<ErrorImpl>(QStringLiteral("The ENC layer has no cell"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        return;
    }
    const auto finish = [this, done] {
        if (m_cell->loadStatus() != LoadStatus::LoadStatusLoaded) {
            done(m_cell->loadError() ? m_cell->loadError()
                                     : std::make_shared<ErrorImpl>(int(ErrorImpl::CodeUnknown)));
            return;
        }
        takeCell();
        done(nullptr);
    };
    const LoadStatus status = m_cell->loadStatus();
    if (status == LoadStatus::LoadStatusLoaded) {
        finish();
        return;
    }
    disconnect(m_cellDone);
    m_cellDone = connect(m_cell.get(), &LoadableImpl::doneLoading, this, [this, finish] {
        disconnect(m_cellDone);
        finish();
    });
    if (status == LoadStatus::LoadStatusFailedToLoad)
        m_cell->retryLoad();
    else
        m_cell->load();
}

void EncLayerImpl::takeCell()
{
    const auto content = m_cell->content();
    m_features.clear();
    m_selected.clear();
    if (!content)
        return;
    m_features.reserve(content->features.size());
    for (const ChartFeature &feature : content->features) {
        auto attributes = std::make_shared<AttributeListImpl>();
        attributes->coreSet(feature.attributes);
        m_features.append(
            std::make_shared<EncFeatureImpl>(feature.objectClass, attributes, encGeometry(feature)));
    }
    if (content->hasExtent)
        setFullExtentInternal(std::make_shared<EnvelopeImpl>(
            content->xMin, content->yMin, content->xMax, content->yMax, SpatialReferenceImpl::wgs84()));
    setSpatialReferenceInternal(SpatialReferenceImpl::wgs84());
}

} // namespace QGVImpl
