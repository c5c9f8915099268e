#include "ST_Functions.h"

#include <QtGlobal>

#include <sqlite3.h>

int ST_Functions::registerFunctions(sqlite3 *connection)
{
    Q_UNUSED(connection)
    return SQLITE_OK;
}
