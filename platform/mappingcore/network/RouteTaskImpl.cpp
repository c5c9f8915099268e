/*
 * Solves routes over a loaded network and builds the parameters for them from feature collections
 * or from JSON route documents held by portal items. A solve has three stages: solveRouteWith
 * turns the inputs into plain values on the calling side, routeSolve locates the stops, orders
 * them and finds the legs on a worker, and a completion callback turns that into result objects
 * and emits the signal. Operations return a watcher whose task id the completion signal carries,
 * and a failure is reported as an error before the signal goes out with a null result.
 * createRouteResult chains the pieces on a second task, because a document names its own network.
 * Callbacks hold the task through a QPointer and give up when it is gone.
 */
#include "RouteTaskImpl.h"

#include "AttributeListImpl.h"
#include "BarrierImpl.h"
#include "ErrorImpl.h"
#include "FeatureCollectionImpl.h"
#include "FeatureCollectionTableImpl.h"
#include "FeatureCollectionTableListImpl.h"
#include "FeatureImpl.h"
#include "GeometryEngineImpl.h"
#include "ItemImpl.h"
#include "NetworkOutput.h"
#include "NetworkSolver.h"
#include "NetworkTableInput.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "PortalItemImpl.h"
#include "RouteParametersImpl.h"
#include "RouteResultImpl.h"
#include "RouteTaskInfoImpl.h"
#include "SpatialReferenceImpl.h"
#include "StopImpl.h"
#include "TaskWatcherImpl.h"
#include "TravelModeImpl.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace QGVImpl {

