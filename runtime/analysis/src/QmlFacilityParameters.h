/*
 * Exposes to QML the inputs and options of two kinds of network solve: closest facility and
 * service area. Each class holds one shared pointer to a core parameters object and no other field
 * of its own. Options are properties with a getter, a setter and a change signal, while
 * facilities, incidents and barriers go in through invokable methods. Each kind of input has three
 * such methods: clear, set from a script value, and set from a feature table with a query. The
 * classes have only QmlObject in common, so an option found in both is declared twice and must be
 * kept in step by hand.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace QGVImpl {
// Naming the core types is enough to hold shared pointers to them and hand out raw ones.
// Converting such a pointer to ObjectImpl needs the full class definition, because the compiler
// must see the inheritance.
class ClosestFacilityParametersImpl;
class ServiceAreaParametersImpl;
} // namespace QGVImpl

// Used here only as pointers, so including this header does not pull in their headers. A file that
// calls a member on a returned travel mode or spatial reference has to include the matching header
// itself.
class QmlQueryParameters;
class QmlSpatialReference;
class QmlTerrikFeatureTable;
class QmlTravelMode;

// What one closest facility solve takes ("ClosestFacilityParameters"), made by the closest facility task.
// Everything lives in the core's parameters; inputs are handed over and cannot be read back.
class QmlClosestFacilityParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList accumulateAttributeNames READ accumulateAttributeNames WRITE
            setAccumulateAttributeNames NOTIFY accumulateAttributeNamesChanged)
    Q_PROPERTY(QmlTravelMode *travelMode READ travelMode WRITE setTravelMode NOTIFY travelModeChanged)
    Q_PROPERTY(int defaultTargetFacilityCount READ defaultTargetFacilityCount WRITE
            setDefaultTargetFacilityCount NOTIFY defaultTargetFacilityCountChanged)
    Q_PROPERTY(double defaultImpedanceCutoff READ defaultImpedanceCutoff WRITE setDefaultImpedanceCutoff
            NOTIFY defaultImpedanceCutoffChanged)
    Q_PROPERTY(QDateTime startTime READ startTime WRITE setStartTime NOTIFY startTimeChanged)
    Q_PROPERTY(QmlEnums::StartTimeUsage startTimeUsage READ startTimeUsage WRITE setStartTimeUsage NOTIFY
            startTimeUsageChanged)
    Q_PROPERTY(QmlEnums::TravelDirection travelDirection READ travelDirection WRITE setTravelDirection NOTIFY
            travelDirectionChanged)
    Q_PROPERTY(QmlEnums::RouteShapeType routeShapeType READ routeShapeType WRITE setRouteShapeType NOTIFY
            routeShapeTypeChanged)
    Q_PROPERTY(QmlSpatialReference *outputSpatialReference READ outputSpatialReference WRITE
            setOutputSpatialReference NOTIFY outputSpatialReferenceChanged)
    Q_PROPERTY(bool returnPointBarriers READ returnPointBarriers WRITE setReturnPointBarriers NOTIFY
            returnPointBarriersChanged)
    Q_PROPERTY(bool returnPolylineBarriers READ returnPolylineBarriers WRITE setReturnPolylineBarriers NOTIFY
            returnPolylineBarriersChanged)
    Q_PROPERTY(bool returnPolygonBarriers READ returnPolygonBarriers WRITE setReturnPolygonBarriers NOTIFY
            returnPolygonBarriersChanged)
    Q_PROPERTY(
        bool returnDirections READ returnDirections WRITE setReturnDirections NOTIFY returnDirectionsChanged)
    Q_PROPERTY(bool returnRoutes READ returnRoutes WRITE setReturnRoutes NOTIFY returnRoutesChanged)
    Q_PROPERTY(QString directionsLanguage READ directionsLanguage WRITE setDirectionsLanguage NOTIFY
            directionsLanguageChanged)
    Q_PROPERTY(QmlEnums::DirectionsStyle directionsStyle READ directionsStyle WRITE setDirectionsStyle NOTIFY
            directionsStyleChanged)
    Q_PROPERTY(QmlEnums::UnitSystem directionsDistanceUnits READ directionsDistanceUnits WRITE
            setDirectionsDistanceUnits NOTIFY directionsDistanceUnitsChanged)

public:
    // Neither argument has a default, so there is no constructor QML could use to create this type
    // as an element. A script can only be given an instance that C++ code made.
    QmlClosestFacilityParameters(
        const std::shared_ptr<QGVImpl::ClosestFacilityParametersImpl> &impl, QObject *parent);
    ~QmlClosestFacilityParameters() override;

    // Returns the core object as its base type, for callers that know only the wrapper's base
    // class. Unlike the two accessors below it cannot be defined inline here, since the conversion
    // to ObjectImpl does not compile while the core class is only forward declared.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The raw pointer does not prolong the life of the core object. It stays valid only while this
    // wrapper or another shared pointer holds that object, so it suits calls that finish before
    // the wrapper can go away.
    QGVImpl::ClosestFacilityParametersImpl *rtClosestFacilityParametersImpl() const { return m_impl.get(); }
    // The caller becomes a co-owner, so the core parameters survive even if the QML object is
    // destroyed first, say while a solve still uses them. It is the same object and not a
    // snapshot: a later change through either owner is seen by both.
    std::shared_ptr<QGVImpl::ClosestFacilityParametersImpl> rtClosestFacilityParametersImplSP() const
    {
        return m_impl;
    }

    // Returned by value, so appending to the result changes only the caller's copy. To add a name,
    // append to that copy and pass the whole list to the setter.
    QStringList accumulateAttributeNames() const;
    void setAccumulateAttributeNames(const QStringList &value);
    QmlTravelMode *travelMode() const;
    void setTravelMode(QmlTravelMode *value);
    int defaultTargetFacilityCount() const;
    void setDefaultTargetFacilityCount(int value);
    // One cutoff, where QmlServiceAreaParameters takes a list. Code shared between the two has to
    // wrap or unwrap the value: 5.0 here corresponds to the list {5.0} there.
    double defaultImpedanceCutoff() const;
    void setDefaultImpedanceCutoff(double value);
    QDateTime startTime() const;
    void setStartTime(const QDateTime &value);
    // The start time and its usage are separate properties with separate signals. A script that
    // changes both makes two writes, and a handler for the first can run before the second is
    // made.
    QmlEnums::StartTimeUsage startTimeUsage() const;
    void setStartTimeUsage(QmlEnums::StartTimeUsage value);
    QmlEnums::TravelDirection travelDirection() const;
    void setTravelDirection(QmlEnums::TravelDirection value);
    QmlEnums::RouteShapeType routeShapeType() const;
    void setRouteShapeType(QmlEnums::RouteShapeType value);
    QmlSpatialReference *outputSpatialReference() const;
    void setOutputSpatialReference(QmlSpatialReference *value);
    // One flag for each barrier geometry, to be set independently. QmlClosestFacilityResult
    // likewise has a separate list for each of the three.
    bool returnPointBarriers() const;
    void setReturnPointBarriers(bool value);
    bool returnPolylineBarriers() const;
    void setReturnPolylineBarriers(bool value);
    bool returnPolygonBarriers() const;
    void setReturnPolygonBarriers(bool value);
    bool returnDirections() const;
    void setReturnDirections(bool value);
    bool returnRoutes() const;
    void setReturnRoutes(bool value);
    QString directionsLanguage() const;
    void setDirectionsLanguage(const QString &value);
    QmlEnums::DirectionsStyle directionsStyle() const;
    void setDirectionsStyle(QmlEnums::DirectionsStyle value);
    QmlEnums::UnitSystem directionsDistanceUnits() const;
    void setDirectionsDistanceUnits(QmlEnums::UnitSystem value);

    // A where clause can be read back, unlike the facilities, incidents and barriers below. A
    // property getter could not take the source name, so this is a pair of invokable methods
    // without a change signal, and a QML binding that calls it is not run again when the clause
    // changes.
    Q_INVOKABLE QString searchWhereClause(const QString &sourceName) const;
    Q_INVOKABLE void setSearchWhereClause(const QString &sourceName, const QString &searchWhereClause);
    // The clear and set methods from here on have no getter and no signal. A script that needs to
    // know later what it handed over must keep its own copy.
    Q_INVOKABLE void clearFacilities();
    // QVariant accepts whatever the script passes, so the signature does not catch a value of the
    // wrong type. Checking and converting it is left to the definition.
    Q_INVOKABLE void setFacilities(const QVariant &facilities);
    // Supplies the facilities as a table and a query in place of a script value. A script's null
    // arrives as a null pointer, so either argument can be null.
    Q_INVOKABLE void setFacilitiesWithFeatureTable(
        QmlTerrikFeatureTable *featureTable, QmlQueryParameters *queryParameters);
    // Incidents belong to this class alone; the service area parameters have no counterpart. In
    // the result, a route is picked by a facility index together with an incident index.
    Q_INVOKABLE void clearIncidents();
    Q_INVOKABLE void setIncidents(const QVariant &incidents);
    Q_INVOKABLE void setIncidentsWithFeatureTable(
        QmlTerrikFeatureTable *featureTable, QmlQueryParameters *queryParameters);
    // Barriers are split by geometry, and no single method is declared that clears them all.
    // Starting over takes clearPointBarriers, clearPolylineBarriers and clearPolygonBarriers.
    Q_INVOKABLE void clearPointBarriers();
    Q_INVOKABLE void setPointBarriers(const QVariant &pointBarriers);
    Q_INVOKABLE void setPointBarriersWithFeatureTable(
        QmlTerrikFeatureTable *featureTable, QmlQueryParameters *queryParameters);
    Q_INVOKABLE void clearPolylineBarriers();
    Q_INVOKABLE void setPolylineBarriers(const QVariant &polylineBarriers);
    Q_INVOKABLE void setPolylineBarriersWithFeatureTable(
        QmlTerrikFeatureTable *featureTable, QmlQueryParameters *queryParameters);
    Q_INVOKABLE void clearPolygonBarriers();
    Q_INVOKABLE void setPolygonBarriers(const QVariant &polygonBarriers);
    Q_INVOKABLE void setPolygonBarriersWithFeatureTable(
        QmlTerrikFeatureTable *featureTable, QmlQueryParameters *queryParameters);

signals:
    // The bodies of these signals are generated by moc, so none is written by hand. Each is tied
    // to its property by the name after NOTIFY, which is why the order here may differ from the
    // order above. Renaming a signal means changing its Q_PROPERTY too, or the build fails. No
    // value is sent along: a handler reads the property again.
    void accumulateAttributeNamesChanged();
    void travelModeChanged();
    void defaultTargetFacilityCountChanged();
    void defaultImpedanceCutoffChanged();
    void startTimeChanged();
    void startTimeUsageChanged();
    void travelDirectionChanged();
    void routeShapeTypeChanged();
    void outputSpatialReferenceChanged();
    void returnPointBarriersChanged();
    void returnPolylineBarriersChanged();
    void returnPolygonBarriersChanged();
    void returnRoutesChanged();
    void returnDirectionsChanged();
    void directionsDistanceUnitsChanged();
    void directionsLanguageChanged();
    void directionsStyleChanged();

private:
    // Shared and not solely owned, so that whoever took a copy through
    // rtClosestFacilityParametersImplSP can outlive this wrapper.
    std::shared_ptr<QGVImpl::ClosestFacilityParametersImpl> m_impl;
};

// What one service area solve takes ("ServiceAreaParameters"), made by the service area task.
class QmlServiceAreaParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList accumulateAttributeNames READ accumulateAttributeNames WRITE
            setAccumulateAttributeNames NOTIFY accumulateAttributeNamesChanged)
    Q_PROPERTY(QmlTravelMode *travelMode READ travelMode WRITE setTravelMode NOTIFY travelModeChanged)
    Q_PROPERTY(QDateTime startTime READ startTime WRITE setStartTime NOTIFY startTimeChanged)
    Q_PROPERTY(QmlSpatialReference *outputSpatialReference READ outputSpatialReference WRITE
            setOutputSpatialReference NOTIFY outputSpatialReferenceChanged)
    Q_PROPERTY(QList<double> defaultImpedanceCutoffs READ defaultImpedanceCutoffs WRITE
            setDefaultImpedanceCutoffs NOTIFY defaultImpedanceCutoffsChanged)
    Q_PROPERTY(QmlEnums::TravelDirection travelDirection READ travelDirection WRITE setTravelDirection NOTIFY
            travelDirectionChanged)
    Q_PROPERTY(double polygonBufferDistance READ polygonBufferDistance WRITE setPolygonBufferDistance NOTIFY
            polygonBufferDistanceChanged)
    Q_PROPERTY(QmlEnums::ServiceAreaPolygonDetail polygonDetail READ polygonDetail WRITE setPolygonDetail
            NOTIFY polygonDetailChanged)
    Q_PROPERTY(QmlEnums::ServiceAreaOverlapGeometry geometryAtOverlap READ geometryAtOverlap WRITE
            setGeometryAtOverlap NOTIFY geometryAtOverlapChanged)
    Q_PROPERTY(QmlEnums::ServiceAreaPolygonCutoffGeometry geometryAtCutoff READ geometryAtCutoff WRITE
            setGeometryAtCutoff NOTIFY geometryAtCutoffChanged)
    Q_PROPERTY(bool returnPointBarriers READ returnPointBarriers WRITE setReturnPointBarriers NOTIFY
            returnPointBarriersChanged)
    Q_PROPERTY(bool returnPolylineBarriers READ returnPolylineBarriers WRITE setReturnPolylineBarriers NOTIFY
            returnPolylineBarriersChanged)
    Q_PROPERTY(bool returnPolygonBarriers READ returnPolygonBarriers WRITE setReturnPolygonBarriers NOTIFY
            returnPolygonBarriersChanged)
    Q_PROPERTY(
        bool returnPolylines READ returnPolylines WRITE setReturnPolylines NOTIFY returnPolylinesChanged)
    Q_PROPERTY(bool returnPolygons READ returnPolygons WRITE setReturnPolygons NOTIFY returnPolygonsChanged)

public:
    // As with the closest facility class, both arguments are required, so QML cannot declare one
    // of these as an element.
    QmlServiceAreaParameters(
        const std::shared_ptr<QGVImpl::ServiceAreaParametersImpl> &impl, QObject *parent);
    ~QmlServiceAreaParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed, so it must not be deleted or kept beyond the wrapper's life. Longer work should
    // take the shared pointer from the accessor below.
    QGVImpl::ServiceAreaParametersImpl *rtServiceAreaParametersImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::ServiceAreaParametersImpl> rtServiceAreaParametersImplSP() const
    {
        return m_impl;
    }

    QStringList accumulateAttributeNames() const;
    void setAccumulateAttributeNames(const QStringList &value);
    QmlTravelMode *travelMode() const;
    void setTravelMode(QmlTravelMode *value);
    QDateTime startTime() const;
    void setStartTime(const QDateTime &value);
    QmlSpatialReference *outputSpatialReference() const;
    void setOutputSpatialReference(QmlSpatialReference *value);
    // The list is a copy, so changing it in C++ has no effect until it goes back through the
    // setter. To turn {5, 10} into {5, 10, 15}, read it, append 15 and set all three values.
    QList<double> defaultImpedanceCutoffs() const;
    void setDefaultImpedanceCutoffs(const QList<double> &value);
    QmlEnums::TravelDirection travelDirection() const;
    void setTravelDirection(QmlEnums::TravelDirection value);
    // A bare number: this class has no property that names its unit.
    double polygonBufferDistance() const;
    void setPolygonBufferDistance(double value);
    // Detail, overlap and cutoff geometry are three distinct enum types, so passing a value of one
    // to the setter of another is a compile error in C++.
    QmlEnums::ServiceAreaPolygonDetail polygonDetail() const;
    void setPolygonDetail(QmlEnums::ServiceAreaPolygonDetail value);
    QmlEnums::ServiceAreaOverlapGeometry geometryAtOverlap() const;
    void setGeometryAtOverlap(QmlEnums::ServiceAreaOverlapGeometry value);
    QmlEnums::ServiceAreaPolygonCutoffGeometry geometryAtCutoff() const;
    void setGeometryAtCutoff(QmlEnums::ServiceAreaPolygonCutoffGeometry value);
    bool returnPointBarriers() const;
    void setReturnPointBarriers(bool value);
    bool returnPolylineBarriers() const;
    void setReturnPolylineBarriers(bool value);
    bool returnPolygonBarriers() const;
    void setReturnPolygonBarriers(bool value);
    // Polylines and polygons are switched by two independent flags. The service area result also
    // keeps them apart, with one method for each that takes a facility index.
    bool returnPolylines() const;
    void setReturnPolylines(bool value);
    bool returnPolygons() const;
    void setReturnPolygons(bool value);

    // The inputs follow the same pattern as in the closest facility class: they can be set or
    // cleared, but have no getter and no signal.
    Q_INVOKABLE void clearFacilities();
    Q_INVOKABLE void setFacilities(const QVariant &facilities);
    Q_INVOKABLE void setFacilitiesWithFeatureTable(
        QmlTerrikFeatureTable *featureTable, QmlQueryParameters *queryParameters);
    Q_INVOKABLE void clearPointBarriers();
    Q_INVOKABLE void setPointBarriers(const QVariant &pointBarriers);
    Q_INVOKABLE void setPointBarriersWithFeatureTable(
        QmlTerrikFeatureTable *featureTable, QmlQueryParameters *queryParameters);
    Q_INVOKABLE void clearPolylineBarriers();
    Q_INVOKABLE void setPolylineBarriers(const QVariant &polylineBarriers);
    Q_INVOKABLE void setPolylineBarriersWithFeatureTable(
        QmlTerrikFeatureTable *featureTable, QmlQueryParameters *queryParameters);
    Q_INVOKABLE void clearPolygonBarriers();
    Q_INVOKABLE void setPolygonBarriers(const QVariant &polygonBarriers);
    Q_INVOKABLE void setPolygonBarriersWithFeatureTable(
        QmlTerrikFeatureTable *featureTable, QmlQueryParameters *queryParameters);

signals:
    // These cover the properties only. A change to facilities or barriers has no signal that a QML
    // binding could follow.
    void accumulateAttributeNamesChanged();
    void travelModeChanged();
    void startTimeChanged();
    void outputSpatialReferenceChanged();
    void defaultImpedanceCutoffsChanged();
    void travelDirectionChanged();
    void polygonBufferDistanceChanged();
    void polygonDetailChanged();
    void geometryAtOverlapChanged();
    void geometryAtCutoffChanged();
    void returnPointBarriersChanged();
    void returnPolylineBarriersChanged();
    void returnPolygonBarriersChanged();
    void returnPolylinesChanged();
    void returnPolygonsChanged();

private:
    std::shared_ptr<QGVImpl::ServiceAreaParametersImpl> m_impl;
};
