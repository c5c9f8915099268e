#include "TestHooks.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"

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

} // namespace QGVImpl
