#include "ClosestFacilityTaskImpl.h"

#include "FacilityResultImpl.h"
#include "NetworkOutput.h"
#include "NetworkTableInput.h"
#include "PolylineImpl.h"
#include "SpatialReferenceImpl.h"
#include "StopImpl.h"
#include "TaskWatcherImpl.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace QGVImpl {

namespace {

struct FacilityInput
{
    NetworkTaskImpl::Input input;
    double cutoff = std::numeric_limits<double>::quiet_NaN();
    int count = 0;
};

struct FacilityPair
{
    int facility = -1;
    int incident = -1;
    double impedance = 0;
    NetworkSolver::Leg leg;
    QVector<NetworkSolver::Maneuver> maneuvers;
};

struct FacilityWork
{
    QString error;
    QStringList messages;
    QVector<NetworkDatabase::Location> facilities;
    QVector<NetworkDatabase::Location> incidents;
    QVector<FacilityPair> pairs;
    QHash<int, QList<int>> ranked;
    int timeIndex = -1;
};

// A cutoff that bounds: positive and finite.
bool facilityBounds(double cutoff)
{
    return std::isfinite(cutoff) && cutoff > 0;
}

FacilityWork facilitySolve(const std::shared_ptr<const NetworkDatabase> &network,
    const std::shared_ptr<const NetworkSolver> &shared, const NetworkTaskImpl::Admitted &admitted,
    const QVector<FacilityInput> &facilities, const QVector<FacilityInput> &incidents, bool toFacility,
    int defaultCount, double defaultCutoff, bool directions, const TaskCancel &cancel)
{
    FacilityWork work;
    const NetworkSolver &solver = *shared;
    if (!solver.isValid()) {
        work.error = solver.error();
        return work;
    }
    work.timeIndex = solver.timeIndex();
    if (facilities.isEmpty() || incidents.isEmpty()) {
        work.error = QStringLiteral("A closest facility solve needs facilities and incidents");
        return work;
    }
    const auto &edges = network->edges();
    auto open = [&solver, &edges, &admitted](const NetworkDatabase::Edge &edge) {
        return solver.isOpen(static_cast<int>(&edge - edges.constData()))
            && NetworkTaskImpl::admits(admitted, edge);
    };
    auto locateAll = [&](const QVector<FacilityInput> &inputs, const QString &kind,
                         QVector<NetworkDatabase::Location> *locations) {
        bool any = false;
        for (const auto &given : inputs) {
            locations->append(NetworkTaskImpl::locate(*network, given.input, open));
            if (locations->last().edge < 0)
                work.messages.append(
                    QStringLiteral("%1 %2 is not located on the network").arg(kind, given.input.name));
            else
                any = true;
        }
        return any;
    };
    if (!locateAll(facilities, QStringLiteral("Facility"), &work.facilities)) {
        work.error = QStringLiteral("No facility is located on the network");
        return work;
    }
    if (!locateAll(incidents, QStringLiteral("Incident"), &work.incidents)) {
        work.error = QStringLiteral("No incident is located on the network");
        return work;
    }
    const QString impedance = network->costs().at(solver.impedanceIndex()).name;
    for (int i = 0; i < incidents.size(); ++i) {
        if (cancel.isCancelled())
            return work;
        const auto &incident = work.incidents.at(i);
        if (incident.edge < 0)
            continue;
        const FacilityInput &given = incidents.at(i);
        // From the facilities: the search runs backwards from the incident.
        const QVector<double> costs = solver.costs(incident, work.facilities, !toFacility);
        const double cutoff = std::isfinite(given.cutoff) ? given.cutoff : defaultCutoff;
        QVector<QPair<double, int>> found;
        for (int f = 0; f < facilities.size(); ++f) {
            if (work.facilities.at(f).edge < 0 || !std::isfinite(costs.at(f)))
                continue;
            const double cost = costs.at(f) + facilities.at(f).input.addedCosts.value(impedance, 0)
                + given.input.addedCosts.value(impedance, 0);
            if ((facilityBounds(cutoff) && cost > cutoff)
                || (facilityBounds(facilities.at(f).cutoff) && cost > facilities.at(f).cutoff))
                continue;
            found.append(qMakePair(cost, f));
        }
        std::stable_sort(found.begin(), found.end(),
            [](const QPair<double, int> &a, const QPair<double, int> &b) { return a.first < b.first; });
        const int count = given.count > 0 ? given.count : std::max(1, defaultCount);
        QList<int> ranked;
        for (int k = 0; k < found.size() && k < count; ++k) {
            const int f = found.at(k).second;
            FacilityPair pair;
            pair.facility = f;
            pair.incident = i;
            pair.impedance = found.at(k).first;
            const auto &from = toFacility ? incident : work.facilities.at(f);
            const auto &to = toFacility ? work.facilities.at(f) : incident;
            if (!solver.leg(from, to, &pair.leg))
                continue;
            if (directions) {
                const QString fromName = toFacility ? given.input.name : facilities.at(f).input.name;
                const QString toName = toFacility ? facilities.at(f).input.name : given.input.name;
                pair.maneuvers = solver.directions({ pair.leg }, { fromName, toName });
            }
            ranked.append(f);
            work.pairs.append(pair);
        }
        if (ranked.isEmpty())
            work.messages.append(QStringLiteral("No facility found for incident %1").arg(given.input.name));
        work.ranked.insert(i, ranked);
    }
    return work;
}

} // namespace

