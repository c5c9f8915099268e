#pragma once

#include "List.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>

namespace QGVImpl {

class ErrorImpl;

namespace detail {
// The generic list under a concrete one, whose core changes TestHooks may make.
template<typename L>
List<typename L::Element::element_type> &coreList(L &list)
{
    return list;
}
} // namespace detail

// Switches for tests of the wrappers, to reach the refusals and error paths the real core shows only
// under load or failure, and the recorders of what views, tile layers and symbols were asked. The core
// reads them; only tests set them (wrappers never call these). The factories and probes that tests use to
// make or look into objects of every area are the testing library's (testing/TestFactory, TestProbe).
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

    // The next item operation (fetching data, updating properties) fails with this error instead of running.
    static void failNextItemCompletion(const std::shared_ptr<ErrorImpl> &error);
    static std::shared_ptr<ErrorImpl> takeItemFailure();
    // Queues the held completion of one task, in any order; false when none is held for it.
    static bool releaseCompletion(const QUuid &taskId);
    // A cancelled task still completes, as a real core may.
    static void deliverCancelledCompletions(bool deliver);
    // The next cancel() of a running task answers false and leaves it running.
    static void refuseNextCancel();

    // Changes a core list makes on its own (modifiedByApi() false), as while it reads a document. Callable
    // from any thread: the change runs in the list's thread, queued when asked from another one.
    template<typename L>
    static void coreAppend(const std::shared_ptr<L> &list, const typename L::Element &element)
    {
        if (list)
            detail::coreList(*list).coreAppend(element);
    }
    template<typename L>
    static void coreInsert(const std::shared_ptr<L> &list, int index, const typename L::Element &element)
    {
        if (list)
            detail::coreList(*list).coreInsert(index, element);
    }
    template<typename L>
    static void coreRemoveAt(const std::shared_ptr<L> &list, int index)
    {
        if (list)
            detail::coreList(*list).coreRemoveAt(index);
    }
    // The swatch calls of every symbol in order, with their arguments: "createSwatch(#ffffffff)",
    // "createSwatch(2,invalid)", "createSwatch(64,64,2,invalid)", "createSwatch(geometry,64,64,invalid)",
    // "createSwatch(geometry,64,64,2,invalid)"; colours as #aarrggbb, an invalid one as "invalid".
    static QStringList swatchCalls();
    static void clearSwatchCalls();
    static void noteSwatchCall(const QString &call);

    // Answers tile layers were given, in order: "data L/R/C <byte count>", "nodata L/R/C",
    // "error L/R/C <text>", "url L/R/C <url>".
    static QStringList tileAnswers();
    static void clearTileAnswers();
    static void noteTileAnswer(const QString &answer);

    // The bound of what a mobile map package's load unpacks, lowered to reach its error without writing
    // gigabytes (0: the real bound); packageUnpackLimit() answers the one in force.
    static void setPackageUnpackLimit(qint64 bytes);
    static qint64 packageUnpackLimit(qint64 bound);

    // Releases held completions and clears the switches.
    static void reset();

    // Views' calls in order: "resize(600,400)", "pause(1)", "pause(0)", "resume()".
    static QStringList viewCalls();
    static void clearViewCalls();
    // Calls of a view's draw().
    static int drawCount();

    // What views report to the hooks above.
    static void noteViewCall(const QString &call);
    static void noteDraw();
    // The coordinate grid's labels of the latest frame made, as "text@longitude,latitude" (WGS 84).
    static QStringList gridLabels();
    static void setGridLabels(const QStringList &labels);
};

} // namespace QGVImpl
