/*
 * Gives a popup one attachment's details and turns its image into PNG files, whether the bytes
 * come from a feature's attachment or were handed over at construction. An image request returns a
 * task id; withBytes then gets the bytes, decode checks and scales them, writePng stores the
 * result, and the completion signal carries that id. The URL is a member that the next request of
 * the same kind overwrites, so it is best read in the slot.
 */
#include "PopupAttachmentImpl.h"

#include "AttachmentImpl.h"
#include "CoreScheduler.h"
#include "TaskWatcherImpl.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

namespace QGVImpl {

namespace {

// Beyond this many pixels an attachment's image (or what a mode would scale it to) is refused: outside
// bytes must not make the process allocate gigabytes.
constexpr qint64 popupAttachmentMaxPixels = qint64(8192) * 8192;

// The cast makes the product 64-bit, as two int sides could overflow. The limit of 67,108,864
// pixels is on the area, not on a side: 10000 x 6000 passes, 10000 x 7000 does not.
bool popupAttachmentSizeFits(const QSize &size)
{
    return size.isValid() && size.width() > 0 && size.height() > 0
        && qint64(size.width()) * size.height() <= popupAttachmentMaxPixels;
}

} // namespace

// The name and content type are copied here, while size and URL are asked of the attachment later.
// A null attachment leaves both texts empty, and the object then counts as local.
PopupAttachmentImpl::PopupAttachmentImpl(const std::shared_ptr<AttachmentImpl> &attachment)
    : m_attachment(attachment)
    , m_name(attachment ? attachment->name() : QString())
    , m_contentType(attachment ? attachment->contentType() : QString())
{ }

PopupAttachmentImpl::PopupAttachmentImpl(
    const QString &name, const QString &contentType, const QByteArray &data, const QUrl &source)
    : m_name(name)
    , m_contentType(contentType)
    , m_data(data)
    , m_source(source)
    , m_editState(StateAdded)
{ }

PopupAttachmentImpl::~PopupAttachmentImpl() = default;

qint64 PopupAttachmentImpl::size() const
{
    return m_attachment ? m_attachment->size() : m_data.size();
}

QUrl PopupAttachmentImpl::attachmentUrl() const
{
    return m_attachment ? m_attachment->attachmentUrl() : m_source;
}

void PopupAttachmentImpl::setEditState(int state)
{
    if (m_editState == state)
        return;
    m_editState = state;
    emit editStateChanged();
}

// Trimming and lower-casing come first, so " Image/PNG" gives TypeImage; an empty or unlisted type
// falls through to TypeOther.
int PopupAttachmentImpl::popupTypeOf(const QString &contentType)
{
    const QString type = contentType.trimmed().toLower();
    if (type.startsWith(QLatin1String("image/")))
        return TypeImage;
    if (type.startsWith(QLatin1String("video/")))
        return TypeVideo;
    if (type == QLatin1String("application/pdf") || type.startsWith(QLatin1String("text/"))
        || type == QLatin1String("application/msword") || type == QLatin1String("application/rtf")
        || type.startsWith(QLatin1String("application/vnd.ms-"))
        || type.startsWith(QLatin1String("application/vnd.openxmlformats-officedocument."))
        || type.startsWith(QLatin1String("application/vnd.oasis.opendocument.")))
        return TypeDocument;
    return TypeOther;
}

QImage PopupAttachmentImpl::decode(const QByteArray &bytes, int width, int height, int aspectRatioMode)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // A reader that cannot tell the size before decoding (-1 x -1) gets the benefit of the doubt, and the
    // decoded image is checked again; a negative size (a top-down BMP) counts by its magnitude.
    const QSize announced = reader.size();
    // Tested before read() allocates the pixels. An unknown size of -1 x -1 counts as 1 pixel and
    // passes.
    if (qint64(qAbs(announced.width())) * qAbs(announced.height()) > popupAttachmentMaxPixels)
        return QImage();
    QImage image = reader.read();
    if (image.isNull() || !popupAttachmentSizeFits(image.size()))
        return QImage();
    if (width <= 0 || height <= 0)
        return image;
    const auto mode = aspectRatioMode == 0 ? Qt::IgnoreAspectRatio
        : aspectRatioMode == 2             ? Qt::KeepAspectRatioByExpanding
                                           : Qt::KeepAspectRatio;
    // Expanding can far outgrow the requested box: a 4000 x 10 image expanded to 1000 x 1000 would
    // become 400000 x 1000, which is 400 million pixels.
    if (!popupAttachmentSizeFits(image.size().scaled(width, height, mode)))
        return QImage();
    return image.scaled(width, height, mode, Qt::SmoothTransformation);
}

