/*
 * Builds the legend entries of a layer content from its renderer and, when asked, from its nested
 * contents. During static initialization it registers legendOf with LayerContentImpl, whose legend
 * lists call it. legendOf puts a content's own entries ahead of those of its nested contents,
 * going depth first, and entriesOf turns one renderer into entries.
 */
#include "LegendWalk.h"

#include "ClassBreaksRendererImpl.h"
#include "FeatureCollectionLayerImpl.h"
#include "FeatureLayerImpl.h"
#include "LayerContentImpl.h"
#include "LegendInfoImpl.h"
#include "SimpleRendererImpl.h"
#include "TerrikMapImageLayerImpl.h"
#include "TerrikSublayerImpl.h"
#include "TerrikTiledLayerImpl.h"
#include "UniqueValueRendererImpl.h"

namespace QGVImpl {

namespace {

// Exists for its initializer's side effect; the value itself is not read.
const bool legendWalkRegistered = [] {
    LayerContentImpl::setLegendWalk(&LegendWalk::legendOf);
    return true;
}();

// Map service layers and feature collection layers keep their nested contents in lists of their own.
QList<std::shared_ptr<LayerContentImpl>> legendNestedContentsOf(LayerContentImpl *content)
{
    // The general list wins when it is filled; the lists of the particular kinds are consulted
    // only when it is empty.
    QList<std::shared_ptr<LayerContentImpl>> nested = content->subLayerContents();
    if (!nested.isEmpty())
        return nested;
    // Generic because the lists hold different element types; each pointer is converted to the
    // common base on append.
    const auto take = [&nested](const auto &contents) {
        for (const auto &nestedContent : contents)
            nested.append(nestedContent);
    };
    if (auto *mapImage = dynamic_cast<TerrikMapImageLayerImpl *>(content)) {
        if (mapImage->mapImageSublayers())
            take(mapImage->mapImageSublayers()->elements());
    } else if (auto *tiled = dynamic_cast<TerrikTiledLayerImpl *>(content)) {
        take(tiled->tiledSublayers());
    } else if (auto *sublayer = dynamic_cast<TerrikSublayerImpl *>(content)) {
        if (sublayer->sublayers())
            take(sublayer->sublayers()->elements());
    } else if (auto *collection = dynamic_cast<FeatureCollectionLayerImpl *>(content)) {
        take(collection->layers());
    }
    return nested;
}

} // namespace

QList<std::shared_ptr<LegendInfoImpl>> LegendWalk::entriesOf(
    const std::shared_ptr<RendererImpl> &renderer, LayerContentImpl *layerContent)
{
    QList<std::shared_ptr<LegendInfoImpl>> entries;
    // A class without a symbol gives no entry, which also leaves out an unset default symbol.
    const auto add = [&](const QString &name, const std::shared_ptr<SymbolImpl> &symbol) {
        if (symbol)
            entries.append(std::make_shared<LegendInfoImpl>(name, symbol, layerContent));
    };
    // A null renderer, or one of another kind, matches no branch and gives an empty list.
    if (const auto simple = std::dynamic_pointer_cast<SimpleRendererImpl>(renderer)) {
        add(simple->label(), simple->symbol());
    } else if (const auto unique = std::dynamic_pointer_cast<UniqueValueRendererImpl>(renderer)) {
        for (const auto &value : unique->uniqueValues()->elements())
            add(value->label(), value->symbol());
        // The default goes after the values: three values with symbols and a default symbol give
        // four entries, the default last.
        add(unique->defaultLabel(), unique->defaultSymbol());
    } else if (const auto breaks = std::dynamic_pointer_cast<ClassBreaksRendererImpl>(renderer)) {
        for (const auto &classBreak : breaks->classBreaks()->elements())
            add(classBreak->label(), classBreak->symbol());
        add(breaks->defaultLabel(), breaks->defaultSymbol());
    }
    return entries;
}

QList<std::shared_ptr<LegendInfoImpl>> LegendWalk::legendOf(LayerContentImpl *content, bool recursive)
{
    QList<std::shared_ptr<LegendInfoImpl>> entries;
    if (!content)
        return entries;
    const QList<std::shared_ptr<LayerContentImpl>> nested = legendNestedContentsOf(content);
    const auto *sublayer = dynamic_cast<TerrikSublayerImpl *>(content);
    // A feature layer always takes this branch, so without a renderer it has no entries, not even
    // one with its name. Other contents fall back to a single entry with their name and no symbol,
    // but only when nothing is nested in them; a group adds no entry of its own.
    if (const auto *featureLayer = dynamic_cast<FeatureLayerImpl *>(content))
        entries = entriesOf(featureLayer->renderer(), content);
    else if (sublayer && sublayer->renderer())
        entries = entriesOf(sublayer->renderer(), content);
    else if (nested.isEmpty())
        entries.append(std::make_shared<LegendInfoImpl>(content->name(), nullptr, content));
    if (!recursive)
        return entries;
    // showInLegend is checked for nested contents, not for the content asked about. A hidden one
    // drops out with everything below it: of two plain sublayers, one hidden, a map layer's legend
    // lists one name.
    for (const auto &nestedContent : nested) {
        if (nestedContent && nestedContent->showInLegend())
            entries += legendOf(nestedContent.get(), true);
    }
    return entries;
}

} // namespace QGVImpl
