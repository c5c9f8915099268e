#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"
#include "TaskWatcherImpl.h"

#include <QList>

#include <functional>
#include <memory>

namespace QGVImpl {

class ErrorImpl;

// Base of the core objects that load. A load goes NotLoaded -> Loading -> Loaded or FailedToLoad; the
// end always arrives queued, and doneLoading(error) is emitted once per attempt, after the status change,
// with an empty error on success.
class LoadableImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using LoadDone = std::function<void(const std::shared_ptr<ErrorImpl> &error)>;

    explicit LoadableImpl(QObject *parent = nullptr);
    ~LoadableImpl() override;

    Qelvo::TerrikRuntime::LoadStatus loadStatus() const { return m_loadStatus; }
    std::shared_ptr<ErrorImpl> loadError() const { return m_loadError; }

    // Starts loading when not loaded yet; does nothing otherwise (a failed load needs retryLoad()).
    virtual void load();
    // Ends a running load with a cancellation error.
    virtual void cancelLoad();
    // Loads again after a failure; starts loading when not loaded yet.
    virtual void retryLoad();

    // Loads each of the loadables that has not loaded and calls then once all have ended (loaded or
    // failed), always on the event loop; nothing once context is gone. Documents, maps and surfaces load
    // their parts this way.
    static void loadAll(QObject *context, const QList<std::shared_ptr<LoadableImpl>> &loadables,
        const std::function<void()> &then);

signals:
    void loadStatusChanged(Qelvo::TerrikRuntime::LoadStatus loadStatus);
    void doneLoading(const std::shared_ptr<QGVImpl::ErrorImpl> &error);

protected:
    // Does the kind's loading work and calls done once, with an empty error on success; may call it at once.
    virtual void loadContent(const LoadDone &done) = 0;
    // Stops the work of a running load that is cancelled.
    virtual void cancelContent() { }

    // Reads what a load needs on a worker of the core, as queries do, so that a large or hostile file from
    // outside never holds up this thread: work gets the load's cancel flag and returns plain values (the
    // rules of TaskWatcherImpl::startWork), then apply takes them on this thread and answers the load's
    // error (null on success). cancelLoad() stops the work.
    template<typename Result, typename Work, typename Apply>
    void loadOnWorker(const LoadDone &done, Work &&work, Apply &&apply)
    {
        m_loadWork = TaskWatcherImpl::startWork<Result>(this, std::forward<Work>(work),
            [done, apply = std::forward<Apply>(apply)](
                const QUuid &, Result &result) { done(apply(result)); });
        if (!m_loadWork->isValid())
            done(loadNotStarted());
    }

private:
    static std::shared_ptr<ErrorImpl> loadNotStarted();
    void beginLoad();
    void endLoad(int attempt, const std::shared_ptr<ErrorImpl> &error);
    void setLoadStatus(Qelvo::TerrikRuntime::LoadStatus loadStatus);

    Qelvo::TerrikRuntime::LoadStatus m_loadStatus = Qelvo::TerrikRuntime::LoadStatus::LoadStatusNotLoaded;
    std::shared_ptr<ErrorImpl> m_loadError;
    // Tells the current attempt from earlier ones whose ends are still on their way.
    int m_attempt = 0;
    std::shared_ptr<TaskWatcherImpl> m_loadWork;
};

} // namespace QGVImpl
