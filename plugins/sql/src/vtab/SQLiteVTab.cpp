/*
 * Clears the fields inherited from sqlite3_vtab and logs each table's lifetime.
 */
#include "SQLiteVTab.h"

#include <QDebug>

SQLiteVTab::SQLiteVTab(sqlite3 *db)
    : m_Database(db)
{
    pModule = nullptr;
    nRef = 0;
    zErrMsg = nullptr;
    qDebug() << Q_FUNC_INFO;
}

SQLiteVTab::~SQLiteVTab()
{
    qDebug() << Q_FUNC_INFO;
}
