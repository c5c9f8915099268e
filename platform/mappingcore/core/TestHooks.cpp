#include "TestHooks.h"

#include "AuthenticationChallengeImpl.h"
#include "AuthenticationManagerImpl.h"
#include "CoreScheduler.h"
#include "ErrorImpl.h"

#include <utility>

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

void TestHooks::raiseChallenge(const std::shared_ptr<AuthenticationChallengeImpl> &challenge)
{
    emit AuthenticationManagerImpl::instance()->authenticationChallenge(challenge);
}

int TestHooks::challengeReceiverCount()
{
    return AuthenticationManagerImpl::instance()->challengeReceiverCount();
}

namespace {

std::shared_ptr<ErrorImpl> &itemFailure()
{
    static std::shared_ptr<ErrorImpl> failure;
    return failure;
}

} // namespace

void TestHooks::failNextItemCompletion(const std::shared_ptr<ErrorImpl> &error)
{
    itemFailure() = error;
}

std::shared_ptr<ErrorImpl> TestHooks::takeItemFailure()
{
    return std::exchange(itemFailure(), nullptr);
}

void TestHooks::reset()
{
    itemFailure() = nullptr;
    CoreScheduler::release();
    CoreScheduler::setNextLoadFailure(nullptr);
    CoreScheduler::setInvalidWatcherNext(false);
}

} // namespace QGVImpl
