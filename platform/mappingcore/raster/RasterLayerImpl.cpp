/*
 * Draws a raster as a map layer and looks up its cells by position. Loading waits for the raster
 * and takes over its extent and reference. picture() then goes one of two ways: an image service
 * raster is drawn from an image requested for the view, while a raster with cells is rendered once
 * into a cached image that is placed by its geotransform at paint time. The cache is checked by a
 * key made from the content and the renderer's settings, so panning and zooming do not render
 * again.
 */
#include "RasterLayerImpl.h"

#include "AttributeListImpl.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "FeatureImpl.h"
#include "GdalAccess.h"
#include "GeometryImpl.h"
#include "GeometryModel.h"
#include "ImageServiceRasterImpl.h"
#include "RasterImpl.h"
#include "RasterRendererImpl.h"
#include "RasterStretch.h"
#include "ServiceRequest.h"
#include "ServiceViewImage.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

namespace {

// Holds its own image and placement and refers to neither the layer nor the raster, so a picture
// already handed out stays unchanged when these change.
class RasterLayerPicture : public LayerPicture
{
public:
    RasterLayerPicture(QImage image, const std::array<double, 6> &transform, int width, int height)
        : m_image(std::move(image))
        , m_transform(transform)
        , m_width(width)
        , m_height(height)
    { }

    void paint(QPainter &painter, const ViewState &view) const override
    {
        // Cell (column, row) to map units through the full geotransform, rotation terms included, then
        // map units to device pixels (y down).
        const auto &t = m_transform;
        // QTransform takes its terms by source axis: first what a column adds to x and y (t[1],
        // t[4]), then what a row adds (t[2], t[5]), then the origin. Passing t[1], t[2] first
        // would mirror the rotation.
        const QTransform cellToMap(t[1], t[4], t[2], t[5], t[0], t[3]);
        // Device pixels per map unit: a ratio of 2 at a resolution of 10 gives 0.2.
        const double perUnit = view.ratio / view.resolution;
        const QPointF origin = view.toPixels(0, 0);
        const QTransform mapToPixels(perUnit, 0, 0, -perUnit, origin.x(), origin.y());
        // Qt applies the left factor first, so cells go to map units and then to pixels; the order
        // must not be swapped.
        const QTransform cellToPixels = cellToMap * mapToPixels;
        // A geotransform whose cells have no area has no inverse, and nothing is drawn for it.
        if (!cellToPixels.isInvertible())
            return;
        painter.save();
        // Combined with the painter's present transform instead of replacing it.
        painter.setTransform(cellToPixels, true);
        // Each pixel shows the cell it falls in.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The target is measured in cells, so the image fills the raster's grid whatever its own
        // pixel size is.
        painter.drawImage(QRectF(0, 0, m_width, m_height), m_image);
        painter.restore();
    }

private:
    QImage m_image;
    std::array<double, 6> m_transform;
    int m_width;
    int m_height;
};

} // namespace

RasterLayerImpl::RasterLayerImpl() = default;

RasterLayerImpl::RasterLayerImpl(const std::shared_ptr<RasterImpl> &raster)
    : m_raster(raster)
{ }

RasterLayerImpl::~RasterLayerImpl() = default;

void RasterLayerImpl::setRaster(const std::shared_ptr<RasterImpl> &raster)
{
    m_raster = raster;
    // An empty key matches no rendererKey(), so the next renderedImage() renders afresh.
    m_imageKey.clear();
    // The old service's image is not this raster's.
    delete m_serviceImage;
    m_serviceImage = nullptr;
    // serviceImage compares bare addresses, so the old one is forgotten here; a new raster could
    // be allocated at the same place and be taken for it.
    m_serviceImageFor = nullptr;
    emit drawingChanged();
}

void RasterLayerImpl::setRenderer(const std::shared_ptr<RasterRendererImpl> &renderer)
{
    // The image key needs no clearing here: renderedImage compares it with the new renderer's
    // drawingKey.
    m_renderer = renderer;
    emit drawingChanged();
}

