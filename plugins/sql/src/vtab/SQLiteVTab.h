#pragma once

#include <sqlite3.h>

// Base of every table object of the module's virtual tables. SQLite holds the address of the
// sqlite3_vtab part; each module turns it back into its own class.
class SQLiteVTab : public sqlite3_vtab
{
public:
    explicit SQLiteVTab(sqlite3 *db);
    virtual ~SQLiteVTab();

    SQLiteVTab(const SQLiteVTab &) = delete;
    SQLiteVTab &operator=(const SQLiteVTab &) = delete;

    sqlite3 *m_Database = nullptr;
};
