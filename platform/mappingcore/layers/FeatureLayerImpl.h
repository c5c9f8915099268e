#pragma once

#include "CoreEnums.h"
#include "DrawnElements.h"
#include "ElementPicture.h"
#include "FeatureQueryResultImpl.h"
#include "LayerContentImpl.h"
#include "ObjectImpl.h"
#include "PopupSourceImpl.h"
#include "TimeAwareImpl.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <memory>

namespace QGVImpl {

class FeatureImpl;
class FeatureTableImpl;
class GeometryImpl;
class HeatmapRendererImpl;
class SpatialReferenceImpl;
class LabelDefinitionImpl;
class LabelDefinitionListImpl;
class LayerScenePropertiesImpl;
class QueryParametersImpl;
class RendererImpl;
class ElementTiles;
class TaskWatcherImpl;

// A layer that draws the features of one feature table.
//
// Loading loads the table; the layer takes its extent and spatial reference, and fails with the table's
// error. A layer without a table fails to load.
//
// Drawing: once loaded, the layer reads the features that pass the definition expression (a where
// clause of the table) and draws them with the renderer's symbol for each (none: a default simple marker,
// line or fill by geometry), the selected ones outlined in the selection colour and width. It reads them
// again when the definition expression changes and after an edit of the table completes. Features made
// invisible are not drawn. Features whose geometry is in another spatial reference than the view's are
// projected to the view's (PROJ) when drawn; the projected geometries are kept until the features are read
// again or the view's spatial reference changes, so frames do not project them again. A geometry that
// cannot be projected is not drawn.
//
// Frames: the drawn features are placed in map units once (and again only when what is drawn changes or
// the view's spatial reference does), with an index of where each one's symbol reaches, so a frame
// visits only the features that meet it. Pictures are painted from tiles of a pixel grid that the render
// thread draws and keeps, so a pan draws only the tiles it uncovers.
//
// Selection is kept by object id. selectedFeatures() answers the selected features of the table;
// selectFeatures(parameters, mode) queries the table and adds (Add), replaces (New) or removes
// (Subtract) the features it finds.
//
// Labels: with labels enabled, the label definitions label the drawn features (LabelMaker); a definition's
// where clause is a query of the table, run when labels are switched on, the definitions change or the
// features are read again; until it answers, that definition labels nothing. A dictionary renderer's
// text fields are drawn right of each feature's symbol while its text is visible at the view's scale.
class FeatureLayerImpl : public LayerImpl, public PopupSourceImpl, public TimeAwareImpl
{
    Q_OBJECT

public:
    FeatureLayerImpl();
    explicit FeatureLayerImpl(const std::shared_ptr<FeatureTableImpl> &table);
    ~FeatureLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeFeatureLayer;
    }

    std::shared_ptr<FeatureTableImpl> featureTable() const { return m_table; }
    void setFeatureTable(const std::shared_ptr<FeatureTableImpl> &table);
    qint64 serviceLayerId() const { return m_serviceLayerId; }
    void setServiceLayerId(qint64 id) { m_serviceLayerId = id; }
    unsigned long long refreshInterval() const { return m_refreshInterval; }
    void setRefreshInterval(unsigned long long interval) { m_refreshInterval = interval; }
    QString definitionExpression() const { return m_definitionExpression; }
    void setDefinitionExpression(const QString &expression);
    bool labelsEnabled() const { return m_labelsEnabled; }
    void setLabelsEnabled(bool enabled);
    std::shared_ptr<RendererImpl> renderer() const { return m_renderer; }
    void setRenderer(const std::shared_ptr<RendererImpl> &renderer);
    // Back to no renderer of its own: the default symbols.
    void resetRenderer();
    Qelvo::TerrikRuntime::FeatureRenderingMode renderingMode() const { return m_renderingMode; }
    void setRenderingMode(Qelvo::TerrikRuntime::FeatureRenderingMode mode) { m_renderingMode = mode; }
    QColor selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor &color);
    double selectionWidth() const { return m_selectionWidth; }
    void setSelectionWidth(double width);
    std::shared_ptr<LabelDefinitionListImpl> labelDefinitions() const { return m_labelDefinitions; }
    // Null for none; a set object is shared.
    std::shared_ptr<LayerScenePropertiesImpl> sceneProperties() const { return m_sceneProperties; }
    void setSceneProperties(const std::shared_ptr<LayerScenePropertiesImpl> &properties)
    {
        m_sceneProperties = properties;
    }

    void setFeatureVisible(const std::shared_ptr<FeatureImpl> &feature, bool visible);
    void setFeaturesVisible(const QList<std::shared_ptr<FeatureImpl>> &features, bool visible);
    void resetFeaturesVisible();
    void selectFeature(const std::shared_ptr<FeatureImpl> &feature);
    void selectFeatures(const QList<std::shared_ptr<FeatureImpl>> &features);
    void unselectFeature(const std::shared_ptr<FeatureImpl> &feature);
    void unselectFeatures(const QList<std::shared_ptr<FeatureImpl>> &features);
    void clearSelection();
    bool isSelected(qint64 objectId) const { return m_selected.contains(objectId); }
    // False for a feature made invisible.
    bool isFeatureVisible(qint64 objectId) const { return !m_hidden.contains(objectId); }

    std::shared_ptr<TaskWatcherImpl> selectedFeatures();
    std::shared_ptr<TaskWatcherImpl> selectFeatures(
        const std::shared_ptr<QueryParametersImpl> &parameters, Qelvo::TerrikRuntime::SelectionMode mode);

    std::shared_ptr<const LayerPicture> picture(const ViewState &view) override;
    // The drawn features whose drawing meets a map box (x and y ranges in the spatial reference of the
    // view last drawn) at a resolution in map units per DIP, in drawing order: what a frame over the box
    // draws.
    QList<std::shared_ptr<FeatureImpl>> drawnFeaturesIn(
        double xMin, double yMin, double xMax, double yMax, double resolution);

