// The mapping core's renderer JSON reader: what it reads it writes back as JSON that reads again as an
// equal renderer of the same kind, and a clone is equal and shares no symbol or scene properties. Contents
// are compared from the second reading on: Qt may fold keys that differ only after an embedded NUL
// character when it writes them.
#include "FeatureImpl.h"
#include "RendererImpl.h"
#include "RendererScenePropertiesImpl.h"
#include "SimpleRendererImpl.h"
#include "SymbolImpl.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using QGVImpl::RendererImpl;
    using QGVImpl::SimpleRendererImpl;
    static const auto feature = std::make_shared<QGVImpl::FeatureImpl>(nullptr, nullptr, nullptr);

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const auto renderer = RendererImpl::fromJson(text);
    if (!renderer)
        return 0;
    (void)renderer->unknownJson();
    (void)renderer->unsupportedJson();
    (void)renderer->symbol(feature);
    check(!renderer->symbol(nullptr));

    const auto again = RendererImpl::fromJson(renderer->toJson());
    check(again && again->rendererType() == renderer->rendererType());
    const auto third = RendererImpl::fromJson(again->toJson());
    check(third && *third == again && *again == third && third->toJson() == again->toJson());
    check(
        third->unknownJson() == again->unknownJson() && third->unsupportedJson() == again->unsupportedJson());

    const auto copy = again->clone();
    check(copy && copy != again && *copy == again && *again == copy);
    check(!copy->sceneProperties() || copy->sceneProperties() != again->sceneProperties());
    if (const auto simple = std::dynamic_pointer_cast<SimpleRendererImpl>(again)) {
        const auto simpleCopy = std::dynamic_pointer_cast<SimpleRendererImpl>(copy);
        check(simpleCopy && bool(simpleCopy->symbol()) == bool(simple->symbol()));
        check(!simple->symbol() || simpleCopy->symbol() != simple->symbol());
        check(simple->symbol(feature) == simple->symbol());
    }
    return 0;
}