void RasterLayerImpl::loadContent(const LoadDone &done)
{
    if (!m_raster) {
        done(std::make_shared<ErrorImpl>(QStringLiteral("The raster layer has no raster"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        return;
    }
    const auto finish = [this, done] {
        if (m_raster->loadStatus() != LoadStatus::LoadStatusLoaded) {
            done(m_raster->loadError() ? m_raster->loadError()
                                       : std::make_shared<ErrorImpl>(int(ErrorImpl::CodeUnknown)));
            return;
        }
        setFullExtentInternal(m_raster->extent());
        setSpatialReferenceInternal(m_raster->spatialReference());
        done(nullptr);
    };
    const LoadStatus status = m_raster->loadStatus();
    // A raster that has already failed is not loaded again; its stored error becomes the layer's
    // at once.
    if (status == LoadStatus::LoadStatusLoaded || status == LoadStatus::LoadStatusFailedToLoad) {
        finish();
        return;
    }
    disconnect(m_rasterDone);
    m_rasterDone = connect(m_raster.get(), &LoadableImpl::doneLoading, this, [this, finish] {
        // Disconnected before finishing, so that a later load of the same raster does not call
        // this done a second time.
        disconnect(m_rasterDone);
        finish();
    });
    m_raster->load();
}

QString RasterLayerImpl::rendererKey() const
{
    // Renderers and their parameters are edited in place: the key follows what drawing reads of them.
    const QString key = QString::number(quintptr(m_raster ? m_raster->content().get() : nullptr));
    return key + QLatin1Char('|') + (m_renderer ? m_renderer->drawingKey() : QStringLiteral("none"));
}

QImage RasterLayerImpl::renderedImage()
{
    if (!m_raster || !m_raster->content())
        return QImage();
    const QString key = rendererKey();
    // A null image does not count as cached, so rendering is tried again on each call until it
    // gives one.
    if (key != m_imageKey || m_image.isNull()) {
        m_image = m_renderer ? m_renderer->render(m_raster)
                             : RasterStretch::render(*m_raster->content(), nullptr);
        m_imageKey = key;
    }
    return m_image;
}

std::shared_ptr<const LayerPicture> RasterLayerImpl::serviceImage(
    ImageServiceRasterImpl *raster, const ViewState &view)
{
    // One ServiceViewImage serves one raster. It is made on first use and again for another
    // raster, and its signals are passed on as the layer's own.
    if (m_serviceImageFor != raster) {
        delete m_serviceImage;
        m_serviceImage = new ServiceViewImage(raster, this);
        m_serviceImageFor = raster;
        connect(m_serviceImage, &ServiceViewImage::imageChanged, this, &LayerImpl::drawingChanged);
        connect(m_serviceImage, &ServiceViewImage::failed, this, [this, raster](const QString &error) {
            emit errorOccurred(std::make_shared<ErrorImpl>(
                QStringLiteral("The image of the image service %1 %2")
                    .arg(ServiceRequest::displayUrl(raster->url()),
                        error.isEmpty() ? QStringLiteral("is no image") : QStringLiteral("failed: ") + error),
                Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        });
    }
    const QUrl wanted = raster->exportImageUrl(view);
    if (wanted.isEmpty())
        return nullptr;
    m_serviceImage->want(wanted, view);
    return m_serviceImage->picture(*this);
}

std::shared_ptr<const LayerPicture> RasterLayerImpl::picture(const ViewState &view)
{
    // Tested first, because the content check further down would turn away a raster whose cells
    // stay at the service.
    if (auto *service = dynamic_cast<ImageServiceRasterImpl *>(m_raster.get())) {
        if (loadStatus() != LoadStatus::LoadStatusLoaded || view.pixelSize.isEmpty())
            return nullptr;
        return serviceImage(service, view);
    }
    if (loadStatus() != LoadStatus::LoadStatusLoaded || !m_raster || !m_raster->content()
        || view.pixelSize.isEmpty())
        return nullptr;
    const QImage image = renderedImage();
    if (image.isNull())
        return nullptr;
    const auto content = m_raster->content();
    // The adjustments work on the cached image without changing it, so altering them needs no new
    // rendering.
    return std::make_shared<RasterLayerPicture>(
        adjusted(image), content->geoTransform, content->width, content->height);
}

std::shared_ptr<FeatureImpl> RasterLayerImpl::cellFeature(double x, double y) const
{
    const auto content = m_raster ? m_raster->content() : nullptr;
    if (!content || content->width <= 0 || content->height <= 0)
        return nullptr;
    const auto &t = content->geoTransform;
    // With a zero determinant the cells have no area and a point cannot be turned back into a
    // column and row.
    const double determinant = t[1] * t[5] - t[2] * t[4];
    if (determinant == 0.0 || !std::isfinite(determinant))
        return nullptr;
    const double dx = x - t[0];
    const double dy = y - t[3];
    // floor, not truncation: a point half a cell left of the raster gives column -1 and is
    // refused, where a cast would give 0. For {100, 2, 0, 50, 0, -2} the point (107, 45) has dx 7,
    // dy -5 and determinant -4, hence column floor(3.5) = 3 and row floor(2.5) = 2.
    const double column = std::floor((t[5] * dx - t[2] * dy) / determinant);
    const double row = std::floor((t[1] * dy - t[4] * dx) / determinant);
    // Written as a negated condition so that NaN coordinates, which fail each comparison, are
    // refused too.
    if (!(column >= 0 && column < content->width && row >= 0 && row < content->height))
        return nullptr;
    const qint64 index = qint64(row) * content->width + qint64(column);
    QList<QPair<QString, QVariant>> values;
    bool anyData = false;
    // A band without data here still gets its entry, with a null value, so that Band_2 means the
    // second band at each point.
    for (int b = 0; b < content->bands.size(); ++b) {
        const RasterBand &band = content->bands.at(b);
        QVariant value;
        if (index < band.cells.size() && band.isData(band.cells.at(int(index)))) {
            value = double(band.cells.at(int(index)));
            anyData = true;
        }
        values.append({ QStringLiteral("Band_%1").arg(b + 1), value });
    }
    if (!anyData)
        return nullptr;
    auto attributes = std::make_shared<AttributeListImpl>();
    attributes->coreSet(values);
    // The geometry is the point asked for, not the centre of the cell found.
    Vertex vertex;
    vertex.x = x;
    vertex.y = y;
    return std::make_shared<FeatureImpl>(nullptr, attributes,
        GeometryImpl::create(GeometryModel::point(vertex), m_raster->spatialReference()));
}

} // namespace QGVImpl
