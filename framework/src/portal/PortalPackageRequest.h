#pragma once

#include <QDir>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class CorvalaError;
class PortalObject;
class PortalRequest;
class QNetworkAccessManager;

// Downloads one portal item in a fixed sequence: its description, its data file (unpacked when it is a
// zip archive) and its thumbnail, writing the description as "iteminfo.json" into the item's folder.
// Every failure ends the sequence with error(), so an owner never waits without end.
class PortalPackageRequest : public QObject
{
    Q_OBJECT

public:
    explicit PortalPackageRequest(QObject *parent = nullptr);

    void setNetworkAccessManager(QNetworkAccessManager *manager);
    void setPortal(PortalObject *portal);
    void request(const QString &itemId, bool infoOnly);
    void requestData(bool unpack);

    // An item id names a folder: anything but a plain name could point elsewhere.
    static bool isValidItemId(const QString &itemId);
    static bool isPlainFileName(const QString &name);

    // Set by the owner before a request starts.
    QDir downloadFolder { QString() };
    QString dataFileName;
    QDir outputFolder { QString() };

    QString itemId() const { return m_itemId; }
    QVariantMap itemInfo() const { return m_itemInfo; }

signals:
    void progress(double progress);
    void itemInfoReady();
    void dataReady();
    void thumbnailReady();
    void ready();
    void error(CorvalaError *error);

public slots:
    void onItemInfoCompleted(const QVariantMap &response);
    void onDataCompleted();
    void onThumbnailCompleted();
    void onProgressChanged();
    void onError(CorvalaError *error);

private:
    void fail(const QString &message, const QString &details);
    bool unpack(const QString &filePath);
    void saveItemInfo();
    void requestThumbnail();
    void convertThumbnail();
    void onThumbnailError(CorvalaError *error);

    PortalRequest *m_itemInfoRequest = nullptr;
    PortalRequest *m_dataRequest = nullptr;
    PortalRequest *m_thumbnailRequest = nullptr;
    QPointer<PortalObject> m_portal;
    QString m_itemId;
    QString m_itemUrl;
    QVariantMap m_itemInfo;
    bool m_infoOnly = false;
    bool m_unpack = true;
    QString m_dataPath;
    QString m_thumbnailPath;
};
