#pragma once

#include "LoadableImpl.h"
#include "NetworkDatabase.h"
#include "NetworkSolver.h"
#include "NetworkTableInput.h"
#include "RemoteResourceImpl.h"
#include "TaskWatcherImpl.h"

#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace QGVImpl {

class GeometryImpl;
class NetworkInputImpl;
class PointBarrierImpl;
class PointImpl;
class PolygonBarrierImpl;
class PolylineBarrierImpl;
class RouteTaskInfoImpl;
class SpatialReferenceImpl;
class TransportationNetworkDatasetImpl;
class TravelModeImpl;

// What the route, closest facility and service area tasks share: the network source and its loading.
//
// A file: URL (pathToDatabase) or a transportation network dataset names a network database
// (NetworkDatabase); networkName picks the network in it (the dataset's name for a dataset; empty with one
// network takes it). An http(s) URL fails the load with "Routing services are not supported by this core:
// <url>".
//
// Locating an input: a network location with a source object id is used as given (the edge of that id, at
// the position); otherwise the point, projected to the network's reference, snaps to the nearest edge of a
// source whose where clause admits it. Within 5,000 m the input is located on the closest edge, otherwise not
// located.
//
// Operations answer a watcher and complete through the core's scheduler. A failure is reported through
// errorOccurred() first, then the operation completes with an empty result.
class NetworkTaskImpl : public LoadableImpl
{
    Q_OBJECT

public:
    static constexpr double locateLimitMetres = 5000;

    NetworkTaskImpl();
    ~NetworkTaskImpl() override;

    RemoteResourceImpl *remoteResource() { return &m_resource; }
    const RemoteResourceImpl *remoteResource() const { return &m_resource; }
    QUrl url() const { return m_resource.url(); }
    // The source set last is the one loaded.
    void setUrl(const QUrl &url)
    {
        m_resource.setUrl(url);
        m_fromUrl = true;
    }
    QString databasePath() const { return m_path; }
    void setDatabasePath(const QString &path)
    {
        m_path = path;
        m_fromUrl = false;
    }
    QString networkName() const { return m_networkName; }
    void setNetworkName(const QString &name) { m_networkName = name; }
    std::shared_ptr<TransportationNetworkDatasetImpl> transportationNetworkDataset() const
    {
        return m_dataset;
    }
    void setTransportationNetworkDataset(const std::shared_ptr<TransportationNetworkDatasetImpl> &dataset)
    {
        m_dataset = dataset;
    }

    // Null until loaded.
    std::shared_ptr<const NetworkDatabase> network() const { return m_network; }
    std::shared_ptr<RouteTaskInfoImpl> info() const { return m_info; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }

    // Cancels a running operation of this task; false for an unknown or finished one.
    bool cancelTask(const QUuid &taskId);

