/*
 * Declares the QML item that displays a 2D map and forwards its state to and from a shared
 * MapViewImpl. The QmlGeoView base reaches that implementation through the virtual rtGeoViewImpl
 * functions. Children declared inside go through objects, wait in the parked members and are set
 * in componentComplete, while values assigned as properties are set directly. Setters that take a
 * plain value signal just on a real change.
 */
#pragma once

#include "QmlGeoView.h"

namespace QGVImpl {
class MapViewImpl;
} // namespace QGVImpl

class QmlBackgroundGrid;
class QmlCalloutData;
class QmlTerrikGrid;
class QmlLocationDisplay;
class QmlGeometry;
class QmlMap;
class QmlPoint;
class QmlPolygon;
class QmlViewLabelProperties;

// The item that shows a 2D map ("MapView"). A map and label properties declared inside are set once the
// item is complete; items declared inside become its child items.
class QmlMapView : public QmlGeoView
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlMap *map READ map WRITE setMap NOTIFY mapChanged)
    Q_PROPERTY(QmlEnums::WrapAroundMode wrapAroundMode READ wrapAroundMode WRITE setWrapAroundMode NOTIFY
            wrapAroundModeChanged)
    // A new object on every read.
    Q_PROPERTY(QmlViewLabelProperties *labeling READ labeling WRITE setLabeling NOTIFY labelingChanged)
    Q_PROPERTY(bool allowMagnifierToPanMap READ allowMagnifierToPanMap WRITE setAllowMagnifierToPanMap NOTIFY
            allowMagnifierToPanMapChanged)
    Q_PROPERTY(
        bool magnifierEnabled READ magnifierEnabled WRITE setMagnifierEnabled NOTIFY magnifierEnabledChanged)
    Q_PROPERTY(int mapHeight READ mapHeight NOTIFY mapHeightChanged)
    Q_PROPERTY(int mapWidth READ mapWidth NOTIFY mapWidthChanged)
    Q_PROPERTY(double mapRotation READ mapRotation NOTIFY mapRotationChanged)
    Q_PROPERTY(double mapScale READ mapScale NOTIFY mapScaleChanged)
    // A new polygon on every read; null without a loaded map.
    Q_PROPERTY(QmlPolygon *visibleArea READ visibleArea NOTIFY visibleAreaChanged)
    Q_PROPERTY(double unitsPerDIP READ unitsPerDIP)
    Q_PROPERTY(bool rotationByPinchingEnabled READ rotationByPinchingEnabled WRITE
            setRotationByPinchingEnabled NOTIFY rotationByPinchingEnabledChanged)
    Q_PROPERTY(bool zoomByPinchingEnabled READ zoomByPinchingEnabled WRITE setZoomByPinchingEnabled NOTIFY
            zoomByPinchingEnabledChanged)
    // Made on first read, then the same object.
    Q_PROPERTY(QmlCalloutData *calloutData READ calloutData NOTIFY calloutDataChanged)
    // New wrappers on every read.
    Q_PROPERTY(QmlTerrikGrid *grid READ grid WRITE setGrid NOTIFY gridChanged)
    Q_PROPERTY(QmlBackgroundGrid *backgroundGrid READ backgroundGrid WRITE setBackgroundGrid NOTIFY
            backgroundGridChanged)
    Q_PROPERTY(QmlLocationDisplay *locationDisplay READ locationDisplay NOTIFY locationDisplayChanged)
    // Takes declared children; reads empty.
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // Callable from QML. The implementation is made here with the item's size at that moment, cut
    // to whole numbers.
    Q_INVOKABLE explicit QmlMapView(QQuickItem *parent = nullptr);
    ~QmlMapView() override;

    void componentComplete() override;
    // Also calls the base version, so one call from the constructor connects both sets of signals.
    void connectSignals() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::GeoViewImpl *rtGeoViewImpl() const override;
    QGVImpl::GeoViewImpl *rtGeoViewImpl() override;
    std::shared_ptr<QGVImpl::GeoViewImpl> rtGeoViewImplSP() override;
    std::shared_ptr<QGVImpl::GeoViewImpl> rtGeoViewImplSP() const override;
    // Gives the base the same value that mapScale offers to QML.
    double currentViewScale() const override;

    // Gives no ownership; take the shared pointer below to keep the implementation alive beyond
    // the view.
    QGVImpl::MapViewImpl *rtMapViewImpl() { return m_impl.get(); }
    const QGVImpl::MapViewImpl *rtMapViewImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::MapViewImpl> rtMapViewImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::MapViewImpl> rtMapViewImplSP() const { return m_impl; }

    QmlMap *map() const;
    QmlCalloutData *calloutData();
    QmlTerrikGrid *grid() const;
    // Null removes the grid. Takes effect at once even during creation, as parking is done in
    // objectAppend and not here.
    void setGrid(QmlTerrikGrid *grid);
    QmlBackgroundGrid *backgroundGrid() const;
    void setBackgroundGrid(QmlBackgroundGrid *grid);
    // Creates the object on first call, so it cannot be const like the other getters.
    QmlLocationDisplay *locationDisplay();
    // Does not take ownership of the map, but follows it: when the map gets a new document, the
    // view is given that one. Null clears the view's map.
    void setMap(QmlMap *map);
    QmlEnums::WrapAroundMode wrapAroundMode() const;
    void setWrapAroundMode(QmlEnums::WrapAroundMode mode);
    QmlViewLabelProperties *labeling() const;
    // Null is ignored.
    void setLabeling(QmlViewLabelProperties *labeling);
    bool allowMagnifierToPanMap() const;
    void setAllowMagnifierToPanMap(bool allow);
    bool magnifierEnabled() const;
    void setMagnifierEnabled(bool enabled);
    int mapHeight() const;
    int mapWidth() const;
    double mapRotation() const;
    double mapScale() const;
    QmlPolygon *visibleArea() const;
    double unitsPerDIP() const;
    bool rotationByPinchingEnabled() const;
    void setRotationByPinchingEnabled(bool enabled);
    bool zoomByPinchingEnabled() const;
    void setZoomByPinchingEnabled(bool enabled);

    // Returns a task id, or the invalid id for a null viewpoint, in which case
    // setViewpointCompleted(false) is emitted as well. The duration is in seconds.
    Q_INVOKABLE QString setViewpointWithAnimationCurve(
        QmlViewpoint *viewpoint, float durationSeconds, QmlEnums::AnimationCurve curve);
    Q_INVOKABLE QString setViewpointRotation(double angleDegrees);
    Q_INVOKABLE QString setViewpointScale(double scale);
    // A null centre or geometry, here and in the calls below, starts no task and returns the
    // invalid id.
    Q_INVOKABLE QString setViewpointCenter(QmlPoint *center);
    Q_INVOKABLE QString setViewpointCenterAndScale(QmlPoint *center, double scale);
    Q_INVOKABLE QString setViewpointGeometry(QmlGeometry *boundingGeometry);
    Q_INVOKABLE QString setViewpointGeometryAndPadding(QmlGeometry *boundingGeometry, double paddingInDIPS);
    // Gives (0, 0) for a null point.
    Q_INVOKABLE QPointF locationToScreen(QmlPoint *mapPoint) const;
    Q_INVOKABLE QmlPoint *screenToLocation(double screenX, double screenY) const;

    QQmlListProperty<QObject> objects();

