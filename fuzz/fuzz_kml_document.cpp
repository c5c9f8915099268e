// KML text and KMZ bytes from outside, through the dataset's reader: the trees it makes must keep their
// parent links, stay within the nesting bound and give extents of real numbers or none.
#include "EnvelopeImpl.h"
#include "KmlDatasetImpl.h"
#include "KmlNodeImpl.h"
#include "KmlReader.h"

#include <QCoreApplication>
#include <QUrl>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace QGVImpl;

namespace {

void checkTree(
    const QList<std::shared_ptr<KmlNodeImpl>> &nodes, const std::shared_ptr<KmlNodeImpl> &parent, int depth)
{
    if (depth > KmlReader::MaximumDepth)
        abort();
    for (const auto &node : nodes) {
        if (!node || node->parentNode() != parent)
            abort();
        if (const auto extent = node->extent()) {
            if (!extent->isEmpty() && (!std::isfinite(extent->xMin()) || extent->xMin() > extent->xMax()))
                abort();
        }
        node->balloonContent();
        checkTree(node->childNodes(), node, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    KmlDatasetImpl dataset;
    const QString error = dataset.readBytes(bytes, QUrl(QStringLiteral("file:///fuzz/doc.kml")));
    if (!error.isEmpty() && !dataset.rootNodes().isEmpty())
        abort();
    checkTree(dataset.rootNodes(), nullptr, 0);
    return 0;
}
