#pragma once

#include "MapImpl.h"

namespace QGVImpl {

class SurfaceImpl;

// A 3D scene document: what a map document holds (MapImpl gives its form, loading and path rules) plus a
// base surface and the scene view's tiling scheme. A new scene has an empty base surface of its own.
//
// Document: the map document's members plus "baseSurface": {"elevationSources": [{"type": "raster",
// "files": [paths]}], "elevationExaggeration"}; a file path follows the map document's path rules for
// GeoPackage files (a refused path gives a source that fails to load naming it); a source of another type is
// left out and kept in the unknown members with the base surface. Loading loads the document, then the base
// surface and its sources: a failed source leaves the scene loaded.
class SceneImpl : public MapImpl
{
    Q_OBJECT

public:
    SceneImpl();
    explicit SceneImpl(const QUrl &url);
    ~SceneImpl() override;

    // Null for text that is no JSON object.
    static std::shared_ptr<SceneImpl> fromJson(const QString &json);

    std::shared_ptr<SurfaceImpl> baseSurface() const { return m_baseSurface; }
    void setBaseSurface(const std::shared_ptr<SurfaceImpl> &surface);
    // The SceneViewTilingScheme number: 0 geographic, 1 Web Mercator.
    int sceneViewTilingScheme() const { return m_sceneViewTilingScheme; }
    void setSceneViewTilingScheme(int scheme) { m_sceneViewTilingScheme = scheme; }

protected:
    void loadContent(const LoadDone &done) override;
    void cancelContent() override;
    void readDocument(const QJsonObject &document, const MapDocument::Origin &origin) override;

private:
    std::shared_ptr<SurfaceImpl> m_baseSurface;
    int m_sceneViewTilingScheme = 0;
    int m_sceneLoadRun = 0;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::SceneImpl>)
