/*
 * Puts a Quick item over a MapViewImpl, which holds the map, grids, labeling and viewpoint.
 * Property reads go to it, setters write to it and signal, and its own signals are relayed to QML.
 * Declared children are sorted by type in objectAppend, parked during creation and applied by
 * componentComplete. The setViewpoint calls return a task id for work that goes on in the
 * implementation. Scale and rotation are relayed just while something listens, through
 * connectNotify and dropUnwatchedRelays.
 */
#include "QmlMapView.h"

#include "BackgroundGridImpl.h"
#include "CalloutDataImpl.h"
#include "GridImpl.h"
#include "LocationDisplayImpl.h"
#include "QmlCalloutData.h"
#include "QmlLocationDisplay.h"
#include "QmlTerrikGrid.h"

#include "MapImpl.h"
#include "MapViewImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "QmlGeometry.h"
#include "QmlJavaScriptOwned.h"
#include "QmlMap.h"
#include "QmlPoint.h"
#include "QmlPolygon.h"
#include "QmlViewLabelProperties.h"
#include "QmlViewpoint.h"
#include "ViewLabelPropertiesImpl.h"
#include "ViewpointImpl.h"

QmlMapView::QmlMapView(QQuickItem *parent)
    : QmlGeoView(parent)
    , m_impl(std::make_shared<QGVImpl::MapViewImpl>(static_cast<int>(width()), static_cast<int>(height())))
{
    // Run from this constructor because it needs both the finished base and m_impl.
    connectSignals();
}

// The connections are cut before m_impl is released. The one to the map runs a lambda that uses
// m_impl, and QObject's own cleanup would come too late for it, after the members are gone.
QmlMapView::~QmlMapView()
{
    disconnect(m_scaleConnection);
    disconnect(m_rotationConnection);
    disconnect(m_mapConnection);
}

// The visible area has no signal of its own in the implementation, so it follows viewpointChanged.
// Scale and rotation are left out here because connectNotify connects them on demand.
void QmlMapView::connectSignals()
{
    QGVImpl::MapViewImpl *impl = m_impl.get();
    connect(impl, &QGVImpl::GeoViewImpl::viewpointChanged, this, &QmlMapView::visibleAreaChanged);
    connect(impl, &QGVImpl::MapViewImpl::mapChanged, this, &QmlMapView::mapChanged);
    connect(this, &QQuickItem::heightChanged, this, &QmlMapView::mapHeightChanged);
    connect(this, &QQuickItem::widthChanged, this, &QmlMapView::mapWidthChanged);
    QmlGeoView::connectSignals();
}

// Applies the parked children after the base has completed. Absent ones are skipped, since setMap,
// setGrid or setBackgroundGrid with null would clear a value already assigned as a property.
void QmlMapView::componentComplete()
{
    QmlGeoView::componentComplete();
    if (m_parkedMap)
        setMap(m_parkedMap);
    if (m_parkedGrid)
        setGrid(m_parkedGrid);
    if (m_parkedLabeling)
        setLabeling(m_parkedLabeling);
    if (m_parkedBackgroundGrid)
        setBackgroundGrid(m_parkedBackgroundGrid);
    // Nothing is assigned for these two; the signals make bindings read them again after
    // completion.
    emit locationDisplayChanged();
    emit calloutDataChanged();
}

QmlTerrikGrid *QmlMapView::grid() const
{
    // The grid is wrapped anew from the implementation, so the result need not be the object given
    // to setGrid.
    return QmlGridFactory::create(m_impl->grid());
}

void QmlMapView::setGrid(QmlTerrikGrid *grid)
{
    // Null is passed on as null and takes the grid away. There is no check for an unchanged grid,
    // so gridChanged goes out on each call.
    m_impl->setGrid(grid ? grid->rtTerrikGridImplSP() : nullptr);
    emit gridChanged();
}

QmlBackgroundGrid *QmlMapView::backgroundGrid() const
{
    return javaScriptOwned<QmlBackgroundGrid>(m_impl->backgroundGrid());
}

void QmlMapView::setBackgroundGrid(QmlBackgroundGrid *grid)
{
    // As with setGrid, null is passed on and the signal is sent even if the value is the same.
    m_impl->setBackgroundGrid(grid ? grid->rtBackgroundGridImplSP() : nullptr);
    emit backgroundGridChanged();
}