signals:
    void mapChanged();
    void calloutDataChanged();
    void gridChanged();
    void backgroundGridChanged();
    void locationDisplayChanged();
    void wrapAroundModeChanged();
    void labelingChanged();
    void allowMagnifierToPanMapChanged();
    void magnifierEnabledChanged();
    // Revision 4, like the width signal: QML sees it when its import covers that revision.
    Q_REVISION(4) void mapHeightChanged();
    Q_REVISION(4) void mapWidthChanged();
    // Relayed from the implementation while something is connected to it; the same goes for
    // mapScaleChanged.
    void mapRotationChanged();
    void mapScaleChanged();
    void visibleAreaChanged();
    void rotationByPinchingEnabledChanged();
    void zoomByPinchingEnabledChanged();

protected:
    // Together with disconnectNotify this turns the scale and rotation relays on and off as
    // receivers come and go.
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);
    // Reports 0 whatever was declared, because children are handed on and not kept in a list.
    static int objectsCount(QQmlListProperty<QObject> *list);
    // Must run outside disconnectNotify, which is why that function queues it.
    void dropUnwatchedRelays();

    // Shared with callers of the rt functions, so it can outlive this item; the destructor
    // therefore cuts the relays explicitly.
    std::shared_ptr<QGVImpl::MapViewImpl> m_impl;
    // Filled by objectAppend during creation and read once in componentComplete. It is not the
    // current map; use map() for that.
    QmlMap *m_parkedMap = nullptr;
    // Null until calloutData() is first called, then a child of this view.
    QmlCalloutData *m_calloutData = nullptr;
    QmlTerrikGrid *m_parkedGrid = nullptr;
    QmlBackgroundGrid *m_parkedBackgroundGrid = nullptr;
    QmlLocationDisplay *m_locationDisplay = nullptr;
    // Not parented to the view by objectAppend, unlike the parked grids, so its lifetime rests
    // with whoever created it.
    QmlViewLabelProperties *m_parkedLabeling = nullptr;
    // Set while the scale relay exists, and empty otherwise; connectNotify relies on this to avoid
    // a second relay.
    QMetaObject::Connection m_scaleConnection;
    QMetaObject::Connection m_rotationConnection;
    // Links to objectChanged of the map last given to setMap, and is cut before another map takes
    // its place.
    QMetaObject::Connection m_mapConnection;
};
