#include "LayerListImpl.h"

namespace QGVImpl {

LayerListImpl::LayerListImpl() = default;

LayerListImpl::~LayerListImpl() = default;

void LayerListImpl::append(const Element &layer)
{
    insert(size(), layer);
}

void LayerListImpl::insert(int index, const Element &layer)
{
    // A layer stands once in a list.
    if (contains(layer))
        return;
    List<LayerImpl>::insert(index, layer);
}

void LayerListImpl::move(int from, int to)
{
    List<LayerImpl>::move(from, to);
}

} // namespace QGVImpl
