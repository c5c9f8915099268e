#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace QGVImpl {

class AttachmentImpl;
class ErrorImpl;

// One attachment as a popup shows it: one the feature has (Original, or Deleted while an edit removes it)
// or one added by the edit (Added, local, its bytes read when it was added).
//
// thumbnail() and fullImage() decode the bytes with QImage, scale them for a thumbnail as QImage::scaled
// does for the mode, write a PNG into the app's cache folder and end, always queued, with
// thumbnailCompletedPng or fullImageCompletedPng; the URL is empty when there was no image.
class PopupAttachmentImpl : public ObjectImpl
{
    Q_OBJECT

public:
    enum PopupType { TypeImage = 0, TypeVideo = 1, TypeDocument = 2, TypeOther = 3 };
    enum EditState { StateOriginal = 0, StateAdded = 1, StateDeleted = 2 };

    explicit PopupAttachmentImpl(const std::shared_ptr<AttachmentImpl> &attachment);
    PopupAttachmentImpl(
        const QString &name, const QString &contentType, const QByteArray &data, const QUrl &source);
    ~PopupAttachmentImpl() override;

    // Everything is known when the attachment is made: it is always loaded.
    Qelvo::TerrikRuntime::LoadStatus loadStatus() const
    {
        return Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded;
    }
    std::shared_ptr<ErrorImpl> loadError() const { return nullptr; }
    void load() { }
    void cancelLoad() { }
    void retryLoad() { }

    QString contentType() const { return m_contentType; }
    QString name() const { return m_name; }
    qint64 size() const;
    bool isLocal() const { return !m_attachment; }
    QUrl attachmentUrl() const;
    std::shared_ptr<AttachmentImpl> attachment() const { return m_attachment; }
    QByteArray addedData() const { return m_data; }
    int popupType() const { return popupTypeOf(m_contentType); }
    int editState() const { return m_editState; }
    void setEditState(int state);

    QUuid thumbnail(int width, int height, int aspectRatioMode, bool png);
    QUuid fullImage(bool png);
    QUrl thumbnailUrl() const { return m_thumbnailUrl; }
    QUrl fullImageUrl() const { return m_fullImageUrl; }

    static int popupTypeOf(const QString &contentType);
    // The image in the bytes, scaled to width x height by the mode (0 ignore, 1 keep, 2 keep by expanding)
    // when width and height are above zero; a null image when the bytes hold none or it is too large.
    static QImage decode(const QByteArray &bytes, int width = 0, int height = 0, int aspectRatioMode = 1);

signals:
    void loadStatusChanged(Qelvo::TerrikRuntime::LoadStatus loadStatus);
    void doneLoading(const std::shared_ptr<QGVImpl::ErrorImpl> &error);
    void thumbnailCompletedPng(const QUuid &taskId);
    void fullImageCompletedPng(const QUuid &taskId);
    void editStateChanged();
    void attachmentChanged();

private:
    // Reads the bytes (at once for an added one, through the attachment's fetch otherwise) and hands them
    // to done later.
    void withBytes(const std::function<void(const QByteArray &bytes)> &done);
    QUrl writePng(const QImage &image, const QString &kind) const;

    std::shared_ptr<AttachmentImpl> m_attachment;
    QString m_name;
    QString m_contentType;
    QByteArray m_data;
    QUrl m_source;
    int m_editState = StateOriginal;
    QUrl m_thumbnailUrl;
    QUrl m_fullImageUrl;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PopupAttachmentImpl>)