QmlLocationDisplay *QmlMapView::locationDisplay()
{
    // Made on first use as a child of the view, which therefore deletes it. Later reads return the
    // same object.
    if (!m_locationDisplay)
        m_locationDisplay = new QmlLocationDisplay(m_impl->locationDisplay(), this);
    return m_locationDisplay;
}

QmlCalloutData *QmlMapView::calloutData()
{
    // Same pattern as locationDisplay: created once, on demand, and owned by the view.
    if (!m_calloutData)
        m_calloutData = new QmlCalloutData(m_impl->calloutData(), this);
    return m_calloutData;
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlMapView::rtObjectImplSP() const
{
    return m_impl;
}

// The base class holds no pointer to the MapViewImpl that this class declares; it reaches it
// through these overrides.
const QGVImpl::GeoViewImpl *QmlMapView::rtGeoViewImpl() const
{
    return m_impl.get();
}

QGVImpl::GeoViewImpl *QmlMapView::rtGeoViewImpl()
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::GeoViewImpl> QmlMapView::rtGeoViewImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::GeoViewImpl> QmlMapView::rtGeoViewImplSP() const
{
    return m_impl;
}

double QmlMapView::currentViewScale() const
{
    return m_impl->scale();
}

// No QmlMap pointer is kept outside the parking phase. The wrapper is looked up from the
// implementation's current map, which is what the view really shows.
QmlMap *QmlMapView::map() const
{
    return CreateModeOneToOne::wrapperFor<QmlMap>(m_impl->map());
}

void QmlMapView::setMap(QmlMap *map)
{
    // The former map has to be let go first. After switching from map A to map B, a new document
    // in A would otherwise put A back on the view.
    disconnect(m_mapConnection);
    // A map given a new document (json, initUrl, spatial reference) is drawn from that document.
    if (map) {
        m_mapConnection = connect(map, &QmlObject::objectChanged, this, [this, map] {
            m_impl->setMap(map->rtMapImplSP());
            update();
        });
    }
    // The map is also set at once, as objectChanged covers later replacements alone. mapChanged is
    // not emitted here; it comes from the implementation through connectSignals.
    m_impl->setMap(map ? map->rtMapImplSP() : nullptr);
    update();
}

QmlEnums::WrapAroundMode QmlMapView::wrapAroundMode() const
{
    return static_cast<QmlEnums::WrapAroundMode>(m_impl->wrapAroundMode());
}

void QmlMapView::setWrapAroundMode(QmlEnums::WrapAroundMode mode)
{
    // Cast straight to the implementation's enum, so both enums must agree in their numeric
    // values.
    const auto value = static_cast<QGVImpl::MapViewImpl::WrapAroundMode>(mode);
    if (value == m_impl->wrapAroundMode())
        return;
    m_impl->setWrapAroundMode(value);
    emit wrapAroundModeChanged();
}

QmlViewLabelProperties *QmlMapView::labeling() const
{
    return javaScriptOwned<QmlViewLabelProperties>(m_impl->labeling());
}

void QmlMapView::setLabeling(QmlViewLabelProperties *labeling)
{
    // Null is ignored, unlike in the grid setters, so labeling can be replaced but not removed.
    if (!labeling)
        return;
    m_impl->setLabeling(labeling->rtViewLabelPropertiesImplSP());
    emit labelingChanged();
}

bool QmlMapView::allowMagnifierToPanMap() const
{
    return m_impl->allowMagnifierToPanMap();
}

void QmlMapView::setAllowMagnifierToPanMap(bool allow)
{
    // Stops here when nothing changes, so that a two-way binding settles instead of signalling
    // back and forth.
    if (allow == m_impl->allowMagnifierToPanMap())
        return;
    m_impl->setAllowMagnifierToPanMap(allow);
    emit allowMagnifierToPanMapChanged();
}

bool QmlMapView::magnifierEnabled() const
{
    return m_impl->magnifierEnabled();
}

void QmlMapView::setMagnifierEnabled(bool enabled)
{
    if (enabled == m_impl->magnifierEnabled())
        return;
    m_impl->setMagnifierEnabled(enabled);
    emit magnifierEnabledChanged();
}

int QmlMapView::mapHeight() const
{
    // Read from the implementation, while the change signal comes from the Quick item's own
    // height.
    return m_impl->height();
}

int QmlMapView::mapWidth() const
{
    return m_impl->width();
}

double QmlMapView::mapRotation() const
{
    return m_impl->rotation();
}

double QmlMapView::mapScale() const
{
    return m_impl->scale();
}

QmlPolygon *QmlMapView::visibleArea() const
{
    // Nothing is kept here: the polygon is a snapshot, and visibleAreaChanged tells when to read
    // it again.
    return javaScriptOwned<QmlPolygon>(m_impl->visibleArea());
}

double QmlMapView::unitsPerDIP() const
{
    return m_impl->unitsPerDIP();
}

bool QmlMapView::rotationByPinchingEnabled() const
{
    return m_impl->isRotationByPinchingEnabled();
}

void QmlMapView::setRotationByPinchingEnabled(bool enabled)
{
    if (enabled == m_impl->isRotationByPinchingEnabled())
        return;
    m_impl->setRotationByPinchingEnabled(enabled);
    emit rotationByPinchingEnabledChanged();
}

bool QmlMapView::zoomByPinchingEnabled() const
{
    return m_impl->isZoomByPinchingEnabled();
}

void QmlMapView::setZoomByPinchingEnabled(bool enabled)
{
    if (enabled == m_impl->isZoomByPinchingEnabled())
        return;
    m_impl->setZoomByPinchingEnabled(enabled);
    emit zoomByPinchingEnabledChanged();
}

QString QmlMapView::setViewpointWithAnimationCurve(
    QmlViewpoint *viewpoint, float durationSeconds, QmlEnums::AnimationCurve curve)
{
    // A null viewpoint also reports a failed completion, so a caller waiting for
    // setViewpointCompleted is not left hanging. The other setViewpoint calls just return the
    // invalid id.
    if (!viewpoint) {
        emit setViewpointCompleted(false);
        return invalidTaskId();
    }
    // The viewpoint first passes through viewpointToApply, and the curve is cast by value, so the
    // two curve enums must match.
    return addTask(m_impl->setViewpoint(viewpointToApply(viewpoint), durationSeconds,
                       static_cast<Qelvo::TerrikRuntime::AnimationCurve>(curve)),
        nullptr, {});
}

QString QmlMapView::setViewpointRotation(double angleDegrees)
{
    return addTask(m_impl->setViewpointRotation(angleDegrees), nullptr, {});
}

QString QmlMapView::setViewpointScale(double scale)
{
    return addTask(m_impl->setViewpointScale(scale), nullptr, {});
}

QString QmlMapView::setViewpointCenter(QmlPoint *center)
{
    if (!center)
        return invalidTaskId();
    return addTask(m_impl->setViewpointCenter(center->rtPointImplSP()), nullptr, {});
}

QString QmlMapView::setViewpointCenterAndScale(QmlPoint *center, double scale)
{
    if (!center)
        return invalidTaskId();
    // Uses the overload with a scale, so centre and scale change in one task instead of two that
    // could compete.
    return addTask(m_impl->setViewpointCenter(center->rtPointImplSP(), scale), nullptr, {});
}

QString QmlMapView::setViewpointGeometry(QmlGeometry *boundingGeometry)
{
    if (!boundingGeometry)
        return invalidTaskId();
    return addTask(m_impl->setViewpointGeometry(boundingGeometry->rtGeometryImplSP()), nullptr, {});
}

QString QmlMapView::setViewpointGeometryAndPadding(QmlGeometry *boundingGeometry, double paddingInDIPS)
{
    if (!boundingGeometry)
        return invalidTaskId();
    // The padding is in device-independent pixels, not map units.
    return addTask(
        m_impl->setViewpointGeometry(boundingGeometry->rtGeometryImplSP(), paddingInDIPS), nullptr, {});
}

QPointF QmlMapView::locationToScreen(QmlPoint *mapPoint) const
{
    // The result for null is also a real screen position, so a caller that needs to tell them
    // apart must check the point first.
    if (!mapPoint)
        return QPointF(0, 0);
    return m_impl->locationToScreen(mapPoint->rtPointImplSP());
}

QmlPoint *QmlMapView::screenToLocation(double screenX, double screenY) const
{
    return javaScriptOwned<QmlPoint>(m_impl->screenToLocation(screenX, screenY));
}

// Qt calls this when a receiver connects to a signal of this object. The first one for
// mapScaleChanged creates the relay from the implementation; a second finds the handle set and
// adds nothing, so each change is forwarded once.
void QmlMapView::connectNotify(const QMetaMethod &signal)
{
    if (m_impl) {
        if (signal == QMetaMethod::fromSignal(&QmlMapView::mapScaleChanged) && !m_scaleConnection) {
            m_scaleConnection = connect(
                m_impl.get(), &QGVImpl::GeoViewImpl::scaleChanged, this, &QmlMapView::mapScaleChanged);
        } else if (signal == QMetaMethod::fromSignal(&QmlMapView::mapRotationChanged)
            && !m_rotationConnection) {
            m_rotationConnection = connect(
                m_impl.get(), &QGVImpl::GeoViewImpl::rotationChanged, this, &QmlMapView::mapRotationChanged);
        }
    }
    QmlGeoView::connectNotify(signal);
}

void QmlMapView::disconnectNotify(const QMetaMethod &signal)
{
    // Qt calls this hook with a signal lock held that counting receivers can take again (a receiver's
    // destructor holds its own, which may be this object's): count once the disconnection is over.
    if ((signal == QMetaMethod::fromSignal(&QmlMapView::mapScaleChanged) && m_scaleConnection)
        || (signal == QMetaMethod::fromSignal(&QmlMapView::mapRotationChanged) && m_rotationConnection))
        QMetaObject::invokeMethod(this, &QmlMapView::dropUnwatchedRelays, Qt::QueuedConnection);
    // The base is told at once; just the counting of receivers is put off.
    QmlGeoView::disconnectNotify(signal);
}

// Runs later from the event loop and counts again, because a new receiver may have connected
// meanwhile. With two receivers on mapScaleChanged, losing one keeps the relay and losing the
// second ends it.
void QmlMapView::dropUnwatchedRelays()
{
    if (m_scaleConnection && !isSignalConnected(QMetaMethod::fromSignal(&QmlMapView::mapScaleChanged))) {
        disconnect(m_scaleConnection);
        // connectNotify tests this handle, so it is emptied to let the next receiver build the
        // relay again.
        m_scaleConnection = {};
    }
    if (m_rotationConnection
        && !isSignalConnected(QMetaMethod::fromSignal(&QmlMapView::mapRotationChanged))) {
        disconnect(m_rotationConnection);
        m_rotationConnection = {};
    }
}

// The null entries leave out reading and clearing by index, so the list just takes children in.
QQmlListProperty<QObject> QmlMapView::objects()
{
    return QQmlListProperty<QObject>(
        this, nullptr, &QmlMapView::objectAppend, &QmlMapView::objectsCount, nullptr, nullptr);
}

// Tests for the map types first, then for Quick items, and leaves the rest to the base. During
// creation the map types are parked, and the last of a kind declared wins.
void QmlMapView::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *view = qobject_cast<QmlMapView *>(list->object);
    if (!object || !view)
        return;
    if (auto *map = qobject_cast<QmlMap *>(object)) {
        // A map that already has a parent keeps it, so its lifetime stays with that owner.
        if (!map->parent())
            map->setParent(view);
        if (view->isInstantiating())
            view->m_parkedMap = map;
        else
            view->setMap(map);
        return;
    }
    if (auto *grid = qobject_cast<QmlTerrikGrid *>(object)) {
        // Unlike a map, a grid is always taken over by the view as its parent.
        grid->setParent(view);
        if (view->isInstantiating())
            view->m_parkedGrid = grid;
        else
            view->setGrid(grid);
        return;
    }
    if (auto *background = qobject_cast<QmlBackgroundGrid *>(object)) {
        background->setParent(view);
        if (view->isInstantiating())
            view->m_parkedBackgroundGrid = background;
        else
            view->setBackgroundGrid(background);
        return;
    }
    if (auto *labeling = qobject_cast<QmlViewLabelProperties *>(object)) {
        // No parent is set here, so the view does not take ownership of the label properties.
        if (view->isInstantiating())
            view->m_parkedLabeling = labeling;
        else
            view->setLabeling(labeling);
        return;
    }
    // Finds the Quick item base by name. The void pointer from qt_metacast already points at that
    // base, so static_cast is the right cast for it.
    if (object->qt_metacast("QQuickItem")) {
        static_cast<QQuickItem *>(object->qt_metacast("QQuickItem"))->setParentItem(view);
        return;
    }
    QmlGeoView::geoViewObjectAppend(list, object);
}

int QmlMapView::objectsCount(QQmlListProperty<QObject> *)
{
    return 0;
}
