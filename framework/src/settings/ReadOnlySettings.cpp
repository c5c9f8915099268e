/*
 * Keeps a store unchanged by letting each writing method drop its value and log the function, file
 * name and key through refuse(). The caller gets no error, so the log is the only trace of a
 * refused change.
 */
#include "ReadOnlySettings.h"

#include "FrameworkLogging.h"

ReadOnlySettings::ReadOnlySettings(const QString &fileName, Format format, QObject *parent)
    : Settings(fileName, format, parent)
{ }

void ReadOnlySettings::setValue(const QString &key, const QVariant &value, const QVariant &defaultValue)
{
    Q_UNUSED(value)
    Q_UNUSED(defaultValue)
    refuse(Q_FUNC_INFO, key);
}

void ReadOnlySettings::setColorValue(const QString &key, const QColor &value)
{
    Q_UNUSED(value)
    refuse(Q_FUNC_INFO, key);
}

void ReadOnlySettings::remove(const QString &key)
{
    refuse(Q_FUNC_INFO, key);
}

void ReadOnlySettings::refuse(const char *function, const QString &key) const
{
    qCWarning(FRAMEWORK_FILE) << function << "This is a read only folder" << fileName() << key;
}
