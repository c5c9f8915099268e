#pragma once

#include "LayerContentImpl.h"
#include "List.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// The layers of a map, scene or basemap, from the bottom of the drawing order to the top.
class LayerListImpl : public ObjectImpl, public List<LayerImpl>
{
    Q_OBJECT

public:
    LayerListImpl();
    ~LayerListImpl() override;

    // The list's own edits: the generic rules, and a layer the list holds already is not added again.
    void append(const Element &layer);
    void insert(int index, const Element &layer);
    void move(int from, int to);

signals:
    void layerAdded(int index);
    void layerRemoved(int index);

protected:
    void elementAdded(int index) override { emit layerAdded(index); }
    void elementRemoved(int index) override { emit layerRemoved(index); }
};

} // namespace QGVImpl
