/*
 * Each load or cancellation takes a new attempt number, and its end travels through CoreScheduler
 * to endLoad(), which accepts only the current number. The content may therefore finish at once,
 * late or after a cancellation without disturbing the status. loadAll() builds on doneLoading to
 * wait for a group.
 */
#include "LoadableImpl.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"

#include <QPointer>

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

LoadableImpl::LoadableImpl(QObject *parent)
    : ObjectImpl(parent)
{ }

LoadableImpl::~LoadableImpl() = default;

void LoadableImpl::load()
{
    if (m_loadStatus == LoadStatus::LoadStatusNotLoaded)
        beginLoad();
}

void LoadableImpl::cancelLoad()
{
    if (m_loadStatus != LoadStatus::LoadStatusLoading)
        return;
    // If attempt 1 is cancelled, the number becomes 2 and an end already queued for 1 is ignored.
    // The status stays Loading until the cancellation arrives, so retryLoad() does nothing before
    // then.
    const int attempt = ++m_attempt;
    if (const auto work = std::move(m_loadWork))
        work->cancel();
    cancelContent();
    auto error = std::make_shared<ErrorImpl>(ErrorImpl::CodeCanceled);
    CoreScheduler::post(this, [this, attempt, error]() { endLoad(attempt, error); });
}

void LoadableImpl::retryLoad()
{
    if (m_loadStatus == LoadStatus::LoadStatusNotLoaded || m_loadStatus == LoadStatus::LoadStatusFailedToLoad)
        beginLoad();
}

std::shared_ptr<ErrorImpl> LoadableImpl::loadNotStarted()
{
    return std::make_shared<ErrorImpl>(QStringLiteral("The load could not start"),
        Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

void LoadableImpl::beginLoad()
{
    const int attempt = ++m_attempt;
    m_loadError.reset();
    setLoadStatus(LoadStatus::LoadStatusLoading);

    // A failure set for testing replaces the work: loadContent() is not called, but the end is
    // still queued like a real one.
    if (auto failure = CoreScheduler::takeNextLoadFailure()) {
        CoreScheduler::post(this, [this, attempt, failure]() { endLoad(attempt, failure); });
        return;
    }

    // The content may keep done beyond this object's life, so the callback checks a QPointer.
    // Posting keeps doneLoading from firing inside load() even when done is called at once.
    QPointer<LoadableImpl> self(this);
    loadContent([self, attempt](const std::shared_ptr<ErrorImpl> &error) {
        if (self)
            CoreScheduler::post(self, [self, attempt, error]() { self->endLoad(attempt, error); });
    });
}

void LoadableImpl::endLoad(int attempt, const std::shared_ptr<ErrorImpl> &error)
{
    if (attempt != m_attempt || m_loadStatus != LoadStatus::LoadStatusLoading)
        return;
    // Stored before the status changes, so a slot on loadStatusChanged can already read
    // loadError().
    m_loadError = error;
    setLoadStatus(error ? LoadStatus::LoadStatusFailedToLoad : LoadStatus::LoadStatusLoaded);
    emit doneLoading(error);
}

void LoadableImpl::setLoadStatus(LoadStatus loadStatus)
{
    if (m_loadStatus == loadStatus)
        return;
    m_loadStatus = loadStatus;
    emit loadStatusChanged(loadStatus);
}

void LoadableImpl::loadAll(QObject *context, const QList<std::shared_ptr<LoadableImpl>> &loadables,
    const std::function<void()> &then)
{
    struct Wait
    {
        int remaining = 0;
        std::function<void()> then;
    };
    auto wait = std::make_shared<Wait>();
    wait->then = then;
    QList<std::shared_ptr<LoadableImpl>> pending;
    for (const auto &loadable : loadables) {
        // Loadables that have ended would not signal again by themselves, and counting them would
        // keep remaining above zero.
        if (!loadable || loadable->loadStatus() == LoadStatus::LoadStatusLoaded
            || loadable->loadStatus() == LoadStatus::LoadStatusFailedToLoad || pending.contains(loadable))
            continue;
        pending.append(loadable);
    }
    wait->remaining = pending.size();
    if (pending.isEmpty()) {
        // Even with nothing to wait for, then runs queued and not inside this call.
        QMetaObject::invokeMethod(
            context, [wait] { wait->then(); }, Qt::QueuedConnection);
        return;
    }
    for (const auto &loadable : qAsConst(pending)) {
        // The handler needs its own connection to cut it after the first end; otherwise a later
        // retry of the same loadable would count down a second time.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(loadable.get(), &LoadableImpl::doneLoading, context,
            [wait, connection](const std::shared_ptr<ErrorImpl> &) {
                QObject::disconnect(*connection);
                if (--wait->remaining == 0)
                    wait->then();
            });
    }
    // Loads start only after every handler is connected and the count is complete; those already
    // loading are just waited for.
    for (const auto &loadable : qAsConst(pending)) {
        if (loadable->loadStatus() == LoadStatus::LoadStatusNotLoaded)
            loadable->load();
    }
}

} // namespace QGVImpl
