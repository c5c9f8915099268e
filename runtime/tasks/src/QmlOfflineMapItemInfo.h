#pragma once

#include "QmlImageSource.h"
#include "QmlObject.h"

#include <QImage>
#include <QMutex>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class OfflineMapItemInfoImpl;
} // namespace QGVImpl

class QmlOfflineMapItemInfoThumbnailHelper;

// The item description of an offline map ("OfflineMapItemInfo").
class QmlOfflineMapItemInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString accessInformation READ accessInformation WRITE setAccessInformation NOTIFY
            accessInformationChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString snippet READ snippet WRITE setSnippet NOTIFY snippetChanged)
    Q_PROPERTY(QStringList tags READ tags WRITE setTags NOTIFY tagsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString termsOfUse READ termsOfUse WRITE setTermsOfUse NOTIFY termsOfUseChanged REVISION 4)
    Q_PROPERTY(QUrl thumbnailUrl READ thumbnailUrl WRITE setThumbnailUrl NOTIFY thumbnailUrlChanged)
    Q_PROPERTY(QUrl thumbnailImage READ thumbnailImage NOTIFY thumbnailImageChanged)

public:
    Q_INVOKABLE explicit QmlOfflineMapItemInfo(QObject *parent = nullptr);
    QmlOfflineMapItemInfo(const std::shared_ptr<QGVImpl::OfflineMapItemInfoImpl> &impl, QObject *parent);
    ~QmlOfflineMapItemInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::OfflineMapItemInfoImpl *rtOfflineMapItemInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::OfflineMapItemInfoImpl> rtOfflineMapItemInfoImplSP() const { return m_impl; }

    QString accessInformation() const;
    void setAccessInformation(const QString &text);
    QString description() const;
    void setDescription(const QString &text);
    QString snippet() const;
    void setSnippet(const QString &text);
    QStringList tags() const;
    void setTags(const QStringList &tags);
    QString title() const;
    void setTitle(const QString &text);
    QString termsOfUse() const;
    void setTermsOfUse(const QString &text);
    QUrl thumbnailUrl() const;
    // The core reports the change; nothing is compared or emitted here.
    void setThumbnailUrl(const QUrl &url);
    QUrl thumbnailImage();

signals:
    void accessInformationChanged();
    void descriptionChanged();
    void snippetChanged();
    void tagsChanged();
    void titleChanged();
    Q_REVISION(4) void termsOfUseChanged();
    void thumbnailUrlChanged();
    void thumbnailImageChanged();

private:
    QmlOfflineMapItemInfoThumbnailHelper *helper();

    std::shared_ptr<QGVImpl::OfflineMapItemInfoImpl> m_impl;
    QmlOfflineMapItemInfoThumbnailHelper *m_helper = nullptr;
};

// Serves an item info's thumbnail through the mapping image provider under the image id "thumbnail". The
// URL is made on the first read and stays the same for the helper's life. Reading it never tells of a
// change (a binding on it would loop): only new bytes in the core do, after they were fetched. The image is
// fetched in this object's thread; the provider reads it from its own, so the image is guarded.
class QmlOfflineMapItemInfoThumbnailHelper : public QmlObject, public QmlImageSource
{
    Q_OBJECT

public:
    explicit QmlOfflineMapItemInfoThumbnailHelper(QmlOfflineMapItemInfo *info);
    ~QmlOfflineMapItemInfoThumbnailHelper() override;

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
    QUrl url();

signals:
    void urlChanged();

private:
    // Takes the core's thumbnail as it is now.
    void fetch();

    QmlOfflineMapItemInfo *const m_info;
    QMutex m_mutex;
    QImage m_image;
    QUrl m_url;
};
