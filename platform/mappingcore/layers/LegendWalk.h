#pragma once

#include <QList>

#include <memory>

namespace QGVImpl {

class LayerContentImpl;
class LegendInfoImpl;
class RendererImpl;

// What legend a layer content shows. The walk knows every layer kind, which the content's base class must
// not: it makes itself known to that class (LayerContentImpl::setLegendWalk) as the library loads, and the
// content's legend list fetches through it.
class LegendWalk
{
public:
    // The entries a renderer shows, in its order (its default symbol last), for the layer content.
    static QList<std::shared_ptr<LegendInfoImpl>> entriesOf(
        const std::shared_ptr<RendererImpl> &renderer, LayerContentImpl *layerContent);
    // The legend of a layer content: the entries of its renderer (feature layers, sublayers that have one),
    // or one entry named after it without a symbol when it draws without a renderer and nests nothing;
    // recursive adds the legends of the nested contents that are shown in the legend, in their order.
    static QList<std::shared_ptr<LegendInfoImpl>> legendOf(LayerContentImpl *content, bool recursive);
};

} // namespace QGVImpl
