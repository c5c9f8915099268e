/*
 * Wraps QSettings so that blank values are neither returned nor stored. Reading and writing both
 * rely on isBlank(), and the group and colour methods go through value() and setValue(), so the
 * same rule covers them. Constructors and synchronize() parse the sections of the file before any
 * key is looked up.
 */
#include "SettingsBase.h"

#include "ColorUtility.h"
#include "PermissionUtility.h"
#include "SettingsPermission.h"
#include "SettingsSections.h"

namespace {

// A value is blank when its text form is empty after trimming. Lists and maps have no such text form
// (a list of two strings converts to an empty text), so they count as blank only when they are empty.
bool isBlank(const QVariant &value)
{
    if (value.isNull())
        return true;

    // A list holding one empty string has one element and is kept, while a list without elements
    // is blank. For other types the text decides: 0 gives "0" and false gives "false", so neither
    // is blank.
    switch (value.userType()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
        return value.toList().isEmpty();
    case QMetaType::QVariantMap:
        return value.toMap().isEmpty();
    case QMetaType::QVariantHash:
        return value.toHash().isEmpty();
    default:
        return value.toString().trimmed().isEmpty();
    }
}

} // namespace

SettingsBase::SettingsBase(QObject *parent)
    : QSettings(parent)
{
    SettingsSections::parseAll(*this);
}

SettingsBase::SettingsBase(const QString &organization, const QString &application, QObject *parent)
    : QSettings(organization, application, parent)
{
    SettingsSections::parseAll(*this);
}

SettingsBase::SettingsBase(
    Scope scope, const QString &organization, const QString &application, QObject *parent)
    : QSettings(scope, organization, application, parent)
{
    SettingsSections::parseAll(*this);
}

SettingsBase::SettingsBase(
    Format format, Scope scope, const QString &organization, const QString &application, QObject *parent)
    : QSettings(format, scope, organization, application, parent)
{
    SettingsSections::parseAll(*this);
}

SettingsBase::SettingsBase(const QString &fileName, Format format, QObject *parent)
    : QSettings(fileName, format, parent)
{
    // Only the built-in formats ask here; a store in a custom format first asks when a value is
    // read or written.
    if (format == NativeFormat || format == IniFormat)
        SettingsPermission::ask(this, Q_FUNC_INFO, PermissionUtility::WRITE_EXTERNAL_STORAGE);
    SettingsSections::parseAll(*this);
}

void SettingsBase::synchronize()
{
    sync();
    // sync() may have re-read the file, so its sections are parsed again.
    SettingsSections::parseAll(*this);
}

QVariant SettingsBase::value(const QString &key, const QVariant &defaultValue) const
{
    SettingsPermission::ask(this, Q_FUNC_INFO, PermissionUtility::READ_EXTERNAL_STORAGE);
    const QVariant stored = QSettings::value(key, defaultValue);
    // The test also covers a key that exists but holds only spaces or an empty list; the caller
    // then gets the default.
    return isBlank(stored) ? defaultValue : stored;
}

void SettingsBase::setValue(const QString &key, const QVariant &value, const QVariant &defaultValue)
{
    SettingsPermission::ask(this, Q_FUNC_INFO, PermissionUtility::WRITE_EXTERNAL_STORAGE);
    // Writing 5 with a default of 5 removes the key, so no outdated copy of the default stays
    // behind. Without a default, only blank values remove it.
    if (value.isNull() || (!defaultValue.isNull() && defaultValue == value) || isBlank(value))
        remove(key);
    else
        QSettings::setValue(key, value);
}

QVariant SettingsBase::groupValue(const QString &group, const QString &key, const QVariant &defaultValue)
{
    // The group becomes a prefix: group "map" and key "zoom" read "map/zoom". The result is held
    // in a variable so that endGroup() runs before returning; a group left open would prefix every
    // later key.
    beginGroup(group);
    const QVariant result = value(key, defaultValue);
    endGroup();
    return result;
}

void SettingsBase::setGroupValue(const QString &group, const QString &key, const QVariant &value)
{
    beginGroup(group);
    // No default is passed, so a value is stored even if it equals the one readers fall back to; a
    // blank value removes the key.
    setValue(key, value, QVariant());
    endGroup();
}

void SettingsBase::setColorValue(const QString &key, const QColor &color)
{
    setValue(key, ColorUtility::settingsText(color), QVariant());
}
