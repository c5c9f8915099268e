/*
 * Declares the QML type for a line of sight whose two ends are QmlPoint objects, each a writable
 * property with its own change signal. Beyond those it adds typed access to the implementation
 * object; the rest comes from QmlLineOfSight.
 */
#pragma once

#include "QmlLineOfSight.h"

namespace QGVImpl {
// Only named here, so that includers of this header need not pull in the implementation class.
class LocationLineOfSightImpl;
} // namespace QGVImpl

// A line of sight between two fixed points ("LocationLineOfSight").
class QmlLocationLineOfSight : public QmlLineOfSight
{
    Q_OBJECT

    Q_PROPERTY(QmlPoint *observerLocation READ observerLocation WRITE setObserverLocation NOTIFY
            observerLocationChanged)
    Q_PROPERTY(
        QmlPoint *targetLocation READ targetLocation WRITE setTargetLocation NOTIFY targetLocationChanged)

public:
    Q_INVOKABLE explicit QmlLocationLineOfSight(QObject *parent = nullptr);
    QmlLocationLineOfSight(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent);
    ~QmlLocationLineOfSight() override;

    QGVImpl::LocationLineOfSightImpl *rtLocationLineOfSightImpl() const;
    std::shared_ptr<QGVImpl::LocationLineOfSightImpl> rtLocationLineOfSightImplSP() const;

    QmlPoint *observerLocation() const;
    void setObserverLocation(QmlPoint *location);
    QmlPoint *targetLocation() const;
    void setTargetLocation(QmlPoint *location);

signals:
    void observerLocationChanged();
    void targetLocationChanged();
};