ClosestFacilityTaskImpl::ClosestFacilityTaskImpl()
{
    qRegisterMetaType<std::shared_ptr<ClosestFacilityParametersImpl>>();
    qRegisterMetaType<std::shared_ptr<ClosestFacilityResultImpl>>();
}

ClosestFacilityTaskImpl::~ClosestFacilityTaskImpl() = default;

std::shared_ptr<ClosestFacilityParametersImpl> ClosestFacilityTaskImpl::defaultParameters() const
{
    return defaultParametersOf<ClosestFacilityParametersImpl>();
}

std::shared_ptr<TaskWatcherImpl> ClosestFacilityTaskImpl::createDefaultParameters()
{
    return createDefaultParametersFor(&ClosestFacilityTaskImpl::createDefaultParametersCompleted);
}

std::shared_ptr<TaskWatcherImpl> ClosestFacilityTaskImpl::solveClosestFacility(
    const std::shared_ptr<ClosestFacilityParametersImpl> &parameters)
{
    NetworkSolveInputs given;
    if (parameters) {
        given.facilities = parameters->facilities();
        given.incidents = parameters->incidents();
    }
    return solveOver(parameters, given, &ClosestFacilityTaskImpl::solveClosestFacilityWith,
        &ClosestFacilityTaskImpl::solveClosestFacilityCompleted);
}

