// A feature collection's JSON from outside, read by the mapping core: it is a collection or none; a
// collection writes its JSON again, loads (each table's rows copied into its store) and hands out every
// table's features, without failing.
#include "FeatureCollectionImpl.h"
#include "FeatureCollectionTableImpl.h"
#include "FeatureCollectionTableListImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstddef>
#include <cstdint>

namespace {

QCoreApplication *application = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    application = new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString json = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    auto collection = QGVImpl::FeatureCollectionImpl::fromJson(json);
    if (!collection)
        return 0;
    (void)collection->toJson();
    collection->load();
    using Qelvo::TerrikRuntime::LoadStatus;
    FuzzSupport::runUntil([&]() {
        return collection->loadStatus() != LoadStatus::LoadStatusLoading
            && collection->loadStatus() != LoadStatus::LoadStatusNotLoaded;
    });
    for (const auto &table : collection->tables()->elements())
        (void)table->iterator()->features();
    (void)collection->toJson();
    return 0;
}
