// The mapping core's map service description reader: the JSON a service URL answers. Whatever it is given,
// it answers a description or a refusal; a description's sublayer tree holds every kept entry exactly once,
// has no cycle, nests at most MaximumDepth levels, keeps ids unique, and builds into sublayers (declared ones
// taking their ids' entries) without losing any.
#include "FuzzSupport.h"
#include "MapServiceDescription.h"
#include "MapServiceInfoImpl.h"
#include "MapServiceLayerSupport.h"
#include "TerrikSublayerImpl.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>

namespace {

int countSublayers(const std::shared_ptr<QGVImpl::TerrikSublayerListImpl> &list, int depth)
{
    int count = 0;
    for (const auto &sublayer : list->elements()) {
        FUZZ_CHECK(depth <= QGVImpl::MapServiceDescription::MaximumDepth + 1, QString::number(depth));
        count += 1 + countSublayers(sublayer->sublayers(), depth + 1);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::initialize();
    const QByteArray json(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QGVImpl::MapServiceDescription description;
    QString error;
    if (!QGVImpl::MapServiceDescription::read(json, &description, &error)) {
        FUZZ_CHECK(!error.isEmpty(), json.left(200));
        return 0;
    }
    const int n = description.sublayers.size();
    QSet<qint64> ids;
    for (const auto &layer : description.sublayers)
        ids.insert(layer.id);
    FUZZ_CHECK(ids.size() == n, json.left(200));

    // Every entry once in the tree, reached from the top without a cycle.
    QVector<int> seen(n, 0);
    std::function<void(int, int)> walk = [&](int index, int depth) {
        FUZZ_CHECK(index >= 0 && index < n, json.left(200));
        FUZZ_CHECK(depth < QGVImpl::MapServiceDescription::MaximumDepth, json.left(200));
        FUZZ_CHECK(++seen[index] == 1, json.left(200));
        for (int child : description.sublayers.at(index).children)
            walk(child, depth + 1);
    };
    for (int index : description.topLevel)
        walk(index, 0);
    for (int count : seen)
        FUZZ_CHECK(count == 1, json.left(200));

    if (description.hasTileInfo && description.tileInfoError.isEmpty())
        FUZZ_CHECK(QGVImpl::MapServiceLayerSupport::tileInfo(description), json.left(200));

    // The tree builds into sublayers; a declared sublayer takes its id's entry instead of a new one.
    const QUrl url(QStringLiteral("http://127.0.0.1/service"));
    const auto info = QGVImpl::MapServiceLayerSupport::serviceInfo(url, description);
    auto top = std::make_shared<QGVImpl::TerrikSublayerListImpl>();
    if (n > 0) {
        auto declared = std::make_shared<QGVImpl::TerrikMapImageSublayerImpl>();
        declared->setId(description.sublayers.first().id);
        top->append(declared);
    }
    QGVImpl::MapServiceLayerSupport::buildSublayers(description, info, top, [](qint64 id) {
        auto sublayer = std::make_shared<QGVImpl::TerrikMapImageSublayerImpl>();
        sublayer->setId(id);
        return std::static_pointer_cast<QGVImpl::TerrikSublayerImpl>(sublayer);
    });
    FUZZ_CHECK(countSublayers(top, 0) >= n, json.left(200));
    // The sublayers' load ends are queued: deliver them, so that nothing waits beyond this input.
    QCoreApplication::sendPostedEvents();
    return 0;
}
