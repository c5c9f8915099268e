/*
 * Builds and reads a viewpoint that shows a geometry, with optional rotation and camera. A
 * geometry declared inside or assigned to extent is stored, and update makes a new ViewpointImpl
 * from it; unlike the centre viewpoint, no scale is needed.
 */
#include "QmlViewpointExtent.h"

#include "CameraImpl.h"
#include "GeometryImpl.h"
#include "QmlCamera.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "ViewpointImpl.h"

#include <cmath>

QmlViewpointExtent::QmlViewpointExtent(QObject *parent)
    : QmlViewpoint(parent)
{ }

QmlViewpointExtent::QmlViewpointExtent(
    const std::shared_ptr<QGVImpl::ViewpointImpl> &viewpoint, QObject *parent)
    : QmlViewpoint(viewpoint, parent)
{ }

QmlViewpointExtent::~QmlViewpointExtent() = default;

void QmlViewpointExtent::componentComplete()
{
    QmlViewpoint::componentComplete();
    // Announces the extent whether it was declared or came with the value, as from JSON.
    if (m_extent || (m_viewpoint && m_viewpoint->targetGeometry()))
        emit extentChanged();
}

void QmlViewpointExtent::setJson(const QJsonValue &json)
{
    if (!applyJson(json))
        return;
    connectSignals();
    emit objectChanged();
}

void QmlViewpointExtent::update()
{
    // A rotation or camera set before the extent waits in its member and is picked up when the
    // extent arrives.
    if (!m_extent)
        return;
    const auto geometry = m_extent->rtGeometryImplSP();
    const auto camera = m_camera ? m_camera->rtCameraImplSP() : nullptr;
    std::shared_ptr<QGVImpl::ViewpointImpl> viewpoint;
    // A rotation of 30 gives a value from geometry and 30; NaN gives one from the geometry alone.
    if (std::isnan(m_rotation))
        viewpoint = camera ? std::make_shared<QGVImpl::ViewpointImpl>(geometry, camera)
                           : std::make_shared<QGVImpl::ViewpointImpl>(geometry);
    else
        viewpoint = camera ? std::make_shared<QGVImpl::ViewpointImpl>(geometry, m_rotation, camera)
                           : std::make_shared<QGVImpl::ViewpointImpl>(geometry, m_rotation);
    setViewpointImpl(viewpoint);
}

QmlEnums::ViewpointType QmlViewpointExtent::viewpointType() const
{
    return QmlEnums::ViewpointType::ViewpointTypeBoundingGeometry;
}

QmlGeometry *QmlViewpointExtent::extent() const
{
    if (readsDeclared())
        return m_extent;
    return QmlGeometryFactory::create(m_viewpoint->targetGeometry());
}

void QmlViewpointExtent::setExtent(QmlGeometry *extent)
{
    if (!extent || !isInstantiating())
        return;
    // Stored before follow, whose immediate update reads it.
    m_extent = extent;
    follow(extent, m_extentConnection,
        static_cast<void (QmlViewpoint::*)()>(&QmlViewpointExtent::extentChanged));
}

QQmlListProperty<QObject> QmlViewpointExtent::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlViewpointExtent::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlViewpointExtent::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *viewpoint = qobject_cast<QmlViewpointExtent *>(list->object);
    // The null test must precede metaObject(), and inherits proves the type that the static_cast
    // relies on. Subclasses of QmlGeometry are accepted too, and the last one declared becomes the
    // extent.
    if (viewpoint && viewpoint->isInstantiating() && child
        && child->metaObject()->inherits(&QmlGeometry::staticMetaObject))
        viewpoint->setExtent(static_cast<QmlGeometry *>(child));
    appendPart(list, child);
}
