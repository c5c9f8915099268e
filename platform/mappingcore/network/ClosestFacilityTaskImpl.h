#pragma once

#include "NetworkTaskImpl.h"
#include "RouteTaskInfoImpl.h"

#include <QUuid>

#include <memory>

namespace QGVImpl {

class ClosestFacilityParametersImpl;
class ClosestFacilityResultImpl;
class TaskWatcherImpl;

// The closest facilities of incidents over a network database (see NetworkTaskImpl and NetworkDatabase).
//
// Per incident, the targetFacilityCount cheapest facilities (the incident's count, else the parameters'),
// measured from the facilities or to them by travelDirection, within the cutoff (the incident's, else the
// parameters'; a facility's own cutoff bounds it too; 0 is none). Added costs of both ends count. Routes run
// from the facility to the incident, or the other way for ToFacility, named "<from> - <to>". A facility or
// incident that cannot be located is left out with a message; none located at all fails the solve.
class ClosestFacilityTaskImpl : public NetworkTaskImpl
{
    Q_OBJECT

public:
    ClosestFacilityTaskImpl();
    ~ClosestFacilityTaskImpl() override;

    std::shared_ptr<ClosestFacilityTaskInfoImpl> closestFacilityTaskInfo() const { return info(); }

    std::shared_ptr<TaskWatcherImpl> createDefaultParameters();
    std::shared_ptr<TaskWatcherImpl> solveClosestFacility(
        const std::shared_ptr<ClosestFacilityParametersImpl> &parameters);

    // The default parameters of the loaded network; null before loading.
    std::shared_ptr<ClosestFacilityParametersImpl> defaultParameters() const;

signals:
    void createDefaultParametersCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::ClosestFacilityParametersImpl> &parameters);
    void solveClosestFacilityCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::ClosestFacilityResultImpl> &result);

protected:
    QString taskName() const override { return QStringLiteral("closest facility task"); }

private:
    // The solve over the given inputs; its completion carries answerAs when that is set.
    std::shared_ptr<TaskWatcherImpl> solveClosestFacilityWith(
        const std::shared_ptr<ClosestFacilityParametersImpl> &parameters, const NetworkSolveInputs &given,
        const QUuid &answerAs);
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ClosestFacilityParametersImpl>)
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ClosestFacilityResultImpl>)
