#pragma once

#include "CoreEnums.h"
#include "ImageAdjustmentLayerImpl.h"
#include "LayerIdentify.h"
#include "LayerPicture.h"
#include "RemoteResourceImpl.h"
#include "TimeAwareImpl.h"

#include <QList>
#include <QUrlQuery>
#include <QUuid>

namespace QGVImpl {

class FeatureTableImpl;
class MapServiceInfoImpl;
class ServiceViewImage;
class TaskWatcherImpl;
class TerrikSublayerImpl;
class TerrikSublayerListImpl;

// A dynamic map service drawn as one image per view. GET <url> answers the description
// (MapServiceDescription); loading builds the sublayer tree from its layer infos (sublayers declared
// before loading take the entry of their id) and fails without a URL or for an answer that is no
// description. A layer of a portal item loads from the service the item names.
//
// Drawing (ServiceViewImage): once the view has stayed in one state for a moment, the layer asks
//   GET <url>/export?bbox=<xmin>,<ymin>,<xmax>,<ymax>&bboxSR=<wkid>&imageSR=<wkid>&size=<width>,<height>
//       &dpi=96&format=<format>&transparent=true&layers=show:<ids>[&dynamicLayers=<entries>]&f=image
// with the view's extent and reference, its size in device pixels, the image format's name (png for the
// default) and the ids of the visible sublayers whose parents are visible, in tree order. When any of
// those sublayers draws otherwise than the service's layer (MapImageDynamicLayers::customised), the
// request carries all of them in the dynamic-layers form, which the service then draws instead. A change
// of a sublayer's settings redraws. It draws the last image it got over the extent it asked for, and asks
// again after refreshInterval milliseconds (0: never).
// Identify: GET <url>/identify with the point, the tolerance, the map extent and image size of the request's
// view, the same sublayers (those out of scale left out) and dynamic layers; the answer
// (MapServiceIdentifyAnswer) gives features of no table under the sublayers of their ids.
// Tables: loadTablesAndLayers (on a loaded layer) makes a service feature table <url>/<id> for each of
// the service's tables and for each sublayer without one, loads them all, then completes; a table that
// fails to load keeps its error.
class TerrikMapImageLayerImpl : public ImageAdjustmentLayerImpl,
                                public RemoteResourceImpl,
                                public TimeAwareImpl
{
    Q_OBJECT

public:
    TerrikMapImageLayerImpl();
    ~TerrikMapImageLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeTerrikMapImageLayer;
    }

    QString geodatabaseVersion() const { return m_geodatabaseVersion; }
    void setGeodatabaseVersion(const QString &version) { m_geodatabaseVersion = version; }
    Qelvo::TerrikRuntime::MapServiceImageFormat imageFormat() const { return m_imageFormat; }
    void setImageFormat(Qelvo::TerrikRuntime::MapServiceImageFormat format);
    unsigned long long refreshInterval() const { return m_refreshInterval; }
    void setRefreshInterval(unsigned long long interval);
    std::shared_ptr<MapServiceInfoImpl> mapServiceInfo() const { return m_mapServiceInfo; }
    std::shared_ptr<TerrikSublayerListImpl> mapImageSublayers() const { return m_sublayers; }
    QList<std::shared_ptr<FeatureTableImpl>> tables() const { return m_tables; }
    // Gives the sublayers back the service's state: visibility by default visibility.
    void resetSublayers();
    std::shared_ptr<TaskWatcherImpl> loadTablesAndLayers();

    std::shared_ptr<const LayerPicture> picture(const ViewState &view) override;
    // The query of the next image request for a view, as sent (the test of drawing reads it).
    QString imageQuery(const ViewState &view) const;
    // Asks the service what lies under the request's point; done is called once, in context, unless
    // context goes first.
    void identify(QObject *context, const LayerIdentifyRequest &request, const LayerIdentifyDone &done);

signals:
    void fullTimeExtentChanged();
    void loadTablesAndLayersCompleted(const QUuid &taskId);

protected:
    void loadContent(const LoadDone &done) override;

private:
    void watchSublayers();
    // The visible sublayers whose parents are visible, in tree order (top-most first).
    QList<std::shared_ptr<TerrikSublayerImpl>> visibleSublayers() const;
    // The sublayers' ids and, when one of them is customised, their dynamic layers.
    void addSublayers(QUrlQuery *query, const QList<std::shared_ptr<TerrikSublayerImpl>> &sublayers,
        const QString &idsPrefix) const;
    QUrl serviceUrl(const QString &operation) const;

    QString m_geodatabaseVersion;
    Qelvo::TerrikRuntime::MapServiceImageFormat m_imageFormat
        = Qelvo::TerrikRuntime::MapServiceImageFormat::MapServiceImageFormatDefault;
    unsigned long long m_refreshInterval = 0;
    std::shared_ptr<MapServiceInfoImpl> m_mapServiceInfo;
    std::shared_ptr<TerrikSublayerListImpl> m_sublayers;
    QList<qint64> m_tableIds;
    QList<std::shared_ptr<FeatureTableImpl>> m_tables;
    ServiceViewImage *m_image;
};

} // namespace QGVImpl
