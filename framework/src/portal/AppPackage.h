/*
 * Offers an install to QML as one object whose status, message, error and progress cover both the
 * app and its dependencies. It owns two workers, a request for the app and an ItemPackage reused
 * for each dependency, and their signals come back to the public slots. Give it a portal and an
 * app info, path or item id, then call download.
 */
#pragma once

#include "CorvalaError.h"
#include "CorvalaObject.h"
#include "ItemPackage.h"
#include "PortalObject.h"
#include "PortalPackageRequest.h"

#include <QQmlParserStatus>

class AppInfo;
class QNetworkAccessManager;

// Installs an app (or template, or tool) from the portal into its standard folder, then each item the
// app declares as a dependency that is not there yet.
class AppPackage : public CorvalaObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    // Writing copies the given app; reading gives the package's own description.
    Q_PROPERTY(AppInfo *appInfo READ appInfo WRITE _setAppInfo NOTIFY appInfoChanged)
    Q_PROPERTY(QObject *portal READ portal WRITE _setPortal NOTIFY portalChanged)
    Q_PROPERTY(ItemPackage::Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(CorvalaError *error READ error NOTIFY errorChanged)

public:
    explicit AppPackage(QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override;
    void setNetworkAccessManager(QNetworkAccessManager *manager);

    AppInfo *appInfo() const { return m_appInfo; }
    void _setAppInfo(AppInfo *appInfo);
    QObject *portal() const { return m_portal.portal(); }
    void _setPortal(QObject *portal);
    ItemPackage::Status status() const { return m_status; }
    QString statusMessage() const { return m_statusMessage; }
    CorvalaError *error() { return &m_error; }

    void setPath(const QString &path);
    void setItemId(const QString &itemId);
    QString itemId() const { return m_itemId; }
    void setStatus(ItemPackage::Status status);
    void setStatusMessage(const QString &statusMessage);

signals:
    void appInfoChanged();
    void portalChanged();
    void statusChanged();
    void statusMessageChanged();
    void errorChanged();
    // The seconds are 0 for the app's own download, which makes no estimate.
    void progress(int percentage, int secondsRemainingEstimate);

public slots:
    void download();
    void onPackageItemInfoReady();
    void onPackageDataReady();
    void onPackageReady();
    void onPackageProgress(double progress);
    void onPackageError(CorvalaError *error);
    void onItemDownloadStarted();
    void onItemDownloadComplete();
    void onItemDownloadProgress(int percentage, int secondsRemainingEstimate);
    void onItemDownloadError(CorvalaError *error);

private:
    void checkDependencies();
    void fail(const CorvalaError *error);

    ItemPackage::Status m_status = ItemPackage::Null;
    QString m_statusMessage;
    QString m_itemId;
    // Created once as a child of this object and refilled from then on, so the pointer QML holds
    // stays the same.
    AppInfo *m_appInfo = nullptr;
    // Declared before m_request, which refers to it, so that it is destroyed after it.
    PortalObject m_portal;
    PortalPackageRequest m_request { this };
    CorvalaError m_error { this };
    // Position of the next dependency to look at, not of the one in progress.
    int m_dependencyIndex = 0;
    // The parent lets its errors find the QML engine, which PortalError looks for up the parent
    // chain.
    ItemPackage m_dependencyPackage { this };
};
