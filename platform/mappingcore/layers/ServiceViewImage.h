#pragma once

#include "LayerPicture.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class ImageAdjustmentLayerImpl;
class RemoteResourceImpl;

// One image of a view drawn by a service (map image layers, WMS layers, image service rasters). The
// layer's picture() tells it the URL its view needs; once the view has stayed in one state for
// SettleMilliseconds it asks that URL (with the resource's request configuration and credential), and
// again every refresh interval. It keeps the latest image with the view it was asked for, drawn over that
// view's extent; the answer of an older request never replaces the image of a later one.
class ServiceViewImage : public QObject
{
    Q_OBJECT

public:
    static constexpr int SettleMilliseconds = 100;
    static constexpr qint64 MaximumImageBytes = 64 * 1024 * 1024;

    ServiceViewImage(const RemoteResourceImpl *resource, QObject *parent);
    ~ServiceViewImage() override;

    // The URL the view needs now; a change waits for the view to settle.
    void want(const QUrl &url, const ViewState &view);
    // 0: never ask again on its own.
    void setRefreshInterval(unsigned long long milliseconds);

    bool hasImage() const { return !m_image.isNull(); }
    // The picture of the latest image, adjusted as the layer draws; null before the first image.
    std::shared_ptr<const LayerPicture> picture(const ImageAdjustmentLayerImpl &layer);

signals:
    void imageChanged();
    // The request failed (reason), or its answer is no image (reason empty, the body to explain it).
    void failed(const QString &reason, const QByteArray &body);

private:
    void request();
    void startRefresh();

    const RemoteResourceImpl *m_resource;
    unsigned long long m_refreshInterval = 0;
    QTimer m_settleTimer;
    QTimer m_refreshTimer;
    ViewState m_wantedView;
    QUrl m_wantedUrl;
    QUrl m_askedUrl;
    QImage m_image;
    QImage m_adjusted;
    quint64 m_adjustmentKey = 0;
    ViewState m_imageView;
};

} // namespace QGVImpl
