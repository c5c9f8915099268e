#pragma once

#include "CoreEnums.h"
#include "LayerContentImpl.h"
#include "List.h"
#include "PopupSourceImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

class ErrorImpl;
class FeatureTableImpl;
class LabelDefinitionListImpl;
class MapServiceSublayerInfoImpl;
class RendererImpl;
class SublayerSourceImpl;
class TerrikSublayerListImpl;

// One sublayer of a map service layer. A sublayer loads with its layer: its load waits until the layer
// has read the service and described the sublayer (describe()), and fails when the service has no entry
// of its id. A new sublayer has id 0, full opacity, no scale range and labels off.
class TerrikSublayerImpl : public LayerContentImpl, public PopupSourceImpl
{
    Q_OBJECT

public:
    ~TerrikSublayerImpl() override;

    virtual Qelvo::TerrikRuntime::TerrikSublayerType sublayerType() const = 0;

    qint64 id() const { return m_id; }
    QString definitionExpression() const { return m_definitionExpression; }
    std::shared_ptr<MapServiceSublayerInfoImpl> mapServiceSublayerInfo() const { return m_info; }
    float opacity() const { return m_opacity; }
    std::shared_ptr<RendererImpl> renderer() const { return m_renderer; }
    bool scaleSymbols() const { return m_scaleSymbols; }
    bool labelsEnabled() const { return m_labelsEnabled; }
    std::shared_ptr<TerrikSublayerListImpl> sublayers() const { return m_sublayers; }

    // The layer's part of loading: the service's entry of this id (null: none, which fails the load), and
    // whether it is the first description (which also sets the visibility to the default one).
    void describe(const std::shared_ptr<MapServiceSublayerInfoImpl> &info);
    // The part of loading for a sublayer that draws from a source of its own: it needs no entry of the
    // service.
    void describeFromSource();
    void failDescription(const std::shared_ptr<ErrorImpl> &error);

    void setVisible(bool visible) override;

signals:
    // What the layer draws of the sublayer changed (its visibility, and for a map image sublayer every
    // setting sent with the layer's requests).
    void drawingChanged();

protected:
    TerrikSublayerImpl();
    void loadContent(const LoadDone &done) override;

    qint64 m_id = 0;
    QString m_definitionExpression;
    float m_opacity = 1.0f;
    std::shared_ptr<RendererImpl> m_renderer;
    bool m_scaleSymbols = false;
    bool m_labelsEnabled = false;

private:
    std::shared_ptr<MapServiceSublayerInfoImpl> m_info;
    std::shared_ptr<TerrikSublayerListImpl> m_sublayers;
    bool m_described = false;
    std::shared_ptr<ErrorImpl> m_descriptionError;
    LoadDone m_pendingDone;
};

// The sublayers of a map service layer or of a sublayer, in the service's order.
class TerrikSublayerListImpl : public ObjectImpl, public List<TerrikSublayerImpl>
{
    Q_OBJECT

public:
    TerrikSublayerListImpl();
    ~TerrikSublayerListImpl() override;

    // The core's own addition, as when a service's description arrives.
    void appendFromService(const Element &sublayer) { coreAppend(sublayer); }

signals:
    void sublayerAdded(int index);
    void sublayerRemoved(int index);

protected:
    void elementAdded(int index) override { emit sublayerAdded(index); }
    void elementRemoved(int index) override { emit sublayerRemoved(index); }
};

// A sublayer of a dynamic map service: every drawing property can be changed, and its data may come from
// another source.
class TerrikMapImageSublayerImpl : public TerrikSublayerImpl
{
    Q_OBJECT

public:
    TerrikMapImageSublayerImpl();
    ~TerrikMapImageSublayerImpl() override;

    Qelvo::TerrikRuntime::TerrikSublayerType sublayerType() const override
    {
        return Qelvo::TerrikRuntime::TerrikSublayerType::TerrikSublayerTypeTerrikMapImageSublayer;
    }

    bool defaultVisibility() const { return m_defaultVisibility; }
    void setDefaultVisibility(bool visibility) { m_defaultVisibility = visibility; }
    void setId(qint64 id) { m_id = id; }
    void setDefinitionExpression(const QString &expression);
    void setOpacity(float opacity);
    void setRenderer(const std::shared_ptr<RendererImpl> &renderer);
    void setScaleSymbols(bool scaleSymbols);
    void setLabelsEnabled(bool enabled);
    // The scale range as the layer's: sent with the requests, so a change redraws.
    void setMinScale(double minScale);
    void setMaxScale(double maxScale);
    std::shared_ptr<SublayerSourceImpl> source() const { return m_source; }
    void setSource(const std::shared_ptr<SublayerSourceImpl> &source);
    std::shared_ptr<LabelDefinitionListImpl> labelDefinitions() const { return m_labelDefinitions; }
    // The sublayer's data as a table of its service (made by the layer's loadTablesAndLayers).
    std::shared_ptr<FeatureTableImpl> table() const { return m_table; }
    void setTable(const std::shared_ptr<FeatureTableImpl> &table) { m_table = table; }

private:
    bool m_defaultVisibility = true;
    std::shared_ptr<FeatureTableImpl> m_table;
    std::shared_ptr<SublayerSourceImpl> m_source;
    std::shared_ptr<LabelDefinitionListImpl> m_labelDefinitions;
};

// A sublayer of a cached map service: it only describes what the tiles show.
class TerrikTiledSublayerImpl : public TerrikSublayerImpl
{
    Q_OBJECT

public:
    explicit TerrikTiledSublayerImpl(qint64 id);
    ~TerrikTiledSublayerImpl() override;

    Qelvo::TerrikRuntime::TerrikSublayerType sublayerType() const override
    {
        return Qelvo::TerrikRuntime::TerrikSublayerType::TerrikSublayerTypeTerrikTiledSublayer;
    }
};

} // namespace QGVImpl
