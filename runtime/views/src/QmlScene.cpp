/*
 * Implements the scene document on top of the shared document base, adding the base surface, the
 * tiling scheme and JSON input. Values declared in QML are parked while the object is being built,
 * and componentComplete applies them in a fixed order. Later changes go straight to the
 * implementation and are announced by signals. Setting JSON replaces the whole implementation
 * instead of changing the current one.
 */
#include "QmlScene.h"

#include "BasemapImpl.h"
#include "BookmarkListImpl.h"
#include "ErrorImpl.h"
#include "LayerListImpl.h"
#include "LoadSettingsImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlBasemap.h"
#include "QmlBookmark.h"
#include "QmlBookmarkListModel.h"
#include "QmlError.h"
#include "QmlFeatureLayer.h"
#include "QmlFeatureTableListModel.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLayer.h"
#include "QmlLayerListModel.h"
#include "QmlLegendInfoListModel.h"
#include "QmlLoadSettings.h"
#include "QmlSpatialReference.h"
#include "QmlSurface.h"
#include "QmlTerrikItem.h"
#include "QmlTerrikItemFactory.h"
#include "QmlViewpoint.h"
#include "QmlViewpointFactory.h"
#include "SceneImpl.h"
#include "SpatialReferenceImpl.h"
#include "SurfaceImpl.h"
#include "TerrikRuntimeLogging.h"
#include "ViewpointImpl.h"

QmlScene::QmlScene(QObject *parent)
    : QmlScene(std::make_shared<QGVImpl::SceneImpl>(), parent)
{ }

QmlScene::QmlScene(const std::shared_ptr<QGVImpl::SceneImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , QmlGeoDocument(impl)
{
    // Registers this wrapper with the implementation, so that a lookup starting from the
    // implementation, as in the scene view's scene(), can find this object instead of making a
    // second one.
    m_impl->setOuter(this);
    connectImpl();
}

QmlScene::~QmlScene() = default;

void QmlScene::connectImpl()
{
    connectDocument();
    connectSignals();
}

void QmlScene::componentComplete()
{
    QmlObject::componentComplete();
    // A true result means that an item was declared. It then wins, and neither the initUrl nor the
    // basemap is applied below.
    if (setParkedItem("void QmlScene::setItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set the item on the scene after it's loaded"))) {
        ignoreForParkedItem();
    } else if (m_initUrl.isEmpty()) {
        if (m_parkedBasemap)
            setBasemap(m_parkedBasemap);
    } else {
        // The URL was only stored until now; passing it through the setter again makes it take
        // effect.
        setInitUrl(m_initUrl);
        if (m_parkedBasemap)
            qCDebug(QML_MAP).noquote() << "Warning:  Basemap ignored.  initUrl takes precedence.";
    }
    // The exchange empties the parked slot before applying it. The base class must have ended the
    // instantiating state by now, or setBaseSurface would simply park the surface again.
    if (QmlSurface *surface = std::exchange(m_parkedBaseSurface, nullptr))
        setBaseSurface(surface);
    addInitLayers("void QmlScene::addInitLayers()");
    addInitTables("void QmlScene::addInitTables()");
    addInitBookmarks("void QmlScene::addInitBookmarks()");
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlScene::rtObjectImplSP() const
{
    return m_impl;
}

void QmlScene::cancelLoad()
{
    m_impl->cancelLoad();
}

void QmlScene::load()
{
    m_impl->load();
}

void QmlScene::retryLoad()
{
    m_impl->retryLoad();
}

void QmlScene::emitLoadablePropertiesChanged()
{
    emit spatialReferenceChanged();
    emit basemapChanged();
    emit operationalLayersChanged();
    emit bookmarksChanged();
    emit legendInfosChanged();
    emit tablesChanged();
    emit versionChanged();
}

QmlEnums::LoadStatus QmlScene::loadStatus() const
{
    // The cast carries the number over unchanged, so both enumerations must keep the same values.
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

void QmlScene::setJson(const QJsonValue &json)
{
    auto impl = QGVImpl::SceneImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    if (!impl) {
        // Unreadable text leaves the scene as it was.
        setError(errorWithMessage(QStringLiteral("Not a scene document")));
        return;
    }
    // Reached only with a parsed document, so a failed parse never costs the scene its current
    // implementation.
    recreateSceneImpl(impl);
}

QJsonValue QmlScene::unknownJson() const
{
    return m_impl->unknownJson();
}

QJsonValue QmlScene::unsupportedJson() const
{
    return m_impl->unsupportedJson();
}

void QmlScene::setInitUrl(const QUrl &url)
{
    assignInitUrl(url, "void QmlScene::setInitUrl(const QUrl&)",
        QStringLiteral("Cannot set the initUrl on the scene after it's loaded"));
}

void QmlScene::setItem(QmlTerrikItem *item)
{
    assignItem(item, "void QmlScene::setItem(QmlTerrikItem*)",
        QStringLiteral("Cannot set the item on the scene after it's loaded"));
}

QmlSurface *QmlScene::baseSurface() const
{
    return CreateModeOneToOne::wrapperFor<QmlSurface>(m_impl->baseSurface());
}

void QmlScene::setBaseSurface(QmlSurface *surface)
{
    // Null is ignored, which means that an existing base surface cannot be removed through this
    // setter.
    if (!surface)
        return;
    // While parked, a later surface replaces an earlier one and no signal is emitted; that happens
    // when componentComplete applies it.
    if (isInstantiating()) {
        m_parkedBaseSurface = surface;
        return;
    }
    m_impl->setBaseSurface(surface->rtSurfaceImplSP());
    emit baseSurfaceChanged();
}

QmlBookmarkListModel *QmlScene::bookmarks()
{
    // The callback only logs; the shared document base receives it together with the request for
    // the model.
    return bookmarkModel([] {
        qCDebug(QML_MAP).noquote() << "Warning: "
                                   << "Only ViewpointExtent viewpoints are supported in Scene Bookmarks";
    });
}

QmlEnums::SceneViewTilingScheme QmlScene::sceneViewTilingScheme() const
{
    return static_cast<QmlEnums::SceneViewTilingScheme>(m_impl->sceneViewTilingScheme());
}

void QmlScene::setSceneViewTilingScheme(QmlEnums::SceneViewTilingScheme scheme)
{
    if (scheme == sceneViewTilingScheme())
        return;
    m_impl->setSceneViewTilingScheme(static_cast<int>(scheme));
    emit sceneViewTilingSchemeChanged();
}

// Handles the child types that only a scene knows. A surface declared as a child uses the same
// slot as the baseSurface property, so during construction the later of the two wins.
void QmlScene::appendOwnDeclared(QObject *object)
{
    if (auto *surface = qobject_cast<QmlSurface *>(object))
        setBaseSurface(surface);
}
