#include "SqliteWork.h"

#include "TaskWatcherImpl.h"

#include <sqlite3.h>

#include <mutex>
#include <unordered_map>

namespace QGVImpl {

namespace {

// SQLite's progress handler runs after this many steps: cancel answers within microseconds, and the
// handler's cost is lost in the steps.
constexpr int progressInterval = 1000;

enum class Stop { None, Cancelled, Budget };

struct Work
{
    long long steps = 0;
    long long budget = SqliteWork::stepBudget;
    bool scoped = false;
    const TaskCancel *cancel = nullptr;
    Stop stop = Stop::None;
};

// What each bounded connection keeps, found by its handle: SQLite keeps no data of ours on a connection
// that we could read back. Entries go when their connection closes.
std::mutex worksMutex;
std::unordered_map<sqlite3 *, Work *> works;

Work *workOf(sqlite3 *db)
{
    std::lock_guard<std::mutex> lock(worksMutex);
    const auto found = works.find(db);
    return found == works.end() ? nullptr : found->second;
}

int progress(void *data)
{
    auto *work = static_cast<Work *>(data);
    work->steps += progressInterval;
    if (work->cancel && work->cancel->isCancelled())
        work->stop = Stop::Cancelled;
    else if (work->steps >= work->budget)
        work->stop = Stop::Budget;
    return work->stop == Stop::None ? 0 : 1;
}

// A statement that begins while no other statement of the connection runs starts a new count; one that
// begins inside another (a lookup for each row of a scan) and the file's triggers count with it.
int trace(unsigned event, void *data, void *subject, void *text)
{
    auto *work = static_cast<Work *>(data);
    if (event == SQLITE_TRACE_CLOSE) {
        {
            std::lock_guard<std::mutex> lock(worksMutex);
            works.erase(static_cast<sqlite3 *>(subject));
        }
        delete work;
        return 0;
    }
    const auto *sql = static_cast<const char *>(text);
    if (work->scoped || (sql && sql[0] == '-' && sql[1] == '-'))
        return 0;
    auto *statement = static_cast<sqlite3_stmt *>(subject);
    sqlite3 *db = sqlite3_db_handle(statement);
    for (sqlite3_stmt *other = sqlite3_next_stmt(db, nullptr); other; other = sqlite3_next_stmt(db, other)) {
        if (other != statement && sqlite3_stmt_busy(other))
            return 0;
    }
    work->steps = 0;
    work->stop = Stop::None;
    return 0;
}

} // namespace

QString SqliteWork::workExceeded()
{
    return QStringLiteral("The query was stopped: it exceeded the work allowed for one query.");
}

void SqliteWork::bound(sqlite3 *db)
{
    if (!db || workOf(db))
        return;
    auto *work = new Work;
    {
        std::lock_guard<std::mutex> lock(worksMutex);
        works.emplace(db, work);
    }
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_CLOSE, &trace, work);
    sqlite3_progress_handler(db, progressInterval, &progress, work);
}

QString SqliteWork::failure(sqlite3 *db, int rc, const QString &message)
{
    const Work *work = workOf(db);
    if ((rc & 0xff) == SQLITE_INTERRUPT && work) {
        if (work->stop == Stop::Budget)
            return workExceeded();
        if (work->stop == Stop::Cancelled)
            return QStringLiteral("The query was cancelled.");
    }
    return message;
}

SqliteWork::Scope::Scope(sqlite3 *db, const TaskCancel &cancel, long long budget)
    : Scope(db, budget)
{
    if (Work *work = workOf(m_db))
        work->cancel = &cancel;
}

SqliteWork::Scope::Scope(sqlite3 *db, long long budget, Count count)
    : m_db(db)
{
    bound(m_db);
    if (Work *work = workOf(m_db)) {
        work->scoped = count == Count::Together;
        work->budget = budget;
        work->steps = 0;
        work->stop = Stop::None;
    }
}

SqliteWork::Scope::~Scope()
{
    if (Work *work = workOf(m_db)) {
        // The stop stays readable by failure() after the scope; the next statement clears it.
        work->scoped = false;
        work->budget = stepBudget;
        work->cancel = nullptr;
    }
}

} // namespace QGVImpl
