#include "BasemapListImpl.h"

#include "ItemImpl.h"

namespace QGVImpl {

BasemapListImpl::BasemapListImpl() = default;

BasemapListImpl::~BasemapListImpl() = default;

void BasemapListImpl::elementAdded(int index)
{
    emit basemapAdded(index);
    const Element basemap = at(index);
    if (!basemap)
        return;
    // The row a basemap holds when its signal comes, for as long as it stays in the list.
    const std::weak_ptr<BasemapImpl> weak = basemap;
    connect(basemap.get(), &LoadableImpl::doneLoading, this, [this, weak] {
        const int row = indexOf(weak.lock());
        if (row >= 0)
            emit basemapLoaded(row);
    });
    if (const auto item = basemap->item()) {
        connect(item.get(), &ItemImpl::thumbnailUrlChanged, this, [this, weak] {
            const int row = indexOf(weak.lock());
            if (row >= 0)
                emit thumbnailUrlChanged(row);
        });
    }
}

} // namespace QGVImpl
