#pragma once

#include "QmlImageSource.h"

#include <QMutex>
#include <QObject>

#include <functional>

// A ready-made image source for one computed image, served under the image id "thumbnail".
class QmlImageProviderHelper : public QObject, public QmlImageSource
{
    Q_OBJECT

public:
    QmlImageProviderHelper(QObject *parent, const std::function<QImage()> &producer);
    ~QmlImageProviderHelper() override;

    // Produces the image when none is kept (then emits urlChanged), and answers its URL.
    QUrl url();
    // Forgets the image and the URL without a signal; the owner emits its own change signals.
    void reset();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

signals:
    void urlChanged();

private:
    std::function<QImage()> m_producer;
    // The image is read on Qt's image-loading thread too.
    QMutex m_mutex;
    QImage m_image;
    QUrl m_url;
};
