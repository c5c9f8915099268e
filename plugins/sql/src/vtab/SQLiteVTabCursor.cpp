/*
 * Starts pVtab as null and logs when cursors come and go.
 */
#include "SQLiteVTabCursor.h"

#include <QDebug>

SQLiteVTabCursor::SQLiteVTabCursor()
{
    pVtab = nullptr;
    qDebug() << Q_FUNC_INFO;
}

SQLiteVTabCursor::~SQLiteVTabCursor()
{
    qDebug() << Q_FUNC_INFO;
}
