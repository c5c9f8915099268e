#include "TerrikMapImageLayerImpl.h"

#include "ErrorImpl.h"
#include "MapServiceInfoImpl.h"
#include "MapServiceLayerSupport.h"
#include "ServiceFeatureTableImpl.h"
#include "ServiceRequest.h"
#include "ServiceViewImage.h"
#include "TaskWatcherImpl.h"
#include "TerrikSublayerImpl.h"

#include <QPointer>
#include <QUrlQuery>

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;
using Qelvo::TerrikRuntime::MapServiceImageFormat;

namespace {

QString mapImageFormatName(MapServiceImageFormat format)
{
    switch (format) {
    case MapServiceImageFormat::MapServiceImageFormatPNG8:
        return QStringLiteral("png8");
    case MapServiceImageFormat::MapServiceImageFormatPNG24:
        return QStringLiteral("png24");
    case MapServiceImageFormat::MapServiceImageFormatPNG32:
        return QStringLiteral("png32");
    case MapServiceImageFormat::MapServiceImageFormatJPG:
        return QStringLiteral("jpg");
    case MapServiceImageFormat::MapServiceImageFormatJPGPNG:
        return QStringLiteral("jpgpng");
    case MapServiceImageFormat::MapServiceImageFormatBMP:
        return QStringLiteral("bmp");
    case MapServiceImageFormat::MapServiceImageFormatGIF:
        return QStringLiteral("gif");
    case MapServiceImageFormat::MapServiceImageFormatTIFF:
        return QStringLiteral("tiff");
    default:
        return QStringLiteral("png");
    }
}

} // namespace

TerrikMapImageLayerImpl::TerrikMapImageLayerImpl()
    : m_sublayers(std::make_shared<TerrikSublayerListImpl>())
    , m_image(new ServiceViewImage(this, this))
{
    connect(m_image, &ServiceViewImage::imageChanged, this, &LayerImpl::drawingChanged);
    connect(m_image, &ServiceViewImage::failed, this, [this](const QString &reason) {
        emit errorOccurred(MapServiceLayerSupport::loadError(reason.isEmpty()
                ? QStringLiteral("The map image of %1 is no image").arg(ServiceRequest::displayUrl(url()))
                : reason));
    });
}

TerrikMapImageLayerImpl::~TerrikMapImageLayerImpl() = default;

void TerrikMapImageLayerImpl::setImageFormat(MapServiceImageFormat format)
{
    m_imageFormat = format;
    emit drawingChanged();
}

void TerrikMapImageLayerImpl::setRefreshInterval(unsigned long long interval)
{
    m_refreshInterval = interval;
    m_image->setRefreshInterval(interval);
}

void TerrikMapImageLayerImpl::resetSublayers()
{
    QList<std::shared_ptr<TerrikSublayerImpl>> all = m_sublayers->elements();
    for (int i = 0; i < all.size(); ++i) {
        const auto sublayer = all.at(i);
        if (auto *mapImage = qobject_cast<TerrikMapImageSublayerImpl *>(sublayer.get()))
            mapImage->setVisible(mapImage->defaultVisibility());
        all.append(sublayer->sublayers()->elements());
    }
}

std::shared_ptr<TaskWatcherImpl> TerrikMapImageLayerImpl::loadTablesAndLayers()
{
    QPointer<TerrikMapImageLayerImpl> self(this);
    return TaskWatcherImpl::start(this, [self](const QUuid &taskId) {
        if (!self)
            return;
        if (self->loadStatus() != LoadStatus::LoadStatusLoaded || self->url().isEmpty()) {
            emit self->loadTablesAndLayersCompleted(taskId);
            return;
        }
        // Tables of the layer's own service, which they query with its credential.
        const QString base = self->url().adjusted(QUrl::StripTrailingSlash).toString(QUrl::FullyEncoded);
        const auto tableOf = [self, &base](qint64 id) {
            auto table = std::make_shared<ServiceFeatureTableImpl>(
                QUrl(base + QLatin1Char('/') + QString::number(id)));
            table->setCredential(self->credential());
            return table;
        };
        QList<std::shared_ptr<LoadableImpl>> loadables;
        if (self->m_tables.isEmpty()) {
            for (const qint64 id : qAsConst(self->m_tableIds))
                self->m_tables.append(tableOf(id));
        }
        for (const auto &table : qAsConst(self->m_tables))
            loadables.append(table);
        QList<std::shared_ptr<TerrikSublayerImpl>> all = self->m_sublayers->elements();
        for (int i = 0; i < all.size(); ++i) {
            all.append(all.at(i)->sublayers()->elements());
            const auto sublayer = std::dynamic_pointer_cast<TerrikMapImageSublayerImpl>(all.at(i));
            if (!sublayer)
                continue;
            if (!sublayer->table())
                sublayer->setTable(tableOf(sublayer->id()));
            loadables.append(sublayer->table());
        }
        LoadableImpl::loadAll(self, loadables, [self, taskId] {
            if (self)
                emit self->loadTablesAndLayersCompleted(taskId);
        });
    });
}

