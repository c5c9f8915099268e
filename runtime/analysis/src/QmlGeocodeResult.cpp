/*
 * Presents one geocode result to QML as read-only values taken from a shared implementation
 * object. That object may be null, so the getters test it and fall back to an empty text or map, 0
 * or a null pointer.
 */
#include "QmlGeocodeResult.h"

#include "EnvelopeImpl.h"
#include "GeocodeResultImpl.h"
#include "PointImpl.h"
#include "QmlEnvelope.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"

QmlGeocodeResult::QmlGeocodeResult(const std::shared_ptr<QGVImpl::GeocodeResultImpl> &result, QObject *parent)
    : QmlObject(parent)
    , m_result(result)
{
    connectSignals();
}

QmlGeocodeResult::~QmlGeocodeResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeocodeResult::rtObjectImplSP() const
{
    return m_result;
}

QString QmlGeocodeResult::label() const
{
    return m_result ? m_result->label() : QString();
}

double QmlGeocodeResult::score() const
{
    // A result without an implementation reads 0, which looks the same as a real score of 0.
    return m_result ? m_result->score() : 0;
}

QmlPoint *QmlGeocodeResult::displayLocation() const
{
    // Makes a wrapper that the script engine owns, so C++ callers should not keep the pointer.
    return m_result ? javaScriptOwned<QmlPoint>(m_result->displayLocation()) : nullptr;
}

QmlPoint *QmlGeocodeResult::routeLocation() const
{
    return m_result ? javaScriptOwned<QmlPoint>(m_result->routeLocation()) : nullptr;
}

QmlPoint *QmlGeocodeResult::inputLocation() const
{
    return m_result ? javaScriptOwned<QmlPoint>(m_result->inputLocation()) : nullptr;
}

QmlEnvelope *QmlGeocodeResult::extent() const
{
    return m_result ? javaScriptOwned<QmlEnvelope>(m_result->extent()) : nullptr;
}

QVariantMap QmlGeocodeResult::attributes() const
{
    return m_result ? m_result->attributes() : QVariantMap();
}
