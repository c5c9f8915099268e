#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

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

private:
    void beginLoad();
    void endLoad(int attempt, const std::shared_ptr<ErrorImpl> &error);
    void setLoadStatus(Qelvo::TerrikRuntime::LoadStatus loadStatus);

    Qelvo::TerrikRuntime::LoadStatus m_loadStatus = Qelvo::TerrikRuntime::LoadStatus::LoadStatusNotLoaded;
    std::shared_ptr<ErrorImpl> m_loadError;
    // Tells the current attempt from earlier ones whose ends are still on their way.
    int m_attempt = 0;
};

} // namespace QGVImpl
