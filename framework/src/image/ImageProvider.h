#pragma once

#include <QQuickImageProvider>
#include <QUrl>

class ImageObject;
class QQmlEngine;

// The "imageobject" image provider: serves the current image of every live ImageObject of the
// process by its id. Each engine owns its own provider; all of them read the one shared registry.
class ImageProvider : public QQuickImageProvider
{
public:
    explicit ImageProvider(QQmlImageProviderBase::Flags flags = {});

    static void initialize(QQmlEngine *engine);
    // "image://imageobject/<id>:<cache key>" of the image as last announced (what the provider serves),
    // empty for an empty image.
    static QUrl url(const ImageObject *imageObject);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
