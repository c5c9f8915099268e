/*
 * Holds an app list's criteria as QML properties and tests single apps against them. A write to a
 * property goes through its setter, and a listener on filterChanged() can then ask matches() again
 * for its apps. The instance methods work on the stored members, while the static helpers take
 * their values as arguments and need no filter object. A new filter starts in the state that
 * clear() restores, with no match function set.
 */
#pragma once

#include "AppInfo.h"
#include "CorvalaObject.h"

#include <QJSValue>
#include <QStringList>
#include <QVariant>

// The criteria by which an app list decides which apps its filtered view shows. Every change of a
// criterion emits its own signal, then filterChanged().
class AppFilter : public CorvalaObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList tags READ tags WRITE setTags NOTIFY tagsChanged)
    Q_PROPERTY(QStringList owners READ owners WRITE setOwners NOTIFY ownersChanged)
    Q_PROPERTY(QStringList access READ access WRITE setAccess NOTIFY accessChanged)
    // Hide app folders whose names begin with "." or "_" (applied when the list reads folders).
    Q_PROPERTY(bool hidden READ hidden WRITE setHidden NOTIFY hiddenChanged)
    // A combination of AppInfo's AppType flags.
    Q_PROPERTY(int types READ types WRITE _setTypes NOTIFY typesChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool published READ published WRITE setPublished NOTIFY publishedChanged)
    Q_PROPERTY(
        bool updateAvailable READ updateAvailable WRITE setUpdateAvailable NOTIFY updateAvailableChanged)
    Q_PROPERTY(bool updatedLocally READ updatedLocally WRITE setUpdatedLocally NOTIFY updatedLocallyChanged)
    Q_PROPERTY(bool local READ local WRITE setLocal NOTIFY localChanged)
    Q_PROPERTY(bool onlineOnly READ onlineOnly WRITE setOnlineOnly NOTIFY onlineOnlyChanged)
    // Only local app folders of exactly this owner (applied when the list reads folders).
    Q_PROPERTY(QString owner READ owner WRITE setOwner NOTIFY ownerChanged)
    // A function of the app (or a constant) whose verdict overrides every other criterion.
    Q_PROPERTY(QJSValue matchFunction READ matchFunction WRITE setMatchFunction NOTIFY matchFunctionChanged)

public:
    // Without a QML engine of its own, the filter borrows its parent's to run a match function, so
    // the parent matters for objects made in C++.
    explicit AppFilter(QObject *parent = nullptr);

    QStringList tags() const { return m_tags; }
    void setTags(const QStringList &tags);
    QStringList owners() const { return m_owners; }
    void setOwners(const QStringList &owners);
    QStringList access() const { return m_access; }
    void setAccess(const QStringList &access);
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden);
    // QML sees the flags as a plain int; C++ callers get them typed from typeFlags().
    int types() const { return static_cast<int>(m_types); }
    QFlags<AppInfo::AppType> typeFlags() const { return m_types; }
    void setTypes(QFlags<AppInfo::AppType> types);
    // The write side of the int property; it converts to flags and leaves the comparison and
    // signals to setTypes().
    void _setTypes(int types);
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool published() const { return m_published; }
    void setPublished(bool published);
    bool updateAvailable() const { return m_updateAvailable; }
    void setUpdateAvailable(bool updateAvailable);
    bool updatedLocally() const { return m_updatedLocally; }
    void setUpdatedLocally(bool updatedLocally);
    bool local() const { return m_local; }
    void setLocal(bool local);
    bool onlineOnly() const { return m_onlineOnly; }
    void setOnlineOnly(bool onlineOnly);
    QString owner() const { return m_owner; }
    void setOwner(const QString &owner);
    QJSValue matchFunction() const { return m_matchFunction; }
    void setMatchFunction(const QJSValue &matchFunction);

    // Keeps matchFunction, so a verdict from it still overrides the restored criteria.
    Q_INVOKABLE void clear();

    // A null app does not match. The helpers below use the pointer unchecked, so a direct caller
    // must pass an app.
    bool matches(AppInfo *app) const;
    bool matchesTypes(AppInfo *app) const;
    // True when the filter has no tags, otherwise when the app shares at least one, ignoring case.
    bool matchesTags(AppInfo *app) const;
    bool matchesText(AppInfo *app) const;
    // Returns a bool, or a null QVariant when there is no verdict; test isNull() before toBool(),
    // which would read "no verdict" as false.
    QVariant callMatchFunction(AppInfo *app) const;

    static bool matchesTypes(AppInfo *app, QFlags<AppInfo::AppType> types);
    // Asks for exactly this type, unlike matchesTypes(), which tests a set of flags.
    static bool matchesType(AppInfo *app, AppInfo::AppType type);
    static bool matchesList(const QString &value, const QStringList &list);
    // Keeps the order and any duplicates of the words, and removes the prefix.
    static QStringList extractTags(const QString &text, const QString &prefix);

signals:
    // One connection to this signal covers every criterion.
    void filterChanged();
    void tagsChanged();
    void ownersChanged();
    void accessChanged();
    void hiddenChanged();
    void typesChanged();
    void textChanged();
    void publishedChanged();
    void updateAvailableChanged();
    void updatedLocallyChanged();
    void localChanged();
    void ownerChanged();
    void onlineOnlyChanged();
    void matchFunctionChanged();

private:
    QStringList m_tags;
    QStringList m_owners;
    QStringList m_access;
    // This value and the type below must agree with clear(), or a cleared filter would differ from
    // a new one.
    bool m_hidden = true;
    QFlags<AppInfo::AppType> m_types = AppInfo::App;
    QString m_text;
    bool m_published = false;
    bool m_updateAvailable = false;
    bool m_updatedLocally = false;
    bool m_local = false;
    bool m_onlineOnly = false;
    QString m_owner;
    // Undefined until set, which counts as no verdict.
    QJSValue m_matchFunction;
};
