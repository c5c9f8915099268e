#pragma once

#include "CompositeSymbolImpl.h"
#include "List.h"
#include "LoadableImpl.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <memory>

struct sqlite3;

namespace QGVImpl {

class SymbolImpl;
class TaskWatcherImpl;

// The criteria of a symbol search: five lists with a strict flag each. Empty when every list is.
class SymbolStyleSearchParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    SymbolStyleSearchParametersImpl();
    ~SymbolStyleSearchParametersImpl() override;

    QStringList categories() const { return m_categories; }
    void setCategories(const QStringList &v) { m_categories = v; }
    QStringList keys() const { return m_keys; }
    void setKeys(const QStringList &v) { m_keys = v; }
    QStringList names() const { return m_names; }
    void setNames(const QStringList &v) { m_names = v; }
    QStringList symbolClasses() const { return m_symbolClasses; }
    void setSymbolClasses(const QStringList &v) { m_symbolClasses = v; }
    QStringList tags() const { return m_tags; }
    void setTags(const QStringList &v) { m_tags = v; }

    bool isCategoriesStrictlyMatch() const { return m_categoriesStrict; }
    void setCategoriesStrictlyMatch(bool v) { m_categoriesStrict = v; }
    bool isKeysStrictlyMatch() const { return m_keysStrict; }
    void setKeysStrictlyMatch(bool v) { m_keysStrict = v; }
    bool isNamesStrictlyMatch() const { return m_namesStrict; }
    void setNamesStrictlyMatch(bool v) { m_namesStrict = v; }
    bool isSymbolClassesStrictlyMatch() const { return m_symbolClassesStrict; }
    void setSymbolClassesStrictlyMatch(bool v) { m_symbolClassesStrict = v; }
    bool isTagsStrictlyMatch() const { return m_tagsStrict; }
    void setTagsStrictlyMatch(bool v) { m_tagsStrict = v; }

    bool empty() const;

private:
    QStringList m_categories;
    QStringList m_keys;
    QStringList m_names;
    QStringList m_symbolClasses;
    QStringList m_tags;
    bool m_categoriesStrict = false;
    bool m_keysStrict = false;
    bool m_namesStrict = false;
    bool m_symbolClassesStrict = false;
    bool m_tagsStrict = false;
};

// One row of a style file as a search found it. symbol() is the row's JSON read as a symbol, null when
// the JSON is not a symbol object.
class SymbolStyleSearchResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    SymbolStyleSearchResultImpl(const QString &key, const QString &name, const QString &category,
        const QString &symbolClass, const QStringList &tags, const std::shared_ptr<SymbolImpl> &symbol);
    ~SymbolStyleSearchResultImpl() override;

    QString key() const { return m_key; }
    QString name() const { return m_name; }
    QString category() const { return m_category; }
    QString symbolClass() const { return m_symbolClass; }
    QStringList tags() const { return m_tags; }
    std::shared_ptr<SymbolImpl> symbol() const { return m_symbol; }

private:
    QString m_key;
    QString m_name;
    QString m_category;
    QString m_symbolClass;
    QStringList m_tags;
    std::shared_ptr<SymbolImpl> m_symbol;
};

class SymbolStyleSearchResultListImpl : public ObjectImpl, public List<SymbolStyleSearchResultImpl>
{
    Q_OBJECT

public:
    SymbolStyleSearchResultListImpl();
    ~SymbolStyleSearchResultListImpl() override;

    // A picture of the row's symbol (a PNG data URL at the symbol's natural size), empty until it is made:
    // the first ask for a row starts it, and symbolUrlChanged(row) tells when it is there. A row without a
    // symbol, or whose swatch fails, stays empty.
    QUrl symbolUrl(int index);

signals:
    void searchResultAdded(int index);
    void searchResultRemoved(int index);
    void symbolUrlChanged(int index);

protected:
    void elementAdded(int index) override { emit searchResultAdded(index); }
    void elementRemoved(int index) override { emit searchResultRemoved(index); }

private:
    SymbolPictures m_pictures;
};