namespace {

// A route document is small: a network's name and a few places.
constexpr qint64 routeDocumentMaxBytes = 16 * 1024 * 1024;
// Up to this many free stops every order is tried.
constexpr int routeExactSequenceLimit = 8;

// What the worker needs of a stop, as plain values, so that it does not touch the stop objects,
// which belong to the GUI thread. Stops with the same routeName form one route.
struct RouteStopInput
{
    NetworkTaskImpl::Input input;
    QString routeName;
};

// One route as the worker leaves it, still in the network's reference and without result objects.
struct RouteSolved
{
    QVector<int> order; // indexes of the stops, in visiting order
    // One fewer than the stops: leg i - 1 leads from the stop at order[i - 1] to the one at
    // order[i].
    QVector<NetworkSolver::Leg> legs;
    // Stays empty when directions are not asked for.
    QVector<NetworkSolver::Maneuver> maneuvers;
};

// What the worker hands to the completion. A non-empty error makes the whole solve fail, even if
// some routes were already solved.
struct RouteWork
{
    QString error;
    QVector<NetworkDatabase::Location> locations; // per stop
    QVector<RouteSolved> routes;
    // Index of the time attribute among the network's costs, or -1 without one; travel minutes
    // then stay 0.
    int timeIndex = -1;
};

// The order of the stops (indexes into matrix) with the least total cost, the first and last kept where
// asked.
QVector<int> routeBestSequence(const QVector<QVector<double>> &matrix, bool keepFirst, bool keepLast)
{
    // Rows are the stops left from and columns the stops reached. The two directions between a
    // pair may cost different amounts, so the matrix is not taken as symmetric.
    const int count = matrix.size();
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    auto total = [&matrix](const QVector<int> &sequence) {
        double sum = 0;
        for (int i = 1; i < sequence.size(); ++i)
            sum += matrix.at(sequence.at(i - 1)).at(sequence.at(i));
        return sum;
    };
    // The free part is the half-open range from begin to end. With 5 stops and both ends kept it
    // is 1 to 4, that is the positions 1, 2 and 3.
    const int begin = keepFirst ? 1 : 0;
    const int end = keepLast ? count - 1 : count;
    // With at most one free stop there is nothing to exchange, so the given order stands.
    if (end - begin <= 1)
        return order;
    // At the limit of 8 free stops this tries 40,320 orders; a ninth would make it 362,880, so
    // longer routes go to the heuristic below.
    if (end - begin <= routeExactSequenceLimit) {
        QVector<int> best = order;
        double bestCost = total(order);
        QVector<int> candidate = order;
        // next_permutation goes through all orders only when it starts from the ascending one, and
        // returns false once it wraps around to it.
        std::sort(candidate.begin() + begin, candidate.begin() + end);
        do {
            const double cost = total(candidate);
            // The strict comparison keeps the earlier order on a tie, so the stops stay as given
            // unless another order is really cheaper.
            if (cost < bestCost) {
                bestCost = cost;
                best = candidate;
            }
        } while (std::next_permutation(candidate.begin() + begin, candidate.begin() + end));
        return best;
    }
    // Nearest neighbour from the first stop, then 2-opt over the free part.
    QVector<int> sequence;
    QVector<bool> used(count, false);
    // The greedy walk starts at the first stop in either case. Without keepFirst, 2-opt may still
    // move it afterwards, because begin is then 0.
    int current = keepFirst ? 0 : order.at(begin);
    sequence.append(current);
    // Marking the kept last stop as used as well keeps the walk from visiting it midway; it is
    // appended once the others are placed.
    used[current] = true;
    if (keepLast)
        used[count - 1] = true;
    while (sequence.size() < (keepLast ? count - 1 : count)) {
        int next = -1;
        for (int j = 0; j < count; ++j) {
            // The first unused stop is taken whatever it costs, so next is a valid index as long
            // as one remains, which the loop condition ensures. On equal costs the lower index
            // wins.
            if (!used.at(j) && (next < 0 || matrix.at(current).at(j) < matrix.at(current).at(next)))
                next = j;
        }
        used[next] = true;
        sequence.append(next);
        current = next;
    }
    if (keepLast)
        sequence.append(count - 1);
    // Passes are repeated until a full one finds nothing better. The result is a local optimum,
    // not necessarily the cheapest order of all.
    for (bool improved = true; improved;) {
        improved = false;
        for (int i = begin; i < end - 1; ++i) {
            for (int k = i + 1; k < end; ++k) {
                QVector<int> swapped = sequence;
                // Reverses positions i to k, both included: with i = 1 and k = 3 the sequence 0 1
                // 2 3 4 becomes 0 3 2 1 4. Since i and k stay within the free part, kept ends do
                // not move.
                std::reverse(swapped.begin() + i, swapped.begin() + k + 1);
                // The whole sequence is summed again because the reversed stretch is travelled the
                // other way, where costs may differ. The small margin stops rounding noise from
                // counting as a gain, which could keep the loop swapping back and forth.
                if (total(swapped) + 1e-12 < total(sequence)) {
                    sequence = swapped;
                    improved = true;
                }
            }
        }
    }
    return sequence;
}

// Runs on a worker, so it works on plain values and shared const objects alone. It returns at the
// first failure with error set; one stop that cannot be located or one missing leg therefore fails
// all the routes of the solve.
RouteWork routeSolve(const std::shared_ptr<const NetworkDatabase> &network,
    const std::shared_ptr<const NetworkSolver> &shared, const NetworkTaskImpl::Admitted &admitted,
    const QVector<RouteStopInput> &stops, bool bestSequence, bool keepFirst, bool keepLast, bool directions,
    const TaskCancel &cancel)
{
    RouteWork work;
    const NetworkSolver &solver = *shared;
    // solveRouteWith does not check the solver it gets, so a travel mode or barrier problem comes
    // to light here.
    if (!solver.isValid()) {
        work.error = solver.error();
        return work;
    }
    work.timeIndex = solver.timeIndex();
    if (stops.size() < 2) {
        work.error = QStringLiteral("A route needs at least two stops");
        return work;
    }
    const auto &edges = network->edges();
    // An edge can take a stop if the solver leaves it open and the where clauses admit it.
    auto open = [&solver, &edges, &admitted](const NetworkDatabase::Edge &edge) {
        // The solver knows edges by index, which is found here from the edge's address. This holds
        // only for a reference into the network's own edge array; a copy of an edge would give a
        // meaningless index.
        return solver.isOpen(static_cast<int>(&edge - edges.constData()))
            && NetworkTaskImpl::admits(admitted, edge);
    };
    for (const auto &stop : stops) {
        const auto location = NetworkTaskImpl::locate(*network, stop.input, open);
        work.locations.append(location);
        // An edge of -1 means no admitted, open edge was within reach. The location was appended
        // just before, so locations still has one entry per stop tried.
        if (location.edge < 0) {
            work.error = QStringLiteral("Stop %1 is not located on the network").arg(stop.input.name);
            return work;
        }
    }
    // One route per route name, in the order the names first appear.
    QStringList names;
    // Runs parallel to names: groups[g] lists the stop indexes of the route names[g]. Stops named
    // A, B, A give the groups 0 2 and 1. Stops without a route name share the empty name and so
    // form one route.
    QVector<QVector<int>> groups;
    for (int i = 0; i < stops.size(); ++i) {
        int group = names.indexOf(stops.at(i).routeName);
        if (group < 0) {
            names.append(stops.at(i).routeName);
            groups.append(QVector<int>());
            group = groups.size() - 1;
        }
        groups[group].append(i);
    }
    for (const auto &group : qAsConst(groups)) {
        // Cancelling is checked between routes, so a route already under way is finished first.
        if (cancel.isCancelled())
            return work;
        if (group.size() < 2) {
            work.error = QStringLiteral("Route %1 has only one stop").arg(stops.at(group.first()).input.name);
            return work;
        }
        RouteSolved route;
        route.order = group;
        // With two stops the given order is kept, whether or not the ends are to be preserved.
        if (bestSequence && group.size() >= 3) {
            QVector<QVector<double>> matrix;
            QVector<NetworkDatabase::Location> targets;
            for (int index : group)
                targets.append(work.locations.at(index));
            // Builds one matrix row per stop, with the costs from it to every stop of the group in
            // the same order as the rows.
            for (int index : group)
                matrix.append(solver.costs(work.locations.at(index), targets, false));
            const QVector<int> sequence = routeBestSequence(matrix, keepFirst, keepLast);
            route.order.clear();
            // The sequence holds positions within the group and has to be mapped back to stop
            // indexes. For the group 1 4 6 the sequence 0 2 1 gives the order 1 6 4.
            for (int position : sequence)
                route.order.append(group.at(position));
        }
        // Collected in visiting order, because the directions name the stops as they are reached.
        QStringList stopNames;
        for (int i = 0; i < route.order.size(); ++i) {
            stopNames.append(stops.at(route.order.at(i)).input.name);
            // The first stop has a name but no leg leading to it.
            if (i == 0)
                continue;
            NetworkSolver::Leg leg;
            // Legs are searched again for the chosen order, since the matrix held costs and no
            // paths.
            if (!solver.leg(
                    work.locations.at(route.order.at(i - 1)), work.locations.at(route.order.at(i)), &leg)) {
                work.error = QStringLiteral("No route between %1 and %2")
                                 .arg(stops.at(route.order.at(i - 1)).input.name,
                                     stops.at(route.order.at(i)).input.name);
                return work;
            }
            route.legs.append(leg);
        }
        // Directions are made from all legs at once, with one more stop name than there are legs.
        if (directions)
            route.maneuvers = solver.directions(route.legs, stopNames);
        work.routes.append(route);
    }
    return work;
}

} // namespace

