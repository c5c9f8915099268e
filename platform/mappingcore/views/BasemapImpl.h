#pragma once

#include "LoadableImpl.h"
#include "MapDocument.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class ItemImpl;
class LayerImpl;
class PortalItemImpl;
class LayerListImpl;

// A basemap: base layers drawn below a map's operational layers, reference layers above them.
//
// Document: {"name", "baseLayers": [layer], "referenceLayers": [layer]} (MapDocument gives the layer form);
// members it does not read are kept and written back. A URL names such a document, or a map document
// whose "basemap" member is one; a local item names one by its path.
//
// Loading reads the URL's or the local item's document (its layers join after any given before), then
// loads every layer; the basemap fails when its document cannot be read or is none (FileIOError for files,
// NetworkError over HTTP); a layer that fails leaves the basemap loaded. A portal item of a web map gives
// that map's basemap; one of a vector tile or map service (tiled when its type keywords say "Tiled") gives
// one base layer of that item, unless base layers were given.
// The named basemaps ("Topographic" and the others) come from a basemap service, which this core does not
// reach: they fail to load with NetworkError.
class BasemapImpl : public LoadableImpl
{
    Q_OBJECT

public:
    BasemapImpl();
    ~BasemapImpl() override;

    // Null for text that is no JSON object.
    static std::shared_ptr<BasemapImpl> fromJson(const QString &json);

    static std::shared_ptr<BasemapImpl> darkGrayCanvasVector();
    static std::shared_ptr<BasemapImpl> imagery();
    static std::shared_ptr<BasemapImpl> imageryWithLabels();
    static std::shared_ptr<BasemapImpl> imageryWithLabelsVector();
    static std::shared_ptr<BasemapImpl> lightGrayCanvas();
    static std::shared_ptr<BasemapImpl> lightGrayCanvasVector();
    static std::shared_ptr<BasemapImpl> nationalGeographic();
    static std::shared_ptr<BasemapImpl> navigationVector();
    static std::shared_ptr<BasemapImpl> oceans();
    static std::shared_ptr<BasemapImpl> openStreetMap();
    static std::shared_ptr<BasemapImpl> streets();
    static std::shared_ptr<BasemapImpl> streetsNightVector();
    static std::shared_ptr<BasemapImpl> streetsVector();
    static std::shared_ptr<BasemapImpl> streetsWithReliefVector();
    static std::shared_ptr<BasemapImpl> terrainWithLabels();
    static std::shared_ptr<BasemapImpl> terrainWithLabelsVector();
    static std::shared_ptr<BasemapImpl> topographic();
    static std::shared_ptr<BasemapImpl> topographicVector();

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }
    std::shared_ptr<ItemImpl> item() const { return m_item; }
    void setItem(const std::shared_ptr<ItemImpl> &item) { m_item = item; }
    // The basemap type a named basemap stands for; empty otherwise.
    QString namedType() const { return m_namedType; }

    std::shared_ptr<LayerListImpl> baseLayers() const { return m_baseLayers; }
    std::shared_ptr<LayerListImpl> referenceLayers() const { return m_referenceLayers; }

    // Takes a document's name and layers (after those it has); the rest is kept for writing.
    void readDocument(const QJsonObject &document, const MapDocument::Origin &origin);
    QJsonObject toJsonObject() const;
    QString toJson() const;
    QJsonObject unknownJson() const { return m_unknownJson; }
    QJsonObject unsupportedJson() const { return QJsonObject(); }

signals:
    // A layer joined or left either list.
    void layersChanged();

protected:
    void loadContent(const LoadDone &done) override;
    void cancelContent() override;

private:
    static std::shared_ptr<BasemapImpl> named(const QString &type);
    void loadLayers(const LoadDone &done);
    void loadPortalItem(const std::shared_ptr<PortalItemImpl> &item, const LoadDone &done);

    QString m_name;
    QUrl m_url;
    std::shared_ptr<ItemImpl> m_item;
    QString m_namedType;
    std::shared_ptr<LayerListImpl> m_baseLayers;
    std::shared_ptr<LayerListImpl> m_referenceLayers;
    QJsonObject m_unknownJson;
    // Ends of cancelled loads are dropped.
    int m_loadRun = 0;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::BasemapImpl>)
