/*
 * Offers the download of a single item to QML and to AppPackage. A caller sets a portal, may ask
 * exists to skip what is already there, then calls download and follows downloadStarted,
 * downloadProgress and finally downloadComplete or downloadError. The status shows the same course
 * to bindings.
 */
#pragma once

#include "CorvalaObject.h"
#include "PortalObject.h"
#include "PortalPackageRequest.h"

#include <QDateTime>
#include <QQmlParserStatus>
#include <QStringList>

class CorvalaError;
class QNetworkAccessManager;

// Downloads one portal item: a tile package as a file into its item folder, anything else as a zip
// archive unpacked in the download cache.
class ItemPackage : public CorvalaObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY itemIdChanged)
    Q_PROPERTY(QObject *portal READ portal WRITE _setPortal NOTIFY portalChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    // AppPackage uses this as its own status too. Scripts see the values through Q_ENUM, so
    // changing a number changes what they read.
    enum Status {
        Null = 0,
        Ready = 1,
        Downloading = 2,
        Error = 3,
    };
    Q_ENUM(Status)

    explicit ItemPackage(QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override;
    void setNetworkAccessManager(QNetworkAccessManager *manager);

    QString itemId() const { return m_itemId; }
    void setItemId(const QString &itemId);
    QObject *portal() const { return m_portal.portal(); }
    void _setPortal(QObject *portal);
    Status status() const { return m_status; }
    QString title() const { return m_title; }
    void setPath(const QString &path);
    QString path() const { return m_folder; }

    // Looks for a file or folder named by the id directly in path(), without asking the portal.
    Q_INVOKABLE bool exists(const QString &itemId);
    Q_INVOKABLE void download(const QString &itemId);

    bool isItemTypeOf(const QString &type, const QStringList &typeKeywords, const QStringList &tags) const;
    static qint64 differenceToCurrentTimeSeconds(const QDateTime &dateTime);

signals:
    void itemIdChanged();
    void portalChanged();
    void statusChanged();
    void downloadStarted();
    void downloadComplete();
    // The remaining time is sent as 0, since no estimate is made.
    void downloadProgress(int percentage, int secondsRemainingEstimate);
    void downloadError(CorvalaError *error);

public slots:
    void onPackageItemInfoReady();
    void onPackageDataReady();
    void onPackageReady();
    void onPackageProgress(double progress);
    void onPackageError(CorvalaError *error);

private:
    void setStatus(Status status);
    void fail(const QString &message, const QString &details);

    Status m_status = Null;
    QString m_itemId;
    QString m_folder;
    PortalObject m_portal;
    PortalPackageRequest m_request { this };
    // Comes from the last item info, so it still names the previous item until the new info
    // arrives.
    QString m_title;
    bool m_isTilePackage = false;
};
