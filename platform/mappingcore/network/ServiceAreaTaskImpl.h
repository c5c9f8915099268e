#pragma once

#include "NetworkTaskImpl.h"
#include "RouteTaskInfoImpl.h"

#include <QUuid>

#include <memory>

namespace QGVImpl {

class ServiceAreaParametersImpl;
class ServiceAreaResultImpl;
class TaskWatcherImpl;

// The areas and lines reached from facilities over a network database (see NetworkTaskImpl and
// NetworkDatabase).
//
// Per facility, its cutoffs (else the parameters'; ascending, positive) of the impedance, measured from the
// facility or to it by travelDirection. Lines are the reached parts of edges, split at the cutoffs, with the
// impedance accumulated at their ends. Polygons buffer the lines reached within a cutoff (and the facility's
// place) by polygonBufferDistance metres, with 2, 8 or 16 segments a quadrant by polygonDetail: disks from
// 0, or rings between consecutive cutoffs. Overlap keeps each facility's areas; Dissolve unions the areas of
// equal cutoffs, given to the first located facility; Split keeps for each facility the parts it reaches
// cheapest. A facility that cannot be located is left out with a message; none located fails the solve.
class ServiceAreaTaskImpl : public NetworkTaskImpl
{
    Q_OBJECT

public:
    ServiceAreaTaskImpl();
    ~ServiceAreaTaskImpl() override;

    std::shared_ptr<ServiceAreaTaskInfoImpl> serviceAreaTaskInfo() const { return info(); }

    std::shared_ptr<TaskWatcherImpl> createDefaultParameters();
    std::shared_ptr<TaskWatcherImpl> solveServiceArea(
        const std::shared_ptr<ServiceAreaParametersImpl> &parameters);

    // The default parameters of the loaded network; null before loading.
    std::shared_ptr<ServiceAreaParametersImpl> defaultParameters() const;

signals:
    void createDefaultParametersCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::ServiceAreaParametersImpl> &parameters);
    void solveServiceAreaCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::ServiceAreaResultImpl> &result);

protected:
    QString taskName() const override { return QStringLiteral("service area task"); }

private:
    // The solve over the given inputs; its completion carries answerAs when that is set.
    std::shared_ptr<TaskWatcherImpl> solveServiceAreaWith(
        const std::shared_ptr<ServiceAreaParametersImpl> &parameters, const NetworkSolveInputs &given,
        const QUuid &answerAs);
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ServiceAreaParametersImpl>)
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ServiceAreaResultImpl>)
