/*
 * Declares the QML scene by combining an object base, a document template, a loading interface and
 * a policy for finding the wrapper of an implementation. The template is given this class as its
 * parameter, so shared code can call back into the scene. Many getters named in the properties,
 * such as basemap or loadError, are not declared here and are inherited. This class adds what is
 * particular to scenes, chiefly the base surface and the tiling scheme.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlGeoDocument.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QJsonValue>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class SceneImpl;
} // namespace QGVImpl

class QmlSurface;

// The 3D document a scene view shows ("Scene"). Content declared inside is parked until completion and then
// applied by precedence: an item over initUrl, initUrl over a basemap; then the base surface, the layers,
// the tables and the bookmarks. Item and initUrl are fixed once the scene loads. The JSON reads null.
class QmlScene : public QmlObject,
                 public QmlGeoDocument<QmlScene, QGVImpl::SceneImpl>,
                 public QmlLoadable,
                 public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json WRITE setJson REVISION 3)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson REVISION 3)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson REVISION 3)
    Q_PROPERTY(QUrl initUrl READ initUrl WRITE setInitUrl NOTIFY initUrlChanged REVISION 3)
    Q_PROPERTY(QmlTerrikItem *item READ item WRITE setItem NOTIFY itemChanged REVISION 3)
    Q_PROPERTY(QmlFeatureTableListModel *tables READ tables NOTIFY tablesChanged REVISION 3)
    Q_PROPERTY(QString version READ version NOTIFY versionChanged REVISION 3)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlBasemap *basemap READ basemap WRITE setBasemap NOTIFY basemapChanged)
    Q_PROPERTY(QmlSurface *baseSurface READ baseSurface WRITE setBaseSurface NOTIFY baseSurfaceChanged)
    Q_PROPERTY(QmlViewpoint *initialViewpoint READ initialViewpoint WRITE setInitialViewpoint NOTIFY
            initialViewpointChanged)
    Q_PROPERTY(QmlLayerListModel *operationalLayers READ operationalLayers NOTIFY operationalLayersChanged)
    Q_PROPERTY(QmlBookmarkListModel *bookmarks READ bookmarks NOTIFY bookmarksChanged)
    Q_PROPERTY(QmlLoadSettings *loadSettings READ loadSettings WRITE setLoadSettings NOTIFY
            loadSettingsChanged REVISION 2)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference NOTIFY spatialReferenceChanged)
    Q_PROPERTY(QmlLegendInfoListModel *legendInfos READ legendInfos NOTIFY legendInfosChanged)
    Q_PROPERTY(QmlEnums::SceneViewTilingScheme sceneViewTilingScheme READ sceneViewTilingScheme WRITE
            setSceneViewTilingScheme NOTIFY sceneViewTilingSchemeChanged REVISION 2)
    Q_PROPERTY(bool autoFetchLegendInfos READ autoFetchLegendInfos WRITE setAutoFetchLegendInfos NOTIFY
            autoFetchLegendInfosChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)
    Q_CLASSINFO("DefaultProperty", "objects")

public:
    // Creates a fresh implementation by delegating to the constructor below, so both ways of
    // building a scene share the same wiring.
    Q_INVOKABLE explicit QmlScene(QObject *parent = nullptr);
    // The implementation must not be null, as the constructor uses it at once.
    QmlScene(const std::shared_ptr<QGVImpl::SceneImpl> &impl, QObject *parent);
    ~QmlScene() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;

    // The raw pointer is valid only while the scene keeps this implementation. Since
    // recreateSceneImpl can swap it, callers that hold on to it should take the shared pointer
    // from the next method.
    QGVImpl::SceneImpl *rtSceneImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::SceneImpl> rtSceneImplSP() const { return m_impl; }
    // Swaps the document behind this wrapper while the QML object stays the same. The scene view
    // listens to objectChanged for such swaps and then passes the new implementation on.
    void recreateSceneImpl(const std::shared_ptr<QGVImpl::SceneImpl> &impl) { recreateImpl(impl); }

    QJsonValue json() const { return QJsonValue(); }
    void setJson(const QJsonValue &json);
    QJsonValue unknownJson() const;
    QJsonValue unsupportedJson() const;
    // Redeclared here, though the work is done in the base, so that the refusal text can name the
    // scene and its own method signature.
    void setInitUrl(const QUrl &url);
    void setItem(QmlTerrikItem *item);
    QmlSurface *baseSurface() const;
    void setBaseSurface(QmlSurface *surface);
    // Not const, unlike most getters here, because it goes through the base's bookmarkModel.
    QmlBookmarkListModel *bookmarks();
    QmlEnums::SceneViewTilingScheme sceneViewTilingScheme() const;
    void setSceneViewTilingScheme(QmlEnums::SceneViewTilingScheme scheme);

    // Backs the default property, so objects nested in a Scene element arrive through this list
    // without a property name.
    QQmlListProperty<QObject> objects() { return declaredObjects(); }

signals:
    // The signals are declared in this class because the template base cannot have a Q_OBJECT
    // macro of its own; moc does not support class templates. The revisions repeat those on the
    // properties.
    Q_REVISION(3) void initUrlChanged();
    Q_REVISION(3) void itemChanged();
    Q_REVISION(3) void tablesChanged();
    Q_REVISION(3) void versionChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    void basemapChanged();
    void baseSurfaceChanged();
    void initialViewpointChanged();
    void operationalLayersChanged();
    void bookmarksChanged();
    Q_REVISION(2) void loadSettingsChanged();
    void spatialReferenceChanged();
    void legendInfosChanged();
    Q_REVISION(2) void sceneViewTilingSchemeChanged();
    void autoFetchLegendInfosChanged();

private:
    // The template base needs this to reach the private appendOwnDeclared when it meets a declared
    // child.
    friend class QmlGeoDocument<QmlScene, QGVImpl::SceneImpl>;
    void appendOwnDeclared(QObject *object);
    void connectImpl();

    // Holds a surface assigned during construction and is null again once componentComplete has
    // applied it. The scene does not own it through this pointer.
    QmlSurface *m_parkedBaseSurface = nullptr;
};
