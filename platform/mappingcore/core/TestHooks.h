#pragma once

#include <memory>

namespace QGVImpl {

class AuthenticationChallengeImpl;
class ErrorImpl;

// Switches for tests of the wrappers, to reach the refusals and error paths the real core shows only
// under load or failure. Wrappers never call these.
class TestHooks
{
public:
    // Keeps every load and task completion back until releaseCompletions(), which queues them again.
    static void holdCompletions();
    static void releaseCompletions();
    static int heldCompletionCount();

    // The next load attempt of any loadable object ends with this error instead of loading.
    static void failNextLoad(const std::shared_ptr<ErrorImpl> &error);

    // The next asynchronous operation answers a watcher that watches nothing (isValid() false).
    static void returnInvalidWatcherNext();

    // The authentication manager raises this challenge now.
    static void raiseChallenge(const std::shared_ptr<AuthenticationChallengeImpl> &challenge);
    // How many receivers the authentication manager's challenge signal has.
    static int challengeReceiverCount();

    // The next item operation (fetching data, updating properties) fails with this error instead of running.
    static void failNextItemCompletion(const std::shared_ptr<ErrorImpl> &error);
    static std::shared_ptr<ErrorImpl> takeItemFailure();

    // Releases held completions and clears the switches.
    static void reset();
};

} // namespace QGVImpl
