#include "ImageProvider.h"

#include "FrameworkLogging.h"
#include "ImageObject.h"
#include "ImageRegistry.h"

#include <QQmlEngine>

namespace {

const char kProviderName[] = "imageobject";

} // namespace

ImageProvider::ImageProvider(QQmlImageProviderBase::Flags flags)
    : QQuickImageProvider(QQmlImageProviderBase::Image, flags)
{
    qCDebug(FRAMEWORK_IMAGE) << Q_FUNC_INFO << flags;
}

void ImageProvider::initialize(QQmlEngine *engine)
{
    qCDebug(FRAMEWORK_IMAGE) << Q_FUNC_INFO << engine;
    // The engine owns the provider from here on, so every engine gets its own.
    engine->addImageProvider(QLatin1String(kProviderName), new ImageProvider());
}

QUrl ImageProvider::url(const ImageObject *imageObject)
{
    // The image as last announced, which is what the provider serves: pixels written by fill() or
    // setPixel() get a new URL with sync().
    const QImage image = ImageRegistry::image(imageObject->registryId());
    if (image.isNull())
        return QUrl();
    return QUrl(QStringLiteral("image://%1/%2:%3")
                    .arg(QLatin1String(kProviderName))
                    .arg(imageObject->registryId())
                    .arg(image.cacheKey()));
}

QImage ImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    Q_UNUSED(requestedSize)
    bool ok = false;
    const quint64 registryId = id.section(QLatin1Char(':'), 0, 0).toULongLong(&ok);
    const QImage image = ok ? ImageRegistry::image(registryId) : QImage();
    if (size)
        *size = image.size();
    return image;
}
