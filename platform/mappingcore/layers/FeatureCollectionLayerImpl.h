#pragma once

#include "LayerContentImpl.h"

#include <QList>
#include <QMetaObject>

#include <memory>

namespace QGVImpl {

class FeatureCollectionImpl;
class FeatureLayerImpl;

// A layer that shows a feature collection: one feature layer per table of the collection.
//
// Loading loads the collection (again after a failure), then makes one feature layer per table in the
// collection's order, named by the table's title and drawn with the table's renderer when it has one, and
// loads them. The layer has loaded once every feature layer has ended its load; a feature layer that fails
// keeps its own error and the others still show. The layer fails without a collection and with the
// collection's error. Its extent is the union of its layers' extents in the spatial reference of the first
// layer that has one (extents in another spatial reference are left out), and that is its spatial
// reference. The feature layers are made at the first successful load and kept; tables added to the
// collection later get no layer.
//
// Drawing: the visible, in-scale layers in order, each with its own opacity; any of them changing its
// drawing changes this layer's.
class FeatureCollectionLayerImpl : public LayerImpl
{
    Q_OBJECT

public:
    FeatureCollectionLayerImpl();
    explicit FeatureCollectionLayerImpl(const std::shared_ptr<FeatureCollectionImpl> &collection);
    ~FeatureCollectionLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeFeatureCollectionLayer;
    }

    std::shared_ptr<FeatureCollectionImpl> featureCollection() const { return m_collection; }
    void setFeatureCollection(const std::shared_ptr<FeatureCollectionImpl> &collection);
    // Empty until the layer has loaded.
    QList<std::shared_ptr<LayerImpl>> layers() const;

    std::shared_ptr<const LayerPicture> picture(const ViewState &view) override;

protected:
    void loadContent(const LoadDone &done) override;

private:
    void makeLayers();
    void loadLayers(const LoadDone &done);
    void takeExtent();

    std::shared_ptr<FeatureCollectionImpl> m_collection;
    QList<std::shared_ptr<FeatureLayerImpl>> m_layers;
    QList<QMetaObject::Connection> m_layerConnections;
};

} // namespace QGVImpl
