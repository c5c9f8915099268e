/*
 * Gives QML a read-only view of one geocoding answer. The wrapper shares the core's result object
 * through a shared pointer, so that result lives at least as long as the wrapper. Its properties
 * are constant: there is no setter or change signal, so a new answer needs a new wrapper.
 */
#pragma once

#include "QmlObject.h"

#include <QVariantMap>

#include <memory>

namespace QGVImpl {
class GeocodeResultImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlPoint;

// One answer of a geocode or reverse geocode ("GeocodeResult"); made by the locator task only.
class QmlGeocodeResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(double score READ score CONSTANT)
    Q_PROPERTY(QmlPoint *displayLocation READ displayLocation CONSTANT)
    Q_PROPERTY(QmlPoint *routeLocation READ routeLocation CONSTANT)
    Q_PROPERTY(QmlPoint *inputLocation READ inputLocation CONSTANT)
    Q_PROPERTY(QmlEnvelope *extent READ extent CONSTANT)
    Q_PROPERTY(QVariantMap attributes READ attributes CONSTANT)

public:
    QmlGeocodeResult(const std::shared_ptr<QGVImpl::GeocodeResultImpl> &result, QObject *parent);
    ~QmlGeocodeResult() override;

    // Hands out the implementation as its base type, for code that knows the wrapper merely as a
    // QmlObject.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString label() const;
    double score() const;
    QmlPoint *displayLocation() const;
    QmlPoint *routeLocation() const;
    QmlPoint *inputLocation() const;
    QmlEnvelope *extent() const;
    QVariantMap attributes() const;

private:
    std::shared_ptr<QGVImpl::GeocodeResultImpl> m_result;
};
