#pragma once

#include <QString>

struct sqlite3;

namespace QGVImpl {

class TaskCancel;

// The work bound of SQLite connections to files from outside. A file's views, triggers and schema can ask
// for any amount of work from the plainest statement (a gpkg_contents that is a view over a table joined
// with itself five times, an AFTER INSERT trigger that runs such a join), so every statement such a
// connection runs, its triggers included, stops after a budget of steps of SQLite's virtual machine. An
// ordinary statement costs a few dozen steps a row, so reading several million rows stays well below; a
// join of a table with itself several times over reaches it within seconds. Past the budget the statement
// fails (SQLITE_INTERRUPT) and failure() names the bound.
class SqliteWork
{
public:
    // About seven seconds of the heaviest steps.
    static constexpr long long stepBudget = 500000000;
    // The budget of a statement that runs on the GUI thread because it changes what the thread shows
    // (edits and their triggers): about a quarter of a second, far above what a row's edit and the
    // file's index triggers cost.
    static constexpr long long guiStepBudget = 20000000;

    static QString workExceeded();

    // Bounds every statement db runs from now on to stepBudget steps each; what it keeps goes with db.
    static void bound(sqlite3 *db);
    // Why a call on db answered rc: the bound, a cancellation, or else message.
    static QString failure(sqlite3 *db, int rc, const QString &message);

    enum class Count { Together, EachStatement };

    // While a scope lives, the statements db runs count together against budget (one query, one load) or
    // each against it (the rows of one edit call), and stop as soon as cancel is raised. Scopes do not nest
    // on one connection.
    class Scope
    {
    public:
        Scope(sqlite3 *db, const TaskCancel &cancel, long long budget = stepBudget);
        explicit Scope(sqlite3 *db, long long budget = stepBudget, Count count = Count::Together);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        sqlite3 *m_db;
    };
};

} // namespace QGVImpl
