/*
 * Wraps QSettings so that blank values count as absent: writing one removes the key, and reading
 * one yields the caller's default. value() and setValue() hold these rules, and the group and
 * colour helpers go through them instead of calling QSettings directly.
 */
#include "SettingsBase.h"

namespace {

// A value is blank when its text form is empty after trimming. Lists and maps have no such text form
// (a list of two strings converts to an empty text), so they count as blank only when they are empty.
bool isBlank(const QVariant &value)
{
    if (value.isNull())
        return true;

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
        // False and 0 convert to "false" and "0", so they are not blank; a text of spaces is.
        return value.toString().trimmed().isEmpty();
    }
}

} // namespace

SettingsBase::SettingsBase(QObject *parent)
    : QSettings(parent)
{
}

SettingsBase::SettingsBase(const QString &organization, const QString &application, QObject *parent)
    : QSettings(organization, application, parent)
{
}

SettingsBase::SettingsBase(
    Scope scope, const QString &organization, const QString &application, QObject *parent)
    : QSettings(scope, organization, application, parent)
{
}

SettingsBase::SettingsBase(
    Format format, Scope scope, const QString &organization, const QString &application, QObject *parent)
    : QSettings(format, scope, organization, application, parent)
{
}

SettingsBase::SettingsBase(const QString &fileName, Format format, QObject *parent)
    : QSettings(fileName, format, parent)
{
}

void SettingsBase::synchronize()
{
    sync();
}

QVariant SettingsBase::value(const QString &key, const QVariant &defaultValue) const
{
    const QVariant stored = QSettings::value(key, defaultValue);
    return isBlank(stored) ? defaultValue : stored;
}

void SettingsBase::setValue(const QString &key, const QVariant &value, const QVariant &defaultValue)
{
    // A value equal to the default is not stored either, so a later change of the default takes
    // effect. remove() also deletes the keys below this one.
    if (value.isNull() || (!defaultValue.isNull() && defaultValue == value) || isBlank(value))
        remove(key);
    else
        QSettings::setValue(key, value);
}

QVariant SettingsBase::groupValue(const QString &group, const QString &key, const QVariant &defaultValue)
{
    // The group is relative to one already open, and endGroup() must follow to restore that one.
    beginGroup(group);
    const QVariant result = value(key, defaultValue);
    endGroup();
    return result;
}

void SettingsBase::setGroupValue(const QString &group, const QString &key, const QVariant &value)
{
    beginGroup(group);
    setValue(key, value, QVariant());
    endGroup();
}

void SettingsBase::setColorValue(const QString &key, const QColor &color)
{
    // Opaque colours drop the alpha part: red gives "#ff0000", but with alpha 128 it gives
    // "#80ff0000".
    setValue(key, color.alpha() > 254 ? color.name(QColor::HexRgb) : color.name(QColor::HexArgb), QVariant());
}
