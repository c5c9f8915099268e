/*
 * Gives QML one stop of a route as a wrapper that keeps no property values of its own, only a
 * shared pointer to a StopImpl. Whoever holds the same implementation therefore sees what is set
 * here, and an existing one is shown by passing it to the second constructor. Writable properties
 * describe what is asked for; the read-only ones, apart from the list of declared objects, carry
 * what came out. Costs are reached by function, since they are looked up by attribute name.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QDateTime>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
// Declared only, as a shared pointer needs no more; members that look inside the implementation
// are therefore defined in the source file.
class StopImpl;
} // namespace QGVImpl

class QmlNetworkLocation;
class QmlPoint;

// A place a route visits ("Stop"). The results (sequence, times, location status...) are filled on the stops
// a solve hands back; their change signals exist for bindings and are never emitted. A Point declared inside
// becomes the geometry, a NetworkLocation the network location.
class QmlStop : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(
        QmlEnums::CurbApproach arrivalCurbApproach READ arrivalCurbApproach NOTIFY arrivalCurbApproachChanged)
    Q_PROPERTY(QmlEnums::CurbApproach departureCurbApproach READ departureCurbApproach NOTIFY
            departureCurbApproachChanged)
    Q_PROPERTY(QmlEnums::CurbApproach curbApproach READ curbApproach WRITE setCurbApproach NOTIFY
            curbApproachChanged)
    Q_PROPERTY(double currentBearing READ currentBearing WRITE setCurrentBearing NOTIFY currentBearingChanged)
    Q_PROPERTY(double currentBearingTolerance READ currentBearingTolerance WRITE setCurrentBearingTolerance
            NOTIFY currentBearingToleranceChanged)
    Q_PROPERTY(double distanceToNetworkLocation READ distanceToNetworkLocation NOTIFY
            distanceToNetworkLocationChanged)
    Q_PROPERTY(QmlPoint *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    Q_PROPERTY(QDateTime arrivalTime READ arrivalTime NOTIFY arrivalTimeChanged)
    Q_PROPERTY(double arrivalTimeShift READ arrivalTimeShift NOTIFY arrivalTimeShiftChanged)
    Q_PROPERTY(QDateTime departureTime READ departureTime NOTIFY departureTimeChanged)
    Q_PROPERTY(double departureTimeShift READ departureTimeShift NOTIFY departureTimeShiftChanged)
    Q_PROPERTY(
        QDateTime timeWindowStart READ timeWindowStart WRITE setTimeWindowStart NOTIFY timeWindowStartChanged)
    Q_PROPERTY(QDateTime timeWindowEnd READ timeWindowEnd WRITE setTimeWindowEnd NOTIFY timeWindowEndChanged)
    Q_PROPERTY(QmlEnums::LocationStatus locationStatus READ locationStatus NOTIFY locationStatusChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(double navigationLatency READ navigationLatency WRITE setNavigationLatency NOTIFY
            navigationLatencyChanged)
    Q_PROPERTY(
        double navigationSpeed READ navigationSpeed WRITE setNavigationSpeed NOTIFY navigationSpeedChanged)
    Q_PROPERTY(QmlNetworkLocation *networkLocation READ networkLocation WRITE setNetworkLocation NOTIFY
            networkLocationChanged)
    Q_PROPERTY(QString routeName READ routeName WRITE setRouteName NOTIFY routeNameChanged)
    Q_PROPERTY(int sequence READ sequence NOTIFY sequenceChanged)
    Q_PROPERTY(double violationTime READ violationTime NOTIFY violationTimeChanged)
    Q_PROPERTY(double waitTime READ waitTime NOTIFY waitTimeChanged)
    Q_PROPERTY(QmlEnums::StopType stopType READ stopType WRITE setStopType NOTIFY stopTypeChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlStop(QObject *parent = nullptr);
    // Shares the given implementation and does not copy it, so changes made through this stop
    // reach its other holders. Null gives a fresh one.
    QmlStop(const std::shared_ptr<QGVImpl::StopImpl> &impl, QObject *parent);
    ~QmlStop() override;

    // Defined in the source file because the conversion to ObjectImpl needs the full StopImpl
    // class.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::StopImpl *rtStopImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::StopImpl> rtStopImplSP() const { return m_impl; }

    QmlEnums::CurbApproach arrivalCurbApproach() const;
    QmlEnums::CurbApproach departureCurbApproach() const;
    // The one curb approach that can be set; those for arrival and departure above are read-only.
    QmlEnums::CurbApproach curbApproach() const;
    void setCurbApproach(QmlEnums::CurbApproach value);
    double currentBearing() const;
    void setCurrentBearing(double value);
    double currentBearingTolerance() const;
    void setCurrentBearingTolerance(double value);
    double distanceToNetworkLocation() const;
    // A new object on every read; null when none.
    QmlPoint *geometry() const;
    void setGeometry(QmlPoint *point);
    QDateTime arrivalTime() const;
    double arrivalTimeShift() const;
    QDateTime departureTime() const;
    double departureTimeShift() const;
    QDateTime timeWindowStart() const;
    // The two ends are stored one at a time and not compared with each other. Moving a window from
    // 9:00-10:00 to 11:00-12:00 start first gives 11:00-10:00 for a moment, and bindings on the
    // start run in that state.
    void setTimeWindowStart(const QDateTime &value);
    QDateTime timeWindowEnd() const;
    void setTimeWindowEnd(const QDateTime &value);
    QmlEnums::LocationStatus locationStatus() const;
    QString name() const;
    void setName(const QString &value);
    double navigationLatency() const;
    void setNavigationLatency(double value);
    double navigationSpeed() const;
    void setNavigationSpeed(double value);
    QmlNetworkLocation *networkLocation() const;
    void setNetworkLocation(QmlNetworkLocation *location);
    QString routeName() const;
    void setRouteName(const QString &value);
    int sequence() const;
    double violationTime() const;
    double waitTime() const;
    QmlEnums::StopType stopType() const;
    void setStopType(QmlEnums::StopType value);
    // The default property, so objects declared inside the stop arrive here without being named.
    QQmlListProperty<QObject> objects();

    Q_INVOKABLE double cumulativeCost(const QString &attributeName) const;
    // Bindings do not track a function call: an expression that uses this is not evaluated again
    // because setAddedCost() was called.
    Q_INVOKABLE double addedCost(const QString &attributeName) const;
    Q_INVOKABLE void setAddedCost(const QString &attributeName, double addedCost);

signals:
    void curbApproachChanged();
    void geometryChanged();
    void currentBearingChanged();
    void currentBearingToleranceChanged();
    void timeWindowStartChanged();
    void timeWindowEndChanged();
    void nameChanged();
    void navigationLatencyChanged();
    void navigationSpeedChanged();
    void networkLocationChanged();
    void routeNameChanged();
    // From here to waitTimeChanged() the signals belong to read-only results. The QML engine warns
    // when a binding uses a property with neither a NOTIFY signal nor CONSTANT, so removing one of
    // them brings that warning back.
    void arrivalCurbApproachChanged();
    void departureCurbApproachChanged();
    void distanceToNetworkLocationChanged();
    void arrivalTimeChanged();
    void arrivalTimeShiftChanged();
    void departureTimeChanged();
    void departureTimeShiftChanged();
    void locationStatusChanged();
    void sequenceChanged();
    void violationTimeChanged();
    void waitTimeChanged();
    // Same revision as the stopType property, so an import below it offers neither the property
    // nor its change handler.
    Q_REVISION(1) void stopTypeChanged();

private:
    // Set once by the constructors and never null or replaced, which the getters rely on.
    std::shared_ptr<QGVImpl::StopImpl> m_impl;
};
