#pragma once

#include <QLoggingCategory>
#include <QMap>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

class SQLiteVTab;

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
};
