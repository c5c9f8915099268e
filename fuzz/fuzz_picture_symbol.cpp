// Bytes as the picture of a picture symbol: decoded within the limits (16 MiB, 4096 pixels a side, the
// side checked from the header first) or refused with a reason; a decoded picture is drawn as a marker.
#include "FuzzSupport.h"
#include "PictureResource.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QImage picture;
    QString reason;
    if (!QGVImpl::PictureResource::decode(bytes, &picture, &reason)) {
        FUZZ_CHECK(!reason.isEmpty(), QStringLiteral("a refusal without a reason"));
        return 0;
    }
    FUZZ_CHECK(!picture.isNull(), reason);
    FUZZ_CHECK(picture.width() <= QGVImpl::PictureResource::MaximumSide
            && picture.height() <= QGVImpl::PictureResource::MaximumSide,
        reason);
    QImage target(24, 24, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter painter(&target);
    painter.drawImage(QRectF(0, 0, 24, 24), picture);
    return 0;
}
