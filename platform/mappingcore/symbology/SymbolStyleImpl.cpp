/*
 * Loads symbol styles from SQLite files, and looks up, searches and composes the symbols in them.
 * Loading checks the table's columns and notes the opened path; later requests give null until the
 * style is loaded, and row reads open that path afresh instead of keeping a connection.
 * fetchSymbol and searchSymbols read plain rows in the work function and build symbols from them
 * in the completion function, which emits the signals. DictionarySymbolStyleImpl adds rules that
 * turn feature attributes into keys, then uses the same row reading and composing, with a cache
 * for its synchronous lookup.
 */
#include "SymbolStyleImpl.h"

#include "CompositeSymbolImpl.h"
#include "ErrorImpl.h"
#include "SqliteStatement.h"
#include "SymbolImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeEnvironmentImpl.h"
#include "UntrustedSqlite.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sqlite3.h>

namespace QGVImpl {

namespace {

// One symbols row, as plain values that cross from the worker.
struct StyleRow
{
    QString key;
    QString name;
    QString category;
    QString symbolClass;
    QStringList tags;
    QString json;
};

struct StyleRows
{
    QList<StyleRow> rows;
    QString error;
};

struct StyleFileCloser
{
    // sqlite3_close refuses while statements are still open, so a statement must be declared after
    // its StyleDb and thus destroyed before it.
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
using StyleDb = std::unique_ptr<sqlite3, StyleFileCloser>;

QString styleDbError(sqlite3 *db)
{
    // SQLite's message belongs to the latest call on the connection, so this must run before
    // another call on db.
    const QString why = QString::fromUtf8(sqlite3_errmsg(db));
    return why.contains(QLatin1String("not a database"))
        ? QStringLiteral("The style file is not an SQLite file")
        : QStringLiteral("Cannot read the style file: ") + why;
}

StyleDb openStyleFile(const QString &path, QString *error)
{
    QString why;
    sqlite3 *db = openUntrustedSqlite(path, &why);
    if (!db)
        *error = QStringLiteral("Cannot open the style file: ") + why;
    return StyleDb(db);
}

QStringList styleTags(const QString &text)
{
    // Trims each piece and drops blanks, keeping order and duplicates: "a; ;b " gives "a" and "b".
    QStringList tags;
    for (const QString &tag : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = tag.trimmed();
        if (!trimmed.isEmpty())
            tags.append(trimmed);
    }
    return tags;
}

// Reads the rows of the given keys (all rows for none) in key order, checking the cancel flag per row.
StyleRows readStyleRows(const QString &path, const QStringList *keys, const TaskCancel &cancel)
{
    StyleRows out;
    StyleDb db = openStyleFile(path, &out.error);
    if (!db)
        return out;
    // With keys, the one prepared statement is run once per key, so rows come out in the order of
    // the list, and a key listed twice gives its rows twice. Keys "b", "a" yield b's row before
    // a's, an order that composeSymbol keeps.
    const char *sql = keys
        ? "SELECT key, name, category, symbol_class, tags, json FROM symbols WHERE key = ?1"
        : "SELECT key, name, category, symbol_class, tags, json FROM symbols ORDER BY key";
    SqliteStatement statement(db.get(), sql);
    if (!statement.ok()) {
        out.error = styleDbError(db.get());
        return out;
    }
    const auto readRow = [&statement]() {
        return StyleRow { statement.text(0), statement.text(1), statement.text(2), statement.text(3),
            styleTags(statement.text(4)), statement.text(5) };
    };
    const int count = keys ? keys->size() : 1;
    for (int i = 0; i < count; ++i) {
        if (keys) {
            // A statement that has been stepped must be reset before SQLite accepts a new binding.
            sqlite3_reset(statement.get());
            const QByteArray key = keys->at(i).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, as the binding outlives key, which
            // ends with this pass.
            sqlite3_bind_text(statement.get(), 1, key.constData(), key.size(), SQLITE_TRANSIENT);
        }
        int rc;
        bool found = false;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            if (cancel.isCancelled())
                return StyleRows();
            out.rows.append(readRow());
            found = true;
        }
        // The loop also ends on errors such as a damaged page or a locked file, so a code other
        // than SQLITE_DONE discards the rows read so far.
        if (rc != SQLITE_DONE) {
            out.error = styleDbError(db.get());
            out.rows.clear();
            return out;
        }
        // One missing key fails the whole read, so a composite is not built with a part left out.
        if (keys && !found) {
            out.error = QStringLiteral("The style has no symbol with the key \"%1\"").arg(keys->at(i));
            out.rows.clear();
            return out;
        }
    }
    return out;
}

bool styleValueMatches(const QString &value, const QStringList &wanted, bool strict)
{
    // Strict means equal including case; otherwise a wanted text need only occur in the value, so
    // "road" matches "Main Road".
    for (const QString &w : wanted) {
        if (strict ? value == w : value.contains(w, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool styleRowMatches(const StyleRow &row, const SymbolStyleSearchParametersImpl &p)
{
    // An empty criterion lets the row through. Different criteria must all hold, while within one
    // list a single match is enough: names "a", "b" with category "c" means (a or b) and c.
    const auto field = [](const QString &value, const QStringList &wanted, bool strict) {
        return wanted.isEmpty() || styleValueMatches(value, wanted, strict);
    };
    if (!field(row.key, p.keys(), p.isKeysStrictlyMatch())
        || !field(row.name, p.names(), p.isNamesStrictlyMatch())
        || !field(row.category, p.categories(), p.isCategoriesStrictlyMatch())
        || !field(row.symbolClass, p.symbolClasses(), p.isSymbolClassesStrictlyMatch()))
        return false;
    if (p.tags().isEmpty())
        return true;
    for (const QString &tag : row.tags) {
        if (styleValueMatches(tag, p.tags(), p.isTagsStrictlyMatch()))
            return true;
    }
    return false;
}

std::shared_ptr<ErrorImpl> styleError(const QString &message, const QString &path)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, path);
}

// The symbol of the rows a fetch found: one row's own, several composed in order; null with found.error
// set when a row is no symbol (or the read already failed).
std::shared_ptr<SymbolImpl> composeSymbol(StyleRows &found)
{
    if (!found.error.isEmpty())
        return nullptr;
    QList<std::shared_ptr<SymbolImpl>> parts;
    for (const StyleRow &row : qAsConst(found.rows)) {
        auto part = SymbolImpl::fromJson(row.json);
        if (!part) {
            found.error
                = QStringLiteral("The symbol with the key \"%1\" is not a symbol object").arg(row.key);
            return nullptr;
        }
        parts.append(part);
    }
    // A lone symbol is returned as itself, so its own type is kept instead of a composite of one.
    if (parts.size() == 1)
        return parts.first();
    auto composite = std::make_shared<CompositeSymbolImpl>();
    for (const auto &part : qAsConst(parts))
        composite->symbols()->append(part);
    return composite;
}

} // namespace

SymbolStyleSearchParametersImpl::SymbolStyleSearchParametersImpl() = default;
SymbolStyleSearchParametersImpl::~SymbolStyleSearchParametersImpl() = default;

bool SymbolStyleSearchParametersImpl::empty() const
{
    return m_categories.isEmpty() && m_keys.isEmpty() && m_names.isEmpty() && m_symbolClasses.isEmpty()
        && m_tags.isEmpty();
}

SymbolStyleSearchResultImpl::SymbolStyleSearchResultImpl(const QString &key, const QString &name,
    const QString &category, const QString &symbolClass, const QStringList &tags,
    const std::shared_ptr<SymbolImpl> &symbol)
    : m_key(key)
    , m_name(name)
    , m_category(category)
    , m_symbolClass(symbolClass)
    , m_tags(tags)
    , m_symbol(symbol)
{ }

SymbolStyleSearchResultImpl::~SymbolStyleSearchResultImpl() = default;

SymbolStyleSearchResultListImpl::SymbolStyleSearchResultListImpl() = default;
SymbolStyleSearchResultListImpl::~SymbolStyleSearchResultListImpl() = default;

QUrl SymbolStyleSearchResultListImpl::symbolUrl(int index)
{
    const Element result = at(index);
    if (!result)
        return QUrl();
    const SymbolImpl *symbol = result->symbol().get();
    // The callback keeps a bare pointer, used just for comparison, and searches the current rows
    // when it runs: the index may have moved by then, and several rows may share the symbol.
    return m_pictures.url(result->symbol(), this, [this, symbol] {
        const QList<Element> rows = elements();
        for (int row = 0; row < rows.size(); ++row) {
            if (rows.at(row)->symbol().get() == symbol)
                emit symbolUrlChanged(row);
        }
    });
}

SymbolStyleImpl::SymbolStyleImpl() = default;
SymbolStyleImpl::~SymbolStyleImpl() = default;

void SymbolStyleImpl::loadContent(const LoadDone &done)
{
    const QString path = filePath();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile()) {
        done(styleError(QStringLiteral("Style file not found"), path));
        return;
    }
    QString error;
    StyleDb db = openStyleFile(path, &error);
    if (db) {
        // LIMIT 0 reads no rows; preparing it is enough for SQLite to report a missing table or
        // column at load time instead of at the first fetch.
        SqliteStatement check(
            db.get(), "SELECT key, name, category, symbol_class, tags, json FROM symbols LIMIT 0");
        if (!check.ok())
            error = styleDbError(db.get());
        else if (readExtra(db.get(), &error))
            m_openedPath = path;
    }
    // done gets null for success, judged by error alone, so a readExtra that returns false has to
    // fill in the error; otherwise the style would count as loaded with m_openedPath not set.
    done(error.isEmpty() ? nullptr : styleError(error, path));
}

bool SymbolStyleImpl::readExtra(sqlite3 *, QString *)
{
    return true;
}

std::shared_ptr<TaskWatcherImpl> SymbolStyleImpl::fetchSymbol(const QStringList &keys)
{
    // Null here means no task was started, so no completion signal follows.
    if (loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return nullptr;
    const QString path = m_openedPath;
    return TaskWatcherImpl::startWork<StyleRows>(
        this,
        [path, keys](const TaskCancel &cancel) {
            // Reported as a failed task rather than a null watcher, so the caller still gets a
            // completion signal. DictionarySymbolStyleImpl gets here when no rule matches.
            if (keys.isEmpty())
                return StyleRows { {}, QStringLiteral("No symbol keys to fetch") };
            return readStyleRows(path, &keys, cancel);
        },
        [this, path](const QUuid &taskId, StyleRows &found) {
            const std::shared_ptr<SymbolImpl> symbol = composeSymbol(found);
            // On failure the error comes first and the completion still follows with a null
            // symbol, so a waiting caller is released.
            if (!symbol)
                emit errorOccurred(styleError(found.error, path));
            emit fetchSymbolCompleted(taskId, symbol);
        });
}

std::shared_ptr<TaskWatcherImpl> SymbolStyleImpl::defaultSearchParameters()
{
    if (loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return nullptr;
    return TaskWatcherImpl::start(this, [this](const QUuid &taskId) {
        emit defaultSearchParametersCompleted(taskId, std::make_shared<SymbolStyleSearchParametersImpl>());
    });
}

std::shared_ptr<TaskWatcherImpl> SymbolStyleImpl::searchSymbols(
    const std::shared_ptr<SymbolStyleSearchParametersImpl> &parameters)
{
    if (loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return nullptr;
    // The worker gets its own copy of the criteria: the app may change its parameters meanwhile.
    auto criteria = std::make_shared<SymbolStyleSearchParametersImpl>();
    if (parameters) {
        criteria->setCategories(parameters->categories());
        criteria->setKeys(parameters->keys());
        criteria->setNames(parameters->names());
        criteria->setSymbolClasses(parameters->symbolClasses());
        criteria->setTags(parameters->tags());
        criteria->setCategoriesStrictlyMatch(parameters->isCategoriesStrictlyMatch());
        criteria->setKeysStrictlyMatch(parameters->isKeysStrictlyMatch());
        criteria->setNamesStrictlyMatch(parameters->isNamesStrictlyMatch());
        criteria->setSymbolClassesStrictlyMatch(parameters->isSymbolClassesStrictlyMatch());
        criteria->setTagsStrictlyMatch(parameters->isTagsStrictlyMatch());
    }
    const QString path = m_openedPath;
    return TaskWatcherImpl::startWork<StyleRows>(
        this,
        [path, criteria](const TaskCancel &cancel) {
            // Filtering happens here and not in SQL, so a search reads the whole table, JSON
            // included.
            StyleRows all = readStyleRows(path, nullptr, cancel);
            StyleRows out;
            out.error = all.error;
            for (const StyleRow &row : all.rows) {
                if (styleRowMatches(row, *criteria))
                    out.rows.append(row);
            }
            return out;
        },
        [this, path](const QUuid &taskId, StyleRows &found) {
            if (!found.error.isEmpty()) {
                emit errorOccurred(styleError(found.error, path));
                emit searchSymbolsCompleted(taskId, nullptr);
                return;
            }
            auto list = std::make_shared<SymbolStyleSearchResultListImpl>();
            for (const StyleRow &row : found.rows) {
                // A row whose JSON is not an object stays in the list with a null symbol, whereas
                // fetchSymbol fails on it.
                list->append(std::make_shared<SymbolStyleSearchResultImpl>(row.key, row.name, row.category,
                    row.symbolClass, row.tags, SymbolImpl::fromJson(row.json)));
            }
            emit searchSymbolsCompleted(taskId, list);
        });
}

DictionarySymbolStyleImpl::DictionarySymbolStyleImpl() = default;
DictionarySymbolStyleImpl::~DictionarySymbolStyleImpl() = default;

QString DictionarySymbolStyleImpl::filePath() const
{
    // An explicit location wins over the specification. With neither, the empty path makes
    // loadContent report that the file was not found. A specification "x" gives
    // resources/styles/x.sqlite under the install directory.
    if (!styleLocation().isEmpty())
        return styleLocation();
    if (m_specificationType.isEmpty())
        return QString();
    const QString install = TerrikRuntimeEnvironmentImpl::instance()->installDirectory();
    return QDir(install).filePath(
        QStringLiteral("resources/styles/") + m_specificationType + QStringLiteral(".sqlite"));
}

bool DictionarySymbolStyleImpl::readExtra(sqlite3 *db, QString *error)
{
    // Both tables are read into locals and the members are assigned at the end, so a failed read
    // leaves the former rules, fields and cache as they were.
    QStringList textFields;
    QMap<QString, QString> configuration;
    {
        SqliteStatement dictionary(db, "SELECT name, value FROM dictionary");
        if (!dictionary.ok()) {
            *error = styleDbError(db);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(dictionary.get())) == SQLITE_ROW) {
            const QString name = dictionary.text(0);
            const QString value = dictionary.text(1);
            if (name == QLatin1String("textFields")) {
                textFields = styleTags(value);
            } else if (name == QLatin1String("configuration")) {
                // Values are kept as text, so true becomes "true" and 5 becomes "5". Text that
                // does not parse as an object yields no entries.
                const QJsonObject object = QJsonDocument::fromJson(value.toUtf8()).object();
                for (auto it = object.begin(); it != object.end(); ++it)
                    configuration.insert(it.key(), it.value().toVariant().toString());
            }
        }
        if (rc != SQLITE_DONE) {
            *error = styleDbError(db);
            return false;
        }
    }
    QList<Rule> rules;
    QStringList fields;
    {
        SqliteStatement ruleRows(db, "SELECT field, value, key FROM rules ORDER BY position");
        if (!ruleRows.ok()) {
            *error = styleDbError(db);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(ruleRows.get())) == SQLITE_ROW) {
            const Rule rule { ruleRows.text(0), ruleRows.text(1), ruleRows.text(2) };
            // Each field is listed once, at its first appearance: rules on a, b, a give a, b.
            if (!rule.field.isEmpty() && !fields.contains(rule.field))
                fields.append(rule.field);
            rules.append(rule);
        }
        if (rc != SQLITE_DONE) {
            *error = styleDbError(db);
            return false;
        }
    }
    m_rules = rules;
    // Cached symbols came from the former rules and file, and the same keys may now mean other
    // symbols.
    m_symbolCache.clear();
    m_symbologyFields = fields;
    m_textFields = textFields;
    // What the app set stays; the file fills the rest.
    for (auto it = configuration.cbegin(); it != configuration.cend(); ++it) {
        if (!m_configuration.contains(it.key()))
            m_configuration.insert(it.key(), it.value());
    }
    return true;
}

QStringList DictionarySymbolStyleImpl::keysFor(const QMap<QString, QVariant> &attributes) const
{
    QStringList keys;
    // Rules are tried in position order and each match adds its key, so several matches lead to a
    // composite in that order. The attribute is compared as text: the number 10 matches a rule
    // value "10". A missing or null attribute does not match.
    for (const Rule &rule : m_rules) {
        const auto it = attributes.constFind(rule.field);
        if (it != attributes.cend() && !it->isNull() && it->toString() == rule.value)
            keys.append(rule.key);
    }
    return keys;
}

std::shared_ptr<SymbolImpl> DictionarySymbolStyleImpl::symbolFor(
    const QMap<QString, QVariant> &attributes) const
{
    if (loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return nullptr;
    const QStringList keys = keysFor(attributes);
    if (keys.isEmpty())
        return nullptr;
    // The separator keeps combinations apart: without it "a" + "bc" and "ab" + "c" would share an
    // entry.
    const QString cacheKey = keys.join(QChar(0x1f));
    const auto cached = m_symbolCache.constFind(cacheKey);
    if (cached != m_symbolCache.cend())
        return *cached;
    StyleRows found = readStyleRows(openedPath(), &keys, TaskCancel());
    const std::shared_ptr<SymbolImpl> symbol = composeSymbol(found);
    // A style file is read once per combination; the cache cannot outgrow what a layer draws by much.
    if (m_symbolCache.size() >= MaximumCachedSymbols)
        m_symbolCache.clear();
    // A null result is stored too, so a failing combination is not read again while its entry
    // lasts. Later callers get the same symbol object, not a copy.
    m_symbolCache.insert(cacheKey, symbol);
    return symbol;
}

std::shared_ptr<TaskWatcherImpl> DictionarySymbolStyleImpl::fetchSymbol(
    const QMap<QString, QVariant> &attributes)
{
    // The base class checks the load status and reports an empty key list as an error, where
    // symbolFor just returns null.
    return SymbolStyleImpl::fetchSymbol(keysFor(attributes));
}

} // namespace QGVImpl
