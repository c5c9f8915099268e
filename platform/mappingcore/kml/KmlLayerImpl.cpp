#include "KmlLayerImpl.h"

#include "ErrorImpl.h"
#include "GeometryImpl.h"
#include "ItemImpl.h"
#include "KmlDatasetImpl.h"
#include "KmlGeometryImpl.h"
#include "KmlNodeImpl.h"
#include "KmlPlacemarkImpl.h"
#include "SimpleFillSymbolImpl.h"
#include "SimpleLineSymbolImpl.h"
#include "SpatialReferenceImpl.h"
#include "TimeExtentImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

namespace {

void kmlShownPlacemarks(
    const QList<std::shared_ptr<KmlNodeImpl>> &nodes, QList<std::shared_ptr<KmlPlacemarkImpl>> *shown)
{
    for (const auto &node : nodes) {
        if (!node || !node->isVisible())
            continue;
        if (auto placemark = std::dynamic_pointer_cast<KmlPlacemarkImpl>(node))
            shown->append(placemark);
        kmlShownPlacemarks(node->childNodes(), shown);
    }
}

// KML's default line and polygon styles, made once and never changed (the render thread paints them).
struct KmlSymbols
{
    std::shared_ptr<SymbolImpl> line;
    std::shared_ptr<SymbolImpl> fill;

    static const KmlSymbols &instance()
    {
        // Kept to the end: symbols are objects, never torn down in static destruction.
        static const auto *symbols = new KmlSymbols();
        return *symbols;
    }

private:
    KmlSymbols()
    {
        auto outline = std::make_shared<SimpleLineSymbolImpl>();
        outline->setColor(Qt::white);
        outline->setWidth(1.0f);
        line = outline;
        auto polygon = std::make_shared<SimpleFillSymbolImpl>();
        polygon->setColor(Qt::white);
        polygon->setOutline(outline);
        fill = polygon;
    }
};

} // namespace

KmlLayerImpl::KmlLayerImpl() = default;

KmlLayerImpl::KmlLayerImpl(const std::shared_ptr<KmlDatasetImpl> &dataset)
    : m_dataset(dataset)
{ }

KmlLayerImpl::~KmlLayerImpl() = default;

void KmlLayerImpl::loadContent(const LoadDone &done)
{
    if (!m_dataset && item() && item()->dataUrl().isValid())
        m_dataset = std::make_shared<KmlDatasetImpl>(item()->dataUrl());
    if (!m_dataset) {
        done(std::make_shared<ErrorImpl>(QStringLiteral("The KML layer has no dataset"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        return;
    }
    const auto finish = [this, done] {
        if (m_dataset->loadStatus() != LoadStatus::LoadStatusLoaded) {
            done(m_dataset->loadError() ? m_dataset->loadError()
                                        : std::make_shared<ErrorImpl>(int(ErrorImpl::CodeUnknown)));
            return;
        }
        takeDataset();
        done(nullptr);
    };
    const LoadStatus status = m_dataset->loadStatus();
    if (status == LoadStatus::LoadStatusLoaded || status == LoadStatus::LoadStatusFailedToLoad) {
        finish();
        return;
    }
    disconnect(m_datasetDone);
    m_datasetDone = connect(m_dataset.get(), &LoadableImpl::doneLoading, this, [this, finish] {
        disconnect(m_datasetDone);
        finish();
    });
    m_dataset->load();
}

QList<std::shared_ptr<KmlPlacemarkImpl>> KmlLayerImpl::drawnPlacemarks() const
{
    QList<std::shared_ptr<KmlPlacemarkImpl>> shown;
    if (m_dataset && loadStatus() == LoadStatus::LoadStatusLoaded)
        kmlShownPlacemarks(m_dataset->rootNodes(), &shown);
    return shown;
}

QList<std::shared_ptr<GeometryImpl>> KmlLayerImpl::drawnGeometries(const KmlPlacemarkImpl &placemark)
{
    QList<std::shared_ptr<GeometryImpl>> geometries;
    if (placemark.geometry())
        geometries.append(placemark.geometry());
    const auto kmlGeometries = placemark.geometries();
    for (int i = 1; i < kmlGeometries.size(); ++i) {
        if (kmlGeometries.at(i)->geometry())
            geometries.append(kmlGeometries.at(i)->geometry());
    }
    return geometries;
}

std::shared_ptr<const LayerPicture> KmlLayerImpl::picture(const ViewState &view)
{
    if (loadStatus() != LoadStatus::LoadStatusLoaded || view.pixelSize.isEmpty())
        return nullptr;
    const auto placemarks = drawnPlacemarks();
    if (placemarks.isEmpty())
        return nullptr;
    const KmlSymbols &symbols = KmlSymbols::instance();
    QVector<ElementPicture::Item> items;
    for (const auto &placemark : placemarks) {
        QImage icon;
        for (const auto &source : drawnGeometries(*placemark)) {
            const auto geometry = m_projected.inView(source.get(), source, view.spatialReference);
            if (!geometry)
                continue;
            ElementPicture::Item item;
            item.parts = ElementPicture::place(view, geometry);
            if (item.parts.parts.isEmpty())
                continue;
            if (item.parts.points) {
                if (icon.isNull())
                    icon = placemark->uxIcon();
                item.icon = icon;
            } else {
                item.symbol = item.parts.closed ? symbols.fill : symbols.line;
            }
            item.selected = placemark->isHighlighted();
            items.append(item);
        }
    }
    m_projected.endPass();
    return std::make_shared<ElementPicture>(std::move(items), QColor(0, 255, 255), 2.0);
}

void KmlLayerImpl::watchNodes()
{
    for (const auto &node : m_dataset->allNodes()) {
        for (auto signal : { &KmlNodeImpl::visibilityChanged, &KmlNodeImpl::iconUpdated,
                 &KmlNodeImpl::highlightedChanged }) {
            connect(node.get(), signal, this, &LayerImpl::drawingChanged, Qt::UniqueConnection);
        }
        if (auto *placemark = qobject_cast<KmlPlacemarkImpl *>(node.get()))
            connect(placemark, &KmlPlacemarkImpl::geometryChanged, this, &LayerImpl::drawingChanged,
                Qt::UniqueConnection);
    }
}

void KmlLayerImpl::takeDataset()
{
    watchNodes();
    disconnect(m_datasetRefresh);
    m_datasetRefresh = connect(m_dataset.get(), &KmlDatasetImpl::kmlNodeRefreshStatusChanged, this, [this] {
        watchNodes();
        emit drawingChanged();
    });
    setFullExtentInternal(KmlContainerImpl::unionExtent(m_dataset->rootNodes()));
    setSpatialReferenceInternal(SpatialReferenceImpl::wgs84());
    QDateTime begin, end;
    for (const auto &node : m_dataset->allNodes()) {
        for (const QDateTime &time : { node->timeBegin(), node->timeEnd() }) {
            if (!time.isValid())
                continue;
            if (!begin.isValid() || time < begin)
                begin = time;
            if (!end.isValid() || time > end)
                end = time;
        }
    }
    const auto extent = begin.isValid() ? std::make_shared<TimeExtentImpl>(begin, end) : nullptr;
    if (setTimeInfo(extent, extent != nullptr, nullptr))
        emit fullTimeExtentChanged();
}

} // namespace QGVImpl
