/*
 * Lets SQLite query a dBASE file as a virtual table. xCreate() opens the file and turns its fields
 * into column definitions; a cursor then walks the records by number, passes over deleted ones and
 * hands each value to SQLite in the column's type. Cursors of one table share its DbfFile, but
 * each has its own record buffer and position. A cursor has no rows until rewind() has counted
 * them.
 */
#include "DbfModule.h"

#include "SQLiteUtility.h"

#include <cmath>

const sqlite3_module DbfModule::m_Module = moduleTable();

DbfVTab::DbfVTab(sqlite3 *db)
    : SQLiteVTab(db)
{ }

DbfVTab::~DbfVTab()
{
    qDebug() << Q_FUNC_INFO;
}

// Uses the same isReal() test as the cursor's setResult(), so that declared types and delivered
// values agree: length 12 with 2 decimals becomes DECIMAL(12,2), length 8 without decimals
// INTEGER.
void DbfVTab::addFields(QStringList &columns) const
{
    for (const DbfField &field : m_DbfFile.m_Fields) {
        QString type;
        switch (field.m_FieldType) {
        case DbfField::FieldCharacter:
            type = QStringLiteral("CHAR(%1)").arg(field.m_Length);
            break;
        case DbfField::FieldDate:
            type = QStringLiteral("DATE");
            break;
        case DbfField::FieldLogical:
            type = QStringLiteral("BOOLEAN");
            break;
        case DbfField::FieldNumeric:
            type = field.isReal() ? QStringLiteral("DECIMAL(%1,%2)").arg(field.m_Length).arg(field.m_Decimals)
                                  : QStringLiteral("INTEGER");
            break;
        case DbfField::FieldNull:
            type = QStringLiteral("UNKNOWN");
            break;
        }
        // The name comes from the file and may contain spaces or be an SQL keyword, hence the
        // quoting.
        columns.append(SQLiteModule::quoteIdentifier(field.m_Name) + QLatin1Char(' ') + type);
    }
}

DbfFile &DbfVTabCursor::fileOf(DbfVTab *table)
{
    // The table of a missing file has no DbfFile: the record then reads an empty one that is never used.
    static DbfFile none;
    return table ? table->m_DbfFile : none;
}

// The record keeps a reference to the table's file, so the cursor must not outlive the table.
DbfVTabCursor::DbfVTabCursor(DbfVTab *table)
    : m_Table(table)
    , m_Record(fileOf(table))
{ }

DbfVTabCursor::~DbfVTabCursor()
{
    qDebug() << Q_FUNC_INFO;
}

void DbfVTabCursor::rewind()
{
    // One before the first record, since next() increments before it reads.
    m_Row = -1;
    m_RowCount = m_Table ? m_Table->m_DbfFile.availableRecordCount() : 0;
    // Every query reads the file as it is now.
    if (m_Table)
        m_Table->m_DbfFile.m_File.dropCache();
    m_Record.clear();
    next();
}

// With three records of which record 1 is deleted, the calls stop at 0, then 2, then 3, where
// atEnd() becomes true. The first test of the loop keeps m_Row there if next() is called again.
bool DbfVTabCursor::next()
{
    while (m_Row < m_RowCount && ++m_Row < m_RowCount) {
        // A record that fails to read is still a row, with empty text and null values.
        if (m_Record.read(m_Row) && m_Record.isDeleted())
            continue;
        return true;
    }
    return false;
}

int DbfVTabCursor::columnCount() const
{
    return m_Table ? m_Table->m_DbfFile.m_Fields.size() : 0;
}

// Needs a cursor that has a table, and i must be below columnCount().
void DbfVTabCursor::setResult(sqlite3_context *context, int i) const
{
    const DbfField &field = m_Table->m_DbfFile.m_Fields.at(i);
    if (!m_Record.isValid()) {
        if (field.m_FieldType == DbfField::FieldCharacter)
            sqlite3_result_text(context, "", 0, SQLITE_STATIC);
        else
            sqlite3_result_null(context);
        return;
    }
    switch (field.m_FieldType) {
    case DbfField::FieldCharacter: {
        // This array is gone when the case ends, so SQLite is told to copy it with
        // SQLITE_TRANSIENT; the literal above can stay SQLITE_STATIC.
        const QByteArray text = m_Record.fieldString(i, true).toUtf8();
        sqlite3_result_text(context, text.constData(), text.size(), SQLITE_TRANSIENT);
        break;
    }
    // A real that cannot be parsed arrives as NaN and becomes NULL, while an integer that cannot
    // be parsed becomes 0.
    case DbfField::FieldNumeric:
        if (field.isReal())
            SQLiteUtility::setResult(context, m_Record.fieldDouble(i));
        else
            sqlite3_result_int64(context, m_Record.fieldInt(i));
        break;
    case DbfField::FieldLogical:
        sqlite3_result_int(context, m_Record.fieldLogical(i) ? 1 : 0);
        break;
    case DbfField::FieldDate:
        // The QVariant overload turns an invalid date into NULL; the QDate overload would give
        // empty text.
        SQLiteUtility::setResult(context, QVariant(m_Record.fieldDate(i)));
        break;
    case DbfField::FieldNull:
        sqlite3_result_null(context);
        break;
    }
}

void DbfModule::registerModule(sqlite3 *db)
{
    SQLiteModule::createModule(db, QStringLiteral("DBF"), &m_Module, nullptr);
}

int DbfModule::xCreate(
    sqlite3 *db, void *pAux, int argc, const char *const *argv, sqlite3_vtab **ppVTab, char **pzErr)
{
    // Taken outside the lambda, where Q_FUNC_INFO would name the lambda instead.
    const char *function = Q_FUNC_INFO;
    qCDebug(SQL_DBF) << function;
    // The columns can only be listed after open(), which reads the fields from the header.
    return create(db, pAux, argc, argv, ppVTab, pzErr, function,
        [function](DbfVTab &table, const SQLiteModule::Parameters &parameters, QStringList &columns) {
            qCDebug(SQL_DBF) << function << "filePath:" << parameters.m_FilePath;
            if (!table.m_DbfFile.open(parameters.m_FilePath))
                return false;
            table.addFields(columns);
            return true;
        });
}
