/*
 * Loads a map service's description into a sublayer tree, then turns each view and the visible
 * part of that tree into an export URL. picture() passes the URL to the ServiceViewImage and
 * returns at once with whatever image that has; when a newer one arrives, imageChanged is
 * forwarded as drawingChanged and picture() can be called again. Changes of sublayers take the
 * same way once watchSublayers() has connected them. identify() and loadTablesAndLayers() use the
 * same tree, the first to build a query and match its answer by id, the second to give sublayers
 * their tables.
 */
#include "TerrikMapImageLayerImpl.h"

#include "AttributeListImpl.h"
#include "ErrorImpl.h"
#include "FeatureImpl.h"
#include "MapImageDynamicLayers.h"
#include "MapServiceIdentifyAnswer.h"
#include "MapServiceInfoImpl.h"
#include "MapServiceLayerSupport.h"
#include "ServiceFeatureTableImpl.h"
#include "ServiceRequest.h"
#include "ServiceViewImage.h"
#include "SpatialReferenceImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikSublayerImpl.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrlQuery>
#include <QtMath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;
using Qelvo::TerrikRuntime::MapServiceImageFormat;

namespace {

// Values go percent-encoded whole: a '+' or '%' of a definition expression stays what it is.
void mapImageAdd(QUrlQuery &query, const QString &key, const QString &value)
{
    // For example, "a+b" goes out as "a%2Bb"; QUrlQuery would leave a bare '+' alone, and many
    // servers read that as a space. The encoded bytes are plain ASCII, so fromLatin1() loses
    // nothing.
    query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
}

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
    // The default format, which a new layer starts with, lands here too, as does a value not
    // listed above.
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
    // Sublayers added after loading draw too: they are watched as they come.
    connect(m_sublayers.get(), &TerrikSublayerListImpl::sublayerAdded, this, [this] {
        // Before loading ends there is nothing to do here: loadContent() watches the whole tree
        // once it is built, including sublayers that were added earlier.
        if (loadStatus() != LoadStatus::LoadStatusLoaded)
            return;
        watchSublayers();
        emit drawingChanged();
    });
    // An empty reason means that an answer came but could not be read as an image, so a message is
    // made up here. The answer's body, the signal's second argument, is not used.
    connect(m_image, &ServiceViewImage::failed, this, [this](const QString &reason) {
        emit errorOccurred(MapServiceLayerSupport::loadError(reason.isEmpty()
                ? QStringLiteral("The map image of %1 is no image").arg(ServiceRequest::displayUrl(url()))
                : reason));
    });
}

TerrikMapImageLayerImpl::~TerrikMapImageLayerImpl() = default;

void TerrikMapImageLayerImpl::setImageFormat(MapServiceImageFormat format)
{
    // The format is part of the query, so the next picture() wants a different URL, and that leads
    // to a new request.
    m_imageFormat = format;
    emit drawingChanged();
}

void TerrikMapImageLayerImpl::setRefreshInterval(unsigned long long interval)
{
    // The copy only serves the getter; the repeated requests are run by m_image.
    m_refreshInterval = interval;
    m_image->setRefreshInterval(interval);
}

void TerrikMapImageLayerImpl::resetSublayers()
{
    QList<std::shared_ptr<TerrikSublayerImpl>> all = m_sublayers->elements();
    // The list grows while it is walked, so the whole tree is visited level by level: A (with
    // child A1) and B are taken as A, B, A1. An index is used because appending would invalidate
    // iterators.
    for (int i = 0; i < all.size(); ++i) {
        const auto sublayer = all.at(i);
        // Sublayers of another type keep their visibility, but their children are still visited.
        if (auto *mapImage = qobject_cast<TerrikMapImageSublayerImpl *>(sublayer.get()))
            mapImage->setVisible(mapImage->defaultVisibility());
        all.append(sublayer->sublayers()->elements());
    }
}