RouteTaskImpl::RouteTaskImpl()
{
    // Registers the shared pointer types with Qt's meta-type system, which queued signals and
    // QVariant need to carry them.
    qRegisterMetaType<std::shared_ptr<RouteParametersImpl>>();
    qRegisterMetaType<std::shared_ptr<RouteResultImpl>>();
}

RouteTaskImpl::~RouteTaskImpl() = default;

std::shared_ptr<RouteTaskImpl> RouteTaskImpl::instance()
{
    // Made on the first call and kept until the program ends, as the static pointer holds a
    // reference of its own.
    static std::shared_ptr<RouteTaskImpl> task = std::make_shared<RouteTaskImpl>();
    return task;
}

std::shared_ptr<RouteParametersImpl> RouteTaskImpl::defaultParameters() const
{
    return defaultParametersOf<RouteParametersImpl>();
}

std::shared_ptr<TaskWatcherImpl> RouteTaskImpl::createDefaultParameters()
{
    return createDefaultParametersFor(&RouteTaskImpl::createDefaultParametersCompleted);
}

std::shared_ptr<TaskWatcherImpl> RouteTaskImpl::createParameters(
    const std::shared_ptr<FeatureCollectionImpl> &collection)
{
    // Stops from the table "Stops" (points, named by the field "Name"), barriers from "PointBarriers",
    // "PolylineBarriers" and "PolygonBarriers"; other tables are left alone.
    QPointer<RouteTaskImpl> self(this);
    // This watcher has no work function: the callback below emits the completion signal and then
    // finishes it by hand.
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    // Runs once the collection is done loading, well or badly. Holding the watcher and the
    // collection in the callback keeps both alive until then.
    auto finish = [self, watcher, collection]() {
        // A watcher that is already done gets no second completion.
        if (!self || watcher->isDone())
            return;
        auto parameters = self->defaultParameters();
        QString error;
        if (!parameters)
            error = QStringLiteral("The route task is not loaded");
        else if (!collection
            || collection->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
            error = QStringLiteral("The feature collection could not be loaded");
        if (!error.isEmpty()) {
            self->reportError(error);
            emit self->createParametersCompleted(watcher->taskId(), nullptr);
            watcher->finish();
            return;
        }
        RouteParametersImpl::Stops stops;
        RouteParametersImpl::PointBarriers points;
        RouteParametersImpl::PolylineBarriers lines;
        RouteParametersImpl::PolygonBarriers areas;
        for (const auto &table : collection->tables()->elements()) {
            if (!table)
                continue;
            // A collection names its tables by their titles.
            const QString name = table->title().isEmpty() ? table->tableName() : table->title();
            // The iterator may be null, in which case the table adds nothing. A feature without
            // attributes still counts, with an empty name.
            for (auto features = table->iterator(); features && features->hasNext();) {
                const auto feature = features->next();
                if (!feature)
                    continue;
                const auto geometry = feature->geometry();
                const QString label = feature->attributes()
                    ? feature->attributes()->attributeValue(QStringLiteral("Name")).toString()
                    : QString();
                if (name == QLatin1String("Stops")) {
                    // A feature whose geometry is not of the table's kind is passed over without
                    // an error; a polygon in the table of stops adds no stop.
                    if (auto point = std::dynamic_pointer_cast<PointImpl>(geometry)) {
                        auto stop = std::make_shared<StopImpl>();
                        stop->setName(label);
                        stop->setGeometry(point);
                        stops.append(stop);
                    }
                } else if (name == QLatin1String("PointBarriers")) {
                    if (auto point = std::dynamic_pointer_cast<PointImpl>(geometry)) {
                        auto barrier = std::make_shared<PointBarrierImpl>();
                        barrier->setName(label);
                        barrier->setGeometry(point);
                        points.append(barrier);
                    }
                } else if (name == QLatin1String("PolylineBarriers")) {
                    if (auto line = std::dynamic_pointer_cast<PolylineImpl>(geometry)) {
                        auto barrier = std::make_shared<PolylineBarrierImpl>();
                        barrier->setName(label);
                        barrier->setGeometry(line);
                        lines.append(barrier);
                    }
                } else if (name == QLatin1String("PolygonBarriers")) {
                    if (auto area = std::dynamic_pointer_cast<PolygonImpl>(geometry)) {
                        auto barrier = std::make_shared<PolygonBarrierImpl>();
                        barrier->setName(label);
                        barrier->setGeometry(area);
                        areas.append(barrier);
                    }
                }
            }
        }
        // Sets all four lists, also the empty ones. Travel mode and spatial reference stay as
        // defaultParameters gave them.
        parameters->setStops(stops);
        parameters->setPointBarriers(points);
        parameters->setPolylineBarriers(lines);
        parameters->setPolygonBarriers(areas);
        emit self->createParametersCompleted(watcher->taskId(), parameters);
        watcher->finish();
    };
    // A missing collection takes this way too, and the callback reports it. The zero timer puts
    // the completion off until the caller holds the watcher and knows its task id.
    if (!collection || collection->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded) {
        QTimer::singleShot(0, this, finish);
    } else {
        // The handle lives on the heap because the callback that captures it is made before
        // connect returns the connection. With it the callback disconnects itself, so a later
        // reload of the collection does not run it again.
        auto loaded = std::make_shared<QMetaObject::Connection>();
        *loaded = connect(collection.get(), &LoadableImpl::doneLoading, this, [finish, loaded]() {
            disconnect(*loaded);
            finish();
        });
        // Started after connecting, so that a load which ends at once is still noticed.
        collection->load();
    }
    remember(watcher);
    return watcher;
}

// Turns the JSON text of a route document into stops and barriers. It writes to document only on
// success and to error only on failure, so a failed read leaves document as it was.
bool RouteTaskImpl::readRouteDocument(const QByteArray &json, RouteDocument *document, QString *error)
{
    const QJsonDocument read = QJsonDocument::fromJson(json);
    if (!read.isObject()) {
        *error = QStringLiteral("The route document is no JSON object");
        return false;
    }
    const QJsonObject root = read.object();
    RouteDocument result;
    // A missing member reads as an empty string, so the network's name and the travel mode are
    // optional here.
    result.network = QUrl(root.value(QStringLiteral("network")).toString());
    result.networkName = root.value(QStringLiteral("networkName")).toString();
    result.travelMode = root.value(QStringLiteral("travelMode")).toString();
    // Elements are {"name", "geometry"}; a barrier may also be a bare geometry.
    auto geometryOf = [](const QJsonValue &element, QString *name) {
        const QJsonObject object = element.toObject();
        // The presence of a geometry member tells a named element from a bare geometry, which is
        // the object itself and has no name.
        const bool named = object.contains(QStringLiteral("geometry"));
        *name = named ? object.value(QStringLiteral("name")).toString() : QString();
        const QJsonObject geometry = named ? object.value(QStringLiteral("geometry")).toObject() : object;
        // GeometryImpl reads geometry from text, so the parsed object is written out again first.
        // The dynamic casts of the callers reject a null or an unexpected kind of geometry.
        return GeometryImpl::fromJson(
            QString::fromUtf8(QJsonDocument(geometry).toJson(QJsonDocument::Compact)));
    };
    const QJsonArray stops = root.value(QStringLiteral("stops")).toArray();
    // A missing or empty list passes; routeSolve then refuses the solve for having fewer than two
    // stops.
    for (int i = 0; i < stops.size(); ++i) {
        QString name;
        const auto point = std::dynamic_pointer_cast<PointImpl>(geometryOf(stops.at(i), &name));
        if (!point) {
            *error = QStringLiteral("Stop %1 of the route document has no point").arg(i + 1);
            return false;
        }
        auto stop = std::make_shared<StopImpl>();
        // Unnamed stops are numbered from 1 by their place in the document, so the third one
        // becomes Stop 3 even if the first two have names. Errors and directions can then name
        // every stop.
        stop->setName(name.isEmpty() ? QStringLiteral("Stop %1").arg(i + 1) : name);
        stop->setGeometry(point);
        result.stops.append(stop);
    }
    // One reader for the three kinds of barrier. The list's element type gives the barrier class,
    // and the return type of its geometry() gives the shape the JSON must hold, so the list passed
    // in decides what is accepted.
    auto barriers = [&](const char *member, auto *list, const QString &kind) {
        using Barrier = typename std::remove_reference_t<decltype(*list)>::value_type::element_type;
        using Shape =
            typename std::remove_reference_t<decltype(std::declval<Barrier>().geometry())>::element_type;
        // A missing list gives no barriers and is no error.
        const QJsonArray elements = root.value(QLatin1String(member)).toArray();
        for (int i = 0; i < elements.size(); ++i) {
            QString name;
            const auto shape = std::dynamic_pointer_cast<Shape>(geometryOf(elements.at(i), &name));
            if (!shape) {
                *error = QStringLiteral("%1 barrier %2 of the route document has no %3")
                             .arg(kind)
                             .arg(i + 1)
                             .arg(kind.toLower());
                return false;
            }
            auto barrier = std::make_shared<Barrier>();
            barrier->setName(name);
            barrier->setGeometry(shape);
            list->append(barrier);
        }
        return true;
    };
    // The first list that fails ends the reading, so error describes that one failure.
    if (!barriers("pointBarriers", &result.pointBarriers, QStringLiteral("Point"))
        || !barriers("polylineBarriers", &result.polylineBarriers, QStringLiteral("Polyline"))
        || !barriers("polygonBarriers", &result.polygonBarriers, QStringLiteral("Polygon")))
        return false;
    *document = result;
    return true;
}

// Downloads the item's data and calls done with the parsed document or an error text. It calls
// done only while this task exists and the watcher is not done, so the callers' callbacks use
// their task pointer without checking it.
void RouteTaskImpl::fetchRouteDocument(const std::shared_ptr<PortalItemImpl> &item,
    const std::shared_ptr<TaskWatcherImpl> &watcher,
    std::function<void(const RouteDocument &document, const QString &error)> done)
{
    QPointer<RouteTaskImpl> self(this);
    if (!item) {
        // Even this immediate failure comes through the event loop, after the caller has returned
        // its watcher.
        QTimer::singleShot(0, this, [self, watcher, done]() {
            if (self && !watcher->isDone())
                done(RouteDocument(), QStringLiteral("No portal item"));
        });
        return;
    }
    // The download goes to a temporary folder that is deleted with its last reference. The
    // callback captures the pointer to keep the folder until the file has been read.
    auto folder = std::make_shared<QTemporaryDir>();
    const QString target = folder->filePath(QStringLiteral("route.json"));
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(item.get(), &ItemImpl::fetchDataCompleted, this,
        [self, watcher, done, folder, target, connection](bool success) {
            // The item may be fetched again for other purposes, so this callback answers a single
            // completion.
            disconnect(*connection);
            if (!self || watcher->isDone())
                return;
            QFile file(target);
            RouteDocument document;
            QString error;
            // The size is checked before the file is opened, so an oversized document is not read
            // into memory. A file of exactly the limit still passes.
            if (!success || file.size() > routeDocumentMaxBytes || !file.open(QIODevice::ReadOnly))
                error = QStringLiteral("The item's route document could not be fetched");
            else
                readRouteDocument(file.readAll(), &document, &error);
            done(document, error);
        });
    item->fetchData(target);
}

// Starts from the task's default parameters and puts the document's content over them. It needs
// the task to be loaded and returns null with error set if it is not, or if the document names an
// unknown travel mode.
std::shared_ptr<RouteParametersImpl> RouteTaskImpl::parametersOf(
    const RouteDocument &document, QString *error) const
{
    auto parameters = defaultParameters();
    if (!parameters) {
        *error = QStringLiteral("The route task is not loaded");
        return nullptr;
    }
    // Without a travel mode in the document the network's default one stays.
    if (!document.travelMode.isEmpty()) {
        const auto modes = info()->travelModes();
        const auto mode = std::find_if(
            modes.cbegin(), modes.cend(), [&document](const std::shared_ptr<TravelModeImpl> &given) {
                // Names have to match exactly, upper and lower case included.
                return given->name() == document.travelMode;
            });
        if (mode == modes.cend()) {
            *error = QStringLiteral("The network has no travel mode %1").arg(document.travelMode);
            return nullptr;
        }
        // The parameters get a travel mode object of their own, so changing it does not alter the
        // one listed in the task's info.
        auto copy = std::make_shared<TravelModeImpl>();
        copy->setName((*mode)->name());
        copy->setType((*mode)->type());
        copy->setImpedanceAttributeName((*mode)->impedanceAttributeName());
        copy->setTimeAttributeName((*mode)->timeAttributeName());
        copy->setDistanceAttributeName((*mode)->distanceAttributeName());
        copy->setRestrictionAttributeNames((*mode)->restrictionAttributeNames());
        parameters->setTravelMode(copy);
    }
    parameters->setStops(document.stops);
    parameters->setPointBarriers(document.pointBarriers);
    parameters->setPolylineBarriers(document.polylineBarriers);
    parameters->setPolygonBarriers(document.polygonBarriers);
    return parameters;
}

std::shared_ptr<TaskWatcherImpl> RouteTaskImpl::createParametersWithPortalItem(
    const std::shared_ptr<PortalItemImpl> &item)
{
    QPointer<RouteTaskImpl> self(this);
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    // The error is taken by value so that parametersOf can write its own failure into it. Null
    // parameters therefore come with a reason to report, whichever of the two steps failed.
    fetchRouteDocument(item, watcher, [self, watcher](const RouteDocument &document, QString error) {
        std::shared_ptr<RouteParametersImpl> parameters;
        if (error.isEmpty())
            parameters = self->parametersOf(document, &error);
        if (!parameters)
            self->reportError(error);
        emit self->createParametersWithPortalItemCompleted(watcher->taskId(), parameters);
        watcher->finish();
    });
    remember(watcher);
    return watcher;
}

std::shared_ptr<TaskWatcherImpl> RouteTaskImpl::createRouteResult(const std::shared_ptr<PortalItemImpl> &item)
{
    // The document names its own network: a task of its own loads it and solves there.
    QPointer<RouteTaskImpl> self(this);
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    // Ends the operation with an error and a null result. It uses the task unchecked, so each
    // caller makes sure first that the task still exists and the watcher is not done.
    auto fail = [self, watcher](const QString &error) {
        self->reportError(error);
        emit self->createRouteResultCompleted(watcher->taskId(), nullptr);
        watcher->finish();
    };
    fetchRouteDocument(
        item, watcher, [self, watcher, fail](const RouteDocument &document, const QString &error) {
            if (!error.isEmpty()) {
                fail(error);
                return;
            }
            // The solving task lives until its operation ends; it is released after the signal that ends it.
            auto keep = std::make_shared<std::shared_ptr<RouteTaskImpl>>(std::make_shared<RouteTaskImpl>());
            // A plain pointer for the callbacks. The ownership stays with keep, which release
            // carries into them.
            RouteTaskImpl *solving = keep->get();
            // The callbacks run inside signals of the solving task, and deleting a sender while it
            // is emitting would pull the object away under its own code. The zero timer lets the
            // signal return first.
            auto release = [self, keep]() {
                if (self)
                    QTimer::singleShot(0, self, [keep]() { keep->reset(); });
            };
            if (document.network.isLocalFile())
                solving->setDatabasePath(document.network.toLocalFile());
            else
                solving->setUrl(document.network);
            solving->setNetworkName(document.networkName);
            auto loaded = std::make_shared<QMetaObject::Connection>();
            *loaded = connect(solving, &LoadableImpl::doneLoading, self,
                [self, watcher, fail, solving, release, document, loaded](
                    const std::shared_ptr<ErrorImpl> &loadError) {
                    // This callback starts the solve, so it must run for one load only.
                    disconnect(*loaded);
                    if (!self || watcher->isDone()) {
                        release();
                        return;
                    }
                    // A load error and a failure of parametersOf share one text. Parameters are
                    // not tried after a failed load, which keeps the load's own message.
                    QString why = loadError ? loadError->message() : QString();
                    const auto parameters = why.isEmpty() ? solving->parametersOf(document, &why) : nullptr;
                    if (!parameters) {
                        release();
                        fail(why);
                        return;
                    }
                    // The completion signal carries no reason, so the message is kept here. A
                    // failing solve reports its error before it completes, so the text is there
                    // when the completion callback reads it.
                    auto failure = std::make_shared<QString>();
                    connect(solving, &NetworkTaskImpl::errorOccurred, self,
                        [failure](const std::shared_ptr<ErrorImpl> &solveError) {
                            if (solveError)
                                *failure = solveError->message();
                        });
                    connect(solving, &RouteTaskImpl::solveRouteCompleted, self,
                        [self, watcher, fail, release, failure](
                            const QUuid &, const std::shared_ptr<RouteResultImpl> &result) {
                            // Released before the early returns, so that the solving task also
                            // goes away when nobody waits for its answer any more.
                            release();
                            if (!self || watcher->isDone())
                                return;
                            if (!result) {
                                // The general text serves a null result for which no error message
                                // came.
                                fail(failure->isEmpty() ? QStringLiteral("The route could not be solved")
                                                        : *failure);
                                return;
                            }
                            emit self->createRouteResultCompleted(watcher->taskId(), result);
                            watcher->finish();
                        });
                    solving->solveRoute(parameters);
                });
            // Loading starts last, with the callback already connected.
            solving->load();
        });
    remember(watcher);
    return watcher;
}

// Null parameters are let through: solveOver passes them on to solveRouteWith, which answers with
// an error like any other failure.
std::shared_ptr<TaskWatcherImpl> RouteTaskImpl::solveRoute(
    const std::shared_ptr<RouteParametersImpl> &parameters)
{
    NetworkSolveInputs given;
    if (parameters)
        given.stops = parameters->stops();
    return solveOver(parameters, given, &RouteTaskImpl::solveRouteWith, &RouteTaskImpl::solveRouteCompleted);
}

// Checks and copies the inputs, starts the worker and builds the result when it is done. A
// non-null answerAs is the id of an operation that read tables first; the completion then carries
// that id, the one the caller knows.
std::shared_ptr<TaskWatcherImpl> RouteTaskImpl::solveRouteWith(
    const std::shared_ptr<RouteParametersImpl> &parameters, const NetworkSolveInputs &given,
    const QUuid &answerAs)
{
    QPointer<RouteTaskImpl> self(this);
    const auto network = this->network();
    // Search where clauses pick the edges inputs may be located on.
    QString why;
    // Ends up with an entry for each source that has a where clause. The clauses are evaluated
    // here, before the worker starts; a refused one leaves its reason in why.
    Admitted admitted;
    if (!network)
        why = QStringLiteral("The route task is not loaded");
    else if (!parameters)
        why = QStringLiteral("No route parameters");
    else
        admittedBy(parameters->searchWhereClauses(), &admitted, &why);
    if (!why.isEmpty()) {
        // Failures found before the work starts go through a watcher as well, so the caller gets a
        // task id and a completion signal in every case.
        auto watcher = TaskWatcherImpl::start(this, [self, why, answerAs](const QUuid &taskId) {
            if (!self)
                return;
            self->reportError(why);
            emit self->solveRouteCompleted(answerId(answerAs, taskId), nullptr);
        });
        remember(watcher);
        return watcher;
    }

    // Inputs are copied now; the solve runs on a worker over plain values.
    const RouteParametersImpl::Stops stops = given.stops;
    QVector<RouteStopInput> inputs;
    for (const auto &stop : stops) {
        if (stop)
            inputs.append(RouteStopInput { inputOf(*stop), stop->routeName() });
    }
    const NetworkDatabase::TravelMode mode = travelModeOf(parameters->travelMode());
    // The solver is made for this travel mode and these barriers, with the barriers already in the
    // network's reference. The worker shares it as a const object.
    const auto solver = solverFor(
        mode, barriersOf(given.pointBarriers, given.polylineBarriers, given.polygonBarriers, mode));
    const bool bestSequence = parameters->findBestSequence();
    const bool keepFirst = parameters->preserveFirstStop();
    const bool keepLast = parameters->preserveLastStop();
    const bool directions = parameters->returnDirections();
    const bool returnStops = parameters->returnStops();
    const bool returnRoutes = parameters->returnRoutes();
    // Fixed once before the work starts, so that all the routes and stops of the answer count from
    // the same moment.
    const QDateTime start
        = parameters->startTime().isValid() ? parameters->startTime() : QDateTime::currentDateTimeUtc();
    const auto output = parameters->outputSpatialReference();
    const auto reference = spatialReference();

    // The first callback runs on the worker with its captured values. The second builds the answer
    // from the work and is the one that touches this task and the stop objects.
    auto watcher = TaskWatcherImpl::startWork<RouteWork>(
        this,
        [network, solver, admitted, inputs, bestSequence, keepFirst, keepLast, directions](
            const TaskCancel &cancel) {
            return routeSolve(
                network, solver, admitted, inputs, bestSequence, keepFirst, keepLast, directions, cancel);
        },
        [self, answerAs, stops, inputs, network, start, output, reference, returnStops, returnRoutes,
            returnPointBarriers = parameters->returnPointBarriers(), pointBarriers = given.pointBarriers,
            returnPolylineBarriers = parameters->returnPolylineBarriers(),
            polylineBarriers = given.polylineBarriers,
            returnPolygonBarriers = parameters->returnPolygonBarriers(),
            polygonBarriers = given.polygonBarriers](const QUuid &taskId, RouteWork &work) {
            if (!self)
                return;
            // Any error discards the whole work, including routes that were solved before it.
            if (!work.error.isEmpty()) {
                self->reportError(work.error);
                emit self->solveRouteCompleted(answerId(answerAs, taskId), nullptr);
                return;
            }
            const auto &costs = network->costs();
            const int time = work.timeIndex;
            auto result = std::make_shared<RouteResultImpl>();
            Routes routes;
            for (const RouteSolved &solved : qAsConst(work.routes)) {
                auto route = std::make_shared<RouteImpl>();
                // Running sums per cost attribute, from 0 at the first stop. Each stop gets the
                // sums as they stand on reaching it, and the route takes those of its last stop.
                QHash<QString, double> cumulative;
                for (const auto &attribute : costs)
                    cumulative.insert(attribute.name, 0);
                double minutes = 0;
                double wait = 0;
                double violation = 0;
                Stops solvedStops;
                QVector<QPointF> path;
                double metres = 0;
                for (int i = 0; i < solved.order.size(); ++i) {
                    const int index = solved.order.at(i);
                    const auto &given = stops.at(index);
                    const auto &location = work.locations.at(index);
                    if (i > 0) {
                        // The leg that ends at this stop. Its costs are in the order of the
                        // network's cost attributes, which is why k indexes both.
                        const auto &leg = solved.legs.at(i - 1);
                        for (int k = 0; k < costs.size(); ++k)
                            cumulative[costs.at(k).name] += leg.costs.at(k);
                        minutes += time >= 0 ? leg.costs.at(time) : 0;
                        metres += leg.metres;
                        for (const auto &piece : leg.pieces) {
                            // A piece covers a stretch of one edge, from one position to another.
                            // Its first point repeats the last point of the path so far and is
                            // dropped: A B C followed by C D gives A B C D.
                            const auto segment
                                = network->pathBetween(network->edges().at(piece.edge), piece.from, piece.to);
                            path += path.isEmpty() ? segment : segment.mid(1);
                        }
                    }
                    // The answer gets new stop objects, so the caller's stops keep their values.
                    // Names and time windows are read from the given stop now, after the solve.
                    auto stop = std::make_shared<StopImpl>();
                    stop->setName(given->name());
                    stop->setRouteName(given->routeName());
                    stop->setGeometry(given->geometry());
                    stop->setCurbApproach(given->curbApproach());
                    stop->setStopType(given->stopType());
                    stop->setTimeWindowStart(given->timeWindowStart());
                    stop->setTimeWindowEnd(given->timeWindowEnd());
                    stop->setSequence(i + 1);
                    stop->setLocationStatus(
                        location.edge >= 0 ? NetworkOutput::locatedOnClosest : NetworkOutput::notLocated);
                    stop->setDistanceToNetworkLocation(location.distance);
                    stop->setNetworkLocation(NetworkOutput::networkLocation(*network, location));
                    // Arrival counts the travel so far and the waiting at earlier stops, rounded
                    // to whole milliseconds: 12.5 minutes are 750,000 ms after the start.
                    const QDateTime arrival
                        = start.addMSecs(qint64(std::llround((minutes + wait) * 60000.0)));
                    stop->setArrivalTime(arrival);
                    double stopWait = 0;
                    // Arriving before the time window opens means waiting for it: arrival at 08:10
                    // with a window from 08:15 gives 5 minutes. An invalid start means there is no
                    // lower bound.
                    if (given->timeWindowStart().isValid() && arrival < given->timeWindowStart())
                        stopWait = arrival.msecsTo(given->timeWindowStart()) / 60000.0;
                    double stopViolation = 0;
                    // Arriving after the window closes is allowed and counted: arrival at 08:10
                    // with an end at 08:05 gives a violation of 5 minutes. It delays nothing, so
                    // it stays out of the times that follow.
                    if (given->timeWindowEnd().isValid() && arrival > given->timeWindowEnd())
                        stopViolation = given->timeWindowEnd().msecsTo(arrival) / 60000.0;
                    stop->setWaitTime(stopWait);
                    stop->setViolationTime(stopViolation);
                    wait += stopWait;
                    violation += stopViolation;
                    // The stop's added cost in the time attribute is time spent there, so it joins
                    // the route's waiting time but not the stop's own wait time. Without a time
                    // attribute it counts as 0.
                    const double added = time >= 0 ? given->addedCost(costs.at(time).name) : 0;
                    wait += added;
                    // Worked out after the wait and the added cost are in. Arriving at 08:10,
                    // waiting until 08:15 and spending 3 more minutes gives a departure at 08:18,
                    // and the next arrival counts from there.
                    stop->setDepartureTime(start.addMSecs(qint64(std::llround((minutes + wait) * 60000.0))));
                    stop->setCumulativeCosts(cumulative);
                    solvedStops.append(stop);
                }
                // The path is joined in the network's reference and then converted to the output
                // reference as a whole.
                route->setRouteGeometry(std::dynamic_pointer_cast<PolylineImpl>(
                    NetworkOutput::toOutput(NetworkOutput::polyline(path, reference), output)));
                route->setCosts(cumulative);
                route->setStartTime(start);
                // The end includes any time spent at the last stop, so it equals that stop's
                // departure and not its arrival.
                route->setEndTime(start.addMSecs(qint64(std::llround((minutes + wait) * 60000.0))));
                route->setTotalLength(metres);
                route->setTravelTime(minutes);
                route->setTotalTime(minutes + wait);
                route->setWaitTime(wait);
                route->setViolationTime(violation);
                const QString first = solvedStops.first()->name();
                const QString last = solvedStops.last()->name();
                // The route is named after its ends in visiting order, such as Depot - Market. The
                // route name the stops were grouped by remains on the stops.
                route->setRouteName(first + QStringLiteral(" - ") + last);
                route->setDirectionManeuvers(
                    NetworkOutput::maneuvers(solved.maneuvers, start, reference, output));
                if (returnStops)
                    route->setStops(solvedStops);
                routes.append(route);
            }
            // Routes are also returned when only stops are asked for, since the stops are
            // delivered inside their routes.
            if (returnRoutes || returnStops)
                result->setRoutes(routes);
            if (returnPointBarriers)
                result->setPointBarriers(pointBarriers);
            if (returnPolylineBarriers)
                result->setPolylineBarriers(polylineBarriers);
            if (returnPolygonBarriers)
                result->setPolygonBarriers(polygonBarriers);
            emit self->solveRouteCompleted(answerId(answerAs, taskId), result);
        });
    // Registers the watcher under its id, which is how cancelTask finds a running operation.
    remember(watcher);
    return watcher;
}

} // namespace QGVImpl
