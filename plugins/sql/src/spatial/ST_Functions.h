#pragma once

struct sqlite3;

// The ST_ SQL functions that every SQLite connection of a SqlDatabase carries.
class ST_Functions
{
public:
    // Registers them on the connection; SQLite's result code of the last registration.
    int registerFunctions(sqlite3 *connection);
};