std::shared_ptr<TaskWatcherImpl> TerrikMapImageLayerImpl::loadTablesAndLayers()
{
    // Becomes null when the layer is destroyed; both callbacks below test it before they touch the
    // layer.
    QPointer<TerrikMapImageLayerImpl> self(this);
    return TaskWatcherImpl::start(this, [self](const QUuid &taskId) {
        if (!self)
            return;
        // Still completes, with nothing loaded, so a caller waiting for this task id is not left
        // hanging.
        if (self->loadStatus() != LoadStatus::LoadStatusLoaded || self->url().isEmpty()) {
            emit self->loadTablesAndLayersCompleted(taskId);
            return;
        }
        // Tables of the layer's own service, which they query with its credential.
        const QString base = self->url().adjusted(QUrl::StripTrailingSlash).toString(QUrl::FullyEncoded);
        // The base has lost any trailing slash, so ".../MapServer/" and ".../MapServer" both give
        // ".../MapServer/3" for id 3. The table gets the credential the layer holds at this
        // moment.
        const auto tableOf = [self, &base](qint64 id) {
            auto table = std::make_shared<ServiceFeatureTableImpl>(
                QUrl(base + QLatin1Char('/') + QString::number(id)));
            table->setCredential(self->credential());
            return table;
        };
        QList<std::shared_ptr<LoadableImpl>> loadables;
        // Tables are made on the first call only. Later calls pass the same objects to loadAll(),
        // so pointers handed out by tables() stay the ones in use; sublayers are treated alike
        // below.
        if (self->m_tables.isEmpty()) {
            for (const qint64 id : qAsConst(self->m_tableIds))
                self->m_tables.append(tableOf(id));
        }
        for (const auto &table : qAsConst(self->m_tables))
            loadables.append(table);
        QList<std::shared_ptr<TerrikSublayerImpl>> all = self->m_sublayers->elements();
        for (int i = 0; i < all.size(); ++i) {
            // Children are appended before the type check, so descendants of a sublayer of another
            // type still get their tables.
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
            // The URL has to be set first, because the second run of loadContent() reads url()
            // again. While the item is being resolved the outer call returns without calling done,
            // which this callback now carries.
            setUrl(service);
            loadContent(done);
        }))
        return;
    MapServiceLayerSupport::readDescription(
        this, this, [this, done](const MapServiceDescription &d, const std::shared_ptr<ErrorImpl> &error) {
            // Leaves before anything is stored, so a failed load does not leave half of a new
            // description in the layer.
            if (error) {
                done(error);
                return;
            }
            m_mapServiceInfo = MapServiceLayerSupport::serviceInfo(url(), d);
            // Cleared so that another load does not list the ids twice.
            m_tableIds.clear();
            for (const auto &table : d.tables)
                m_tableIds.append(table.id);
            setFullExtentInternal(MapServiceLayerSupport::fullExtent(d));
            setSpatialReferenceInternal(m_mapServiceInfo->spatialReference());
            // Name, description and attribution are filled only when empty: what was set before
            // loading wins over the service's text.
            if (name().isEmpty())
                setName(d.mapName);
            if (description().isEmpty())
                setDescription(d.description);
            if (attribution().isEmpty())
                setAttribution(d.attribution);
            // The callback decides which class of sublayer the tree is made of;
            // loadTablesAndLayers() and resetSublayers() rely on that class when they cast.
            MapServiceLayerSupport::buildSublayers(d, m_mapServiceInfo, m_sublayers, [](qint64 id) {
                auto sublayer = std::make_shared<TerrikMapImageSublayerImpl>();
                sublayer->setId(id);
                return sublayer;
            });
            // Connected before done(), so a sublayer changed by code that reacts to the end of
            // loading already triggers a redraw.
            watchSublayers();
            done(nullptr);
            // Comes after done() because picture() returns null until the layer counts as loaded;
            // a redraw asked for earlier could find nothing to draw.
            emit drawingChanged();
        });
}

void TerrikMapImageLayerImpl::watchSublayers()
{
    QList<std::shared_ptr<TerrikSublayerImpl>> all = m_sublayers->elements();
    for (int i = 0; i < all.size(); ++i) {
        // This runs after loading and again for each sublayer added at the top, over the whole
        // tree each time. Without the unique connection, sublayers already watched would be
        // connected again and one change would redraw several times. Uniqueness needs a member
        // function as the target; it does not work with a lambda.
        connect(all.at(i).get(), &TerrikSublayerImpl::drawingChanged, this, &LayerImpl::drawingChanged,
            Qt::UniqueConnection);
        all.append(all.at(i)->sublayers()->elements());
    }
}

QList<std::shared_ptr<TerrikSublayerImpl>> TerrikMapImageLayerImpl::visibleSublayers() const
{
    QList<std::shared_ptr<TerrikSublayerImpl>> visible;
    QList<std::shared_ptr<TerrikSublayerImpl>> stack;
    const auto top = m_sublayers->elements();
    // Pushed in reverse, since takeLast() removes from the end. With A (children A1, A2) and B at
    // the top, the stack starts as B, A; taking A pushes A2, A1, and the result is A, A1, A2, B.
    for (int i = top.size() - 1; i >= 0; --i)
        stack.append(top.at(i));
    while (!stack.isEmpty()) {
        const auto sublayer = stack.takeLast();
        // A hidden sublayer is dropped before its children are pushed, which hides the whole
        // branch whatever the children's own settings are.
        if (!sublayer || !sublayer->isVisible())
            continue;
        visible.append(sublayer);
        const auto children = sublayer->sublayers()->elements();
        for (int i = children.size() - 1; i >= 0; --i)
            stack.append(children.at(i));
    }
    return visible;
}

