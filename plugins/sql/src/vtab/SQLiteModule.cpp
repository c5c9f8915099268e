#include "SQLiteModule.h"

#include "FileUtility.h"
#include "SQLiteUtility.h"
#include "SQLiteVTab.h"
#include "SQLiteVTabCursor.h"
#include "SqlLogging.h"

#include <QFileInfo>
#include <QUrl>

const QLatin1String SQLiteModule::kParamFilePath("filepath");

SQLiteModule::Parameters::Parameters(
    int argc, const char *const *argv, int requiredCount, const QString &defaultKey)
{
    if (argc > 0)
        m_ModuleName = QString::fromUtf8(argv[0]);
    if (argc > 1)
        m_DatabaseName = QString::fromUtf8(argv[1]);
    if (argc > 2)
        m_TableName = QString::fromUtf8(argv[2]);
    // The first three arguments are the module, database and table names, so one required argument
    // needs an argc of at least 4.
    if (argc <= requiredCount + 2) {
        setError(
            QStringLiteral("Insufficient parameters for module:%1 table:%2").arg(m_ModuleName, m_TableName));
        return;
    }
    if (SQL_SQLITE().isDebugEnabled()) {
        for (int i = 0; i < argc; ++i)
            qCDebug(SQL_SQLITE) << "arg:" << i << QString::fromUtf8(argv[i]);
    }
    for (int i = 3; i < argc; ++i) {
        const QString argument = QString::fromUtf8(argv[i]);
        const int q = argument.indexOf(QLatin1Char('='));
        // An argument without a key goes under defaultKey: separator=';' gives the key separator
        // and the value ; while a bare '/data/a.csv' is the file path when that is the default.
        const QString key = q >= 1 ? argument.left(q).trimmed().toLower() : defaultKey;
        // Trimming comes before dequoting, so a quoted blank or tab survives as a value.
        const QString value = dequote((q >= 0 ? argument.mid(q + 1) : argument).trimmed());
        if (key == kParamFilePath) {
            const QString resolved = FileUtility::resolvedPath(QUrl(value, QUrl::TolerantMode), true);
            m_FilePath = !resolved.isEmpty() && QFileInfo::exists(resolved) ? resolved : value;
            continue;
        }
        if (m_Values.contains(key)) {
            setError(QStringLiteral("Duplicate %1=%2").arg(key, value));
            qCWarning(SQL_SQLITE) << Q_FUNC_INFO << "Duplicate parameter:" << key << "=" << value;
        }
        m_Values.insert(key, value);
    }
    qCDebug(SQL_SQLITE) << Q_FUNC_INFO << m_Values;
}

bool SQLiteModule::Parameters::checkFilePath(sqlite3 *db, sqlite3_vtab **ppVTab) const
{
    if (!m_FilePath.isEmpty() && QFileInfo::exists(m_FilePath))
        return true;
    qCWarning(SQL_SQLITE) << Q_FUNC_INFO << "File not found:" << m_FilePath;
    // This is only the base class, so the dynamic_cast in xOpen gives null and the cursor is made
    // without a table.
    auto *table = new SQLiteVTab(db);
    *ppVTab = table;
    sqlite3_declare_vtab(db,
        QStringLiteral("CREATE TABLE %1 (FILENOTFOUND)")
            .arg(quoteIdentifier(m_TableName))
            .toUtf8()
            .constData());
    return false;
}

void SQLiteModule::Parameters::setError(const QString &text)
{
    m_Error = true;
    m_ErrorText = text;
}

char *SQLiteModule::Parameters::toError() const
{
    return sqlite3_mprintf("Parameter error: %s", m_ErrorText.toUtf8().constData());
}

void SQLiteModule::createModule(
    sqlite3 *db, const QString &name, const sqlite3_module *module, void *clientData)
{
    // SQLite keeps the module pointer and does not copy the structure, so it must outlive the
    // connection, as a static m_Module does.
    const int result = sqlite3_create_module(db, name.toLatin1().constData(), module, clientData);
    if (result == SQLITE_OK)
        qCInfo(SQL_SQLITE) << "Registered sqlite module:" << name;
    else
        qCCritical(SQL_SQLITE) << Q_FUNC_INFO << "Error" << result << "registering sqlite module:" << name;
}

// A lone quote character is kept, and ''' gives ' because only the outer pair goes.
QString SQLiteModule::dequote(const QString &text)
{
    if (text.size() >= 2 && text.front() == text.back()
        && (text.front() == QLatin1Char('\'') || text.front() == QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

QString SQLiteModule::quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

int SQLiteModule::declare(sqlite3 *db, const QString &tableName, const QStringList &columns,
    const QLoggingCategory &category, const char *function)
{
    // One arg call fills both places, so a %2 inside the table name is not taken for a
    // placeholder.
    const QString ddl = QStringLiteral("CREATE TABLE %1 (%2)")
                            .arg(quoteIdentifier(tableName), columns.join(QLatin1String(", ")));
    qCDebug(category) << function << "ddl:" << ddl;
    return sqlite3_declare_vtab(db, ddl.toUtf8().constData());
}

void SQLiteModule::restrictToDirectUse(sqlite3 *db)
{
    // SQLite accepts this call only while xCreate or xConnect runs.
    sqlite3_vtab_config(db, SQLITE_VTAB_DIRECTONLY);
}

int SQLiteModule::xDisconnect(sqlite3_vtab *pVTab)
{
    // The cast reaches the virtual destructor, so the module's own table class is destroyed too;
    // sqlite3_vtab has no destructor to do that.
    delete static_cast<SQLiteVTab *>(pVTab);
    return SQLITE_OK;
}

int SQLiteModule::xDestroy(sqlite3_vtab *pVTab)
{
    // DROP TABLE: the file stays where it is.
    delete static_cast<SQLiteVTab *>(pVTab);
    return SQLITE_OK;
}

int SQLiteModule::xClose(sqlite3_vtab_cursor *cursor)
{
    // Destroying a CSV cursor this way also closes its file.
    delete static_cast<SQLiteVTabCursor *>(cursor);
    return SQLITE_OK;
}

int SQLiteModule::columnOutOfRange(sqlite3_context *context, int index, int count)
{
    SQLiteUtility::setResultError(
        context, QStringLiteral("Field index %1 out of range (%2)").arg(index).arg(count));
    return SQLITE_ERROR;
}
