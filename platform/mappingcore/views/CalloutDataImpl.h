#pragma once

#include "ObjectImpl.h"

#include <QMetaType>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class GeoElementImpl;
class GeoViewImpl;
class PointImpl;

// What a map view's callout shows and where it points. The anchor is the geo element's geometry when there
// is one (a point as it is; a polygon's GEOS point on surface; other geometries the centre of their extent),
// else the location. screenPointChanged comes whenever the anchor's screen point changes: the view moved or
// was resized, or the anchor changed (a graphic's geometry too); a point the view cannot place is not
// reported. A new callout is hidden, with no texts, no image and no anchor.
class CalloutDataImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit CalloutDataImpl(GeoViewImpl *view);
    ~CalloutDataImpl() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString detail() const { return m_detail; }
    void setDetail(const QString &detail) { m_detail = detail; }
    QUrl imageUrl() const { return m_imageUrl; }
    void setImageUrl(const QUrl &url);
    std::shared_ptr<PointImpl> location() const { return m_location; }
    void setLocation(const std::shared_ptr<PointImpl> &location);
    std::shared_ptr<PointImpl> tapLocation() const { return m_tapLocation; }
    void setTapLocation(const std::shared_ptr<PointImpl> &location) { m_tapLocation = location; }
    std::shared_ptr<GeoElementImpl> geoElement() const { return m_geoElement; }
    void setGeoElement(const std::shared_ptr<GeoElementImpl> &element);
    bool isCalloutForLocationDisplay() const { return m_forLocationDisplay; }
    void setCalloutForLocationDisplay(bool show) { m_forLocationDisplay = show; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // The anchor in map coordinates; null without one.
    std::shared_ptr<PointImpl> anchor() const;
    QPointF screenPoint() const { return m_screenPoint; }

signals:
    void screenPointChanged(const QPointF &screenPoint);
    void imageUrlChanged();

private:
    void updateScreenPoint();

    QPointer<GeoViewImpl> m_view;
    QString m_title;
    QString m_detail;
    QUrl m_imageUrl;
    std::shared_ptr<PointImpl> m_location;
    std::shared_ptr<PointImpl> m_tapLocation;
    std::shared_ptr<GeoElementImpl> m_geoElement;
    QMetaObject::Connection m_elementConnection;
    bool m_forLocationDisplay = false;
    bool m_visible = false;
    QPointF m_screenPoint;
    bool m_placed = false;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::CalloutDataImpl>)
