/*
 * Exposes a callout's content and anchor to QML over a shared core object. Most setters write to
 * the core and emit their signal themselves, but the image url and the screen point are announced
 * by the core, and the constructor relays both. The two point properties share followPoint, which
 * also keeps the core up to date when the QML point later swaps its implementation.
 */
#include "QmlCalloutData.h"

#include "CalloutDataImpl.h"
#include "FeatureImpl.h"
#include "PointImpl.h"
#include "QmlGeoElement.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"

#include <QPointer>

// The data must not be null, because the getters and setters use it unchecked.
QmlCalloutData::QmlCalloutData(const std::shared_ptr<QGVImpl::CalloutDataImpl> &data, QObject *parent)
    : QmlObject(parent)
    , m_impl(data)
{
    // The core delivers the point only as the signal's argument here, so it is stored for
    // screenPoint() before the change is announced.
    connect(m_impl.get(), &QGVImpl::CalloutDataImpl::screenPointChanged, this, [this](const QPointF &point) {
        m_screenPoint = point;
        emit screenPointChanged();
    });
    connect(m_impl.get(), &QGVImpl::CalloutDataImpl::imageUrlChanged, this, &QmlCalloutData::imageUrlChanged);
    connectSignals();
}

QmlCalloutData::~QmlCalloutData() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlCalloutData::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlCalloutData::title() const
{
    return m_impl->title();
}

void QmlCalloutData::setTitle(const QString &title)
{
    // An unchanged title emits nothing, which spares bindings a rerun and lets two-way bindings
    // settle.
    if (title == m_impl->title())
        return;
    m_impl->setTitle(title);
    emit titleChanged();
}

QString QmlCalloutData::detail() const
{
    return m_impl->detail();
}

void QmlCalloutData::setDetail(const QString &detail)
{
    if (detail == m_impl->detail())
        return;
    m_impl->setDetail(detail);
    emit detailChanged();
}

QUrl QmlCalloutData::imageUrl() const
{
    return m_impl->imageUrl();
}

void QmlCalloutData::setImageUrl(const QUrl &url)
{
    if (url == m_impl->imageUrl())
        return;
    // The core says imageUrlChanged itself.
    m_impl->setImageUrl(url);
}

QmlPoint *QmlCalloutData::location() const
{
    return javaScriptOwned<QmlPoint>(m_impl->location());
}

void QmlCalloutData::setLocation(QmlPoint *location)
{
    // The key names the slot for the stored connection. Location and tap location use different
    // keys, so each follows its own point.
    followPoint(
        location, "Qelvo_location", &QGVImpl::CalloutDataImpl::setLocation, &QmlCalloutData::locationChanged);
}

QmlPoint *QmlCalloutData::tapLocation() const
{
    return javaScriptOwned<QmlPoint>(m_impl->tapLocation());
}

void QmlCalloutData::setTapLocation(QmlPoint *location)
{
    followPoint(location, "Qelvo_tapLocation", &QGVImpl::CalloutDataImpl::setTapLocation,
        &QmlCalloutData::tapLocationChanged);
}

void QmlCalloutData::followPoint(QmlPoint *point, const char *key,
    void (QGVImpl::CalloutDataImpl::*set)(const std::shared_ptr<QGVImpl::PointImpl> &),
    void (QmlCalloutData::*changed)())
{
    if (point) {
        // The connection is a dynamic property of the core object, not a member, so a second
        // wrapper of the same core finds and ends the following that the first one started. With
        // nothing stored yet, the variant is invalid and the conversion check fails.
        const QVariant held = m_impl->property(key);
        if (held.canConvert<QMetaObject::Connection>()) {
            const auto connection = held.value<QMetaObject::Connection>();
            if (connection)
                QObject::disconnect(connection);
        }
        // Held weakly so that the connection does not keep the core object alive.
        const std::weak_ptr<QGVImpl::CalloutDataImpl> weakData = m_impl;
        QPointer<QmlPoint> source(point);
        // With this as the context, the following ends when the wrapper is destroyed.
        const QMetaObject::Connection connection
            = connect(point, &QmlObject::objectChanged, this, [this, weakData, source, set, changed]() {
                  auto data = weakData.lock();
                  if (!data || !source)
                      return;
                  (data.get()->*set)(source->rtPointImplSP());
                  emit(this->*changed)();
              });
        // Stored for the next call with the same key, which must cut it; otherwise the earlier
        // point could overwrite the newer one.
        m_impl->setProperty(key, QVariant::fromValue(connection));
    }
    // Null keeps a stored following.
    (m_impl.get()->*set)(point ? point->rtPointImplSP() : nullptr);
    emit(this->*changed)();
}

QmlObject *QmlCalloutData::geoElement() const
{
    return QmlGeoElementFactory::create(m_impl->geoElement());
}

void QmlCalloutData::setGeoElement(QmlObject *element)
{
    // An object that yields no geo element sets null in the core, and the change is announced all
    // the same.
    QmlGeoElement *face = QmlGeoElement::fromQObject(element);
    m_impl->setGeoElement(face ? face->rtGeoElementImplSP() : nullptr);
    emit geoElementChanged();
}

bool QmlCalloutData::showCalloutForLocationDisplay() const
{
    return m_impl->isCalloutForLocationDisplay();
}

void QmlCalloutData::setShowCalloutForLocationDisplay(bool show)
{
    if (show == m_impl->isCalloutForLocationDisplay())
        return;
    m_impl->setCalloutForLocationDisplay(show);
    emit showCalloutForLocationDisplayChanged();
}

bool QmlCalloutData::visible() const
{
    return m_impl->visible();
}

void QmlCalloutData::setVisible(bool visible)
{
    if (visible == m_impl->visible())
        return;
    m_impl->setVisible(visible);
    emit visibleChanged();
}
