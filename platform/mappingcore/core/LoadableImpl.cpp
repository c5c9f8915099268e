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
    const int attempt = ++m_attempt;
    cancelContent();
    auto error = std::make_shared<ErrorImpl>(ErrorImpl::CodeCanceled);
    CoreScheduler::post(this, [this, attempt, error]() { endLoad(attempt, error); });
}

void LoadableImpl::retryLoad()
{
    if (m_loadStatus == LoadStatus::LoadStatusNotLoaded || m_loadStatus == LoadStatus::LoadStatusFailedToLoad)
        beginLoad();
}

void LoadableImpl::beginLoad()
{
    const int attempt = ++m_attempt;
    m_loadError.reset();
    setLoadStatus(LoadStatus::LoadStatusLoading);

    if (auto failure = CoreScheduler::takeNextLoadFailure()) {
        CoreScheduler::post(this, [this, attempt, failure]() { endLoad(attempt, failure); });
        return;
    }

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

} // namespace QGVImpl
