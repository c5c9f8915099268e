#pragma once

#include "QmlImageSource.h"
#include "QmlObject.h"

#include <QImage>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace QGVImpl {
class TaskWatcherImpl;
} // namespace QGVImpl

class QmlGeoView;

// The last image a geo view exported and its URL: the image provider's, or the file it was saved to. One per
// view, its child; one export at a time.
class QmlMapExportImage : public QmlObject, public QmlImageSource
{
    Q_OBJECT

public:
    explicit QmlMapExportImage(QObject *parent);
    ~QmlMapExportImage() override;

    // Null while an export is pending, or when the view gave no valid watcher (nothing is then pending).
    std::shared_ptr<QGVImpl::TaskWatcherImpl> createNewExportImage(const QString &filePath);
    QUrl url();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
    bool isExportPending() const { return m_exportPending; }

signals:
    void urlChanged();

private:
    void exportCompleted(const QUuid &taskId, const QImage &image);

    QmlGeoView *m_view = nullptr;
    QImage m_image;
    bool m_exportPending = false;
    QString m_filePath;
};
