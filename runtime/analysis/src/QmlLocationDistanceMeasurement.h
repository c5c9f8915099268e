/*
 * Declares the QML type that measures between two points. Start, end and unit system can be
 * written; the distances are read-only and follow from them in the core. The object stores nothing
 * of its own, as all state lives in the implementation kept by the base.
 */
#pragma once

#include "QmlAnalysis.h"

namespace QGVImpl {
class LocationDistanceMeasurementImpl;
} // namespace QGVImpl

class QmlDistance;

// Direct, horizontal and vertical distances between two locations in a scene ("LocationDistanceMeasurement").
// Every read of a distance asks the core again; one new measurement of the core emits the three signals.
class QmlLocationDistanceMeasurement : public QmlAnalysis
{
    Q_OBJECT

    Q_PROPERTY(QmlPoint *startLocation READ startLocation WRITE setStartLocation NOTIFY startLocationChanged)
    Q_PROPERTY(QmlPoint *endLocation READ endLocation WRITE setEndLocation NOTIFY endLocationChanged)
    Q_PROPERTY(QmlEnums::UnitSystem unitSystem READ unitSystem WRITE setUnitSystem NOTIFY unitSystemChanged)
    Q_PROPERTY(QmlDistance *directDistance READ directDistance NOTIFY directDistanceChanged)
    Q_PROPERTY(QmlDistance *horizontalDistance READ horizontalDistance NOTIFY horizontalDistanceChanged)
    Q_PROPERTY(QmlDistance *verticalDistance READ verticalDistance NOTIFY verticalDistanceChanged)

public:
    Q_INVOKABLE explicit QmlLocationDistanceMeasurement(QObject *parent = nullptr);
    // Accepts any analysis, but one of another kind leaves the accessors below null, so the
    // locations and distances read as null and the unit system as metric.
    QmlLocationDistanceMeasurement(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent);
    ~QmlLocationDistanceMeasurement() override;

    QGVImpl::LocationDistanceMeasurementImpl *rtLocationDistanceMeasurementImpl() const;
    std::shared_ptr<QGVImpl::LocationDistanceMeasurementImpl> rtLocationDistanceMeasurementImplSP() const;

    QmlPoint *startLocation() const;
    void setStartLocation(QmlPoint *location);
    QmlPoint *endLocation() const;
    void setEndLocation(QmlPoint *location);
    QmlEnums::UnitSystem unitSystem() const;
    // Ignored when the unit is already in use.
    void setUnitSystem(QmlEnums::UnitSystem unitSystem);
    // The three distances may be null, so QML should test them before reading a value.
    QmlDistance *directDistance() const;
    QmlDistance *horizontalDistance() const;
    QmlDistance *verticalDistance() const;

signals:
    void startLocationChanged();
    void endLocationChanged();
    void unitSystemChanged();
    // This signal and the next two are emitted together, in this order, so a handler of the first
    // may run before bindings on the others have updated.
    void directDistanceChanged();
    void horizontalDistanceChanged();
    void verticalDistanceChanged();
};
