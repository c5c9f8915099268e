/*
 * Switches logging categories on and off by name prefix, through a filter installed in Qt's
 * category registry. The public calls store a switch or a list of rules for a prefix in one shared
 * state, then applyFilter has Qt pass the categories through categoryFilter, which overrides those
 * whose names begin with a stored prefix. The state's mutex is not recursive and the filter takes
 * it too, so it must be released before applyFilter is called.
 */
#include "QGVImplDebugUtility.h"

#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QStandardPaths>
#include <QTextStream>
#include <QVector>

namespace QGVImpl {

namespace {

// One rule of Qt's logging rule syntax: "<category>[.<type>]=true|false", with '*' allowed at the
// start and the end of the category.
struct Rule
{
    enum class Match { Exact, Prefix, Suffix, Contains, All };

    QString pattern;
    Match match = Match::Exact;
    int messageType = -1; // -1: every type
    bool enabled = false;

    bool appliesTo(const QString &name, int type) const
    {
        if (messageType != -1 && messageType != type)
            return false;
        switch (match) {
        case Match::All:
            return true;
        case Match::Prefix:
            return name.startsWith(pattern);
        case Match::Suffix:
            return name.endsWith(pattern);
        case Match::Contains:
            return name.contains(pattern);
        case Match::Exact:
            break;
        }
        return name == pattern;
    }

    // Fills *rule as it goes, so after a false result the rule may be half written and must be
    // dropped.
    static bool parse(const QString &line, Rule *rule)
    {
        // The first '=' splits the line; at position 0 there is no category, so "=true" is
        // refused.
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return false;
        QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (value == QLatin1String("true"))
            rule->enabled = true;
        else if (value == QLatin1String("false"))
            rule->enabled = false;
        else
            return false;

        // A type suffix is cut off the key: "app.net.debug=false" becomes the pattern "app.net"
        // for debug messages only, while "app.net=false" covers every type.
        static const struct
        {
            const char *suffix;
            int type;
        } types[] = { { ".debug", QtDebugMsg }, { ".info", QtInfoMsg }, { ".warning", QtWarningMsg },
            { ".critical", QtCriticalMsg } };
        rule->messageType = -1;
        for (const auto &t : types) {
            if (key.endsWith(QLatin1String(t.suffix))) {
                rule->messageType = t.type;
                key.chop(int(qstrlen(t.suffix)));
                break;
            }
        }

        // Must come before the stars are stripped: a lone star would leave an empty key, which is
        // refused below.
        if (key == QLatin1String("*")) {
            rule->match = Match::All;
            rule->pattern.clear();
            return true;
        }
        const bool leading = key.startsWith(QLatin1Char('*'));
        const bool trailing = key.endsWith(QLatin1Char('*'));
        if (leading)
            key.remove(0, 1);
        if (trailing)
            key.chop(1);
        // A star left inside the name, as in "a*b", is not supported and refuses the line.
        if (key.isEmpty() || key.contains(QLatin1Char('*')))
            return false;
        rule->pattern = key;
        // "*net*" gives Contains, "*net" Suffix, "net*" Prefix and "net" Exact.
        rule->match = leading && trailing ? Match::Contains
            : leading                     ? Match::Suffix
            : trailing                    ? Match::Prefix
                                          : Match::Exact;
        return true;
    }
};

// The switch gives the starting value for each message type and the rules then override it. A
// prefix that only had rules loaded starts switched on.
struct PrefixSwitch
{
    bool enabled = true;
    QVector<Rule> rules;
};

struct FilterState
{
    QMutex mutex;
    QHash<QString, PrefixSwitch> prefixes;
    QLoggingCategory::CategoryFilter previous = nullptr;
    bool installed = false;
};

// Never destroyed: Qt may run the filter for categories made while the process exits.
FilterState &filterState()
{
    static FilterState *state = new FilterState;
    return *state;
}

const QtMsgType kMessageTypes[] = { QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg };

// Runs under Qt's logging registry lock: it must neither log nor touch the registry.
void categoryFilter(QLoggingCategory *category)
{
    FilterState &state = filterState();
    if (state.previous)
        state.previous(category);

    const QString name = QString::fromLatin1(category->categoryName());
    QMutexLocker locker(&state.mutex);
    for (auto it = state.prefixes.cbegin(); it != state.prefixes.cend(); ++it) {
        if (!name.startsWith(it.key()))
            continue;
        for (QtMsgType type : kMessageTypes) {
            // The last matching rule wins. With the switch on and the rules "*=false" and
            // "app.net.debug=true", the category app.net ends with debug on and info, warning and
            // critical off.
            bool enabled = it->enabled;
            for (const Rule &rule : it->rules) {
                if (rule.appliesTo(name, type))
                    enabled = rule.enabled;
            }
            category->setEnabled(type, enabled);
        }
    }
}

// Installs the filter once, else makes Qt run it again over every category.
void applyFilter()
{
    FilterState &state = filterState();
    if (!state.installed) {
        state.installed = true;
        state.previous = QLoggingCategory::installFilter(categoryFilter);
        return;
    }
    // The inner call takes out the filter in place and returns it; the outer call puts it back,
    // and installing is what makes Qt evaluate the categories again.
    QLoggingCategory::installFilter(QLoggingCategory::installFilter(nullptr));
}

// An empty path or a file that cannot be opened adds nothing. Lines outside the [Rules] section
// and lines that do not parse are skipped.
void appendIniRules(const QString &path, QVector<Rule> *rules)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    bool inRules = false;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inRules = line == QLatin1String("[Rules]");
            continue;
        }
        Rule rule;
        if (inRules && Rule::parse(line, &rule))
            rules->append(rule);
    }
}

// The sources are appended from weakest to strongest, because categoryFilter lets the last match
// win; their order must not change.
QVector<Rule> loadRules()
{
    QVector<Rule> rules;
    appendIniRules(QLibraryInfo::location(QLibraryInfo::DataPath) + QLatin1String("/qtlogging.ini"), &rules);
    // locate returns an empty path when there is no such file, which appendIniRules ignores.
    appendIniRules(QStandardPaths::locate(
                       QStandardPaths::GenericConfigLocation, QStringLiteral("QtProject/qtlogging.ini")),
        &rules);
    appendIniRules(qEnvironmentVariable("QT_LOGGING_CONF"), &rules);
    // An unset variable splits into one empty line, which parse refuses.
    const QStringList envRules = qEnvironmentVariable("QT_LOGGING_RULES").split(QLatin1Char(';'));
    for (const QString &line : envRules) {
        Rule rule;
        if (Rule::parse(line, &rule))
            rules.append(rule);
    }
    return rules;
}

} // namespace

void DebugUtility::setAllEnabled(const QString &prefix, const bool &enabled)
{
    FilterState &state = filterState();
    {
        QMutexLocker locker(&state.mutex);
        PrefixSwitch &entry = state.prefixes[prefix];
        entry.enabled = enabled;
        // Rules left here would go on overriding the new switch.
        entry.rules.clear();
    }
    applyFilter();
}

void DebugUtility::loadLoggingFilterRules(const QString &prefix)
{
    // Read before the lock is taken, so that no file access holds up a thread whose new category
    // is passing the filter.
    const QVector<Rule> rules = loadRules();
    FilterState &state = filterState();
    {
        QMutexLocker locker(&state.mutex);
        // Replaces the rules loaded before and leaves the prefix's switch as it is.
        state.prefixes[prefix].rules = rules;
    }
    applyFilter();
}

} // namespace QGVImpl
