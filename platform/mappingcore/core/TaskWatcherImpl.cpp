#include "TaskWatcherImpl.h"

#include "CoreScheduler.h"

namespace QGVImpl {

TaskWatcherImpl::TaskWatcherImpl() = default;

TaskWatcherImpl::TaskWatcherImpl(std::function<void()> cancelHandler)
    : m_taskId(QUuid::createUuid())
    , m_cancelHandler(std::move(cancelHandler))
{ }

TaskWatcherImpl::~TaskWatcherImpl() = default;

bool TaskWatcherImpl::cancel()
{
    if (!isValid() || m_done || CoreScheduler::takeRefuseCancel())
        return false;
    m_done = true;
    if (m_cancelHandler)
        m_cancelHandler();
    emit taskCompleted();
    return true;
}

void TaskWatcherImpl::finish()
{
    if (!isValid() || m_done)
        return;
    m_done = true;
    emit taskCompleted();
}

std::shared_ptr<TaskWatcherImpl> TaskWatcherImpl::start(
    QObject *owner, std::function<void(const QUuid &)> deliver, std::function<void()> cancelHandler)
{
    if (!owner || CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();

    auto watcher = std::make_shared<TaskWatcherImpl>(std::move(cancelHandler));
    // An operation of an object that goes away ends with it.
    connect(owner, &QObject::destroyed, watcher.get(), &TaskWatcherImpl::finish);
    // The watcher is kept alive by the pending delivery, so the outcome arrives even when nobody holds it.
    const QUuid taskId = watcher->taskId();
    CoreScheduler::post(
        owner,
        [watcher, deliver = std::move(deliver)]() {
            if (watcher->isDone() && !CoreScheduler::deliverCancelled())
                return;
            if (deliver)
                deliver(watcher->taskId());
            watcher->finish();
        },
        taskId);
    return watcher;
}

} // namespace QGVImpl