void TerrikMapImageLayerImpl::addSublayers(QUrlQuery *query,
    const QList<std::shared_ptr<TerrikSublayerImpl>> &sublayers, const QString &idsPrefix) const
{
    QStringList ids;
    bool customised = false;
    for (const auto &sublayer : sublayers) {
        ids.append(QString::number(sublayer->id()));
        // One customised sublayer is enough to switch the whole request; after the first, the
        // others are no longer tested.
        customised = customised || MapImageDynamicLayers::customised(*sublayer);
    }
    mapImageAdd(*query, QStringLiteral("layers"), idsPrefix + ids.join(QLatin1Char(',')));
    // The entries are built from all the sublayers passed in, not just the customised ones, so
    // that the plain ones are not lost from the drawing. The "layers" list is sent in either case.
    if (customised) {
        mapImageAdd(*query, QStringLiteral("dynamicLayers"),
            QString::fromUtf8(
                QJsonDocument(MapImageDynamicLayers::entries(sublayers)).toJson(QJsonDocument::Compact)));
    }
}

QUrl TerrikMapImageLayerImpl::serviceUrl(const QString &operation) const
{
    QUrl serviceUrl = url();
    QString path = serviceUrl.path();
    // With or without a trailing slash, ".../MapServer" becomes ".../MapServer/export". Only the
    // path changes here; a query in the layer's URL is replaced when the callers set their own.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    serviceUrl.setPath(path + operation);
    return serviceUrl;
}

namespace {

QString mapImageNumber(double value)
{
    // Seventeen significant digits bring back the exact double. The default of six would turn
    // 1234567.8 into 1.23457e+06, more than two units away. The decimal sign is a point in every
    // locale, so it cannot clash with the commas between numbers.
    return QString::number(value, 'g', 17);
}

QString mapImageWkid(const ViewState &view, const std::shared_ptr<SpatialReferenceImpl> &fallback)
{
    // The view's reference goes first, the layer's own is the fallback. The result is empty when
    // there is neither or the one chosen has no positive wkid; callers then leave the reference
    // parameters out.
    const auto reference = view.spatialReference ? view.spatialReference : fallback;
    return reference && reference->wkid() > 0 ? QString::number(reference->wkid()) : QString();
}

} // namespace

QString TerrikMapImageLayerImpl::imageQuery(const ViewState &view) const
{
    QUrlQuery query;
    mapImageAdd(query, QStringLiteral("bbox"),
        QStringList { mapImageNumber(view.left()), mapImageNumber(view.bottom()),
            mapImageNumber(view.right()), mapImageNumber(view.top()) }
            .join(QLatin1Char(',')));
    const QString wkid = mapImageWkid(view, spatialReference());
    // Extent and image share one reference, so the returned image fits the view's extent without
    // being reprojected.
    if (!wkid.isEmpty()) {
        mapImageAdd(query, QStringLiteral("bboxSR"), wkid);
        mapImageAdd(query, QStringLiteral("imageSR"), wkid);
    }
    mapImageAdd(query, QStringLiteral("size"),
        QStringLiteral("%1,%2").arg(view.pixelSize.width()).arg(view.pixelSize.height()));
    // The size is in device pixels, so the resolution grows with it: a ratio of 1.5 gives 144 dpi,
    // and symbols and labels keep their apparent size on a dense screen.
    mapImageAdd(query, QStringLiteral("dpi"), QString::number(qRound(96 * view.ratio)));
    mapImageAdd(query, QStringLiteral("format"), mapImageFormatName(m_imageFormat));
    mapImageAdd(query, QStringLiteral("transparent"), QStringLiteral("true"));
    addSublayers(&query, visibleSublayers(), QStringLiteral("show:"));
    mapImageAdd(query, QStringLiteral("f"), QStringLiteral("image"));
    return query.toString(QUrl::FullyEncoded);
}

std::shared_ptr<const LayerPicture> TerrikMapImageLayerImpl::picture(const ViewState &view)
{
    // An empty size would ask for an image without pixels, and before loading the sublayers are
    // not known.
    if (loadStatus() != LoadStatus::LoadStatusLoaded || view.pixelSize.isEmpty())
        return nullptr;
    QUrl imageUrl = serviceUrl(QStringLiteral("export"));
    // The query is already percent-encoded; strict mode takes it as it is instead of trying to
    // repair it.
    imageUrl.setQuery(imageQuery(view), QUrl::StrictMode);
    m_image->want(imageUrl, view);
    // This is the latest image, which may belong to an earlier view, and is null before the first
    // one arrives. It carries its own extent, so it is still drawn in the right place meanwhile.
    return m_image->picture(*this);
}

