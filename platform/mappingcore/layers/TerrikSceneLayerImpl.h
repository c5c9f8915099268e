#pragma once

#include "LayerContentImpl.h"
#include "RemoteResourceImpl.h"

#include <QList>
#include <QUuid>

#include <memory>

namespace QGVImpl {

class FeatureImpl;
class FeatureQueryResultImpl;
class FeatureTableImpl;
class TaskWatcherImpl;

// A scene service's layer. GET <url> answers the service's description in the map service form
// (MapServiceDescription): loading takes its mapName (as the name, unless one is set), description,
// attribution, fullExtent and spatialReference, and fails for an answer that is no description. Scene
// layer packages are not read: a local file fails the load naming it (and whether it exists), as does a
// portal item, naming its id. The layer draws nothing in a map view and has no feature table.
//
// Selection is a set of features, each once (a stored feature by its table and object id, another by
// itself), in the order they were selected; selectedFeatures() completes with the set as it was when it
// was asked, in a result with the fields, geometry type and spatial reference of the first feature's table.
class TerrikSceneLayerImpl : public LayerImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    TerrikSceneLayerImpl();
    ~TerrikSceneLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeTerrikSceneLayer;
    }

    std::shared_ptr<FeatureTableImpl> featureTable() const { return nullptr; }

    void clearSelection() { m_selected.clear(); }
    void selectFeature(const std::shared_ptr<FeatureImpl> &feature);
    void selectFeatures(const QList<std::shared_ptr<FeatureImpl>> &features);
    void unselectFeature(const std::shared_ptr<FeatureImpl> &feature);
    void unselectFeatures(const QList<std::shared_ptr<FeatureImpl>> &features);
    QList<std::shared_ptr<FeatureImpl>> selection() const { return m_selected; }
    std::shared_ptr<TaskWatcherImpl> selectedFeatures();

signals:
    void selectedFeaturesCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result);

protected:
    void loadContent(const LoadDone &done) override;

private:
    int indexOf(const std::shared_ptr<FeatureImpl> &feature) const;

    QList<std::shared_ptr<FeatureImpl>> m_selected;
};

} // namespace QGVImpl
