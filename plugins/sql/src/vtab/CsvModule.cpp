#include "CsvModule.h"

#include "SQLiteModule.h"
#include "SQLiteUtility.h"
#include "SqlLogging.h"

namespace {

// Escapes text for use in a regular expression, also inside a character class.
QString csvEscape(const QString &text)
{
    static const QString special = QStringLiteral("$()*+.?\\^{|}");
    QString escaped;
    escaped.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (special.contains(c)) {
            escaped += QLatin1Char('\\');
            escaped += c;
        } else if (c == QLatin1Char('\t')) {
            escaped += QLatin1String("\\t");
        } else if (c == QLatin1Char('\n')) {
            escaped += QLatin1String("\\n");
        } else if (c == QLatin1Char('\r')) {
            escaped += QLatin1String("\\r");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

CsvTable *csvTable(sqlite3_vtab *pVTab)
{
    return dynamic_cast<CsvTable *>(static_cast<SQLiteVTab *>(pVTab));
}

} // namespace

const sqlite3_module CsvModule::m_Module = {
    1, // iVersion
    &CsvModule::xCreate, &CsvModule::xConnect, &CsvModule::xBestIndex, &SQLiteModule::xDisconnect,
    &SQLiteModule::xDestroy, &CsvModule::xOpen, &SQLiteModule::xClose, &CsvModule::xFilter, &CsvModule::xNext,
    &CsvModule::xEof, &CsvModule::xColumn, &CsvModule::xRowid,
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

CsvTable::CsvTable(sqlite3 *db)
    : SQLiteVTab(db)
    , m_TrimRegEx(QStringLiteral("^\\s*(.*?)\\s*$"))
{
    updateRegEx();
}

CsvTable::~CsvTable()
{
    qCDebug(SQL_CSV) << Q_FUNC_INFO;
}

void CsvTable::updateRegEx()
{
    const QString s = csvEscape(m_Separator);
    const QString q = csvEscape(m_Quote);
    // Quoted runs use the configured quote, so quote=' keeps 'a,b' together. The run of non-quote
    // characters is possessive: giving some back can never make the quote match, and without it an
    // unclosed quote takes exponential time (and ends at the engine's match limit with no match).
    m_SplitRegEx.setPattern(QStringLiteral("(?:^|%1)(%2(?:[^%2]++|%2%2)*%2|[^%1]*)").arg(s, q));
    m_QuotedRegEx.setPattern(QStringLiteral("^\\s*%1(.*)%1\\s*$").arg(q));
    m_SplitRegEx.optimize();
    m_QuotedRegEx.optimize();
    m_TrimRegEx.optimize();
}

QString CsvTable::fieldValue(const QString &field) const
{
    if (field.contains(m_Quote)) {
        const QRegularExpressionMatch quoted = m_QuotedRegEx.match(field);
        if (quoted.hasMatch()) {
            QString inside = quoted.captured(1);
            inside.replace(m_Quote + m_Quote, m_Quote);
            return inside;
        }
    }
    if (field.isEmpty() || (!field.front().isSpace() && !field.back().isSpace()))
        return field;
    const QRegularExpressionMatch trimmed = m_TrimRegEx.match(field);
    return trimmed.hasMatch() ? trimmed.captured(1) : field;
}

QStringList CsvTable::splitLineRegEx(const QString &line) const
{
    QStringList fields;
    QRegularExpressionMatchIterator it = m_SplitRegEx.globalMatch(line);
    while (it.hasNext())
        fields.append(fieldValue(it.next().captured(1)));
    return fields;
}

// The split expression by hand for a one-character separator and quote: the same fields, without a
// regular expression match per field.
QStringList CsvTable::splitLineSingle(const QString &line) const
{
    const QChar s = m_Separator.front();
    const QChar q = m_Quote.front();
    const QChar *text = line.constData();
    const int n = line.size();
    QStringList fields;
    int pos = 0;
    bool first = true;
    for (;;) {
        int start = 0;
        if (!first) {
            const int separator = line.indexOf(s, pos);
            if (separator < 0)
                break;
            start = separator + 1;
        }
        first = false;
        if (start < n && text[start] == q) {
            // The longest quoted run: a lone closing quote, else the first quote of the last doubled one.
            int end = -1;
            int doubled = -1;
            for (int i = start + 1; i < n;) {
                if (text[i] != q) {
                    ++i;
                } else if (i + 1 < n && text[i + 1] == q) {
                    doubled = i;
                    i += 2;
                } else {
                    end = i + 1;
                    break;
                }
            }
            if (end < 0 && doubled >= 0)
                end = doubled + 1;
            if (end >= 0) {
                fields.append(fieldValue(line.mid(start, end - start)));
                pos = end;
                continue;
            }
        }
        int end = start;
        while (end < n && text[end] != s)
            ++end;
        fields.append(fieldValue(line.mid(start, end - start)));
        pos = end;
    }
    return fields;
}

QStringList CsvTable::splitLine(const QByteArray &bytes) const
{
    const int nul = bytes.indexOf('\0');
    const QString line = QString::fromUtf8(bytes.constData(), nul < 0 ? bytes.size() : nul).trimmed();
    if (m_Separator.size() == 1 && m_Quote.size() == 1 && m_Separator != m_Quote)
        return splitLineSingle(line);
    return splitLineRegEx(line);
}

QStringList CsvTable::readLine(QFile &file) const
{
    return splitLine(file.readLine());
}

CsvCursor::CsvCursor(CsvTable *table)
    : m_Table(table)
{
    if (m_Table) {
        m_File.setFileName(m_Table->m_FilePath);
        if (!m_File.open(QIODevice::ReadOnly | QIODevice::Text))
            qCWarning(SQL_CSV) << Q_FUNC_INFO << "Error opening:" << m_File.error() << m_File.errorString()
                               << m_File.fileName();
    }
}

CsvCursor::~CsvCursor()
{
    qCDebug(SQL_CSV) << Q_FUNC_INFO;
}

void CsvModule::registerModule(sqlite3 *db)
{
    SQLiteModule::createModule(db, QStringLiteral("CSV"), &m_Module, nullptr);
}

int CsvModule::xCreate(
    sqlite3 *db, void *pAux, int argc, const char *const *argv, sqlite3_vtab **ppVTab, char **pzErr)
{
    qCDebug(SQL_CSV) << Q_FUNC_INFO;
    SQLiteModule::restrictToDirectUse(db);
    const SQLiteModule::Parameters parameters(argc, argv, 1, SQLiteModule::kParamFilePath);
    if (parameters.m_Error) {
        *pzErr = parameters.toError();
        return SQLITE_ERROR;
    }
    if (pAux && !parameters.checkFilePath(db, ppVTab))
        return SQLITE_OK;

    auto *table = new CsvTable(db);
    const QString separator = parameters.value(QStringLiteral("separator"));
    if (!separator.isEmpty() && separator != table->m_Separator) {
        table->m_Separator = separator;
        table->updateRegEx();
    }
    const QString quote = parameters.value(QStringLiteral("quote"));
    if (!quote.isEmpty() && quote != table->m_Quote) {
        table->m_Quote = quote;
        table->updateRegEx();
    }
    table->m_FilePath = parameters.m_FilePath;
    QFile file(table->m_FilePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        delete table;
        qCWarning(SQL_CSV) << Q_FUNC_INFO << "Error opening:" << file.error() << file.errorString()
                           << parameters.m_FilePath;
        return SQLITE_CANTOPEN;
    }
    table->m_Columns = table->readLine(file);

    QStringList columns;
    columns.reserve(table->m_Columns.size());
    for (const QString &name : qAsConst(table->m_Columns))
        columns.append(SQLiteModule::quoteIdentifier(name) + QLatin1String(" TEXT"));
    const int result = SQLiteModule::declare(db, parameters.m_TableName, columns, SQL_CSV(), Q_FUNC_INFO);
    if (result != SQLITE_OK) {
        delete table;
        return result;
    }
    *ppVTab = table;
    return SQLITE_OK;
}

int CsvModule::xConnect(
    sqlite3 *db, void *, int argc, const char *const *argv, sqlite3_vtab **ppVTab, char **pzErr)
{
    qCDebug(SQL_CSV) << Q_FUNC_INFO;
    return xCreate(db, SQLiteModule::connectClientData(), argc, argv, ppVTab, pzErr);
}

int CsvModule::xBestIndex(sqlite3_vtab *, sqlite3_index_info *)
{
    qCDebug(SQL_CSV) << Q_FUNC_INFO;
    return SQLITE_OK;
}

int CsvModule::xOpen(sqlite3_vtab *pVTab, sqlite3_vtab_cursor **ppCursor)
{
    qCDebug(SQL_CSV) << Q_FUNC_INFO;
    *ppCursor = new CsvCursor(csvTable(pVTab));
    return SQLITE_OK;
}

int CsvModule::xFilter(sqlite3_vtab_cursor *pCursor, int, const char *, int, sqlite3_value **)
{
    qCDebug(SQL_CSV) << Q_FUNC_INFO;
    auto *cursor = static_cast<CsvCursor *>(pCursor);
    cursor->m_Row = 0;
    cursor->m_Fields.clear();
    if (!cursor->m_Table || !cursor->m_File.isOpen() || !cursor->m_File.seek(0)) {
        cursor->m_Eof = true;
        return SQLITE_OK;
    }
    cursor->m_File.readLine();
    cursor->m_Eof = cursor->m_File.atEnd();
    return xNext(pCursor);
}

int CsvModule::xNext(sqlite3_vtab_cursor *pCursor)
{
    auto *cursor = static_cast<CsvCursor *>(pCursor);
    if (cursor->m_Eof)
        return SQLITE_OK;
    if (cursor->m_File.atEnd()) {
        cursor->m_Eof = true;
        return SQLITE_OK;
    }
    ++cursor->m_Row;
    cursor->m_Fields = cursor->m_Table->readLine(cursor->m_File);
    return SQLITE_OK;
}

int CsvModule::xEof(sqlite3_vtab_cursor *pCursor)
{
    return static_cast<CsvCursor *>(pCursor)->m_Eof ? 1 : 0;
}

int CsvModule::xColumn(sqlite3_vtab_cursor *pCursor, sqlite3_context *context, int i)
{
    auto *cursor = static_cast<CsvCursor *>(pCursor);
    const int count = cursor->m_Table ? cursor->m_Table->m_Columns.size() : 0;
    if (i < 0 || i >= count)
        return SQLiteModule::columnOutOfRange(context, i, count);
    // A short line has no value for the columns it lacks.
    if (i < cursor->m_Fields.size())
        SQLiteUtility::setResult(context, cursor->m_Fields.at(i));
    else
        SQLiteUtility::setResultNull(context);
    return SQLITE_OK;
}

int CsvModule::xRowid(sqlite3_vtab_cursor *pCursor, sqlite3_int64 *pRowid)
{
    *pRowid = static_cast<CsvCursor *>(pCursor)->m_Row;
    return SQLITE_OK;
}
