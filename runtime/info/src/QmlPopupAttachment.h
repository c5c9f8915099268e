/*
 * Shows an attachment's description, load state and images to QML. Loading follows the QmlLoadable
 * interface, while thumbnail() and fullImage() are asynchronous requests whose end is seen in a
 * status property and, on success, in a URL property. Several wrappers can share one
 * implementation and so see the same URLs, yet each tracks its own statuses. The static functions
 * serve lists that hold implementations and create wrappers on access.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>
#include <QString>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class PopupAttachmentImpl;
} // namespace QGVImpl

class QmlAttachment;
class QmlError;

// One attachment as a popup shows it ("PopupAttachment"), with its own thumbnail and full-image requests.
// The request statuses belong to this wrapper: a fresh wrapper of the same attachment starts at Ready.
class QmlPopupAttachment : public QmlObject, public QmlLoadable
{
    Q_OBJECT

    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QString contentType READ contentType NOTIFY contentTypeChanged)
    Q_PROPERTY(bool local READ local NOTIFY localChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString size READ size NOTIFY sizeChanged)
    Q_PROPERTY(double sizeAsInt READ sizeAsInt NOTIFY sizeAsIntChanged REVISION 3)
    Q_PROPERTY(QUrl attachmentUrl READ attachmentUrl NOTIFY attachmentUrlChanged)
    Q_PROPERTY(QmlAttachment *attachment READ attachment NOTIFY attachmentChanged)
    Q_PROPERTY(QmlEnums::PopupAttachmentType popupType READ popupType NOTIFY popupTypeChanged)
    Q_PROPERTY(QmlEnums::PopupAttachmentEditState editState READ editState NOTIFY editStateChanged)
    Q_PROPERTY(QmlEnums::TaskStatus thumbnailStatus READ thumbnailStatus NOTIFY thumbnailStatusChanged)
    Q_PROPERTY(QUrl thumbnailUrl READ thumbnailUrl NOTIFY thumbnailUrlChanged)
    Q_PROPERTY(QmlEnums::TaskStatus fullImageStatus READ fullImageStatus NOTIFY fullImageStatusChanged)
    Q_PROPERTY(QUrl fullImageUrl READ fullImageUrl NOTIFY fullImageUrlChanged)

public:
    using ImplList = QList<std::shared_ptr<QGVImpl::PopupAttachmentImpl>>;

    // A null implementation is accepted and gives an inert wrapper. The parent owns the wrapper,
    // never the implementation.
    QmlPopupAttachment(const std::shared_ptr<QGVImpl::PopupAttachmentImpl> &impl, QObject *parent);
    ~QmlPopupAttachment() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // May be null, and is borrowed: it is not to be kept beyond the life of an owning shared_ptr.
    QGVImpl::PopupAttachmentImpl *rtPopupAttachmentImpl() { return m_impl.get(); }
    const QGVImpl::PopupAttachmentImpl *rtPopupAttachmentImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PopupAttachmentImpl> rtPopupAttachmentImplSP() const { return m_impl; }

    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    // Announces the descriptive properties in one go; the load status and load error have signals
    // of their own and are not part of it.
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;

    // The result is a new object owned by the script engine, so C++ callers should not hold on to
    // it.
    QmlError *loadError() const;
    QString contentType() const;
    bool local() const;
    QString name() const;
    QString size() const;
    // The same size as a number, for scripts that calculate; the text form keeps digits that a
    // double may lose.
    double sizeAsInt();
    QUrl attachmentUrl() const;
    QmlAttachment *attachment() const;
    QmlEnums::PopupAttachmentType popupType() const;
    QmlEnums::PopupAttachmentEditState editState() const;
    QmlEnums::TaskStatus thumbnailStatus() const { return m_thumbnailStatus; }
    // Empty until an image has arrived, so an empty URL alone does not tell waiting from failure;
    // the status does.
    QUrl thumbnailUrl() const;
    QmlEnums::TaskStatus fullImageStatus() const { return m_fullImageStatus; }
    QUrl fullImageUrl() const;

    // Returns at once. The call is refused while an earlier thumbnail request of this wrapper is
    // running, and the mode defaults to keeping the aspect ratio.
    Q_INVOKABLE void thumbnail(int width, int height,
        QmlEnums::AspectRatioMode aspectRatioMode
        = QmlEnums::AspectRatioMode::AspectRatioModeKeepAspectRatio);
    Q_INVOKABLE void fullImage();

    // A script list over a list of attachments: a new script-owned wrapper per at.
    static int listCount(QQmlListProperty<QmlPopupAttachment> *list);
    static QmlPopupAttachment *listAt(QQmlListProperty<QmlPopupAttachment> *list, int index);
    static void listAppend(QQmlListProperty<QmlPopupAttachment> *list, QmlPopupAttachment *item);
    static void listClear(QQmlListProperty<QmlPopupAttachment> *list);

signals:
    void thumbnailStatusChanged();
    void thumbnailUrlChanged();
    void fullImageStatusChanged();
    void fullImageUrlChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    void attachmentChanged();
    void editStateChanged();
    void contentTypeChanged();
    void localChanged();
    void nameChanged();
    void sizeChanged();
    // Carries the same revision as its property, so that QML using an earlier revision of the type
    // sees neither.
    Q_REVISION(3) void sizeAsIntChanged();
    void attachmentUrlChanged();
    void popupTypeChanged();

private:
    // Receives the implementation's completion signal, for success and failure alike; the URL
    // tells them apart.
    void onThumbnailCompleted();
    void onFullImageCompleted();

    // Can be null, unlike in wrappers that dereference it directly, so new methods need the same
    // test as the existing ones.
    std::shared_ptr<QGVImpl::PopupAttachmentImpl> m_impl;
    // Moves from Ready to InProgress and on to Completed or Errored; a later request starts again
    // from InProgress.
    QmlEnums::TaskStatus m_thumbnailStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_fullImageStatus = QmlEnums::TaskStatus::TaskStatusReady;
};
