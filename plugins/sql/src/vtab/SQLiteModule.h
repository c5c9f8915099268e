#pragma once

#include "SQLiteVTab.h"
#include "SQLiteVTabCursor.h"

#include <QLoggingCategory>
#include <QMap>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <memory>

// What the CSV, DBF and SHAPEFILE virtual-table modules share: registration, module arguments, the
// table that stands in for a missing file, the declaration of the columns and the clean-up calls.
class SQLiteModule
{
public:
    SQLiteModule() = delete;

    static const QLatin1String kParamFilePath;

    // The module arguments of CREATE VIRTUAL TABLE: keys trimmed and lower-cased, values trimmed and
    // dequoted; the file path resolved and kept apart.
    class Parameters
    {
    public:
        Parameters(int argc, const char *const *argv, int requiredCount, const QString &defaultKey);

        // True when the file exists; otherwise *ppVTab gets the missing-file table.
        bool checkFilePath(sqlite3 *db, sqlite3_vtab **ppVTab) const;
        void setError(const QString &text);
        // Allocated with sqlite3_mprintf, for SQLite to free.
        char *toError() const;

        QString value(const QString &key) const { return m_Values.value(key); }

        QMap<QString, QString> m_Values;
        QString m_ModuleName;
        QString m_DatabaseName;
        QString m_TableName;
        QString m_FilePath;
        bool m_Error = false;
        QString m_ErrorText;
    };

    static void createModule(
        sqlite3 *db, const QString &name, const sqlite3_module *module, void *clientData);
    static QString dequote(const QString &text);
    // A name between double quotes, its own double quotes doubled, so no name can change the
    // declaration around it.
    static QString quoteIdentifier(const QString &name);
    // "CREATE TABLE "<table>" (<columns>)", declared on db.
    static int declare(sqlite3 *db, const QString &tableName, const QStringList &columns,
        const QLoggingCategory &category, const char *function);
    // Tables that read files must not be reachable from views and triggers stored in a database file.
    static void restrictToDirectUse(sqlite3 *db);

    // The client data xConnect passes to xCreate, so that the missing-file check runs on connect only.
    static void *connectClientData() { return reinterpret_cast<void *>(~quintptr(0)); }

    static int xDisconnect(sqlite3_vtab *pVTab);
    static int xDestroy(sqlite3_vtab *pVTab);
    static int xClose(sqlite3_vtab_cursor *cursor);

    // The error result of a column index at or beyond the table's columns.
    static int columnOutOfRange(sqlite3_context *context, int index, int count);

    template<typename Module, typename Table, typename Cursor, const QLoggingCategory &(*category)()>
    class Callbacks;
};

// The module functions as every module fills them; a module class derives from it with its table and
// cursor classes and its logging category, and adds xCreate (through create) and its m_Module (made by
// moduleTable). The cursor is made on the table (null for the missing-file table) and answers rewind(),
// next(), atEnd(), columnCount() and setResult(context, column), and keeps its rowid in m_Row.
template<typename Module, typename Table, typename Cursor, const QLoggingCategory &(*category)()>
class SQLiteModule::Callbacks
{
public:
    static int xConnect(
        sqlite3 *db, void *, int argc, const char *const *argv, sqlite3_vtab **ppVTab, char **pzErr)
    {
        qCDebug(category) << Q_FUNC_INFO;
        return Module::xCreate(db, connectClientData(), argc, argv, ppVTab, pzErr);
    }

    static int xBestIndex(sqlite3_vtab *, sqlite3_index_info *)
    {
        qCDebug(category) << Q_FUNC_INFO;
        return SQLITE_OK;
    }

    static int xOpen(sqlite3_vtab *pVTab, sqlite3_vtab_cursor **ppCursor)
    {
        qCDebug(category) << Q_FUNC_INFO;
        *ppCursor = new Cursor(dynamic_cast<Table *>(static_cast<SQLiteVTab *>(pVTab)));
        return SQLITE_OK;
    }

    static int xFilter(sqlite3_vtab_cursor *pCursor, int, const char *, int, sqlite3_value **)
    {
        qCDebug(category) << Q_FUNC_INFO;
        cursorOf(pCursor)->rewind();
        return SQLITE_OK;
    }

    static int xNext(sqlite3_vtab_cursor *pCursor)
    {
        cursorOf(pCursor)->next();
        return SQLITE_OK;
    }

    static int xEof(sqlite3_vtab_cursor *pCursor) { return cursorOf(pCursor)->atEnd() ? 1 : 0; }

    static int xColumn(sqlite3_vtab_cursor *pCursor, sqlite3_context *context, int i)
    {
        Cursor *cursor = cursorOf(pCursor);
        const int count = cursor->columnCount();
        if (i < 0 || i >= count)
            return columnOutOfRange(context, i, count);
        cursor->setResult(context, i);
        return SQLITE_OK;
    }

    static int xRowid(sqlite3_vtab_cursor *pCursor, sqlite3_int64 *pRowid)
    {
        *pRowid = cursorOf(pCursor)->m_Row;
        return SQLITE_OK;
    }

protected:
    // The frame of xCreate: the arguments, the missing-file table on connect, then a new table object that
    // open(table, parameters, columns) opens on its file, appending the column definitions; false when the
    // file does not open. function is xCreate's signature, for the log of the declaration.
    template<typename Open>
    static int create(sqlite3 *db, void *clientData, int argc, const char *const *argv, sqlite3_vtab **ppVTab,
        char **pzErr, const char *function, Open open)
    {
        restrictToDirectUse(db);
        const Parameters parameters(argc, argv, 1, kParamFilePath);
        if (parameters.m_Error) {
            *pzErr = parameters.toError();
            return SQLITE_ERROR;
        }
        if (clientData && !parameters.checkFilePath(db, ppVTab))
            return SQLITE_OK;

        auto table = std::make_unique<Table>(db);
        QStringList columns;
        if (!open(*table, parameters, columns))
            return SQLITE_CANTOPEN;
        const int result = declare(db, parameters.m_TableName, columns, category(), function);
        if (result != SQLITE_OK)
            return result;
        *ppVTab = table.release();
        return SQLITE_OK;
    }

    // Read-only tables: no writes, no transactions, no renaming, no overloaded functions.
    static constexpr sqlite3_module moduleTable()
    {
        return {
            1, // iVersion
            &Module::xCreate, &Module::xConnect, &Module::xBestIndex, &SQLiteModule::xDisconnect,
            &SQLiteModule::xDestroy, &Module::xOpen, &SQLiteModule::xClose, &Module::xFilter, &Module::xNext,
            &Module::xEof, &Module::xColumn, &Module::xRowid,
            nullptr, // xUpdate
            nullptr, // xBegin
            nullptr, // xSync
            nullptr, // xCommit
            nullptr, // xRollback
            nullptr, // xFindFunction
            nullptr, // xRename
            nullptr, // xSavepoint
            nullptr, // xRelease
            nullptr, // xRollbackTo
            nullptr, // xShadowName
        };
    }

private:
    static Cursor *cursorOf(sqlite3_vtab_cursor *cursor) { return static_cast<Cursor *>(cursor); }
};
