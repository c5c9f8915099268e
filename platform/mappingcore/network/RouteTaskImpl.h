#pragma once

#include "NetworkSolver.h"
#include "NetworkTaskImpl.h"
#include "RouteParametersImpl.h"

#include <QUuid>

#include <memory>

namespace QGVImpl {

class FeatureCollectionImpl;
class PortalItemImpl;
class RouteParametersImpl;
class RouteResultImpl;
class RouteTaskInfoImpl;
class TaskWatcherImpl;

// Routes over a network database (see NetworkTaskImpl and NetworkDatabase).
//
// Stops form one route per routeName, in the order given; findBestSequence reorders the stops between the
// first and last kept ones (every order up to 8 free stops, else nearest neighbour then 2-opt). Times run
// from startTime (now when null) by the travel mode's time attribute: arrival, departure, the wait before
// a time window's start and the violation after its end. Lengths are in metres; the route's name is
// "<first stop> - <last stop>". Directions are in English. Outputs are in outputSpatialReference.
//
// A route document (the data of a portal item) is JSON: {"network": file URL, "networkName", "travelMode",
// "stops": [{"name", "geometry"}], "pointBarriers", "polylineBarriers", "polygonBarriers"}, geometries in
// the core's JSON.
class RouteTaskImpl : public NetworkTaskImpl
{
    Q_OBJECT

public:
    RouteTaskImpl();
    ~RouteTaskImpl() override;

    // The process-wide task of the route task utility.
    static std::shared_ptr<RouteTaskImpl> instance();

    QString pathToDatabase() const { return databasePath(); }
    void setPathToDatabase(const QString &path) { setDatabasePath(path); }
    std::shared_ptr<RouteTaskInfoImpl> routeTaskInfo() const { return info(); }

    std::shared_ptr<TaskWatcherImpl> createDefaultParameters();
    std::shared_ptr<TaskWatcherImpl> createParameters(
        const std::shared_ptr<FeatureCollectionImpl> &collection);
    std::shared_ptr<TaskWatcherImpl> createParametersWithPortalItem(
        const std::shared_ptr<PortalItemImpl> &item);
    std::shared_ptr<TaskWatcherImpl> solveRoute(const std::shared_ptr<RouteParametersImpl> &parameters);
    std::shared_ptr<TaskWatcherImpl> createRouteResult(const std::shared_ptr<PortalItemImpl> &item);

    // The default parameters of the loaded network; null before loading.
    std::shared_ptr<RouteParametersImpl> defaultParameters() const;

    // A route document as read (see above): stops and barriers with their geometries.
    struct RouteDocument
    {
        QUrl network;
        QString networkName;
        QString travelMode;
        RouteParametersImpl::Stops stops;
        RouteParametersImpl::PointBarriers pointBarriers;
        RouteParametersImpl::PolylineBarriers polylineBarriers;
        RouteParametersImpl::PolygonBarriers polygonBarriers;
    };
    // False with *error set for text that is no route document.
    static bool readRouteDocument(const QByteArray &json, RouteDocument *document, QString *error);

signals:
    void createDefaultParametersCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::RouteParametersImpl> &parameters);
    void createParametersCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::RouteParametersImpl> &parameters);
    void createParametersWithPortalItemCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::RouteParametersImpl> &parameters);
    void solveRouteCompleted(const QUuid &taskId, const std::shared_ptr<QGVImpl::RouteResultImpl> &result);
    void createRouteResultCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::RouteResultImpl> &result);

protected:
    QString taskName() const override { return QStringLiteral("route task"); }

private:
    // The solve over the given inputs; its completion carries answerAs when that is set.
    std::shared_ptr<TaskWatcherImpl> solveRouteWith(const std::shared_ptr<RouteParametersImpl> &parameters,
        const NetworkSolveInputs &given, const QUuid &answerAs);
    // Fetches the item's data as a route document for the operation of the watcher; done runs on this
    // task's thread unless the operation was cancelled, with the document or the reason there is none.
    void fetchRouteDocument(const std::shared_ptr<PortalItemImpl> &item,
        const std::shared_ptr<TaskWatcherImpl> &watcher,
        std::function<void(const RouteDocument &document, const QString &error)> done);
    // The parameters of the network with the document's travel mode, stops and barriers; null with *error.
    std::shared_ptr<RouteParametersImpl> parametersOf(const RouteDocument &document, QString *error) const;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::RouteParametersImpl>)
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::RouteResultImpl>)
