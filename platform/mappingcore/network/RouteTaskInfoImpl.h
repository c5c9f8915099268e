/*
 * Holds a network's description as a set of named values, each with a getter, a setter and a
 * starting value, and computes nothing itself. One object serves three kinds of analysis, so a
 * route reader also sees the facility and service area values, at their starting values unless
 * someone set them. The two aliases at the end name the same type: they cannot tell overloads
 * apart, and other headers must forward declare RouteTaskInfoImpl, since declaring an alias's name
 * as a class would conflict with it.
 */
#pragma once

#include "NetworkValue.h"
#include "ObjectImpl.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

namespace QGVImpl {

// Declarations are enough here because these types are held only through shared_ptr, which takes
// its deleter when the pointer is created. Code that looks inside a cost attribute or travel mode
// must include that type's own header.
class CostAttributeImpl;
class RestrictionAttributeImpl;
class SpatialReferenceImpl;
class TravelModeImpl;

// The description of a loaded network as the three network analysis tasks give it; each task reads the
// members of its kind.
class RouteTaskInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using CostAttributes = QMap<QString, std::shared_ptr<CostAttributeImpl>>;
    using RestrictionAttributes = QMap<QString, std::shared_ptr<RestrictionAttributeImpl>>;
    using TravelModes = QList<std::shared_ptr<TravelModeImpl>>;

    // A new object describes no network yet: its name, maps and travel modes are empty, and
    // startTime and outputSpatialReference are null.
    RouteTaskInfoImpl() = default;
    ~RouteTaskInfoImpl() override = default;

    // The arguments are type, getter, setter and starting value. The preprocessor splits at commas
    // outside parentheses, and braces or angle brackets do not protect them. Hence the map aliases
    // above and the parentheses around { 5, 10, 15 }, without which that entry would pass six
    // arguments instead of four.
    QGV_NETWORK_VALUE(QString, networkName, setNetworkName, {})
    QGV_NETWORK_VALUE(CostAttributes, costAttributes, setCostAttributes, {})
    QGV_NETWORK_VALUE(RestrictionAttributes, restrictionAttributes, setRestrictionAttributes, {})
    QGV_NETWORK_VALUE(QStringList, supportedRestrictionUsageParameterValues,
        setSupportedRestrictionUsageParameterValues, {})
    QGV_NETWORK_VALUE(TravelModes, travelModes, setTravelModes, {})
    QGV_NETWORK_VALUE(QString, defaultTravelModeName, setDefaultTravelModeName, {})
    QGV_NETWORK_VALUE(QStringList, accumulateAttributeNames, setAccumulateAttributeNames, {})
    QGV_NETWORK_VALUE(QDateTime, startTime, setStartTime, {})
    QGV_NETWORK_VALUE(
        std::shared_ptr<SpatialReferenceImpl>, outputSpatialReference, setOutputSpatialReference, nullptr)
    QGV_NETWORK_VALUE(int, directionsDistanceUnits, setDirectionsDistanceUnits, 1)
    QGV_NETWORK_VALUE(QString, directionsLanguage, setDirectionsLanguage, QStringLiteral("en"))
    QGV_NETWORK_VALUE(int, directionsStyle, setDirectionsStyle, 0)
    QGV_NETWORK_VALUE(int, routeShapeType, setRouteShapeType, 2)
    QGV_NETWORK_VALUE(QStringList, supportedLanguages, setSupportedLanguages, { QStringLiteral("en") })
    QGV_NETWORK_VALUE(bool, findBestSequence, setFindBestSequence, false)
    QGV_NETWORK_VALUE(bool, preserveFirstStop, setPreserveFirstStop, true)
    QGV_NETWORK_VALUE(bool, preserveLastStop, setPreserveLastStop, true)
    // Closest facility and service area.
    QGV_NETWORK_VALUE(int, startTimeUsage, setStartTimeUsage, 0)
    QGV_NETWORK_VALUE(int, defaultTargetFacilityCount, setDefaultTargetFacilityCount, 1)
    QGV_NETWORK_VALUE(double, defaultImpedanceCutoff, setDefaultImpedanceCutoff, 0)
    QGV_NETWORK_VALUE(int, travelDirection, setTravelDirection, 0)
    QGV_NETWORK_VALUE(
        QList<double>, defaultImpedanceCutoffs, setDefaultImpedanceCutoffs, (QList<double> { 5, 10, 15 }))
    QGV_NETWORK_VALUE(double, polygonBufferDistance, setPolygonBufferDistance, 100)
    QGV_NETWORK_VALUE(int, polygonDetail, setPolygonDetail, 1)
    QGV_NETWORK_VALUE(int, geometryAtOverlap, setGeometryAtOverlap, 0)
    QGV_NETWORK_VALUE(int, geometryAtCutoff, setGeometryAtCutoff, 0)
    QGV_NETWORK_VALUE(bool, returnPolylines, setReturnPolylines, false)
    QGV_NETWORK_VALUE(bool, returnPolygons, setReturnPolygons, true)
};

// The closest facility and service area tasks describe their network with the same object.
using ClosestFacilityTaskInfoImpl = RouteTaskInfoImpl;
using ServiceAreaTaskInfoImpl = RouteTaskInfoImpl;

} // namespace QGVImpl
