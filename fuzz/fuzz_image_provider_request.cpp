// Request ids of the "imageobject" provider, as an Image's source URL hands them over.
#include "FuzzSupport.h"
#include "ImageProvider.h"
#include "ImageRegistry.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(FuzzSupport::dropMessage);
    // A few live entries, so that some ids find an image.
    for (int i = 0; i < 4; ++i)
        ImageRegistry::add(nullptr, QImage(i + 1, 2, QImage::Format_ARGB32));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ImageProvider provider;
    const QString id = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    QSize served(-1, -1);
    const QImage image = provider.requestImage(id, &served, QSize(8, 8));
    if (served != image.size())
        abort();
    return 0;
}
