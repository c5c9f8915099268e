/*
 * Keeps the latest image exported by a geo view and offers it as a URL. createNewExportImage
 * starts an export, exportCompleted stores the result and signals, and url or requestImage then
 * serve it. Asking for an image before there is one starts an export, and urlChanged tells when to
 * ask again.
 */
#include "QmlMapExportImage.h"

#include "GeoViewImpl.h"
#include "QmlGeoView.h"
#include "TaskWatcherImpl.h"

#include <QFileInfo>

namespace {
const QString exportImageId = QStringLiteral("exportImage");
} // namespace

QmlMapExportImage::QmlMapExportImage(QObject *parent)
    : QmlObject(parent)
    , QmlImageSource(this)
    , m_view(qobject_cast<QmlGeoView *>(parent))
{
    // With a parent that is not a geo view m_view stays null, and exports are refused.
    if (m_view && m_view->rtGeoViewImpl()) {
        connect(m_view->rtGeoViewImpl(), &QGVImpl::GeoViewImpl::exportImageCompleted, this,
            &QmlMapExportImage::exportCompleted);
    }
}

QmlMapExportImage::~QmlMapExportImage()
{
    // Done here because the base destructor runs after m_image is gone and this class's
    // requestImage no longer applies.
    unregisterImageSource();
}

std::shared_ptr<QGVImpl::TaskWatcherImpl> QmlMapExportImage::createNewExportImage(const QString &filePath)
{
    if (m_exportPending || !m_view || !m_view->rtGeoViewImpl())
        return nullptr;
    auto watcher = m_view->rtGeoViewImpl()->exportImage();
    // A view that starts no export leaves nothing pending, so later exports are not refused for good.
    if (!watcher || !watcher->isValid())
        return watcher;
    m_exportPending = true;
    m_filePath = filePath;
    // A cancelled export delivers nothing; it must not stay pending either.
    connect(
        watcher.get(), &QGVImpl::TaskWatcherImpl::taskCompleted, this, [this] { m_exportPending = false; });
    return watcher;
}

void QmlMapExportImage::exportCompleted(const QUuid &, const QImage &image)
{
    // The task id is not checked, so an export started elsewhere on the same view also replaces
    // the image.
    m_image = image;
    m_exportPending = false;
    // The file is written before urlChanged goes out, so a receiver that reads url() finds it.
    if (!m_image.isNull() && !m_filePath.isEmpty())
        m_image.save(m_filePath);
    emit urlChanged();
}

QUrl QmlMapExportImage::url()
{
    if (m_image.isNull()) {
        createNewExportImage(QString());
        return QUrl();
    }
    if (m_filePath.isEmpty())
        return requestImageUrl(exportImageId);
    // A file deleted since the export is written again from the image still held.
    if (!QFileInfo::exists(m_filePath) && !m_image.save(m_filePath))
        return QUrl();
    return QUrl::fromLocalFile(m_filePath);
}

QImage QmlMapExportImage::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    if (!m_view || id != exportImageId)
        return defaultImage(id, size, requestedSize);
    if (m_image.isNull()) {
        // Image requests may come from Qt's loader thread; the export starts on the view's.
        QMetaObject::invokeMethod(
            this, [this] { createNewExportImage(QString()); }, Qt::QueuedConnection);
        if (size)
            *size = QSize(-1, -1);
        return QImage();
    }
    // requestedSize is not applied: the image goes out at its full size.
    if (size)
        *size = m_image.size();
    return m_image;
}