std::shared_ptr<TaskWatcherImpl> ClosestFacilityTaskImpl::solveClosestFacilityWith(
    const std::shared_ptr<ClosestFacilityParametersImpl> &parameters, const NetworkSolveInputs &given,
    const QUuid &answerAs)
{
    QPointer<ClosestFacilityTaskImpl> self(this);
    const auto network = this->network();
    // Search where clauses pick the edges inputs may be located on.
    QString why;
    Admitted admitted;
    if (!network)
        why = QStringLiteral("The closest facility task is not loaded");
    else if (!parameters)
        why = QStringLiteral("No closest facility parameters");
    else
        admittedBy(parameters->searchWhereClauses(), &admitted, &why);
    if (!why.isEmpty()) {
        auto watcher = TaskWatcherImpl::start(this, [self, why, answerAs](const QUuid &taskId) {
            if (!self)
                return;
            self->reportError(why);
            emit self->solveClosestFacilityCompleted(answerId(answerAs, taskId), nullptr);
        });
        remember(watcher);
        return watcher;
    }

    // Inputs are copied now; the solve runs on a worker over plain values.
    ClosestFacilityParametersImpl::Facilities facilities;
    QVector<FacilityInput> facilityInputs;
    for (const auto &facility : given.facilities) {
        if (!facility)
            continue;
        facilities.append(facility);
        facilityInputs.append(FacilityInput { inputOf(*facility), facility->impedanceCutoff(), 0 });
    }
    ClosestFacilityParametersImpl::Incidents incidents;
    QVector<FacilityInput> incidentInputs;
    for (const auto &incident : given.incidents) {
        if (!incident)
            continue;
        incidents.append(incident);
        incidentInputs.append(FacilityInput {
            inputOf(*incident), incident->impedanceCutoff(), incident->targetFacilityCount() });
    }
    const NetworkDatabase::TravelMode mode = travelModeOf(parameters->travelMode());
    const auto solver = solverFor(
        mode, barriersOf(given.pointBarriers, given.polylineBarriers, given.polygonBarriers, mode));
    const bool toFacility = parameters->travelDirection() == 1;
    const int defaultCount = parameters->defaultTargetFacilityCount();
    const double defaultCutoff = parameters->defaultImpedanceCutoff();
    const bool directions = parameters->returnDirections();
    const QDateTime start
        = parameters->startTime().isValid() ? parameters->startTime() : QDateTime::currentDateTimeUtc();
    const bool startIsArrival = parameters->startTimeUsage() == 1;
    const auto output = parameters->outputSpatialReference();
    const auto reference = spatialReference();

    auto watcher = TaskWatcherImpl::startWork<FacilityWork>(
        this,
        [network, solver, admitted, facilityInputs, incidentInputs, toFacility, defaultCount, defaultCutoff,
            directions](const TaskCancel &cancel) {
            return facilitySolve(network, solver, admitted, facilityInputs, incidentInputs, toFacility,
                defaultCount, defaultCutoff, directions, cancel);
        },
        [self, answerAs, network, facilities, incidents, toFacility, start, startIsArrival, output, reference,
            returnRoutes = parameters->returnRoutes(), language = parameters->directionsLanguage(),
            pointBarriers = parameters->returnPointBarriers()
                ? given.pointBarriers
                : ClosestFacilityParametersImpl::PointBarriers(),
            polylineBarriers = parameters->returnPolylineBarriers()
                ? given.polylineBarriers
                : ClosestFacilityParametersImpl::PolylineBarriers(),
            polygonBarriers = parameters->returnPolygonBarriers()
                ? given.polygonBarriers
                : ClosestFacilityParametersImpl::PolygonBarriers()](const QUuid &taskId, FacilityWork &work) {
            if (!self)
                return;
            if (!work.error.isEmpty()) {
                self->reportError(work.error);
                emit self->solveClosestFacilityCompleted(answerId(answerAs, taskId), nullptr);
                return;
            }
            const auto &costs = network->costs();
            auto result = std::make_shared<ClosestFacilityResultImpl>();
            ClosestFacilityParametersImpl::Facilities solvedFacilities;
            for (int f = 0; f < facilities.size(); ++f) {
                auto copy = NetworkOutput::locatedCopy<FacilityImpl>(
                    *facilities.at(f), *network, work.facilities.at(f));
                copy->setImpedanceCutoff(facilities.at(f)->impedanceCutoff());
                solvedFacilities.append(copy);
            }
            ClosestFacilityParametersImpl::Incidents solvedIncidents;
            for (int i = 0; i < incidents.size(); ++i) {
                auto copy = NetworkOutput::locatedCopy<IncidentImpl>(
                    *incidents.at(i), *network, work.incidents.at(i));
                copy->setImpedanceCutoff(incidents.at(i)->impedanceCutoff());
                copy->setTargetFacilityCount(incidents.at(i)->targetFacilityCount());
                solvedIncidents.append(copy);
            }
            result->setFacilities(solvedFacilities);
            result->setIncidents(solvedIncidents);
            for (auto it = work.ranked.cbegin(); it != work.ranked.cend(); ++it)
                result->setRankedFacilityIndexes(it.key(), it.value());
            for (const FacilityPair &pair : qAsConst(work.pairs)) {
                const auto &facility = facilities.at(pair.facility);
                const auto &incident = incidents.at(pair.incident);
                auto route = std::make_shared<ClosestFacilityRouteImpl>();
                QHash<QString, double> routeCosts;
                for (int k = 0; k < costs.size(); ++k) {
                    const QString &name = costs.at(k).name;
                    routeCosts.insert(
                        name, pair.leg.costs.at(k) + facility->addedCost(name) + incident->addedCost(name));
                }
                route->setCosts(routeCosts);
                const double minutes
                    = work.timeIndex >= 0 ? routeCosts.value(costs.at(work.timeIndex).name) : 0;
                const QDateTime begin = startIsArrival ? NetworkOutput::after(start, -minutes) : start;
                route->setStartTime(begin);
                route->setEndTime(NetworkOutput::after(begin, minutes));
                route->setTravelTime(minutes);
                route->setTotalTime(minutes);
                route->setTotalLength(pair.leg.metres);
                const auto &from = toFacility ? *static_cast<NetworkInputImpl *>(incident.get())
                                              : *static_cast<NetworkInputImpl *>(facility.get());
                const auto &to = toFacility ? *static_cast<NetworkInputImpl *>(facility.get())
                                            : *static_cast<NetworkInputImpl *>(incident.get());
                route->setRouteName(from.name() + QStringLiteral(" - ") + to.name());
                route->setDepartureCurbApproach(from.curbApproach());
                route->setArrivalCurbApproach(to.curbApproach());
                if (returnRoutes) {
                    route->setRouteGeometry(std::dynamic_pointer_cast<PolylineImpl>(NetworkOutput::toOutput(
                        NetworkOutput::polyline(NetworkOutput::path(*network, { pair.leg }), reference),
                        output)));
                }
                route->setDirectionManeuvers(
                    NetworkOutput::maneuvers(pair.maneuvers, begin, reference, output));
                result->setRoute(pair.facility, pair.incident, route);
            }
            result->setPointBarriers(pointBarriers);
            result->setPolylineBarriers(polylineBarriers);
            result->setPolygonBarriers(polygonBarriers);
            result->setMessages(work.messages);
            result->setDirectionsLanguage(language);
            emit self->solveClosestFacilityCompleted(answerId(answerAs, taskId), result);
        });
    remember(watcher);
    return watcher;
}

} // namespace QGVImpl
