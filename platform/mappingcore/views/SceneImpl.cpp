/*
 * Adds a base surface to the map document: reads it from JSON and loads it after the map's own
 * content. The base class does its part first, both in reading and in loading. A run counter,
 * raised by each load and each cancel, lets callbacks of an earlier run recognise that they are
 * out of date.
 */
#include "SceneImpl.h"

#include "ElevationSourceListImpl.h"
#include "RasterElevationSourceImpl.h"
#include "SurfaceImpl.h"

#include <QJsonArray>

#include <cmath>

namespace QGVImpl {

SceneImpl::SceneImpl()
    : m_baseSurface(std::make_shared<SurfaceImpl>())
{ }

SceneImpl::SceneImpl(const QUrl &url)
    : MapImpl(url)
    , m_baseSurface(std::make_shared<SurfaceImpl>())
{ }

SceneImpl::~SceneImpl() = default;

std::shared_ptr<SceneImpl> SceneImpl::fromJson(const QString &json)
{
    QJsonObject document;
    if (!MapDocument::parse(json.toUtf8(), &document))
        return nullptr;
    auto scene = std::make_shared<SceneImpl>();
    scene->readDocument(document, MapDocument::Origin());
    return scene;
}

// Null is accepted and leaves the scene without a surface; loading then finishes after the map
// content.
void SceneImpl::setBaseSurface(const std::shared_ptr<SurfaceImpl> &surface)
{
    m_baseSurface = surface;
    // A surface given to a loaded scene loads as the scene would load it.
    if (surface && loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        surface->load();
}

void SceneImpl::readDocument(const QJsonObject &document, const MapDocument::Origin &origin)
{
    MapImpl::readDocument(document, origin);
    const QJsonObject surface = document.value(QStringLiteral("baseSurface")).toObject();
    // Without a usable "baseSurface" object the present surface stays as it is.
    if (surface.isEmpty())
        return;
    auto base = std::make_shared<SurfaceImpl>();
    const QJsonValue exaggeration = surface.value(QStringLiteral("elevationExaggeration"));
    // Anything but a finite number leaves the new surface's own default exaggeration.
    if (exaggeration.isDouble() && std::isfinite(exaggeration.toDouble()))
        base->setElevationExaggeration(float(exaggeration.toDouble()));
    QJsonArray unread;
    for (const QJsonValue &entry : surface.value(QStringLiteral("elevationSources")).toArray()) {
        const QJsonObject object = entry.toObject();
        if (object.value(QStringLiteral("type")).toString() != QLatin1String("raster")) {
            unread.append(entry);
            continue;
        }
        QStringList paths;
        QString refusal;
        for (const QJsonValue &file : object.value(QStringLiteral("files")).toArray()) {
            QString refused;
            const QString path = MapDocument::geoPackagePath(file.toString(), origin, &refused);
            // Only the first refusal is kept for the source. The refused path still goes into the
            // list as written, so the list matches the document in count and order.
            if (path.isEmpty() && refusal.isEmpty())
                refusal = refused.isEmpty() ? QStringLiteral("The path %1 is refused.").arg(file.toString())
                                            : refused;
            paths.append(path.isEmpty() ? file.toString() : path);
        }
        auto source = std::make_shared<RasterElevationSourceImpl>(paths);
        source->setRefusal(refusal);
        source->setName(object.value(QStringLiteral("name")).toString());
        base->elevationSources()->append(source);
    }
    QJsonObject &unknown = unknownJsonMembers();
    // Only what was not read may stay among the unknown members. With one raster source and one of
    // another type, just the second remains there.
    if (unread.isEmpty())
        unknown.remove(QStringLiteral("baseSurface"));
    else
        unknown.insert(
            QStringLiteral("baseSurface"), QJsonObject { { QStringLiteral("elevationSources"), unread } });
    // Set last, once the sources are in place, because the setter starts the load at once when the
    // scene is already loaded.
    setBaseSurface(base);
}

void SceneImpl::cancelContent()
{
    // Raised before the base class cancels, so a callback that arrives meanwhile is already out of
    // date and does not call done.
    ++m_sceneLoadRun;
    MapImpl::cancelContent();
}

void SceneImpl::loadContent(const LoadDone &done)
{
    const int run = ++m_sceneLoadRun;
    MapImpl::loadContent([this, run, done](const std::shared_ptr<ErrorImpl> &error) {
        if (run != m_sceneLoadRun)
            return;
        if (error || !m_baseSurface)
            return done(error);
        // Checked again inside, since a cancel or a new load may come while the surface is
        // loading.
        LoadableImpl::loadAll(this, { m_baseSurface }, [this, run, done] {
            if (run == m_sceneLoadRun)
                done(nullptr);
        });
    });
}

} // namespace QGVImpl