signals:
    void selectedFeaturesCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result);
    void selectFeaturesCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result);
    void fullTimeExtentChanged();

protected:
    void loadContent(const LoadDone &done) override;

private:
    // Reads the features to draw; a newer read replaces an older one still running.
    void readDrawnFeatures();
    // Queries the label definitions' where clauses; newer answers replace older ones.
    void readLabelFilters();
    std::shared_ptr<TaskWatcherImpl> queryThen(const std::shared_ptr<QueryParametersImpl> &parameters,
        std::function<void(const QUuid &outer, const std::shared_ptr<FeatureQueryResultImpl> &result)>
            deliver);

    std::shared_ptr<FeatureTableImpl> m_table;
    qint64 m_serviceLayerId = 0;
    unsigned long long m_refreshInterval = 0;
    QString m_definitionExpression;
    bool m_labelsEnabled = false;
    std::shared_ptr<RendererImpl> m_renderer;
    Qelvo::TerrikRuntime::FeatureRenderingMode m_renderingMode
        = Qelvo::TerrikRuntime::FeatureRenderingMode::FeatureRenderingModeAutomatic;
    QColor m_selectionColor = QColor(0, 255, 255);
    double m_selectionWidth = 1.0;
    std::shared_ptr<LabelDefinitionListImpl> m_labelDefinitions;
    std::shared_ptr<LayerScenePropertiesImpl> m_sceneProperties;
    QSet<qint64> m_selected;
    QSet<qint64> m_hidden;
    QList<std::shared_ptr<FeatureImpl>> m_drawn;
    // The drawn features in the view's spatial reference.
    ViewProjection m_projected;
    // The drawn features placed for frames, with the feature of each element; made anew for the next
    // frame after drawingChanged.
    void placeElements(const std::shared_ptr<SpatialReferenceImpl> &reference);
    // The labels and dictionary texts of the features a frame over the view draws; null when none.
    std::shared_ptr<const TextLabels> frameLabels(const ViewState &view);
    std::shared_ptr<const LayerPicture> heatmapPicture(
        const ViewState &view, const std::shared_ptr<HeatmapRendererImpl> &heatmap);
    std::shared_ptr<const DrawnElements> m_elements;
    QVector<std::shared_ptr<FeatureImpl>> m_elementFeatures;
    std::shared_ptr<SpatialReferenceImpl> m_elementsReference;
    // The grids of the last views drawn (a wrapped view draws several copies of the world).
    QList<std::shared_ptr<ElementTiles>> m_tiles;
    QUuid m_drawQuery;
    // The object ids each label definition with a where clause labels.
    QHash<const LabelDefinitionImpl *, QSet<qint64>> m_labelFilters;
    int m_labelFilterSerial = 0;
    QList<QMetaObject::Connection> m_tableConnections;
};

// The features a geoprocessing job takes or gives: a feature set over a table's current rows.
class GeoprocessingFeatureSetImpl : public ObjectImpl, public FeatureSetImpl
{
    Q_OBJECT

public:
    explicit GeoprocessingFeatureSetImpl(const std::shared_ptr<FeatureQueryResultImpl> &features);
    ~GeoprocessingFeatureSetImpl() override;

    QList<std::shared_ptr<FieldImpl>> fields() const override { return m_features->fields(); }
    Qelvo::TerrikRuntime::GeometryType geometryType() const override { return m_features->geometryType(); }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const override
    {
        return m_features->spatialReference();
    }
    std::shared_ptr<FeatureIteratorImpl> iterator() const override { return m_features->iterator(); }
    // Whether the service left rows out of an answer ("truncated").
    bool isTransferLimitExceeded() const { return m_transferLimitExceeded; }
    void setTransferLimitExceeded(bool exceeded) { m_transferLimitExceeded = exceeded; }

private:
    std::shared_ptr<FeatureQueryResultImpl> m_features;
    bool m_transferLimitExceeded = false;
};

} // namespace QGVImpl
