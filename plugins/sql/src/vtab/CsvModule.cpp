/*
 * Serves a delimited text file as a read-only SQLite virtual table. Creating the table takes
 * separator, quote and path from the module arguments, then reads the header line for the column
 * names. A scan uses a cursor with its own file handle, which rewinds past the header and splits
 * one line per step into fields for SQLite to fetch by column. The patterns must match the current
 * separator and quote before a line is split.
 */
#include "CsvModule.h"

#include "SQLiteUtility.h"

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

} // namespace

const sqlite3_module CsvModule::m_Module = moduleTable();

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

// The patterns embed the separator and quote, so this must run after either changes; otherwise the
// regular expressions keep splitting by the old ones.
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

// Strips the outer quotes and halves the doubled ones, so "a ""b""" becomes a "b", with spaces
// inside the quotes kept. A field not wrapped in quotes is only trimmed.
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
    // Each match after the first begins with a separator, so a,,b gives a, an empty field and b.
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
        // The first field starts the line; a later one starts after the next separator, which also
        // skips text between a closing quote and that separator: "a"x,b gives a and b.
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
            // With no closing quote the run ends at the first half of the last doubled pair, as
            // the expression does by backtracking: in "a""b that pair is at 2, end becomes 3 and
            // the field is a.
            if (end < 0 && doubled >= 0)
                end = doubled + 1;
            if (end >= 0) {
                fields.append(fieldValue(line.mid(start, end - start)));
                pos = end;
                continue;
            }
        }
        // An unclosed quote without a doubled pair also lands here and is read as plain text up to
        // the separator. After a trailing separator start equals n, which adds an empty field.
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
    // The scan by hand compares single characters and must tell the quote from the separator;
    // longer or equal ones take the expressions.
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

void CsvCursor::rewind()
{
    m_Row = 0;
    m_Fields.clear();
    if (!m_Table || !m_File.isOpen() || !m_File.seek(0)) {
        m_Eof = true;
        return;
    }
    m_File.readLine();
    // Clears the end mark of an earlier scan, without which next() would return at once. With only
    // a header it is set, and the table has no rows.
    m_Eof = m_File.atEnd();
    next();
}

bool CsvCursor::next()
{
    if (m_Eof)
        return false;
    // The end is marked only by a call that finds nothing left to read, so the last line still
    // counts as a row after it was read.
    if (m_File.atEnd()) {
        m_Eof = true;
        return false;
    }
    ++m_Row;
    m_Fields = m_Table->readLine(m_File);
    return true;
}

int CsvCursor::columnCount() const
{
    return m_Table ? m_Table->m_Columns.size() : 0;
}

void CsvCursor::setResult(sqlite3_context *context, int i) const
{
    if (i < m_Fields.size())
        SQLiteUtility::setResult(context, m_Fields.at(i));
    else
        SQLiteUtility::setResultNull(context);
}

void CsvModule::registerModule(sqlite3 *db)
{
    SQLiteModule::createModule(db, QStringLiteral("CSV"), &m_Module, nullptr);
}

int CsvModule::xCreate(
    sqlite3 *db, void *pAux, int argc, const char *const *argv, sqlite3_vtab **ppVTab, char **pzErr)
{
    const char *function = Q_FUNC_INFO;
    qCDebug(SQL_CSV) << function;
    return create(db, pAux, argc, argv, ppVTab, pzErr, function,
        [function](CsvTable &table, const SQLiteModule::Parameters &parameters, QStringList &columns) {
            const QString separator = parameters.value(QStringLiteral("separator"));
            if (!separator.isEmpty() && separator != table.m_Separator) {
                table.m_Separator = separator;
                table.updateRegEx();
            }
            const QString quote = parameters.value(QStringLiteral("quote"));
            if (!quote.isEmpty() && quote != table.m_Quote) {
                table.m_Quote = quote;
                table.updateRegEx();
            }
            table.m_FilePath = parameters.m_FilePath;
            QFile file(table.m_FilePath);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                qCWarning(SQL_CSV) << function << "Error opening:" << file.error() << file.errorString()
                                   << parameters.m_FilePath;
                return false;
            }
            // The header is split like the other lines, so this must follow the separator and
            // quote settings.
            table.m_Columns = table.readLine(file);
            columns.reserve(table.m_Columns.size());
            for (const QString &name : qAsConst(table.m_Columns))
                columns.append(SQLiteModule::quoteIdentifier(name) + QLatin1String(" TEXT"));
            return true;
        });
}