void PopupAttachmentImpl::withBytes(const std::function<void(const QByteArray &bytes)> &done)
{
    QPointer<PopupAttachmentImpl> self(this);
    // Posted even though the bytes are at hand, so that the caller has its task id before the
    // completion signal comes.
    if (!m_attachment) {
        CoreScheduler::post(this, [self, done]() {
            if (self)
                done(self->m_data);
        });
        return;
    }
    const auto watcher = m_attachment->fetchData();
    if (!watcher || !watcher->isValid()) {
        // Empty bytes decode to a null image, so a fetch that cannot start still ends in a
        // completion with an empty URL.
        CoreScheduler::post(this, [done]() { done(QByteArray()); });
        return;
    }
    // The fetch's own completion is queued already; it ends once, with the bytes or none.
    auto connection = std::make_shared<QMetaObject::Connection>();
    const QUuid taskId = watcher->taskId();
    *connection = connect(m_attachment.get(), &AttachmentImpl::fetchDataCompleted, this,
        [connection, taskId, done, watcher](const QUuid &id, const QByteArray &data) {
            if (id != taskId)
                return;
            QObject::disconnect(*connection);
            done(data);
        });
}

QUrl PopupAttachmentImpl::writePng(const QImage &image, const QString &kind) const
{
    if (image.isNull())
        return QUrl();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/popup-attachments");
    if (!QDir().mkpath(folder))
        return QUrl();
    const QString path = folder + QLatin1Char('/') + kind + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png");
    QSaveFile file(path);
    // QSaveFile puts the file at its path on commit, so a failed encode leaves no partial PNG
    // there.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return QUrl();
    return QUrl::fromLocalFile(path);
}

// decode takes a zero width or height as no scaling, so such a request is answered here with an
// empty URL, not a full-size picture. In mode 1 a 1200 x 800 image asked for at 300 x 300 becomes
// 300 x 200.
QUuid PopupAttachmentImpl::thumbnail(int width, int height, int aspectRatioMode, bool)
{
    const QUuid taskId = QUuid::createUuid();
    QPointer<PopupAttachmentImpl> self(this);
    withBytes([self, taskId, width, height, aspectRatioMode](const QByteArray &bytes) {
        if (!self)
            return;
        // A thumbnail needs a box to fit into.
        const QImage image
            = width > 0 && height > 0 ? decode(bytes, width, height, aspectRatioMode) : QImage();
        self->m_thumbnailUrl = self->writePng(image, QStringLiteral("thumbnail"));
        emit self->thumbnailCompletedPng(taskId);
    });
    return taskId;
}

QUuid PopupAttachmentImpl::fullImage(bool)
{
    const QUuid taskId = QUuid::createUuid();
    QPointer<PopupAttachmentImpl> self(this);
    withBytes([self, taskId](const QByteArray &bytes) {
        if (!self)
            return;
        // No size is passed, so the picture keeps its own dimensions. The URL is set before the
        // signal so that a slot reads the new one.
        self->m_fullImageUrl = self->writePng(decode(bytes), QStringLiteral("image"));
        emit self->fullImageCompletedPng(taskId);
    });
    return taskId;
}

} // namespace QGVImpl
