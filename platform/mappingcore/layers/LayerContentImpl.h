#pragma once

#include "CoreEnums.h"
#include "LoadableImpl.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class ErrorImpl;
class ItemImpl;
class LayerPicture;
class LegendInfoImpl;
class LegendInfoListImpl;
class SpatialReferenceImpl;
struct ViewState;

// Whatever can stand in a map's layer tree: layers and sublayers. Every layer content loads.
class LayerContentImpl : public LoadableImpl
{
    Q_OBJECT

public:
    // What legend a content shows (LegendWalk::legendOf, which knows every layer kind).
    using LegendOf = QList<std::shared_ptr<LegendInfoImpl>> (*)(LayerContentImpl *content, bool recursive);

    LayerContentImpl();
    ~LayerContentImpl() override;

    // The walk every content's legend list fetches through; the walk registers itself as the library loads.
    static void setLegendWalk(LegendOf walk);

    virtual QString name() const { return m_name; }
    virtual void setName(const QString &name);
    virtual bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible);
    virtual bool canChangeVisibility() const { return true; }
    virtual bool showInLegend() const { return m_showInLegend; }
    virtual void setShowInLegend(bool showInLegend);
    bool autoFetchLegendInfos() const { return m_autoFetchLegendInfos; }
    void setAutoFetchLegendInfos(bool autoFetch);
    std::shared_ptr<LegendInfoListImpl> legendInfos() const { return m_legendInfos; }

    double minScale() const { return m_minScale; }
    void setMinScale(double minScale);
    double maxScale() const { return m_maxScale; }
    void setMaxScale(double maxScale);
    // False for NaN; otherwise inside the scale range, where a bound of 0 means none.
    virtual bool isVisibleAtScale(double scale) const;

    virtual QList<std::shared_ptr<LayerContentImpl>> subLayerContents() const { return m_subLayerContents; }
    // The core's own change of the nested contents (as when a service's description arrives).
    void setSubLayerContents(const QList<std::shared_ptr<LayerContentImpl>> &contents);

signals:
    void subLayerContentChanged();
    // Its legend list is to fetch again: autoFetchLegendInfos was turned on, or, while it is on, the content
    // loaded or its nested contents changed.
    void legendFetchDue();

protected:
    void loadContent(const LoadDone &done) override;

private:
    QString m_name;
    bool m_visible = true;
    bool m_showInLegend = true;
    bool m_autoFetchLegendInfos = false;
    double m_minScale = 0.0;
    double m_maxScale = 0.0;
    std::shared_ptr<LegendInfoListImpl> m_legendInfos;
    QList<std::shared_ptr<LayerContentImpl>> m_subLayerContents;
};

// A layer of a map or scene. The base layer has nothing to load.
class LayerImpl : public LayerContentImpl
{
    Q_OBJECT

public:
    LayerImpl();
    ~LayerImpl() override;

    virtual Qelvo::TerrikRuntime::LayerType layerType() const
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeUnknownLayer;
    }

    std::shared_ptr<ItemImpl> item() const { return m_item; }
    void setItem(const std::shared_ptr<ItemImpl> &item) { m_item = item; }
    QString description() const { return m_description; }
    void setDescription(const QString &description);
    QString attribution() const { return m_attribution; }
    virtual void setAttribution(const QString &attribution) { m_attribution = attribution; }
    std::shared_ptr<EnvelopeImpl> fullExtent() const { return m_fullExtent; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    QString layerId() const { return m_layerId; }
    void setLayerId(const QString &layerId);
    float opacity() const { return m_opacity; }
    bool identifyEnabled() const { return m_identifyEnabled; }
    // The layer's entry in the map document it came from: written back with the layer's current values over
    // it, so members this core does not read are kept. Empty for layers made otherwise.
    QJsonObject documentJson() const { return m_documentJson; }
    void setDocumentJson(const QJsonObject &json) { m_documentJson = json; }

    // Drawing, on the GUI thread: what the layer shows of the view now, null for nothing. A layer may start
    // fetching what it misses; it emits drawingChanged when its picture would change.
    virtual std::shared_ptr<const LayerPicture> picture(const ViewState &view);

    void setVisible(bool visible) override;
    void setOpacity(float opacity);

signals:
    void drawingChanged();

protected:
    // For a layer of a portal item whose service is not known yet (serviceUrl empty): asks the item for the
    // service its "url" names and hands it to again, or fails done with the reason. False when the layer
    // has no item or knows its service already.
    bool loadItemService(
        const QUrl &serviceUrl, const LoadDone &done, const std::function<void(const QUrl &service)> &again);
    // What loading learns of the layer.
    void setFullExtentInternal(const std::shared_ptr<EnvelopeImpl> &extent) { m_fullExtent = extent; }
    void setSpatialReferenceInternal(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    {
        m_spatialReference = spatialReference;
    }

private:
    std::shared_ptr<ItemImpl> m_item;
    QString m_description;
    QString m_attribution;
    std::shared_ptr<EnvelopeImpl> m_fullExtent;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    QString m_layerId;
    float m_opacity = 1.0f;
    bool m_identifyEnabled = false;
    QJsonObject m_documentJson;
};

// A layer of a kind this core reads but cannot draw; it loads, unless it was made to fail (a document's
// layer that names a file it may not read).
class UnsupportedLayerImpl : public LayerImpl
{
    Q_OBJECT

public:
    UnsupportedLayerImpl();
    explicit UnsupportedLayerImpl(const std::shared_ptr<ErrorImpl> &loadFailure);
    ~UnsupportedLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeUnsupportedLayer;
    }

protected:
    void loadContent(const LoadDone &done) override;

private:
    std::shared_ptr<ErrorImpl> m_loadFailure;
};

} // namespace QGVImpl
