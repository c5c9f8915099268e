/*
 * Declares the QML side of the places that network solves work on: facilities and incidents for
 * the closest facility solve, and a facility type of its own for the service area solve. The
 * classes share no base below QmlObject, so one kind can't stand in for another. Values live in
 * the core object, and C++ code takes that object through the accessors beginning with rt when it
 * builds solve input. A facility or incident has a single impedance cutoff, a service area
 * facility a list of them.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
// Left incomplete here: a shared pointer can be declared, copied and destroyed without the full
// class, while the code that creates the object needs it.
class FacilityImpl;
class IncidentImpl;
class ServiceAreaFacilityImpl;
} // namespace QGVImpl

// These appear below just as pointers, so their headers are left to the code that uses them.
class QmlNetworkLocation;
class QmlPoint;

// A place the closest facility solve measures from ("Facility"). A Point declared inside becomes the
// geometry, a NetworkLocation the network location; the location results are filled on the facilities a
// solve hands back and their change signals are never emitted.
class QmlFacility : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QmlEnums::CurbApproach curbApproach READ curbApproach WRITE setCurbApproach NOTIFY
            curbApproachChanged)
    Q_PROPERTY(QmlNetworkLocation *networkLocation READ networkLocation WRITE setNetworkLocation NOTIFY
            networkLocationChanged)
    Q_PROPERTY(
        double impedanceCutoff READ impedanceCutoff WRITE setImpedanceCutoff NOTIFY impedanceCutoffChanged)
    Q_PROPERTY(double distanceToNetworkLocation READ distanceToNetworkLocation NOTIFY
            distanceToNetworkLocationChanged)
    Q_PROPERTY(QmlEnums::LocationStatus locationStatus READ locationStatus NOTIFY locationStatusChanged)
    Q_PROPERTY(QmlPoint *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // Serves elements declared in QML, which start with a new core object; the overload below
    // wraps an object that exists already.
    Q_INVOKABLE explicit QmlFacility(QObject *parent = nullptr);
    QmlFacility(const std::shared_ptr<QGVImpl::FacilityImpl> &impl, QObject *parent);
    ~QmlFacility() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Lends the core object without a share in it. Don't keep the pointer longer than the wrapper
    // unless a shared pointer is held too.
    QGVImpl::FacilityImpl *rtFacilityImpl() const { return m_impl.get(); }
    // Used when facilities are put into solve parameters: the receiver gains its own share, so the
    // core facility can outlast the QML element.
    std::shared_ptr<QGVImpl::FacilityImpl> rtFacilityImplSP() const { return m_impl; }

    QString name() const;
    void setName(const QString &value);
    QmlEnums::CurbApproach curbApproach() const;
    void setCurbApproach(QmlEnums::CurbApproach value);
    QmlNetworkLocation *networkLocation() const;
    void setNetworkLocation(QmlNetworkLocation *location);
    // One number for this facility. QmlServiceAreaFacility has a list in its place, so code can't
    // treat the two alike.
    double impedanceCutoff() const;
    void setImpedanceCutoff(double value);
    // No setter exists for this or for the location status: both are outputs that QML can just
    // read.
    double distanceToNetworkLocation() const;
    QmlEnums::LocationStatus locationStatus() const;
    QmlPoint *geometry() const;
    void setGeometry(QmlPoint *point);
    // The default property, which is why a child element can be written without naming a property.
    QQmlListProperty<QObject> objects();

    // Needs an attribute name, which a property can't take, so it is an invokable method and has
    // no change signal.
    Q_INVOKABLE double addedCost(const QString &attributeName) const;
    Q_INVOKABLE void setAddedCost(const QString &attributeName, double costValue);

signals:
    void nameChanged();
    void curbApproachChanged();
    void networkLocationChanged();
    void impedanceCutoffChanged();
    // Named as NOTIFY by its property. Without a notify signal the QML engine would warn about
    // each binding that reads a property not marked CONSTANT.
    void distanceToNetworkLocationChanged();
    void locationStatusChanged();
    void geometryChanged();

private:
    // Filled by both constructors and not reassigned afterwards, so methods use it unchecked.
    std::shared_ptr<QGVImpl::FacilityImpl> m_impl;
};

// A place the closest facility solve finds facilities for ("Incident").
class QmlIncident : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QmlEnums::CurbApproach curbApproach READ curbApproach WRITE setCurbApproach NOTIFY
            curbApproachChanged)
    Q_PROPERTY(int targetFacilityCount READ targetFacilityCount WRITE setTargetFacilityCount NOTIFY
            targetFacilityCountChanged)
    Q_PROPERTY(QmlNetworkLocation *networkLocation READ networkLocation WRITE setNetworkLocation NOTIFY
            networkLocationChanged)
    Q_PROPERTY(
        double impedanceCutoff READ impedanceCutoff WRITE setImpedanceCutoff NOTIFY impedanceCutoffChanged)
    Q_PROPERTY(double distanceToNetworkLocation READ distanceToNetworkLocation NOTIFY
            distanceToNetworkLocationChanged)
    Q_PROPERTY(QmlEnums::LocationStatus locationStatus READ locationStatus NOTIFY locationStatusChanged)
    Q_PROPERTY(QmlPoint *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // Reachable from QML declarations and through the meta-object, as for the facility.
    Q_INVOKABLE explicit QmlIncident(QObject *parent = nullptr);
    QmlIncident(const std::shared_ptr<QGVImpl::IncidentImpl> &impl, QObject *parent);
    ~QmlIncident() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed pointer; the shared accessor is the one for storing.
    QGVImpl::IncidentImpl *rtIncidentImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::IncidentImpl> rtIncidentImplSP() const { return m_impl; }

    QString name() const;
    void setName(const QString &value);
    QmlEnums::CurbApproach curbApproach() const;
    void setCurbApproach(QmlEnums::CurbApproach value);
    // Belongs to this one incident. The closest facility parameters keep a separate default count,
    // and setting one doesn't write the other.
    int targetFacilityCount() const;
    void setTargetFacilityCount(int value);
    QmlNetworkLocation *networkLocation() const;
    void setNetworkLocation(QmlNetworkLocation *location);
    double impedanceCutoff() const;
    void setImpedanceCutoff(double value);
    // Read-only for QML, like the facility's distance.
    double distanceToNetworkLocation() const;
    QmlEnums::LocationStatus locationStatus() const;
    QmlPoint *geometry() const;
    void setGeometry(QmlPoint *point);
    QQmlListProperty<QObject> objects();

    // Costs are kept per attribute name, so one incident can carry different values for different
    // attributes.
    Q_INVOKABLE double addedCost(const QString &attributeName) const;
    Q_INVOKABLE void setAddedCost(const QString &attributeName, double costValue);

signals:
    void nameChanged();
    void curbApproachChanged();
    void targetFacilityCountChanged();
    void networkLocationChanged();
    void impedanceCutoffChanged();
    // Exists for the property's NOTIFY, as in QmlFacility.
    void distanceToNetworkLocationChanged();
    void locationStatusChanged();
    void geometryChanged();

private:
    // Two wrappers may share one core incident. Both then read the same values, but a setter
    // signals just on the wrapper it was called on, and bindings to the other aren't told.
    std::shared_ptr<QGVImpl::IncidentImpl> m_impl;
};

// A place whose reachable areas the service area solve gives ("ServiceAreaFacility").
class QmlServiceAreaFacility : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QmlEnums::CurbApproach curbApproach READ curbApproach WRITE setCurbApproach NOTIFY
            curbApproachChanged)
    Q_PROPERTY(QmlNetworkLocation *networkLocation READ networkLocation WRITE setNetworkLocation NOTIFY
            networkLocationChanged)
    Q_PROPERTY(QList<double> impedanceCutoffs READ impedanceCutoffs WRITE setImpedanceCutoffs NOTIFY
            impedanceCutoffsChanged)
    Q_PROPERTY(double distanceToNetworkLocation READ distanceToNetworkLocation NOTIFY
            distanceToNetworkLocationChanged)
    Q_PROPERTY(QmlEnums::LocationStatus locationStatus READ locationStatus NOTIFY locationStatusChanged)
    Q_PROPERTY(QmlPoint *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // Makes a facility for the service area solve only; the closest facility parameters convert
    // QmlFacility objects and not these.
    Q_INVOKABLE explicit QmlServiceAreaFacility(QObject *parent = nullptr);
    QmlServiceAreaFacility(const std::shared_ptr<QGVImpl::ServiceAreaFacilityImpl> &impl, QObject *parent);
    ~QmlServiceAreaFacility() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::ServiceAreaFacilityImpl *rtServiceAreaFacilityImpl() const { return m_impl.get(); }
    // The parameters' conversion code calls this to take a share in the core facility.
    std::shared_ptr<QGVImpl::ServiceAreaFacilityImpl> rtServiceAreaFacilityImplSP() const { return m_impl; }

    QString name() const;
    void setName(const QString &value);
    QmlEnums::CurbApproach curbApproach() const;
    void setCurbApproach(QmlEnums::CurbApproach value);
    QmlNetworkLocation *networkLocation() const;
    void setNetworkLocation(QmlNetworkLocation *location);
    // A list, so one facility can have several cutoffs, for example 5, 10 and 15. The parameters
    // hold a default list beside it.
    QList<double> impedanceCutoffs() const;
    // Replaces the whole list; there is no method to add or remove a single cutoff.
    void setImpedanceCutoffs(const QList<double> &value);
    double distanceToNetworkLocation() const;
    QmlEnums::LocationStatus locationStatus() const;
    QmlPoint *geometry() const;
    void setGeometry(QmlPoint *point);
    QQmlListProperty<QObject> objects();

    Q_INVOKABLE double addedCost(const QString &attributeName) const;
    Q_INVOKABLE void setAddedCost(const QString &attributeName, double costValue);

signals:
    void nameChanged();
    void curbApproachChanged();
    void networkLocationChanged();
    void impedanceCutoffsChanged();
    void distanceToNetworkLocationChanged();
    void locationStatusChanged();
    void geometryChanged();

private:
    // Same rule as for the other places: present from construction on, and possibly shared with
    // other holders.
    std::shared_ptr<QGVImpl::ServiceAreaFacilityImpl> m_impl;
};
