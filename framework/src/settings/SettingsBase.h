/*
 * Declares the plain store without QML property syncing or a change signal. Its value(),
 * setValue() and sync wrapper stand in front of the non-virtual QSettings members, so code holding
 * a QSettings pointer bypasses the blank and default rules.
 */
#pragma once

#include <QColor>
#include <QSettings>
#include <QVariant>

// QSettings for the framework's own stores: blank values read as missing, values equal to their
// default are not written.
class SettingsBase : public QSettings
{
    Q_OBJECT

    // The store's file name.
    Q_PROPERTY(QString path READ path CONSTANT)

public:
    explicit SettingsBase(QObject *parent = nullptr);
    SettingsBase(
        const QString &organization, const QString &application = QString(), QObject *parent = nullptr);
    SettingsBase(Scope scope, const QString &organization, const QString &application = QString(),
        QObject *parent = nullptr);
    SettingsBase(Format format, Scope scope, const QString &organization,
        const QString &application = QString(), QObject *parent = nullptr);
    SettingsBase(const QString &fileName, Format format, QObject *parent = nullptr);

    QString path() const { return fileName(); }

    Q_INVOKABLE void synchronize();

    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value, const QVariant &defaultValue = QVariant());
    // Not const, unlike value(), because it opens and closes a group on the store. An already open
    // group stays part of the prefix.
    QVariant groupValue(const QString &group, const QString &key, const QVariant &defaultValue = QVariant());
    // Takes no default, so only a blank value removes the key.
    void setGroupValue(const QString &group, const QString &key, const QVariant &value);
    void setColorValue(const QString &key, const QColor &color);
};
