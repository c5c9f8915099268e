#pragma once

#include "CoreEnums.h"
#include "ImageAdjustmentLayerImpl.h"
#include "LayerIdentify.h"
#include "LayerPicture.h"
#include "RemoteResourceImpl.h"
#include "TimeAwareImpl.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class ServiceViewImage;
class WmsLayerInfoImpl;
class WmsServiceInfoImpl;
struct WmsCapabilities;

// One layer of a WMS shown inside a WMS layer: the service layer it stands for, named by its title (else
// its name), its styles (the first is current), the scale range the service states and its nested layers
// as served. Visibility changes redraw the layer that holds it.
class WmsSublayerImpl : public LayerContentImpl
{
    Q_OBJECT

public:
    WmsSublayerImpl();
    explicit WmsSublayerImpl(const std::shared_ptr<WmsLayerInfoImpl> &info);
    ~WmsSublayerImpl() override;

    std::shared_ptr<WmsLayerInfoImpl> sublayerInfo() const { return m_info; }
    QString currentStyle() const { return m_currentStyle; }
    void setCurrentStyle(const QString &style);
    void setVisible(bool visible) override;
    QList<std::shared_ptr<WmsSublayerImpl>> sublayers() const { return m_sublayers; }

signals:
    void drawingChanged();

private:
    std::shared_ptr<WmsLayerInfoImpl> m_info;
    QString m_currentStyle;
    QList<std::shared_ptr<WmsSublayerImpl>> m_sublayers;
};

// Layers of a WMS drawn as one GetMap image per view.
//
// Loading GETs the capabilities as WmsServiceImpl does (custom parameters, credential, request
// configuration, the reader's limits) and resolves the layers: the given layer infos, else each of
// layerNames in order, searched depth first through the service's layer tree (a name the service lacks
// fails the load, naming it). Each chosen layer becomes a WmsSublayerImpl with its nested layers; the full
// extent is the union of their WGS 84 extents, and the spatial reference WGS 84 when every chosen layer
// offers it (else the first chosen layer's first reference). A portal item fails the load: this core has
// no portal.
//
// Drawing (ServiceViewImage): once the view has stayed in one state for a moment, the layer asks its URL
//   SERVICE=WMS&VERSION=<version>&REQUEST=GetMap&LAYERS=<names>&STYLES=<styles>&CRS|SRS=EPSG:<code>
//   &BBOX=<box>&WIDTH=<w>&HEIGHT=<h>&FORMAT=<mime>&TRANSPARENT=TRUE plus the custom parameters,
// where the layers are the visible chosen sublayers (a sublayer with a hidden descendant, or without a
// name, gives its visible descendants instead), CRS (1.3.0) or SRS (1.1.x) is the view's reference, and
// BBOX is the view's extent, latitude first for a geographic EPSG reference under 1.3.0. A view in a
// reference no chosen layer offers draws nothing. The format is the offered one nearest the preferred
// format (PNG kinds for PNG, JPEG for JPG; the default and anything not offered take PNG, else the first
// offered). The answer must decode as an image; anything else is reported through errorOccurred.
class WmsLayerImpl : public ImageAdjustmentLayerImpl, public RemoteResourceImpl, public TimeAwareImpl
{
    Q_OBJECT

public:
    static constexpr qint64 MaximumFeatureInfoBytes = 16 * 1024 * 1024;

    WmsLayerImpl();
    ~WmsLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeWmsLayer;
    }

    void setUrl(const QUrl &url) override;
    QStringList layerNames() const { return m_layerNames; }
    void setLayerNames(const QStringList &names) { m_layerNames = names; }
    QList<std::shared_ptr<WmsLayerInfoImpl>> layerInfos() const { return m_layerInfos; }
    void setLayerInfos(const QList<std::shared_ptr<WmsLayerInfoImpl>> &infos) { m_layerInfos = infos; }
    QList<std::shared_ptr<WmsSublayerImpl>> sublayers() const { return m_sublayers; }
    Qelvo::TerrikRuntime::MapServiceImageFormat preferredImageFormat() const
    {
        return m_preferredImageFormat;
    }
    void setPreferredImageFormat(Qelvo::TerrikRuntime::MapServiceImageFormat format);
    unsigned long long refreshInterval() const { return m_refreshInterval; }
    void setRefreshInterval(unsigned long long interval);
    QMap<QString, QString> customParameters() const { return m_customParameters; }
    void setCustomParameters(const QMap<QString, QString> &parameters);
    // The version the capabilities state; 1.3.0 until loaded.
    Qelvo::TerrikRuntime::WmsVersion version() const { return m_version; }
    std::shared_ptr<WmsServiceInfoImpl> serviceInfo() const { return m_serviceInfo; }

    // Resolves the chosen layers in a read document and takes what it says; false with *reason (and
    // nothing changed) when a name is missing.
    bool applyCapabilities(const WmsCapabilities &capabilities, QString *reason);

    std::shared_ptr<const LayerPicture> picture(const ViewState &view) override;
    // The GetMap URL for a view, empty when the view cannot be drawn (the test of drawing reads it).
    QUrl mapUrl(const ViewState &view) const;
    // The GetFeatureInfo URL of one sublayer at the centre of the view, empty when the view cannot be
    // drawn.
    QUrl featureInfoUrl(
        const ViewState &view, const WmsSublayerImpl &sublayer, const QString &format, int count) const;
    // GetFeatureInfo for the visible queryable sublayers (wmsQueried) at the request's point, in the format
    // WmsFeatureInfo chooses of those the capabilities offer; each answer's entries become WmsFeatures of
    // its sublayer. The first failure ends the search with its error. done is called once, in context,
    // unless context goes first.
    void identify(QObject *context, const LayerIdentifyRequest &request, const LayerIdentifyDone &done);

signals:
    void fullTimeExtentChanged();

protected:
    void loadContent(const LoadDone &done) override;

private:
    QStringList visibleLayers(QStringList *styles) const;
    // The parameters of a GetMap or GetFeatureInfo request of the layers for a view; empty when the view
    // cannot be drawn.
    QList<QPair<QString, QString>> mapParameters(const ViewState &view, const QStringList &layers,
        const QStringList &styles, const QString &request) const;
    QString formatMime() const;

    QStringList m_layerNames;
    QList<std::shared_ptr<WmsLayerInfoImpl>> m_layerInfos;
    QList<std::shared_ptr<WmsSublayerImpl>> m_sublayers;
    Qelvo::TerrikRuntime::MapServiceImageFormat m_preferredImageFormat
        = Qelvo::TerrikRuntime::MapServiceImageFormat::MapServiceImageFormatDefault;
    unsigned long long m_refreshInterval = 0;
    QMap<QString, QString> m_customParameters;
    Qelvo::TerrikRuntime::WmsVersion m_version = Qelvo::TerrikRuntime::WmsVersion::WmsVersionV130;
    std::shared_ptr<WmsServiceInfoImpl> m_serviceInfo;
    QStringList m_featureInfoFormats;
    // EPSG codes every chosen layer offers.
    QList<int> m_offeredCodes;

    ServiceViewImage *m_image;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::WmsSublayerImpl>)
