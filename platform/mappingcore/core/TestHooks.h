#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace QGVImpl {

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

    // Releases held completions and clears the switches.
    static void reset();

    // Every live and later view reports this as its attribution, as a map's layers would; empty ends it.
    // Thread-safe, like the rest of the view hooks.
    static void setAttributionText(const QString &text);
    static QString attributionText();
    // Views' calls in order: "resize(600,400)", "pause(1)", "pause(0)", "resume()".
    static QStringList viewCalls();
    static void clearViewCalls();
    // Calls of a view's draw().
    static int drawCount();

    // What views report to the hooks above.
    static void noteViewCall(const QString &call);
    static void noteDraw();
};

} // namespace QGVImpl
