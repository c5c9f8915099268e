/*
 * Gives QML a typed view of one set of route-solving inputs held by a core object. Plain settings
 * are properties, each with a getter, a setter and a change signal, so script can bind to them.
 * Stops, barriers and per-source search clauses go in through invokable methods instead, and of
 * these only the search clause can be read again. When a solve starts, the route task takes the
 * shared core pointer out of the wrapper, so settings meant for that solve have to be made before
 * the call.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace QGVImpl {
// Declared only, so users of this header don't pull in the core. That is enough to hold a
// shared_ptr and hand out its raw pointer, but the conversion to ObjectImpl needs the full class,
// which is why rtObjectImplSP has no body here.
class RouteParametersImpl;
} // namespace QGVImpl

class QmlQueryParameters;
class QmlSpatialReference;
class QmlTerrikFeatureTable;
class QmlTravelMode;

// What one route solve takes ("RouteParameters"), made by the route task. Everything lives in the core's
// parameters; stops and barriers are handed over and cannot be read back.
class QmlRouteParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList accumulateAttributeNames READ accumulateAttributeNames WRITE
            setAccumulateAttributeNames NOTIFY accumulateAttributeNamesChanged)
    Q_PROPERTY(QmlEnums::UnitSystem directionsDistanceUnits READ directionsDistanceUnits WRITE
            setDirectionsDistanceUnits NOTIFY directionsDistanceUnitsChanged)
    Q_PROPERTY(QString directionsLanguage READ directionsLanguage WRITE setDirectionsLanguage NOTIFY
            directionsLanguageChanged)
    Q_PROPERTY(QmlEnums::DirectionsStyle directionsStyle READ directionsStyle WRITE setDirectionsStyle NOTIFY
            directionsStyleChanged)
    Q_PROPERTY(QDateTime startTime READ startTime WRITE setStartTime NOTIFY startTimeChanged)
    Q_PROPERTY(QmlSpatialReference *outputSpatialReference READ outputSpatialReference WRITE
            setOutputSpatialReference NOTIFY outputSpatialReferenceChanged)
    Q_PROPERTY(QmlEnums::RouteShapeType routeShapeType READ routeShapeType WRITE setRouteShapeType NOTIFY
            routeShapeTypeChanged)
    Q_PROPERTY(QmlTravelMode *travelMode READ travelMode WRITE setTravelMode NOTIFY travelModeChanged)
    Q_PROPERTY(
        bool findBestSequence READ findBestSequence WRITE setFindBestSequence NOTIFY findBestSequenceChanged)
    Q_PROPERTY(bool preserveFirstStop READ preserveFirstStop WRITE setPreserveFirstStop NOTIFY
            preserveFirstStopChanged)
    Q_PROPERTY(
        bool preserveLastStop READ preserveLastStop WRITE setPreserveLastStop NOTIFY preserveLastStopChanged)
    Q_PROPERTY(
        bool returnDirections READ returnDirections WRITE setReturnDirections NOTIFY returnDirectionsChanged)
    Q_PROPERTY(bool returnPointBarriers READ returnPointBarriers WRITE setReturnPointBarriers NOTIFY
            returnPointBarriersChanged)
    Q_PROPERTY(bool returnPolygonBarriers READ returnPolygonBarriers WRITE setReturnPolygonBarriers NOTIFY
            returnPolygonBarriersChanged)
    Q_PROPERTY(bool returnPolylineBarriers READ returnPolylineBarriers WRITE setReturnPolylineBarriers NOTIFY
            returnPolylineBarriersChanged)
    Q_PROPERTY(bool returnRoutes READ returnRoutes WRITE setReturnRoutes NOTIFY returnRoutesChanged)
    Q_PROPERTY(bool returnStops READ returnStops WRITE setReturnStops NOTIFY returnStopsChanged)

public:
    // Takes a share in core parameters that already exist. There is no constructor without
    // arguments, so QML can't create this type as an element; script gets it ready-made, for
    // example as a result of the route task.
    QmlRouteParameters(const std::shared_ptr<QGVImpl::RouteParametersImpl> &impl, QObject *parent);
    // Gives up this wrapper's share only. Core parameters that someone else still holds, for
    // example through rtRouteParametersImplSP, live on.
    ~QmlRouteParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // A borrowed pointer, valid only while some shared pointer holds the object. Code that may
    // outlive the wrapper needs rtRouteParametersImplSP instead.
    QGVImpl::RouteParametersImpl *rtRouteParametersImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::RouteParametersImpl> rtRouteParametersImplSP() const { return m_impl; }

    // Returned by value, so C++ code that edits the list has to pass it back through the setter
    // for the edit to count.
    QStringList accumulateAttributeNames() const;
    void setAccumulateAttributeNames(const QStringList &value);
    QmlEnums::UnitSystem directionsDistanceUnits() const;
    void setDirectionsDistanceUnits(QmlEnums::UnitSystem value);
    QString directionsLanguage() const;
    void setDirectionsLanguage(const QString &value);
    QmlEnums::DirectionsStyle directionsStyle() const;
    void setDirectionsStyle(QmlEnums::DirectionsStyle value);
    QDateTime startTime() const;
    void setStartTime(const QDateTime &value);
    QmlSpatialReference *outputSpatialReference() const;
    void setOutputSpatialReference(QmlSpatialReference *value);
    QmlEnums::RouteShapeType routeShapeType() const;
    void setRouteShapeType(QmlEnums::RouteShapeType value);
    QmlTravelMode *travelMode() const;
    void setTravelMode(QmlTravelMode *value);
    bool findBestSequence() const;
    void setFindBestSequence(bool value);
    bool preserveFirstStop() const;
    void setPreserveFirstStop(bool value);
    bool preserveLastStop() const;
    void setPreserveLastStop(bool value);
    bool returnDirections() const;
    void setReturnDirections(bool value);
    bool returnPointBarriers() const;
    void setReturnPointBarriers(bool value);
    bool returnPolygonBarriers() const;
    void setReturnPolygonBarriers(bool value);
    bool returnPolylineBarriers() const;
    void setReturnPolylineBarriers(bool value);
    bool returnRoutes() const;
    void setReturnRoutes(bool value);
    bool returnStops() const;
    void setReturnStops(bool value);

    // Needs the source's name, which a property can't take, so clauses have no change signal. A
    // QML binding that calls this isn't run again after setSearchWhereClause.
    Q_INVOKABLE QString searchWhereClause(const QString &sourceName) const;
    Q_INVOKABLE void setSearchWhereClause(const QString &sourceName, const QString &searchWhereClause);
    Q_INVOKABLE void clearStops();
    // A QVariant accepts any kind of value, so neither the signature nor the compiler tells a
    // caller which ones the method can use.
    Q_INVOKABLE void setStops(const QVariant &stops);
    // Describes the stops by a table and a query in place of a list of values. As with the other
    // stop and barrier methods, no signal of this class stands for the change.
    Q_INVOKABLE void setStopsWithFeatureTable(
        QmlTerrikFeatureTable *featureTable, QmlQueryParameters *queryParameters);
    Q_INVOKABLE void clearPointBarriers();
    Q_INVOKABLE void setPointBarriers(const QVariant &pointBarriers);
    Q_INVOKABLE void setPointBarriersWithFeatureTable(
        QmlTerrikFeatureTable *featureTable, QmlQueryParameters *queryParameters);
    Q_INVOKABLE void clearPolygonBarriers();
    Q_INVOKABLE void setPolygonBarriers(const QVariant &polygonBarriers);
    Q_INVOKABLE void setPolygonBarriersWithFeatureTable(
        QmlTerrikFeatureTable *featureTable, QmlQueryParameters *queryParameters);
    Q_INVOKABLE void clearPolylineBarriers();
    Q_INVOKABLE void setPolylineBarriers(const QVariant &polylineBarriers);
    Q_INVOKABLE void setPolylineBarriersWithFeatureTable(
        QmlTerrikFeatureTable *featureTable, QmlQueryParameters *queryParameters);

signals:
    // The signals pair one to one with the properties above. A new writable property needs its
    // own, or bindings that read it keep showing the old value.
    void accumulateAttributeNamesChanged();
    void directionsDistanceUnitsChanged();
    void directionsLanguageChanged();
    void directionsStyleChanged();
    void startTimeChanged();
    void outputSpatialReferenceChanged();
    void routeShapeTypeChanged();
    void travelModeChanged();
    void findBestSequenceChanged();
    void preserveFirstStopChanged();
    void preserveLastStopChanged();
    void returnDirectionsChanged();
    void returnPointBarriersChanged();
    void returnPolygonBarriersChanged();
    void returnPolylineBarriersChanged();
    void returnRoutesChanged();
    void returnStopsChanged();

private:
    // The only data member: settings aren't cached in the wrapper, so two wrappers around the same
    // core object read the same values.
    std::shared_ptr<QGVImpl::RouteParametersImpl> m_impl;
};
