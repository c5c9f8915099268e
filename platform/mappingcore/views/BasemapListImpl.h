#pragma once

#include "BasemapImpl.h"
#include "List.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// Basemaps offered to choose from (a portal's), in the order offered. basemapLoaded(i) follows the end of
// each loading of the basemap at row i, thumbnailUrlChanged(i) a new thumbnail of its item.
class BasemapListImpl : public ObjectImpl, public List<BasemapImpl>
{
    Q_OBJECT

public:
    BasemapListImpl();
    ~BasemapListImpl() override;

signals:
    void basemapAdded(int index);
    void basemapRemoved(int index);
    void basemapLoaded(int index);
    void thumbnailUrlChanged(int index);

protected:
    void elementAdded(int index) override;
    void elementRemoved(int index) override { emit basemapRemoved(index); }
};

} // namespace QGVImpl
