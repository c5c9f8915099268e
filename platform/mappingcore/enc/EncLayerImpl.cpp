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
#include "SimpleFillSymbolImpl.h"
#include "SimpleLineSymbolImpl.h"
#include "SimpleMarkerSymbolImpl.h"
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

// The chart's symbols, made once and never changed (the render thread paints them).
struct EncSymbols
{
    std::shared_ptr<SymbolImpl> land;
    std::shared_ptr<SymbolImpl> water;
    std::shared_ptr<SymbolImpl> area;
    std::shared_ptr<SymbolImpl> line;
    std::shared_ptr<SymbolImpl> point;

    static const EncSymbols &instance()
    {
        // Kept to the end: symbols are objects, never torn down in static destruction.
        static const auto *symbols = new EncSymbols();
        return *symbols;
    }

private:
    EncSymbols()
    {
        const auto outline = [](const QColor &color, float width) {
            auto line = std::make_shared<SimpleLineSymbolImpl>();
            line->setColor(color);
            line->setWidth(width);
            return line;
        };
        const auto fill = [&outline](const QColor &color) {
            auto fill = std::make_shared<SimpleFillSymbolImpl>();
            fill->setColor(color);
            fill->setOutline(outline(QColor(120, 120, 120), 0.5f));
            return fill;
        };
        land = fill(QColor(201, 185, 122));
        water = fill(QColor(197, 230, 242));
        area = fill(Qt::transparent);
        line = outline(QColor(90, 90, 90), 1.0f);
        auto marker = std::make_shared<SimpleMarkerSymbolImpl>();
        marker->setColor(QColor(200, 0, 200));
        marker->setSize(float(EncLayerImpl::PointMarkerSize));
        marker->setStyle(Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleCircle);
        point = marker;
    }
};

const std::shared_ptr<SymbolImpl> &encSymbol(const EncFeatureImpl &feature, int dimension)
{
    const EncSymbols &symbols = EncSymbols::instance();
    if (dimension == 0)
        return symbols.point;
    if (dimension == 1)
        return symbols.line;
    const QString acronym = feature.acronym();
    if (acronym == QLatin1String("LNDARE"))
        return symbols.land;
    if (acronym == QLatin1String("DEPARE") || acronym == QLatin1String("DRGARE"))
        return symbols.water;
    return symbols.area;
}

int encDimension(const EncFeatureImpl &feature)
{
    return feature.geometry() ? feature.geometry()->model().dimension() : -1;
}

} // namespace

EncLayerImpl::EncLayerImpl() = default;

EncLayerImpl::~EncLayerImpl() = default;

void EncLayerImpl::selectFeature(const std::shared_ptr<EncFeatureImpl> &feature)
{
    if (feature && m_features.contains(feature) && !m_selected.contains(feature)) {
        m_selected.append(feature);
        emit drawingChanged();
    }
}

void EncLayerImpl::clearSelection()
{
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    emit drawingChanged();
}

std::shared_ptr<const LayerPicture> EncLayerImpl::picture(const ViewState &view)
{
    if (loadStatus() != LoadStatus::LoadStatusLoaded || m_drawn.isEmpty() || view.pixelSize.isEmpty())
        return nullptr;
    QVector<ElementPicture::Item> items;
    items.reserve(m_drawn.size());
    for (const auto &feature : qAsConst(m_drawn)) {
        const auto geometry = m_projected.inView(feature.get(), feature->geometry(), view.spatialReference);
        if (!geometry)
            continue;
        ElementPicture::Item item;
        item.parts = ElementPicture::place(view, geometry);
        if (item.parts.parts.isEmpty())
            continue;
        item.symbol = encSymbol(*feature, encDimension(*feature));
        item.selected = m_selected.contains(feature);
        items.append(item);
    }
    m_projected.endPass();
    return std::make_shared<ElementPicture>(std::move(items), QColor(0, 255, 255), 2.0);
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
    m_drawn.clear();
    m_projected.clear();
    if (!content)
        return;
    m_features.reserve(content->features.size());
    for (const ChartFeature &feature : content->features) {
        auto attributes = std::make_shared<AttributeListImpl>();
        attributes->coreSet(feature.attributes);
        m_features.append(
            std::make_shared<EncFeatureImpl>(feature.objectClass, attributes, encGeometry(feature)));
    }
    // Areas under lines under points, each in file order.
    for (int dimension = 2; dimension >= 0; --dimension) {
        for (const auto &feature : qAsConst(m_features)) {
            if (encDimension(*feature) == dimension)
                m_drawn.append(feature);
        }
    }
    if (content->hasExtent)
        setFullExtentInternal(std::make_shared<EnvelopeImpl>(
            content->xMin, content->yMin, content->xMax, content->yMax, SpatialReferenceImpl::wgs84()));
    setSpatialReferenceInternal(SpatialReferenceImpl::wgs84());
}

} // namespace QGVImpl
