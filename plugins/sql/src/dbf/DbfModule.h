#pragma once

#include "DbfFile.h"
#include "DbfRecord.h"
#include "SQLiteModule.h"
#include "SQLiteVTab.h"
#include "SQLiteVTabCursor.h"
#include "SqlLogging.h"

#include <QStringList>

#include <sqlite3.h>

// A DBF table: one typed column per dBASE field, one row per record that is not deleted.
class DbfVTab : public SQLiteVTab
{
public:
    explicit DbfVTab(sqlite3 *db);
    ~DbfVTab() override;

    // The column definitions of the file's fields.
    void addFields(QStringList &columns) const;

    DbfFile m_DbfFile;
};

class DbfVTabCursor : public SQLiteVTabCursor
{
public:
    // table is null for the table of a missing file, which has no rows.
    explicit DbfVTabCursor(DbfVTab *table);
    ~DbfVTabCursor() override;

    // Rewinds: the rows are counted again from the file as it is now.
    void rewind();
    // Moves to the next record that is not deleted; false at the end.
    bool next();
    bool atEnd() const { return m_Row >= m_RowCount; }
    int columnCount() const;
    // Sets attribute column i of the current record as the result.
    void setResult(sqlite3_context *context, int i) const;

    DbfVTab *m_Table = nullptr;
    DbfRecord m_Record;
    qint32 m_Row = -1;
    qint32 m_RowCount = 0;

private:
    static DbfFile &fileOf(DbfVTab *table);
};

class DbfModule : public SQLiteModule::Callbacks<DbfModule, DbfVTab, DbfVTabCursor, SQL_DBF>
{
public:
    DbfModule() = delete;

    static void registerModule(sqlite3 *db);

    static int xCreate(
        sqlite3 *db, void *pAux, int argc, const char *const *argv, sqlite3_vtab **ppVTab, char **pzErr);

    static const sqlite3_module m_Module;
};
