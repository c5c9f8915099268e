#pragma once

#include "Settings.h"

// The settings store that a read-only folder hands out: reads as usual, refuses every change.
class ReadOnlySettings : public Settings
{
    Q_OBJECT

public:
    ReadOnlySettings(const QString &fileName, Format format, QObject *parent = nullptr);

    // These hide the writing members of Settings for QML, which calls them by name.
    Q_INVOKABLE void setValue(
        const QString &key, const QVariant &value, const QVariant &defaultValue = QVariant());
    Q_INVOKABLE void setColorValue(const QString &key, const QColor &value);
    Q_INVOKABLE void remove(const QString &key);

private:
    void refuse(const char *function, const QString &key) const;
};
