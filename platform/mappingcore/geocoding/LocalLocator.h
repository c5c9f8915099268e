#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace QGVImpl {

class SqliteStatement;

// A locator file: an SQLite file with a table
//   addresses(id INTEGER PRIMARY KEY, label TEXT NOT NULL, house, street, city, region, postal, country,
//             category TEXT, x REAL NOT NULL, y REAL NOT NULL [, route_x REAL, route_y REAL])
// and an optional table locator_info(key TEXT PRIMARY KEY, value TEXT) with the keys "name" (default: the
// file's base name), "description", "version" and "srid" (default 4326).
//
// The file comes from outside: it is opened read-only with the feature store's untrusted-file settings,
// read once, and closed. Searching runs on a private in-memory database: an FTS5 index of the labels and an
// R*Tree of the points.
//
// Matching rules:
// - Tokens: the text case-folded and split into runs of letters and digits, each counted once. No
//   abbreviations, no spelling tolerance; the index's tokenizer (unicode61, diacritics kept) agrees.
// - Candidates: every row whose label shares a token with the text. Score = 100 * 2m / (q + c), with q and c
//   the numbers of distinct tokens of the text and of the label and m the number they share.
// - Filters: minimum score; country code (equal to the row's country, ignoring case); categories (the row's
//   among them, ignoring case); search area (a test the caller gives, in the locator's coordinates).
// - Order: score descending, then distance to the preferred location when there is one, then id; at most
//   maxResults (0 or less: no limit).
// - Search values: keys are column names (label, house, street, city, region, postal, country, category);
//   others are ignored. The same score, on the tokens of the given values against the same columns of the
//   row.
// - Reverse: the nearest rows through the R*Tree; distance geodesic (WGS 84) for a geographic locator,
//   planar otherwise, in metres; maxDistance > 0 limits it; categories filter; score 100.
// - Suggestions: a category that starts with the text's last token, as one collection, then labels holding
//   every token (the last as a prefix), best score first.
//
// Search text never reaches SQL as SQL: it goes as bound parameters, each token quoted as an FTS5 string.
// Const members may be called from one thread at a time.
class LocalLocator
{
public:
    // The seven text columns after the label, in file order.
    static const QStringList &textColumns();

    struct Row
    {
        qint64 id = 0;
        QString label;
        QStringList texts; // textColumns() order
        double x = 0;
        double y = 0;
        bool hasRoute = false;
        double routeX = 0;
        double routeY = 0;
        QString text(const QString &column) const;
    };

    struct Match
    {
        int row = -1; // index into rows()
        double score = 0;
        double distance = 0; // reverse only
    };

    struct Filter
    {
        int maxResults = 10;
        double minScore = 0;
        QString countryCode;
        QStringList categories;
        // In the locator's spatial reference; empty: no search area.
        std::function<bool(double x, double y)> inArea;
        bool hasPreferred = false;
        double preferredX = 0;
        double preferredY = 0;
    };

    struct Suggestion
    {
        QString label;
        QString key;
        bool collection = false;
    };

    ~LocalLocator();
    LocalLocator(const LocalLocator &) = delete;
    LocalLocator &operator=(const LocalLocator &) = delete;

    // Null with a message naming the problem when the file cannot be a locator.
    static std::shared_ptr<LocalLocator> open(const QString &path, QString *error);

    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QString version() const { return m_version; }
    int srid() const { return m_srid; }
    bool hasCategories() const { return m_hasCategories; }
    const QVector<Row> &rows() const { return m_rows; }

    QList<Match> geocode(const QString &text, const Filter &filter) const;
    QList<Match> geocode(const QMap<QString, QString> &values, const Filter &filter) const;
    QList<Match> reverse(
        double x, double y, int maxResults, double maxDistance, const QStringList &categories) const;
    QList<Suggestion> suggest(const QString &text, const Filter &filter) const;
    // The row a suggestion names (score 100), or the rows of its category by distance to the preferred
    // location, then id. Nothing for an unknown key.
    QList<Match> geocodeSuggestion(const QString &key, const Filter &filter) const;

    // Distance in metres between two points in the locator's spatial reference.
    double distance(double x1, double y1, double x2, double y2) const;

    static QStringList tokens(const QString &text);
    static double score(const QSet<QString> &query, const QSet<QString> &candidate);

private:
    LocalLocator() = default;
    bool build(QString *error);
    bool accepts(const Row &row, const Filter &filter) const;
    QList<Match> order(std::vector<Match> &matches, const Filter &filter) const;
    QVector<int> ftsCandidates(const QString &match) const;
    // The label's distinct tokens as indexes into m_tokenTexts, ascending.
    const int *labelTokensBegin(int row) const
    {
        return m_labelTokens.data() + m_labelTokenStart[size_t(row)];
    }
    const int *labelTokensEnd(int row) const
    {
        return m_labelTokens.data() + m_labelTokenStart[size_t(row) + 1];
    }

    QString m_name;
    QString m_description;
    QString m_version;
    int m_srid = 4326;
    bool m_geographic = true;
    bool m_hasCategories = false;
    QVector<Row> m_rows;
    // Every label's tokens, interned: scoring a candidate compares numbers, not strings.
    QHash<QString, int> m_tokenIndex;
    QVector<QString> m_tokenTexts;
    std::vector<int> m_labelTokenStart; // per row, then the end
    std::vector<int> m_labelTokens;
    QStringList m_categories; // distinct, first spelling kept
    double m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
    sqlite3 *m_index = nullptr;
    // Prepared once: geocoding runs the same candidate query each time.
    mutable std::unique_ptr<SqliteStatement> m_candidates;
};

} // namespace QGVImpl
