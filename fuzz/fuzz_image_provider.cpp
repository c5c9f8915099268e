// Request ids of the mapping image provider ("<source id>/<image id>"), as an Image's URL hands them
// over. A leading "@" in the input stands for the id of a registered source, so the image id reaches a
// source too. The last four bytes, when present, are the requested size.
#include "FuzzSupport.h"
#include "QmlImageProvider.h"
#include "QmlImageProviderHelper.h"

#include <QImage>

namespace {

QmlImageProvider *s_provider = nullptr;
QmlImageProviderHelper *s_source = nullptr;
QUuid s_sourceId;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize(true);
    s_provider = new QmlImageProvider;
    s_source = new QmlImageProviderHelper(nullptr, [] {
        QImage image(4, 3, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    });
    s_sourceId = s_provider->registerSource(s_source);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray input(reinterpret_cast<const char *>(data), int(size));
    QSize requested;
    if (input.size() >= 4) {
        requested = QSize(qint8(input.at(input.size() - 4)) * 8 + quint8(input.at(input.size() - 3)),
            qint8(input.at(input.size() - 2)) * 8 + quint8(input.at(input.size() - 1)));
        input.chop(4);
    }
    QString id = QString::fromUtf8(input);
    if (id.startsWith(QLatin1Char('@')))
        id.replace(0, 1, QmlImageProvider::idToString(s_sourceId));
    QSize answered(-1, -1);
    const QImage image = s_provider->requestImage(id, &answered, requested);
    FUZZ_CHECK(image.isNull() || answered == image.size(), id);
    return 0;
}