void TerrikMapImageLayerImpl::identify(
    QObject *context, const LayerIdentifyRequest &request, const LayerIdentifyDone &done)
{
    const ViewState &view = request.view;
    QList<std::shared_ptr<TerrikSublayerImpl>> searched;
    QHash<qint64, std::shared_ptr<TerrikSublayerImpl>> byId;
    for (const auto &sublayer : visibleSublayers()) {
        if (!sublayer->isVisibleAtScale(view.scale()))
            continue;
        searched.append(sublayer);
        // If two sublayers share an id, the first in tree order receives the results.
        if (!byId.contains(sublayer->id()))
            byId.insert(sublayer->id(), sublayer);
    }
    // Nothing to ask. Here done runs before identify() returns, so callers must be ready for it by
    // then.
    if (searched.isEmpty()) {
        done({}, false, QString());
        return;
    }
    const QString wkid = mapImageWkid(view, spatialReference());
    // The point searched is the centre of the request's view, so a caller must centre that view on
    // the place it wants identified.
    QJsonObject point { { QStringLiteral("x"), view.center.x() }, { QStringLiteral("y"), view.center.y() } };
    if (!wkid.isEmpty())
        point.insert(
            QStringLiteral("spatialReference"), QJsonObject { { QStringLiteral("wkid"), wkid.toInt() } });
    QUrlQuery query;
    mapImageAdd(query, QStringLiteral("geometry"),
        QString::fromUtf8(QJsonDocument(point).toJson(QJsonDocument::Compact)));
    mapImageAdd(query, QStringLiteral("geometryType"), QStringLiteral("esriGeometryPoint"));
    if (!wkid.isEmpty())
        mapImageAdd(query, QStringLiteral("sr"), wkid);
    // Rounded up to whole pixels and never negative: 2.2 becomes 3, -1 becomes 0.
    mapImageAdd(query, QStringLiteral("tolerance"), QString::number(qMax(0, qCeil(request.tolerance))));
    mapImageAdd(query, QStringLiteral("mapExtent"),
        QStringList { mapImageNumber(view.left()), mapImageNumber(view.bottom()),
            mapImageNumber(view.right()), mapImageNumber(view.top()) }
            .join(QLatin1Char(',')));
    // Together with the map extent this gives the service the size of a pixel on the map, which it
    // needs to turn the tolerance into a distance.
    mapImageAdd(query, QStringLiteral("imageDisplay"),
        QStringLiteral("%1,%2,%3")
            .arg(view.pixelSize.width())
            .arg(view.pixelSize.height())
            .arg(qRound(96 * view.ratio)));
    mapImageAdd(query, QStringLiteral("returnGeometry"), QStringLiteral("true"));
    // Visibility and scale were already checked above, so the service is given the exact ids to
    // search.
    addSublayers(&query, searched, QStringLiteral("all:"));
    mapImageAdd(query, QStringLiteral("f"), QStringLiteral("json"));
    QUrl identifyUrl = serviceUrl(QStringLiteral("identify"));
    identifyUrl.setQuery(query.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    // What the callback needs is copied into it, and it does not capture the layer, so it reads no
    // layer state that may have changed by the time the answer comes.
    const QString where = ServiceRequest::displayUrl(url());
    // The same choice as for the wkid sent, so geometries are read in the reference they were
    // asked for.
    const auto reference = view.spatialReference ? view.spatialReference : spatialReference();
    const int maximum = request.maximum;
    ServiceRequest::get(context, identifyUrl, this, MapServiceLayerSupport::MaximumDescriptionBytes,
        [done, where, byId, reference, maximum](const ServiceRequest::Answer &answer) {
            QString error = answer.error;
            QVector<MapServiceIdentifyResult> results;
            // A failed request and an unreadable answer end in the same variable, so both are
            // reported by the one branch below.
            if (error.isEmpty())
                MapServiceIdentifyAnswer::read(answer.body, reference, &results, &error);
            if (!error.isEmpty()) {
                done({}, false,
                    QStringLiteral("The identify of the map service %1 failed: %2").arg(where, error));
                return;
            }
            QList<LayerIdentifyHit> hits;
            bool exceeded = false;
            for (const auto &result : qAsConst(results)) {
                // A result of a layer that was not asked for has no sublayer to go to.
                const auto sublayer = byId.value(result.layerId);
                if (!sublayer)
                    continue;
                // Tested before appending, so exceeded means that a further usable result exists:
                // with a maximum of 2, two results give two hits and false, three give two hits
                // and true. Results skipped above do not count.
                if (hits.size() >= maximum) {
                    exceeded = true;
                    break;
                }
                // Each hit gets an attribute list of its own, and its feature belongs to no table,
                // hence the null first argument.
                auto attributes = std::make_shared<AttributeListImpl>();
                attributes->coreSet(result.attributes);
                hits.append(
                    { sublayer, std::make_shared<FeatureImpl>(nullptr, attributes, result.geometry) });
            }
            done(hits, exceeded, QString());
        });
}

} // namespace QGVImpl
