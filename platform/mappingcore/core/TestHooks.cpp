#include "TestHooks.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "GeoViewImpl.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace QGVImpl {

void TestHooks::holdCompletions()
{
    CoreScheduler::hold();
}

void TestHooks::releaseCompletions()
{
    CoreScheduler::release();
}

int TestHooks::heldCompletionCount()
{
    return CoreScheduler::heldCount();
}

void TestHooks::failNextLoad(const std::shared_ptr<ErrorImpl> &error)
{
    CoreScheduler::setNextLoadFailure(error);
}

void TestHooks::returnInvalidWatcherNext()
{
    CoreScheduler::setInvalidWatcherNext(true);
}

void TestHooks::reset()
{
    CoreScheduler::release();
    CoreScheduler::setNextLoadFailure(nullptr);
    CoreScheduler::setInvalidWatcherNext(false);
}

namespace {
QMutex s_viewHooksMutex;
QString s_attributionText;
QStringList s_viewCalls;
std::atomic<int> s_drawCount { 0 };
} // namespace

void TestHooks::setAttributionText(const QString &text)
{
    {
        QMutexLocker locker(&s_viewHooksMutex);
        s_attributionText = text;
    }
    GeoViewImpl::setAttributionTextForAll(text);
}

QString TestHooks::attributionText()
{
    QMutexLocker locker(&s_viewHooksMutex);
    return s_attributionText;
}

QStringList TestHooks::viewCalls()
{
    QMutexLocker locker(&s_viewHooksMutex);
    return s_viewCalls;
}

void TestHooks::clearViewCalls()
{
    QMutexLocker locker(&s_viewHooksMutex);
    s_viewCalls.clear();
}

int TestHooks::drawCount()
{
    return s_drawCount.load();
}

void TestHooks::noteViewCall(const QString &call)
{
    QMutexLocker locker(&s_viewHooksMutex);
    s_viewCalls.append(call);
}

void TestHooks::noteDraw()
{
    ++s_drawCount;
}

} // namespace QGVImpl
