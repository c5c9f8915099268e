#pragma once

#include "SQLiteModule.h"
#include "SQLiteVTab.h"
#include "SQLiteVTabCursor.h"
#include "SqlLogging.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

// A CSV table: the file's first line names the TEXT columns, every later line is a row.
class CsvTable : public SQLiteVTab
{
public:
    explicit CsvTable(sqlite3 *db);
    ~CsvTable() override;

    void updateRegEx();
    // The fields of one line (its bytes up to the first NUL, as UTF-8).
    QStringList splitLine(const QByteArray &line) const;
    // The same split through the regular expressions alone; the fast path must agree with it.
    QStringList splitLineRegEx(const QString &line) const;
    // The next line of file, split.
    QStringList readLine(QFile &file) const;

    QString m_FilePath;
    QStringList m_Columns;
    QRegularExpression m_SplitRegEx;
    QRegularExpression m_QuotedRegEx;
    QRegularExpression m_TrimRegEx;
    QString m_Separator = QStringLiteral(",");
    QString m_Quote = QStringLiteral("\"");

private:
    QString fieldValue(const QString &field) const;
    QStringList splitLineSingle(const QString &line) const;
};

// Each cursor reads through its own handle, so open cursors of one table (a self-join) do not move
// each other's position.
class CsvCursor : public SQLiteVTabCursor
{
public:
    explicit CsvCursor(CsvTable *table);
    ~CsvCursor() override;

    // Reads from the top of the file as it is now: the header is skipped, the first row read.
    void rewind();
    // Reads the next line as the current row; false at the end.
    bool next();
    bool atEnd() const { return m_Eof; }
    int columnCount() const;
    // Sets field i of the current row as the text result; a short line has no value for the columns it lacks.
    void setResult(sqlite3_context *context, int i) const;

    // Null for the table of a missing file, which has no rows.
    CsvTable *m_Table = nullptr;
    QFile m_File;
    qint32 m_Row = 0;
    QStringList m_Fields;
    bool m_Eof = false;
};

class CsvModule : public SQLiteModule::Callbacks<CsvModule, CsvTable, CsvCursor, SQL_CSV>
{
public:
    CsvModule() = delete;

    static void registerModule(sqlite3 *db);

    static int xCreate(
        sqlite3 *db, void *pAux, int argc, const char *const *argv, sqlite3_vtab **ppVTab, char **pzErr);

    static const sqlite3_module m_Module;
};
