/*
 * Gives typed access to the player's stored settings. The getters read the store on each call and
 * fall back to a default, and the setters write and then emit the matching signal, so a listener
 * that reads back sees the new value. Portal values live in a group of their own, the others
 * outside it.
 */
#include "AppletsPlayerSettings.h"

namespace {
const QString kPortalGroup = QStringLiteral("portal");
}

AppletsPlayerSettings::AppletsPlayerSettings(QObject *parent)
    : SettingsBase(parent)
{ }

QString AppletsPlayerSettings::defaultPortalUrl()
{
    return QStringLiteral("https://www.qelvo.com");
}

QString AppletsPlayerSettings::home() const
{
    return value(QStringLiteral("home"), QString()).toString();
}

// The setters store and emit without comparing: QML treats every set as an edit.
void AppletsPlayerSettings::setHome(const QString &home)
{
    setValue(QStringLiteral("home"), home, QVariant());
    emit homeChanged();
}

double AppletsPlayerSettings::displayScale() const
{
    // 0 is the answer when no scale is stored, and also when the stored text isn't a number.
    return value(QStringLiteral("displayScale"), 0).toDouble();
}

void AppletsPlayerSettings::setDisplayScale(double scale)
{
    setValue(QStringLiteral("displayScale"), scale, QVariant());
    emit displayScaleChanged();
}

QString AppletsPlayerSettings::portalUrl() const
{
    // Entering a group changes the store's state, not its content.
    return const_cast<AppletsPlayerSettings *>(this)
        ->groupValue(kPortalGroup, QStringLiteral("url"), defaultPortalUrl())
        .toString()
        .trimmed();
}

void AppletsPlayerSettings::setPortalUrl(const QString &url)
{
    // Stored as given: surrounding spaces are dropped only on reading, so portalUrl() may return a
    // shorter text than was set.
    setGroupValue(kPortalGroup, QStringLiteral("url"), url);
    emit portalUrlChanged();
}

QString AppletsPlayerSettings::portalUsername() const
{
    // No default here: without a stored name the result is an empty string.
    return const_cast<AppletsPlayerSettings *>(this)
        ->groupValue(kPortalGroup, QStringLiteral("username"), QVariant())
        .toString()
        .trimmed();
}

void AppletsPlayerSettings::setPortalUsername(const QString &username)
{
    setGroupValue(kPortalGroup, QStringLiteral("username"), username);
    emit portalUsernameChanged();
}

QString AppletsPlayerSettings::dataPath() const
{
    // The "~" in the default isn't expanded by this method.
    return value(QStringLiteral("dataPath"), QStringLiteral("~/Terrik/Pallora/Data")).toString();
}