    // Plain inputs for the solvers (GUI thread only).
    struct Input
    {
        QString name;
        bool hasPoint = false;
        QPointF point; // in the network's reference
        qint64 objectId = -1; // given network location, else -1
        double position = 0;
        QHash<QString, double> addedCosts;
    };
    Input inputOf(const NetworkInputImpl &input) const;
    // The travel mode a solve uses: the given one over the network's default for what it leaves empty.
    NetworkDatabase::TravelMode travelModeOf(const std::shared_ptr<TravelModeImpl> &mode) const;
    // The edges a source's search where clause admits, per source with a clause (the others admit all).
    using Admitted = QHash<QString, QSet<qint64>>;
    // False with *error for a clause that is refused or fails; empty clauses are left out.
    bool admittedBy(const QHash<QString, QString> &clauses, Admitted *admitted, QString *error) const;
    static bool admits(const Admitted &admitted, const NetworkDatabase::Edge &edge)
    {
        const auto found = admitted.constFind(edge.source);
        return found == admitted.constEnd() || found->contains(edge.id);
    }
    // Where an input lies; the location's edge is -1 when it is not located. Worker-safe.
    static NetworkDatabase::Location locate(const NetworkDatabase &network, const Input &input,
        const std::function<bool(const NetworkDatabase::Edge &)> &open);
    // The geometry of a point in the network's reference; null when it cannot be projected.
    std::shared_ptr<PointImpl> toNetwork(const std::shared_ptr<PointImpl> &point) const;
    std::shared_ptr<GeometryImpl> toNetworkGeometry(const std::shared_ptr<GeometryImpl> &geometry) const;
    // The barriers in the network's reference, costs taken of the travel mode's impedance.
    QVector<NetworkSolver::Barrier> barriersOf(const QList<std::shared_ptr<PointBarrierImpl>> &points,
        const QList<std::shared_ptr<PolylineBarrierImpl>> &lines,
        const QList<std::shared_ptr<PolygonBarrierImpl>> &areas,
        const NetworkDatabase::TravelMode &mode) const;
    // The solver of a loaded network for a travel mode and barriers.
    std::shared_ptr<const NetworkSolver> solverFor(
        const NetworkDatabase::TravelMode &mode, const QVector<NetworkSolver::Barrier> &barriers);
    // A copy of the network's default travel mode, for default parameters; null before loading.
    std::shared_ptr<TravelModeImpl> defaultTravelMode() const;

protected:
    // The id a completion carries: the operation's own, or the one it answers for.
    static QUuid answerId(const QUuid &answerAs, const QUuid &taskId)
    {
        return answerAs.isNull() ? taskId : answerAs;
    }
    void loadContent(const LoadDone &done) override;
    // A solve over the parameters' inputs (given holds the lists of the task's own kinds; the barriers are
    // added here): those from feature tables are read first (startWithTables), then solveWith runs.
    template<typename Task, typename Parameters, typename Result>
    std::shared_ptr<TaskWatcherImpl> solveOver(const std::shared_ptr<Parameters> &parameters,
        NetworkSolveInputs given,
        std::shared_ptr<TaskWatcherImpl> (Task::*solveWith)(
            const std::shared_ptr<Parameters> &, const NetworkSolveInputs &, const QUuid &),
        void (Task::*completed)(const QUuid &, const std::shared_ptr<Result> &))
    {
        QPointer<Task> self(static_cast<Task *>(this));
        if (!parameters)
            return (self.data()->*solveWith)(parameters, given, QUuid());
        given.pointBarriers = parameters->pointBarriers();
        given.polylineBarriers = parameters->polylineBarriers();
        given.polygonBarriers = parameters->polygonBarriers();
        auto watcher = startWithTables(
            this, given, parameters->tables(),
            [self, parameters, solveWith](const NetworkSolveInputs &inputs, const QUuid &answerAs) {
                return self ? (self.data()->*solveWith)(parameters, inputs, answerAs) : nullptr;
            },
            [self, completed](const QUuid &taskId, const QString &why) {
                if (!self)
                    return;
                self->reportError(why);
                emit(self.data()->*completed)(taskId, nullptr);
            });
        remember(watcher);
        return watcher;
    }
    // Parameters of the task's kind in the network's spatial reference with its default travel mode; null
    // before loading.
    template<typename Parameters>
    std::shared_ptr<Parameters> defaultParametersOf() const
    {
        if (!network())
            return nullptr;
        auto parameters = std::make_shared<Parameters>();
        parameters->setOutputSpatialReference(spatialReference());
        parameters->setTravelMode(defaultTravelMode());
        return parameters;
    }
    // The task's default parameters, delivered through completed (null, with an error, before loading).
    template<typename Task, typename Parameters>
    std::shared_ptr<TaskWatcherImpl> createDefaultParametersFor(
        void (Task::*completed)(const QUuid &, const std::shared_ptr<Parameters> &))
    {
        QPointer<Task> self(static_cast<Task *>(this));
        auto watcher = TaskWatcherImpl::start(this, [self, completed](const QUuid &taskId) {
            if (!self)
                return;
            const auto parameters = self->defaultParameters();
            if (!parameters) {
                NetworkTaskImpl *task = self.data();
                task->reportError(QStringLiteral("The %1 is not loaded").arg(task->taskName()));
            }
            emit(self.data()->*completed)(taskId, parameters);
        });
        remember(watcher);
        return watcher;
    }
    void remember(const std::shared_ptr<TaskWatcherImpl> &watcher);
    void reportError(const QString &message);
    // The name of the task in its errors.
    virtual QString taskName() const = 0;

    RemoteResourceImpl m_resource;

private:
    QString m_path;
    bool m_fromUrl = false;
    QString m_networkName;
    std::shared_ptr<TransportationNetworkDatasetImpl> m_dataset;
    std::shared_ptr<const NetworkDatabase> m_network;
    std::shared_ptr<RouteTaskInfoImpl> m_info;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    QHash<QUuid, std::weak_ptr<TaskWatcherImpl>> m_running;
    std::shared_ptr<const NetworkSolver> m_solver;
    std::shared_ptr<const NetworkDatabase> m_solverNetwork;
    QStringList m_solverMode;
};

} // namespace QGVImpl
