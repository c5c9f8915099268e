#pragma once

#include <sqlite3.h>

// Base of every cursor object; SQLite sets pVtab after xOpen.
class SQLiteVTabCursor : public sqlite3_vtab_cursor
{
public:
    SQLiteVTabCursor();
    virtual ~SQLiteVTabCursor();

    SQLiteVTabCursor(const SQLiteVTabCursor &) = delete;
    SQLiteVTabCursor &operator=(const SQLiteVTabCursor &) = delete;
};
