/*
 * Gives QML four settings as properties, each with a getter, a setter and a change signal of its
 * own, so a binding on one is not re-evaluated when another changes. The data path stands apart:
 * it can only be read.
 */
#pragma once

#include "SettingsBase.h"

// The player's own settings, kept in the application's settings store.
class AppletsPlayerSettings : public SettingsBase
{
    Q_OBJECT

    Q_PROPERTY(QString home READ home WRITE setHome NOTIFY homeChanged)
    Q_PROPERTY(double displayScale READ displayScale WRITE setDisplayScale NOTIFY displayScaleChanged)
    Q_PROPERTY(QString portalUrl READ portalUrl WRITE setPortalUrl NOTIFY portalUrlChanged)
    Q_PROPERTY(
        QString portalUsername READ portalUsername WRITE setPortalUsername NOTIFY portalUsernameChanged)

public:
    explicit AppletsPlayerSettings(QObject *parent = nullptr);

    static QString defaultPortalUrl();

    QString home() const;
    void setHome(const QString &home);
    double displayScale() const;
    void setDisplayScale(double scale);
    QString portalUrl() const;
    void setPortalUrl(const QString &url);
    QString portalUsername() const;
    void setPortalUsername(const QString &username);

    // Has no property or signal, so QML bindings cannot follow it.
    QString dataPath() const;

signals:
    void homeChanged();
    void displayScaleChanged();
    void portalUrlChanged();
    void portalUsernameChanged();
};
