#include "LayerListImpl.h"

namespace QGVImpl {

LayerListImpl::LayerListImpl() = default;

LayerListImpl::~LayerListImpl() = default;

void LayerListImpl::append(const Element &layer)
{
    List<LayerImpl>::append(layer);
}

void LayerListImpl::insert(int index, const Element &layer)
{
    List<LayerImpl>::insert(index, layer);
}

void LayerListImpl::move(int from, int to)
{
    List<LayerImpl>::move(from, to);
}

} // namespace QGVImpl
