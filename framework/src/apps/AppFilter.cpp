/*
 * Decides whether an app passes a set of criteria and tells listeners when a criterion changes.
 * The setters compare first, and emit their own signal and then filterChanged() only on a real
 * change. matches() asks the match function first and goes through the stored criteria only when
 * that gives no verdict. Switches that are off and empty lists or texts let an app pass, while the
 * type flags are tested each time. m_hidden and m_owner are stored and announced here, but
 * matches() does not test them.
 */
#include "AppFilter.h"

#include <QDebug>
#include <QQmlEngine>

namespace {

// Stores the value and announces it, then the filter change; an equal value changes nothing.
template<typename T>
bool assign(T &member, const T &value)
{
    // The result tells the setter whether to emit; the emitting itself is left to the setter,
    // which returns early on false.
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

AppFilter::AppFilter(QObject *parent)
    : CorvalaObject(parent)
{ }

void AppFilter::setTags(const QStringList &tags)
{
    if (!assign(m_tags, tags))
        return;
    emit tagsChanged();
    emit filterChanged();
}

void AppFilter::setOwners(const QStringList &owners)
{
    if (!assign(m_owners, owners))
        return;
    emit ownersChanged();
    emit filterChanged();
}

void AppFilter::setAccess(const QStringList &access)
{
    if (!assign(m_access, access))
        return;
    emit accessChanged();
    emit filterChanged();
}

void AppFilter::setHidden(bool hidden)
{
    if (!assign(m_hidden, hidden))
        return;
    emit hiddenChanged();
    emit filterChanged();
}

void AppFilter::setTypes(QFlags<AppInfo::AppType> types)
{
    if (!assign(m_types, types))
        return;
    emit typesChanged();
    emit filterChanged();
}

void AppFilter::_setTypes(int types)
{
    setTypes(QFlags<AppInfo::AppType>(types));
}

void AppFilter::setText(const QString &text)
{
    if (!assign(m_text, text))
        return;
    emit textChanged();
    emit filterChanged();
}

void AppFilter::setPublished(bool published)
{
    if (!assign(m_published, published))
        return;
    emit publishedChanged();
    emit filterChanged();
}

void AppFilter::setUpdateAvailable(bool updateAvailable)
{
    if (!assign(m_updateAvailable, updateAvailable))
        return;
    emit updateAvailableChanged();
    emit filterChanged();
}

void AppFilter::setUpdatedLocally(bool updatedLocally)
{
    if (!assign(m_updatedLocally, updatedLocally))
        return;
    emit updatedLocallyChanged();
    emit filterChanged();
}

void AppFilter::setLocal(bool local)
{
    if (!assign(m_local, local))
        return;
    emit localChanged();
    emit filterChanged();
}

void AppFilter::setOnlineOnly(bool onlineOnly)
{
    if (!assign(m_onlineOnly, onlineOnly))
        return;
    emit onlineOnlyChanged();
    emit filterChanged();
}

void AppFilter::setOwner(const QString &owner)
{
    if (!assign(m_owner, owner))
        return;
    emit ownerChanged();
    emit filterChanged();
}

void AppFilter::setMatchFunction(const QJSValue &matchFunction)
{
    // QJSValue is compared as by "===" in script, so a new function object with the same text
    // counts as a change.
    if (matchFunction.strictlyEquals(m_matchFunction))
        return;
    m_matchFunction = matchFunction;
    emit matchFunctionChanged();
    emit filterChanged();
}

void AppFilter::clear()
{
    // Each setter that really changes something emits filterChanged(): with a text and tags set
    // and the rest at its defaults, a listener hears it twice. The match function stays in place.
    setTags(QStringList());
    setOwners(QStringList());
    setAccess(QStringList());
    setHidden(true);
    setTypes(AppInfo::App);
    setText(QString());
    setOwner(QString());
    setPublished(false);
    setUpdateAvailable(false);
    setUpdatedLocally(false);
    setLocal(false);
    setOnlineOnly(false);
}

bool AppFilter::matches(AppInfo *app) const
{
    if (!app)
        return false;
    // A null verdict means "no opinion" and leads on to the criteria; a false one is not null and
    // hides the app at once.
    const QVariant verdict = callMatchFunction(app);
    if (!verdict.isNull())
        return verdict.toBool();

    if (m_local && !app->isLocal())
        return false;
    if (m_published && !app->isPublished())
        return false;
    if (m_updateAvailable && !app->isUpdateAvailable())
        return false;
    if (m_updatedLocally && !app->isUpdatedLocally())
        return false;
    // Drops an app only if it is local and not published; a local app that is also published
    // stays.
    if (m_onlineOnly && !app->isPublished() && app->isLocal())
        return false;
    if (!matchesTypes(app))
        return false;
    // The criteria from here down are joined by "and", while the entries inside one list are
    // alternatives: one match is enough.
    if (!m_owners.isEmpty() && !matchesList(app->owner(), m_owners))
        return false;
    if (!m_access.isEmpty() && !matchesList(app->access(), m_access))
        return false;
    if (!m_text.isEmpty() && !matchesText(app))
        return false;
    if (!m_tags.isEmpty() && !matchesTags(app))
        return false;
    return true;
}

bool AppFilter::matchesTypes(AppInfo *app) const
{
    return matchesTypes(app, m_types);
}

bool AppFilter::matchesTags(AppInfo *app) const
{
    if (m_tags.isEmpty())
        return true;
    const QStringList appTags = app->tags();
    for (const QString &tag : appTags) {
        if (m_tags.contains(tag, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool AppFilter::matchesText(AppInfo *app) const
{
    // The title is searched for the whole text, "#" and "@" words included, as a substring.
    if (app->title().contains(m_text, Qt::CaseInsensitive))
        return true;

    // Tags and owner must equal a marked word, apart from case: "#map" finds the tag "Map" but not
    // "maps".
    const QStringList appTags = app->tags();
    const QStringList hashTags = extractTags(m_text, QStringLiteral("#"));
    for (const QString &tag : hashTags) {
        if (appTags.contains(tag, Qt::CaseInsensitive))
            return true;
    }
    return extractTags(m_text, QStringLiteral("@")).contains(app->owner(), Qt::CaseInsensitive);
}

QVariant AppFilter::callMatchFunction(AppInfo *app) const
{
    QJSValue result = m_matchFunction;
    // A value that is not callable skips this block and serves as the verdict itself, so a
    // constant false hides every app that is asked about.
    if (m_matchFunction.isCallable()) {
        // A filter created in C++ may have no engine of its own, so its parent's is tried next.
        // Without either the function cannot run, and the ordinary criteria decide.
        QQmlEngine *engine = qmlEngine(this);
        if (!engine && parent())
            engine = qmlEngine(parent());
        if (!engine) {
            qDebug() << "Warning: Cannot find QQmlEngine for AppFilter!";
            return QVariant();
        }
        // Wrapping must not hand a list's entry to the collector.
        if (QQmlEngine::objectOwnership(app) == QQmlEngine::CppOwnership)
            QQmlEngine::setObjectOwnership(app, QQmlEngine::CppOwnership);
        QJSValue function = m_matchFunction;
        result = function.call(QJSValueList { engine->newQObject(app) });
    }

    if (result.isNull())
        return QVariant();
    if (result.isBool())
        return result.toBool();
    if (result.isNumber())
        return result.toNumber() != 0;

    // Any text converts: "1" admits, "yes" reads as 0 and hides. Objects and undefined do not.
    const QVariant value = result.toVariant();
    if (value.canConvert(QMetaType::Double))
        return value.toDouble() != 0;
    return QVariant();
}

bool AppFilter::matchesTypes(AppInfo *app, QFlags<AppInfo::AppType> types)
{
    const int type = static_cast<int>(app->type());
    // Type 0 has no bit to test, and the mask below would let it through under any flags, so it
    // passes only when no flags are set.
    if (type == 0)
        return static_cast<int>(types) == 0;
    // All bits of the app's type must be set: type 2 passes flags 3, since 3 & 2 = 2, but not
    // flags 1, since 1 & 2 = 0.
    return (static_cast<int>(types) & type) == type;
}

bool AppFilter::matchesType(AppInfo *app, AppInfo::AppType type)
{
    return app->type() == type;
}

bool AppFilter::matchesList(const QString &value, const QStringList &list)
{
    return list.isEmpty() || list.contains(value, Qt::CaseInsensitive);
}

QStringList AppFilter::extractTags(const QString &text, const QString &prefix)
{
    QStringList tags;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        // A word must be longer than its prefix, so a lone "#" gives no tag. "#map @ann city" with
        // "#" gives "map", and with "@" gives "ann".
        if (word.size() > prefix.size() && word.startsWith(prefix, Qt::CaseInsensitive))
            tags.append(word.mid(prefix.size()));
    }
    return tags;
}
