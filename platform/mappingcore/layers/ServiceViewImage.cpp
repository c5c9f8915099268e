/*
 * Keeps one image of a service for the current view. want() notes the URL and restarts the settle
 * timer, request() fetches once the view has rested, and picture() draws the last good image,
 * adjusted if the layer asks for it. The refresh timer repeats the last request. The wanted URL
 * and the asked one are kept apart, so that a view already asked for is not fetched again.
 */
#include "ServiceViewImage.h"

#include "ImageAdjustmentLayerImpl.h"
#include "ServiceRequest.h"

#include <QPainter>

namespace QGVImpl {

namespace {

// Holds the view the image was asked for, so under another view the old image is moved and scaled
// to its own place until a new one arrives.
class ServiceImagePicture : public LayerPicture
{
public:
    ServiceImagePicture(const QImage &image, const ViewState &imageView)
        : m_image(image)
        , m_imageView(imageView)
    { }

    void paint(QPainter &painter, const ViewState &view) const override
    {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QRectF target
            = view.toPixels(m_imageView.left(), m_imageView.bottom(), m_imageView.right(), m_imageView.top());
        painter.drawImage(target, m_image, QRectF(m_image.rect()));
    }

private:
    QImage m_image;
    ViewState m_imageView;
};

} // namespace

ServiceViewImage::ServiceViewImage(const RemoteResourceImpl *resource, QObject *parent)
    : QObject(parent)
    , m_resource(resource)
{
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(SettleMilliseconds);
    connect(&m_settleTimer, &QTimer::timeout, this, &ServiceViewImage::request);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        // Ask the same view again.
        m_askedUrl.clear();
        request();
    });
}

ServiceViewImage::~ServiceViewImage() = default;

// Restarting the timer on each new URL delays the request until no other has come for
// SettleMilliseconds. An unchanged URL leaves the timer running, so repeated drawing does not put
// the request off.
void ServiceViewImage::want(const QUrl &url, const ViewState &view)
{
    if (url == m_wantedUrl)
        return;
    m_wantedUrl = url;
    m_wantedView = view;
    m_settleTimer.start();
}

void ServiceViewImage::setRefreshInterval(unsigned long long milliseconds)
{
    m_refreshInterval = milliseconds;
    // Before the first request there is nothing to repeat; its answer starts the timer.
    if (milliseconds > 0 && !m_askedUrl.isEmpty())
        startRefresh();
    else
        m_refreshTimer.stop();
}

void ServiceViewImage::startRefresh()
{
    // QTimer takes an int, so longer intervals are cut to 2147483647 ms, about 24 days.
    m_refreshTimer.start(int(qMin<unsigned long long>(m_refreshInterval, 0x7fffffff)));
}

std::shared_ptr<const LayerPicture> ServiceViewImage::picture(const ImageAdjustmentLayerImpl &layer)
{
    if (m_image.isNull())
        return nullptr;
    if (!layer.isAdjusting())
        return std::make_shared<ServiceImagePicture>(m_image, m_imageView);
    // The adjusted copy is kept between paints and made again when the settings' key changes or a
    // new image has cleared it.
    if (m_adjusted.isNull() || m_adjustmentKey != layer.adjustmentKey()) {
        m_adjusted = layer.adjusted(m_image);
        m_adjustmentKey = layer.adjustmentKey();
    }
    return std::make_shared<ServiceImagePicture>(m_adjusted, m_imageView);
}

void ServiceViewImage::request()
{
    // Moving from view A to B and back to A before the timer fires asks nothing, as A was the last
    // one asked.
    if (m_wantedUrl.isEmpty() || m_wantedUrl == m_askedUrl)
        return;
    m_askedUrl = m_wantedUrl;
    const ViewState view = m_wantedView;
    const QUrl asked = m_wantedUrl;
    ServiceRequest::get(this, asked, m_resource, MaximumImageBytes,
        [this, view, asked](const ServiceRequest::Answer &answer) {
            // Runs for failed answers too, so refreshing goes on after an error, with the interval
            // counted from the answer.
            if (m_refreshInterval > 0)
                startRefresh();
            if (!answer.ok()) {
                emit failed(answer.error, answer.body);
                return;
            }
            QImage image;
            if (!image.loadFromData(answer.body)) {
                // The empty message marks an answer that arrived but is no image; the body goes
                // along for the receiver to examine.
                emit failed(QString(), answer.body);
                return;
            }
            // A later state's answer may have come first.
            if (asked != m_askedUrl && !m_image.isNull())
                return;
            m_image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            m_adjusted = QImage();
            // Set together with the image, as the picture is placed by this view and not by the
            // one wanted now.
            m_imageView = view;
            emit imageChanged();
        });
}

} // namespace QGVImpl