// A style file: SQLite of the core's own schema,
//   symbols(key TEXT PRIMARY KEY, name TEXT, category TEXT, symbol_class TEXT, tags TEXT, json TEXT)
// with tags separated by ";". It comes from outside: it is opened read-only as untrusted (as GeoPackages),
// every value is only ever bound, and a file that is not SQLite or lacks the table fails the load saying so.
// Each operation opens its own connection on a worker, so nothing is kept open between operations.
//
// Search: a row matches when, for every non-empty list of the parameters, one of the list's values matches
// the row's value: with the list's strict flag, equal text; otherwise a case-insensitive substring of it.
// For tags any one of the row's tags may match. Null parameters, or empty ones, match every row. Results
// come in key order.
// Fetch: one key gives its symbol, several a composite of them in the keys' order. An unknown key, a row
// whose JSON is not a symbol, or no keys at all fail the fetch: errorOccurred with the reason, then the
// completion with a null symbol. Searches report failures the same way (a null list).
// Default search parameters: empty ones (they match every symbol).
// Every operation needs the style loaded; before that it does not start (a null watcher).
class SymbolStyleImpl : public LoadableImpl
{
    Q_OBJECT

public:
    SymbolStyleImpl();
    ~SymbolStyleImpl() override;

    QString styleLocation() const { return m_styleLocation; }
    void setStyleLocation(const QString &path) { m_styleLocation = path; }
    // 1 for a plain style, 0 for a dictionary style.
    virtual int symbolStyleType() const { return 1; }

    std::shared_ptr<TaskWatcherImpl> fetchSymbol(const QStringList &keys);
    std::shared_ptr<TaskWatcherImpl> defaultSearchParameters();
    std::shared_ptr<TaskWatcherImpl> searchSymbols(
        const std::shared_ptr<SymbolStyleSearchParametersImpl> &parameters);

signals:
    void defaultSearchParametersCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::SymbolStyleSearchParametersImpl> &parameters);
    void searchSymbolsCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::SymbolStyleSearchResultListImpl> &results);
    void fetchSymbolCompleted(const QUuid &taskId, const std::shared_ptr<QGVImpl::SymbolImpl> &symbol);

protected:
    void loadContent(const LoadDone &done) override;
    // The file the style reads.
    virtual QString filePath() const { return m_styleLocation; }
    // The file the last load opened.
    QString openedPath() const { return m_openedPath; }
    // Reads what a kind adds from the open file at load; false with *error to fail the load.
    virtual bool readExtra(sqlite3 *db, QString *error);

private:
    QString m_styleLocation;
    QString m_openedPath;
};

// A dictionary style: a style file that adds
//   dictionary(name TEXT PRIMARY KEY, value TEXT)   rows "specificationType", "textFields" (";"-separated)
//                                                   and "configuration" (a JSON object of text values)
//   rules(position INTEGER PRIMARY KEY, field TEXT, value TEXT, key TEXT)
// Its file is styleLocation when set, else <install directory>/resources/styles/<specificationType>.sqlite.
// The symbology field names are the rules' fields in first-use order. fetchSymbol(attributes) composes the
// keys of the rules whose field has that value in the attributes (compared as text), in rule order; no
// matching rule fails the fetch. The configuration read at load fills the properties the app has not set.
class DictionarySymbolStyleImpl : public SymbolStyleImpl
{
    Q_OBJECT

public:
    DictionarySymbolStyleImpl();
    ~DictionarySymbolStyleImpl() override;

    int symbolStyleType() const override { return 0; }

    QString specificationType() const { return m_specificationType; }
    void setSpecificationType(const QString &type) { m_specificationType = type; }
    QMap<QString, QString> configurationProperties() const { return m_configuration; }
    void setConfigurationProperties(const QMap<QString, QString> &properties)
    {
        m_configuration = properties;
    }
    QStringList symbologyFieldNames() const { return m_symbologyFields; }
    QStringList textFieldNames() const { return m_textFields; }

    // The keys of the rules the attributes meet, in rule order.
    QStringList keysFor(const QMap<QString, QVariant> &attributes) const;
    using SymbolStyleImpl::fetchSymbol;
    std::shared_ptr<TaskWatcherImpl> fetchSymbol(const QMap<QString, QVariant> &attributes);
    // The same symbol at once, as a renderer draws it: read from the file on first use of its keys, then
    // shared by every later call with the same keys until the style loads again. Null before the style
    // has loaded, when no rule matches or the rows are not symbols.
    std::shared_ptr<SymbolImpl> symbolFor(const QMap<QString, QVariant> &attributes) const;

protected:
    QString filePath() const override;
    bool readExtra(sqlite3 *db, QString *error) override;

private:
    struct Rule
    {
        QString field;
        QString value;
        QString key;
    };

    QString m_specificationType;
    QMap<QString, QString> m_configuration;
    QStringList m_symbologyFields;
    QStringList m_textFields;
    QList<Rule> m_rules;
    static constexpr int MaximumCachedSymbols = 4096;
    mutable QHash<QString, std::shared_ptr<SymbolImpl>> m_symbolCache;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::SymbolStyleImpl>)
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::SymbolStyleSearchParametersImpl>)
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::SymbolStyleSearchResultImpl>)
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::SymbolStyleSearchResultListImpl>)
