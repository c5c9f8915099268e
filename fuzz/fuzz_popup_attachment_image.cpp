// An attachment's bytes (outside input: a service's or a store's) through the popup attachment's image
// decoding, unscaled and scaled into a box by each aspect ratio mode, as its thumbnail and full image read
// them; the first bytes also go through the content type check.
//
// Input: 3 parameter bytes, then the attachment's bytes.
//   0: box width   1: box height   2: aspect ratio mode (its value modulo 4: 3 is no mode the wrappers give)
#include "FuzzSupport.h"
#include "PopupAttachmentImpl.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

namespace {

// Bigger images are sound input (the decoder takes them up to its own limit) but cost the fuzzer too much
// time a run.
constexpr qint64 fuzzAttachmentPixelBudget = 2048 * 2048;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::initialize();
    if (size < 3)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 3), int(size - 3));
    QGVImpl::PopupAttachmentImpl::popupTypeOf(QString::fromUtf8(bytes.left(40)));

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize announced = QImageReader(&buffer).size();
    if (qint64(qAbs(announced.width())) * qAbs(announced.height()) > fuzzAttachmentPixelBudget)
        return 0;
    // A box of 0 reads the image unscaled, as the full image does.
    const int width = int(data[0]) - 8;
    const int height = int(data[1]) - 8;
    const QImage full = QGVImpl::PopupAttachmentImpl::decode(bytes);
    const QImage box = QGVImpl::PopupAttachmentImpl::decode(bytes, width, height, data[2] % 4);
    // Ignoring the aspect ratio always fits the box, however odd the image.
    if (!full.isNull() && width > 0 && height > 0 && data[2] % 4 == 0 && box.size() != QSize(width, height))
        abort();
    return 0;
}
