#pragma once

#include "QmlObject.h"

#include <QPointF>
#include <QString>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class CalloutDataImpl;
class PointImpl;
} // namespace QGVImpl

class QmlPoint;

// What a map view's callout shows and where it points ("CalloutData"); the view owns the one it has. The
// screen point mirrors the core's, 0, 0 until the core first places the anchor.
class QmlCalloutData : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "title")

    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString detail READ detail WRITE setDetail NOTIFY detailChanged)
    Q_PROPERTY(QUrl imageUrl READ imageUrl WRITE setImageUrl NOTIFY imageUrlChanged)
    Q_PROPERTY(QPointF screenPoint READ screenPoint NOTIFY screenPointChanged)
    // New objects on every read.
    Q_PROPERTY(QmlPoint *location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(QmlObject *geoElement READ geoElement WRITE setGeoElement NOTIFY geoElementChanged)
    Q_PROPERTY(QmlPoint *tapLocation READ tapLocation WRITE setTapLocation NOTIFY tapLocationChanged)
    Q_PROPERTY(bool showCalloutForLocationDisplay READ showCalloutForLocationDisplay WRITE
            setShowCalloutForLocationDisplay NOTIFY showCalloutForLocationDisplayChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)

public:
    QmlCalloutData(const std::shared_ptr<QGVImpl::CalloutDataImpl> &data, QObject *parent);
    ~QmlCalloutData() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString title() const;
    void setTitle(const QString &title);
    QString detail() const;
    void setDetail(const QString &detail);
    QUrl imageUrl() const;
    void setImageUrl(const QUrl &url);
    QPointF screenPoint() const { return m_screenPoint; }
    QmlPoint *location() const;
    void setLocation(QmlPoint *location);
    QmlObject *geoElement() const;
    void setGeoElement(QmlObject *element);
    QmlPoint *tapLocation() const;
    void setTapLocation(QmlPoint *location);
    bool showCalloutForLocationDisplay() const;
    void setShowCalloutForLocationDisplay(bool show);
    bool visible() const;
    void setVisible(bool visible);

signals:
    void titleChanged();
    void detailChanged();
    void imageUrlChanged();
    void screenPointChanged();
    void locationChanged();
    void geoElementChanged();
    void tapLocationChanged();
    void showCalloutForLocationDisplayChanged();
    void visibleChanged();

private:
    // Follows the point's later replacements through the connection kept under key on the core object.
    void followPoint(QmlPoint *point, const char *key,
        void (QGVImpl::CalloutDataImpl::*set)(const std::shared_ptr<QGVImpl::PointImpl> &),
        void (QmlCalloutData::*changed)());

    std::shared_ptr<QGVImpl::CalloutDataImpl> m_impl;
    QPointF m_screenPoint;
};
