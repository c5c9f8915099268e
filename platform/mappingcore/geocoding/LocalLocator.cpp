/*
 * Geocodes offline against an SQLite file of addresses. open validates the file and loads its
 * usable rows, then build derives an in-memory full-text index of the labels, an R-tree of the
 * points, numbered label tokens and the overall extent. Both indexes use the position in m_rows as
 * their id, so the rows must not be moved or changed after build. Text searches score rows by
 * shared tokens, filter them with accepts and rank them with order, while reverse searches the
 * R-tree and ranks by distance. The file itself is closed when open returns.
 */
#include "LocalLocator.h"

#include "SpatialReferenceImpl.h"
#include "SqliteStatement.h"
#include "SqliteWork.h"

#include <GeographicLib/Geodesic.hpp>

#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QGVImpl {

namespace {

// A token as an FTS5 string: the query syntax of the text never applies.
QString locatorFtsString(const QString &token)
{
    QString quoted = token;
    // FTS5 escapes a quote inside a string by doubling it: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString locatorError(sqlite3 *db)
{
    // Copied at once, because SQLite may overwrite its message buffer on the next call.
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// The longest value in bytes that SQLite will handle from the file, 1,048,576; a longer one makes
// the step fail, and open with it.
constexpr int locatorValueLimit = 1 << 20;

QSet<QString> locatorTokenSet(const QStringList &tokens)
{
    return QSet<QString>(tokens.cbegin(), tokens.cend());
}

} // namespace

// The order is fixed: it must match the SELECT in open, and other methods read country at index 5
// and category at index 6 of Row::texts.
const QStringList &LocalLocator::textColumns()
{
    static const QStringList columns = { QStringLiteral("house"), QStringLiteral("street"),
        QStringLiteral("city"), QStringLiteral("region"), QStringLiteral("postal"), QStringLiteral("country"),
        QStringLiteral("category") };
    return columns;
}

// The label is kept apart from texts, so it is tested first. An unknown column gives an empty
// string.
QString LocalLocator::Row::text(const QString &column) const
{
    if (column == QLatin1String("label"))
        return label;
    const int index = textColumns().indexOf(column);
    return index < 0 ? QString() : texts.value(index);
}

LocalLocator::~LocalLocator()
{
    // The cached statement was prepared on m_index, and sqlite3_close refuses to close a
    // connection that still has statements, so it goes first.
    m_candidates.reset();
    sqlite3_close(m_index);
}

// Folds case and splits at whatever is not a letter or number, keeping the first occurrence of
// each token in text order: "12 Main St, Main" gives 12, main, st. The order matters to suggest,
// which takes the last token as unfinished.
QStringList LocalLocator::tokens(const QString &text)
{
    QStringList result;
    QSet<QString> seen;
    const QString folded = text.toCaseFolded();
    QString current;
    auto flush = [&]() {
        if (!current.isEmpty() && !seen.contains(current)) {
            seen.insert(current);
            result.append(current);
        }
        current.clear();
    };
    for (int i = 0; i < folded.size(); ++i) {
        const QChar c = folded.at(i);
        // A character outside the basic plane takes two QChars, and neither half counts as a
        // letter alone, so the pair is judged as one code point and the extra increment skips its
        // second half. A lone surrogate acts as a separator.
        if (c.isHighSurrogate() && i + 1 < folded.size() && folded.at(i + 1).isLowSurrogate()) {
            const uint code = QChar::surrogateToUcs4(c, folded.at(i + 1));
            if (QChar::isLetterOrNumber(code)) {
                current += c;
                current += folded.at(i + 1);
            } else {
                flush();
            }
            ++i;
            continue;
        }
        if (c.isLetterOrNumber())
            current += c;
        else
            flush();
    }
    // The last token has no separator after it to end it.
    flush();
    return result;
}

// Twice the shared tokens over the size of both sets, as a percentage. A query of 12, main, st
// against 12, main, street, springfield shares 2, giving 200 * 2 / 7, about 57. Only equal sets
// reach 100, so extra tokens on either side cost score.
double LocalLocator::score(const QSet<QString> &query, const QSet<QString> &candidate)
{
    if (query.isEmpty() || candidate.isEmpty())
        return 0;
    int shared = 0;
    for (const QString &token : query)
        shared += candidate.contains(token) ? 1 : 0;
    return 100.0 * 2 * shared / (query.size() + candidate.size());
}

// Returns a fully built locator, or null with the reason in error, which must not be null.
std::shared_ptr<LocalLocator> LocalLocator::open(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        *error = QStringLiteral("Locator file not found: ") + path;
        return nullptr;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        *error = QStringLiteral("Cannot open the locator file: ") + locatorError(db);
        // SQLite usually hands out a connection even when opening fails; it holds the message just
        // read and still has to be closed.
        sqlite3_close(db);
        return nullptr;
    }
    // As the feature store: the file comes from outside, so its schema is not trusted and nothing may write
    // to it behind SQLite's back.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    SqliteWork::bound(db);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, locatorValueLimit);
    // Closes the file on every return from here on. The statements live in inner scopes, so they
    // are finalized before the connection closes.
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closer(db, sqlite3_close);

    std::shared_ptr<LocalLocator> locator(new LocalLocator);
    // The default name is the file name without its last suffix, such as city.v2 for
    // city.v2.sqlite; a name in locator_info replaces it.
    locator->m_name = info.completeBaseName();

    // The columns the table must have, and the optional route columns.
    QSet<QString> columns;
    {
        SqliteStatement tableInfo(db, "SELECT name FROM pragma_table_info('addresses')");
        // SQLite reads the file's header only on first access, so a file of another kind passes
        // the open and is noticed here or at the first step.
        if (!tableInfo.ok()) {
            const QString why = locatorError(db);
            *error = why.contains(QLatin1String("not a database"))
                ? QStringLiteral("The locator file is not an SQLite file")
                : QStringLiteral("Cannot read the locator file: ") + why;
            return nullptr;
        }
        int rc;
        // SQLite column names ignore case, so they are compared in lower case.
        while ((rc = tableInfo.step()) == SQLITE_ROW)
            columns.insert(tableInfo.text(0).toLower());
        if (rc != SQLITE_DONE) {
            const QString why = locatorError(db);
            *error = why.contains(QLatin1String("not a database"))
                ? QStringLiteral("The locator file is not an SQLite file")
                : QStringLiteral("Cannot read the locator file: ") + why;
            return nullptr;
        }
    }
    if (columns.isEmpty()) {
        *error = QStringLiteral("The locator file has no addresses table");
        return nullptr;
    }
    // Collects every missing column, so one message names them all.
    QStringList missing;
    QStringList required = { QStringLiteral("id"), QStringLiteral("label") };
    required += textColumns();
    required += { QStringLiteral("x"), QStringLiteral("y") };
    for (const QString &column : qAsConst(required)) {
        if (!columns.contains(column))
            missing.append(column);
    }
    if (!missing.isEmpty()) {
        *error = QStringLiteral("The addresses table of the locator file lacks the columns: ")
            + missing.join(QLatin1String(", "));
        return nullptr;
    }
    const bool hasRoute
        = columns.contains(QStringLiteral("route_x")) && columns.contains(QStringLiteral("route_y"));

    {
        SqliteStatement infoRows(db, "SELECT key, value FROM locator_info");
        // The table is optional: a statement that does not prepare means there is none.
        if (infoRows.ok()) {
            while (infoRows.step() == SQLITE_ROW) {
                const QString key = infoRows.text(0);
                const QString value = infoRows.text(1);
                // An empty name keeps the file name, whereas an empty description or version is
                // taken as it is. Keys are matched by exact case and unknown keys are ignored.
                if (key == QLatin1String("name") && !value.isEmpty())
                    locator->m_name = value;
                else if (key == QLatin1String("description"))
                    locator->m_description = value;
                else if (key == QLatin1String("version"))
                    locator->m_version = value;
                else if (key == QLatin1String("srid")) {
                    bool ok = false;
                    const int srid = value.toInt(&ok);
                    // An unreadable srid fails the open, since guessing a reference would misplace
                    // all the points; only a missing key keeps the default.
                    if (!ok || srid <= 0) {
                        *error = QStringLiteral("The locator file has an invalid srid: ") + value;
                        return nullptr;
                    }
                    locator->m_srid = srid;
                }
            }
        }
    }
    {
        SpatialReferenceImpl spatialReference(locator->m_srid);
        if (spatialReference.wkText().isEmpty()) {
            *error = QStringLiteral("The locator file's srid is not a known spatial reference: %1")
                         .arg(locator->m_srid);
            return nullptr;
        }
        // Decides in distance and reverse whether coordinates are treated as degrees.
        locator->m_geographic = spatialReference.isGeographic();
    }

    // The two NULLs keep the column positions the same without route columns. Sorting by id is
    // required by the binary search in geocodeSuggestion.
    const QByteArray select
        = QByteArrayLiteral("SELECT id, label, house, street, city, region, postal, country, category, x, y")
        + (hasRoute ? QByteArrayLiteral(", route_x, route_y") : QByteArrayLiteral(", NULL, NULL"))
        + QByteArrayLiteral(" FROM addresses ORDER BY id");
    {
        SqliteStatement rows(db, select.constData());
        if (!rows.ok()) {
            *error = QStringLiteral("Cannot read the addresses of the locator file: ") + locatorError(db);
            return nullptr;
        }
        int rc;
        while ((rc = rows.step()) == SQLITE_ROW) {
            sqlite3_stmt *s = rows.get();
            if (sqlite3_column_type(s, 9) == SQLITE_NULL || sqlite3_column_type(s, 10) == SQLITE_NULL)
                continue; // a point is needed; NOT NULL is the file's promise, not ours to trust
            Row row;
            row.id = sqlite3_column_int64(s, 0);
            row.label = SqliteStatement::text(s, 1);
            // Columns 2 to 8 in the order of textColumns, so texts has seven entries in every row,
            // empty ones included.
            for (int i = 0; i < 7; ++i)
                row.texts.append(SqliteStatement::text(s, 2 + i));
            row.x = sqlite3_column_double(s, 9);
            row.y = sqlite3_column_double(s, 10);
            // An infinite coordinate would make the extent infinite, and with it the search radius
            // in reverse.
            if (!std::isfinite(row.x) || !std::isfinite(row.y))
                continue;
            // A route point needs both of its coordinates; with one missing the row is kept
            // without a route.
            if (sqlite3_column_type(s, 11) != SQLITE_NULL && sqlite3_column_type(s, 12) != SQLITE_NULL) {
                row.hasRoute = true;
                row.routeX = sqlite3_column_double(s, 11);
                row.routeY = sqlite3_column_double(s, 12);
            }
            locator->m_rows.append(row);
        }
        // A read that stops early fails the open, so a locator never works on part of the
        // addresses.
        if (rc != SQLITE_DONE) {
            *error = QStringLiteral("Cannot read the addresses of the locator file: ") + locatorError(db);
            return nullptr;
        }
    }
    if (!locator->build(error))
        return nullptr;
    return locator;
}

// Runs once, after the rows are loaded and before the locator is handed out.
bool LocalLocator::build(QString *error)
{
    // The connection has no mutex and is kept for later searches, so one locator must not be used
    // from two threads at once, even through const methods.
    if (sqlite3_open_v2(
            ":memory:", &m_index, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        *error = QStringLiteral("Cannot make the locator's index: ") + locatorError(m_index);
        return false;
    }
    // remove_diacritics 0 keeps accented letters distinct, as tokens() does. The R-tree holds
    // 32-bit floats rounded outward, so it only preselects rows; exact coordinates are read from
    // m_rows.
    const char *schema
        = "CREATE VIRTUAL TABLE labels USING fts5(label, tokenize = 'unicode61 remove_diacritics 0');"
          "CREATE VIRTUAL TABLE points USING rtree(id, min_x, max_x, min_y, max_y);";
    char *message = nullptr;
    if (sqlite3_exec(m_index, schema, nullptr, nullptr, &message) != SQLITE_OK) {
        *error = QStringLiteral("Cannot make the locator's index: ") + QString::fromUtf8(message);
        sqlite3_free(message);
        return false;
    }
    // One transaction around the inserts spares a commit for each.
    sqlite3_exec(m_index, "BEGIN", nullptr, nullptr, nullptr);
    SqliteStatement addLabel(m_index, "INSERT INTO labels(rowid, label) VALUES (?1, ?2)");
    // A point is stored as a box without size, so x and y are each bound once and used as both
    // minimum and maximum.
    SqliteStatement addPoint(m_index, "INSERT INTO points VALUES (?1, ?2, ?2, ?3, ?3)");
    QSet<QString> categories;
    // Label i's token numbers lie in m_labelTokens from start[i] up to start[i + 1]: labels of 3
    // and 2 tokens give 0, 3, 5. The extra entry closes the last label.
    m_labelTokenStart.reserve(size_t(m_rows.size()) + 1);
    m_labelTokenStart.push_back(0);
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows.at(i);
        // tokens() gives each token once, so the label's numbers are distinct.
        const size_t first = m_labelTokens.size();
        for (const QString &token : tokens(row.label)) {
            auto known = m_tokenIndex.constFind(token);
            // A new token gets the next free number, which is also its position in m_tokenTexts,
            // so suggest can turn numbers back into text.
            if (known == m_tokenIndex.constEnd()) {
                known = m_tokenIndex.insert(token, m_tokenTexts.size());
                m_tokenTexts.append(token);
            }
            m_labelTokens.push_back(known.value());
        }
        // Sorted by number, because geocode looks tokens up with a binary search.
        std::sort(m_labelTokens.begin() + std::ptrdiff_t(first), m_labelTokens.end());
        m_labelTokenStart.push_back(int(m_labelTokens.size()));
        const QByteArray label = row.label.toUtf8();
        sqlite3_bind_int64(addLabel.get(), 1, i);
        sqlite3_bind_text(addLabel.get(), 2, label.constData(), label.size(), SQLITE_TRANSIENT);
        addLabel.step();
        sqlite3_reset(addLabel.get());
        sqlite3_bind_int64(addPoint.get(), 1, i);
        sqlite3_bind_double(addPoint.get(), 2, row.x);
        sqlite3_bind_double(addPoint.get(), 3, row.y);
        addPoint.step();
        sqlite3_reset(addPoint.get());
        const QString category = row.texts.at(6);
        // Spellings that differ only in case count as one category, and the first one met is kept
        // for display.
        if (!category.isEmpty() && !categories.contains(category.toCaseFolded())) {
            categories.insert(category.toCaseFolded());
            m_categories.append(category);
        }
        // The first row seeds the extent; starting from zero would stretch it to the origin.
        if (i == 0) {
            m_minX = m_maxX = row.x;
            m_minY = m_maxY = row.y;
        } else {
            m_minX = std::min(m_minX, row.x);
            m_maxX = std::max(m_maxX, row.x);
            m_minY = std::min(m_minY, row.y);
            m_maxY = std::max(m_maxY, row.y);
        }
    }
    if (sqlite3_exec(m_index, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = QStringLiteral("Cannot make the locator's index: ") + locatorError(m_index);
        return false;
    }
    m_hasCategories = !m_categories.isEmpty();
    return true;
}

// Returns the positions in m_rows of the labels matching an FTS5 expression, unranked. The
// statement is prepared on first use and reused; if preparing it fails, there are no candidates.
QVector<int> LocalLocator::ftsCandidates(const QString &match) const
{
    QVector<int> result;
    if (!m_candidates)
        m_candidates
            = std::make_unique<SqliteStatement>(m_index, "SELECT rowid FROM labels WHERE labels MATCH ?1");
    sqlite3_stmt *query = m_candidates->get();
    if (!query)
        return result;
    const QByteArray text = match.toUtf8();
    sqlite3_bind_text(query, 1, text.constData(), text.size(), SQLITE_STATIC);
    while (sqlite3_step(query) == SQLITE_ROW) {
        const qint64 index = sqlite3_column_int64(query, 0);
        if (index >= 0 && index < m_rows.size())
            result.append(int(index));
    }
    // Reset at once: the bound text is ours only for this call.
    sqlite3_reset(query);
    sqlite3_clear_bindings(query);
    return result;
}

// An empty condition lets every row pass. Country and category must equal the whole text apart
// from case, and one of the listed categories is enough. The area callback runs last, only for
// rows that pass the text tests.
bool LocalLocator::accepts(const Row &row, const Filter &filter) const
{
    if (!filter.countryCode.isEmpty()
        && row.texts.at(5).compare(filter.countryCode, Qt::CaseInsensitive) != 0)
        return false;
    if (!filter.categories.isEmpty() && !filter.categories.contains(row.texts.at(6), Qt::CaseInsensitive))
        return false;
    if (filter.inArea && !filter.inArea(row.x, row.y))
        return false;
    return true;
}

// Sorts the given matches in place and returns the best of them. A maxResults of zero or less
// means no limit.
QList<LocalLocator::Match> LocalLocator::order(std::vector<Match> &matches, const Filter &filter) const
{
    if (filter.hasPreferred) {
        for (Match &match : matches) {
            const Row &row = m_rows.at(match.row);
            match.distance = distance(filter.preferredX, filter.preferredY, row.x, row.y);
        }
    }
    // Nearness only breaks ties of score: scores 80, 80, 60 at distances 500, 20, 1 come out as
    // second, first, third. The id settles what is still equal, so repeated searches agree.
    const auto before = [&](const Match &a, const Match &b) {
        if (a.score != b.score)
            return a.score > b.score;
        if (filter.hasPreferred && a.distance != b.distance)
            return a.distance < b.distance;
        return m_rows.at(a.row).id < m_rows.at(b.row).id;
    };
    // Only the first maxResults are kept, so only they need sorting.
    auto end = matches.end();
    if (filter.maxResults > 0 && matches.size() > size_t(filter.maxResults)) {
        end = matches.begin() + filter.maxResults;
        std::partial_sort(matches.begin(), end, matches.end(), before);
    } else {
        std::sort(matches.begin(), matches.end(), before);
    }
    QList<Match> kept;
    kept.reserve(int(end - matches.begin()));
    for (auto it = matches.begin(); it != end; ++it) {
        // Only reverse geocoding reports a distance.
        kept.append({ it->row, it->score, 0 });
    }
    return kept;
}

QList<LocalLocator::Match> LocalLocator::geocode(const QString &text, const Filter &filter) const
{
    const QStringList queryTokens = tokens(text);
    if (queryTokens.isEmpty())
        return {};
    QStringList terms;
    // The query's tokens that some label has, by number; the others share nothing but count in the score.
    std::vector<int> known;
    for (const QString &token : queryTokens) {
        // Joined with OR, so a label sharing a single token becomes a candidate and the score
        // decides how good it is.
        terms.append(locatorFtsString(token));
        const auto found = m_tokenIndex.constFind(token);
        if (found != m_tokenIndex.constEnd())
            known.push_back(found.value());
    }
    // Tokens that no label has still count here and lower the score: "zzz main" against the label
    // "Main" gives 200 * 1 / 3, about 67.
    const int queryCount = queryTokens.size();
    std::vector<Match> matches;
    for (int index : ftsCandidates(terms.join(QLatin1String(" OR ")))) {
        const int *first = labelTokensBegin(index);
        const int *last = labelTokensEnd(index);
        if (first == last)
            continue;
        int shared = 0;
        for (int token : known)
            shared += std::binary_search(first, last, token) ? 1 : 0;
        // As score(): 100 * 2m / (q + c).
        const double value = 100.0 * 2 * shared / (queryCount + int(last - first));
        // FTS5 and tokens() may split a text differently, so a candidate can turn out to share
        // nothing; it is dropped even when minScore is 0.
        if (value <= 0 || value < filter.minScore || !accepts(m_rows.at(index), filter))
            continue;
        matches.push_back({ index, value, 0 });
    }
    return order(matches, filter);
}

// Pools the tokens of the given fields into one set and compares it with the same columns of each
// row, so a token may match in another of those columns. Street "Main" and city "Springfield"
// against "Main Street", "Springfield" gives 200 * 2 / 5 = 80. The label index does not cover
// these columns, hence the scan over all rows.
QList<LocalLocator::Match> LocalLocator::geocode(
    const QMap<QString, QString> &values, const Filter &filter) const
{
    std::vector<Match> matches;
    QStringList columns;
    QSet<QString> query;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString column = it.key().toLower();
        if (column != QLatin1String("label") && !textColumns().contains(column))
            continue;
        const QStringList valueTokens = tokens(it.value());
        // A field without tokens must not add its column, or the row's text there would lower the
        // score.
        if (valueTokens.isEmpty())
            continue;
        // Keys that differ only in case lead to the same column, which is listed once.
        if (!columns.contains(column))
            columns.append(column);
        for (const QString &token : valueTokens)
            query.insert(token);
    }
    if (query.isEmpty())
        return {};
    for (int index = 0; index < m_rows.size(); ++index) {
        const Row &row = m_rows.at(index);
        QSet<QString> candidate;
        for (const QString &column : qAsConst(columns)) {
            for (const QString &token : tokens(row.text(column)))
                candidate.insert(token);
        }
        const double value = score(query, candidate);
        if (value <= 0 || value < filter.minScore || !accepts(row, filter))
            continue;
        matches.push_back({ index, value, 0 });
    }
    return order(matches, filter);
}

// Metres on the WGS 84 ellipsoid for a geographic reference, otherwise the straight-line distance
// in the reference's own unit.
double LocalLocator::distance(double x1, double y1, double x2, double y2) const
{
    if (!m_geographic)
        return std::hypot(x2 - x1, y2 - y1);
    double metres = 0;
    // The latitude comes first in this call. It is clamped because GeographicLib answers NaN
    // outside 90 degrees, which would upset the sorting.
    GeographicLib::Geodesic::WGS84().Inverse(
        std::max(-90.0, std::min(90.0, y1)), x1, std::max(-90.0, std::min(90.0, y2)), x2, metres);
    return metres;
}

// A maxResults or maxDistance of zero or less means no limit. Matches carry the fixed score 100
// and are ranked by distance alone.
QList<LocalLocator::Match> LocalLocator::reverse(
    double x, double y, int maxResults, double maxDistance, const QStringList &categories) const
{
    QList<Match> matches;
    if (m_rows.isEmpty() || !std::isfinite(x) || !std::isfinite(y))
        return matches;
    const int wanted = maxResults > 0 ? maxResults : m_rows.size();
    auto fits = [&](const Row &row) {
        return categories.isEmpty() || categories.contains(row.texts.at(6), Qt::CaseInsensitive);
    };
    // Grows a box around the point until it holds enough rows, then takes every row of a box twice as wide
    // (so rows just outside the first box but nearer than its corners are not missed) and ranks them.
    const double span = std::max({ m_maxX - m_minX, m_maxY - m_minY, 1e-9 });
    // A half-width at which the box holds every row, so the growth stops even when too few rows
    // fit. For an extent of 0 to 10 both ways and the point (20, 5) it is 10 + 20 + 5 = 35, passed
    // after 12 doublings of 10 / 1024.
    const double reach = span + std::max(std::fabs(x - m_minX), std::fabs(x - m_maxX))
        + std::max(std::fabs(y - m_minY), std::fabs(y - m_maxY));
    double radius = span / 1024;
    SqliteStatement box(
        m_index, "SELECT id FROM points WHERE max_x >= ?1 AND min_x <= ?2 AND max_y >= ?3 AND min_y <= ?4");
    if (!box.ok())
        return matches;
    auto rowsWithin = [&](double r) {
        QVector<int> found;
        // A degree of longitude shrinks with the cosine of the latitude, so the box is widened in
        // x: twice at 60 degrees. The floor of 0.01 limits this to 100 times near the poles.
        const double stretch = m_geographic ? 1.0 / std::max(0.01, std::cos(y * M_PI / 180)) : 1.0;
        sqlite3_reset(box.get());
        sqlite3_bind_double(box.get(), 1, x - r * stretch);
        sqlite3_bind_double(box.get(), 2, x + r * stretch);
        sqlite3_bind_double(box.get(), 3, y - r);
        sqlite3_bind_double(box.get(), 4, y + r);
        while (box.step() == SQLITE_ROW) {
            const qint64 index = sqlite3_column_int64(box.get(), 0);
            // Rows of other categories are not counted, so the box goes on growing until enough
            // fitting rows are inside.
            if (index >= 0 && index < m_rows.size() && fits(m_rows.at(int(index))))
                found.append(int(index));
        }
        return found;
    };
    QVector<int> found = rowsWithin(radius);
    while (found.size() < wanted && radius < reach) {
        radius *= 2;
        found = rowsWithin(radius);
    }
    found = rowsWithin(radius * 2);
    for (int index : qAsConst(found)) {
        const Row &row = m_rows.at(index);
        const double metres = distance(x, y, row.x, row.y);
        // Checked on the exact distance, since the box also reaches rows in its corners that lie
        // farther away.
        if (maxDistance > 0 && metres > maxDistance)
            continue;
        matches.append({ index, 100, metres });
    }
    std::sort(matches.begin(), matches.end(), [&](const Match &a, const Match &b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return m_rows.at(a.row).id < m_rows.at(b.row).id;
    });
    if (matches.size() > wanted)
        matches.erase(matches.begin() + wanted, matches.end());
    return matches;
}

// Offers at most one category, then the labels that contain all finished tokens and one that
// begins with the last token.
QList<LocalLocator::Suggestion> LocalLocator::suggest(const QString &text, const Filter &filter) const
{
    QList<Suggestion> suggestions;
    const QStringList queryTokens = tokens(text);
    if (queryTokens.isEmpty())
        return suggestions;
    const QString last = queryTokens.last();
    for (const QString &category : m_categories) {
        if (category.toCaseFolded().startsWith(last)
            && (filter.categories.isEmpty() || filter.categories.contains(category, Qt::CaseInsensitive))) {
            // The key prefixes written here and below are what geocodeSuggestion parses, so they
            // must change together.
            suggestions.append({ category, QStringLiteral("category:") + category, true });
            break;
        }
    }
    QStringList terms;
    // The star follows the closing quote and makes the last token a prefix: "12 mai" becomes "12"
    // AND "mai"*.
    for (int i = 0; i < queryTokens.size(); ++i)
        terms.append(locatorFtsString(queryTokens.at(i))
            + (i == queryTokens.size() - 1 ? QStringLiteral("*") : QString()));
    const QSet<QString> whole = locatorTokenSet(queryTokens.mid(0, queryTokens.size() - 1));
    std::vector<Match> matches;
    for (int index : ftsCandidates(terms.join(QLatin1String(" AND ")))) {
        QSet<QString> labelTokens;
        for (const int *token = labelTokensBegin(index); token != labelTokensEnd(index); ++token)
            labelTokens.insert(m_tokenTexts.at(*token));
        // The last token counts as the label's token it begins.
        QSet<QString> query = whole;
        // For "12 mai" and the label "12 Main Street" the query becomes 12, main and scores 200 *
        // 2 / 5 = 80; uncompleted it would score 40. A token already matched in full is not used
        // again, and which of several completions is found first does not change the score.
        QString completed = last;
        for (const QString &token : qAsConst(labelTokens)) {
            if (token.startsWith(last) && !whole.contains(token)) {
                completed = token;
                break;
            }
        }
        query.insert(completed);
        const double value = score(query, labelTokens);
        if (value < filter.minScore || !accepts(m_rows.at(index), filter))
            continue;
        matches.push_back({ index, value, 0 });
    }
    Filter ordering = filter;
    // The limit is applied in the loop below, where the category already takes a place: with a
    // limit of 5, four labels can follow it.
    ordering.maxResults = 0;
    const QList<Match> ordered = order(matches, ordering);
    for (const Match &match : ordered) {
        if (filter.maxResults > 0 && suggestions.size() >= filter.maxResults)
            break;
        const Row &row = m_rows.at(match.row);
        suggestions.append({ row.label, QStringLiteral("row:") + QString::number(row.id), false });
    }
    return suggestions;
}

// Resolves a key made by suggest. A row key names one address and is answered with score 100
// without applying the filter; a key with neither prefix gives nothing.
QList<LocalLocator::Match> LocalLocator::geocodeSuggestion(const QString &key, const Filter &filter) const
{
    if (key.startsWith(QLatin1String("row:"))) {
        QList<Match> found;
        bool ok = false;
        const qint64 id = key.mid(4).toLongLong(&ok);
        if (!ok)
            return found;
        // Relies on the rows still being in the id order in which open read them.
        const auto it = std::lower_bound(
            m_rows.cbegin(), m_rows.cend(), id, [](const Row &row, qint64 value) { return row.id < value; });
        if (it != m_rows.cend() && it->id == id)
            found.append({ int(it - m_rows.cbegin()), 100, 0 });
        return found;
    }
    if (!key.startsWith(QLatin1String("category:")))
        return {};
    const QString category = key.mid(9);
    Filter byCategory = filter;
    // The chosen category replaces those of the filter; its country, area, preferred location and
    // result limit still apply.
    byCategory.categories = QStringList { category };
    byCategory.minScore = 0;
    std::vector<Match> matches;
    for (int index = 0; index < m_rows.size(); ++index) {
        // With the same score for all rows, order ranks them by the preferred location if there is
        // one, then by id.
        if (accepts(m_rows.at(index), byCategory))
            matches.push_back({ index, 100, 0 });
    }
    return order(matches, byCategory);
}

} // namespace QGVImpl