void TerrikMapImageLayerImpl::loadContent(const LoadDone &done)
{
    // A layer of a portal item loads from the service the item names.
    if (loadItemService(url(), done, [this, done](const QUrl &service) {
            setUrl(service);
            loadContent(done);
        }))
        return;
    MapServiceLayerSupport::readDescription(
        this, this, [this, done](const MapServiceDescription &d, const std::shared_ptr<ErrorImpl> &error) {
            if (error) {
                done(error);
                return;
            }
            m_mapServiceInfo = MapServiceLayerSupport::serviceInfo(url(), d);
            m_tableIds.clear();
            for (const auto &table : d.tables)
                m_tableIds.append(table.id);
            setFullExtentInternal(MapServiceLayerSupport::fullExtent(d));
            setSpatialReferenceInternal(m_mapServiceInfo->spatialReference());
            if (name().isEmpty())
                setName(d.mapName);
            if (description().isEmpty())
                setDescription(d.description);
            if (attribution().isEmpty())
                setAttribution(d.attribution);
            MapServiceLayerSupport::buildSublayers(d, m_mapServiceInfo, m_sublayers, [](qint64 id) {
                auto sublayer = std::make_shared<TerrikMapImageSublayerImpl>();
                sublayer->setId(id);
                return sublayer;
            });
            watchSublayers();
            done(nullptr);
            emit drawingChanged();
        });
}

void TerrikMapImageLayerImpl::watchSublayers()
{
    QList<std::shared_ptr<TerrikSublayerImpl>> all = m_sublayers->elements();
    for (int i = 0; i < all.size(); ++i) {
        connect(all.at(i).get(), &TerrikSublayerImpl::drawingChanged, this, &LayerImpl::drawingChanged,
            Qt::UniqueConnection);
        all.append(all.at(i)->sublayers()->elements());
    }
}

QString TerrikMapImageLayerImpl::visibleSublayerIds() const
{
    QStringList ids;
    QList<std::shared_ptr<TerrikSublayerImpl>> stack;
    const auto top = m_sublayers->elements();
    for (int i = top.size() - 1; i >= 0; --i)
        stack.append(top.at(i));
    while (!stack.isEmpty()) {
        const auto sublayer = stack.takeLast();
        if (!sublayer->isVisible())
            continue;
        ids.append(QString::number(sublayer->id()));
        const auto children = sublayer->sublayers()->elements();
        for (int i = children.size() - 1; i >= 0; --i)
            stack.append(children.at(i));
    }
    return ids.join(QLatin1Char(','));
}

QString TerrikMapImageLayerImpl::imageQuery(const ViewState &view) const
{
    const auto number = [](double value) { return QString::number(value, 'g', 17); };
    return QStringLiteral("bbox=%1,%2,%3,%4&size=%5,%6&format=%7&sublayers=%8")
        .arg(number(view.left()), number(view.bottom()), number(view.right()), number(view.top()))
        .arg(view.pixelSize.width())
        .arg(view.pixelSize.height())
        .arg(mapImageFormatName(m_imageFormat), visibleSublayerIds());
}

std::shared_ptr<const LayerPicture> TerrikMapImageLayerImpl::picture(const ViewState &view)
{
    if (loadStatus() != LoadStatus::LoadStatusLoaded || view.pixelSize.isEmpty())
        return nullptr;
    QUrl imageUrl = url();
    QString path = imageUrl.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    imageUrl.setPath(path + QStringLiteral("image"));
    imageUrl.setQuery(imageQuery(view));
    m_image->want(imageUrl, view);
    return m_image->picture(*this);
}

} // namespace QGVImpl
