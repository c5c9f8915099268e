/*
 * Builds and reads a viewpoint made of a centre point and a target scale, with optional rotation
 * and camera. Setters and declared children only store parts; update turns them into a new
 * ViewpointImpl once the centre and the scale are both there. After creation the getters take the
 * answers from that value.
 */
#include "QmlViewpointCenter.h"

#include "CameraImpl.h"
#include "PointImpl.h"
#include "QmlCamera.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "ViewpointImpl.h"

#include <cmath>

QmlViewpointCenter::QmlViewpointCenter(QObject *parent)
    : QmlViewpoint(parent)
{ }

QmlViewpointCenter::QmlViewpointCenter(
    const std::shared_ptr<QGVImpl::ViewpointImpl> &viewpoint, QObject *parent)
    : QmlViewpoint(viewpoint, parent)
{ }

QmlViewpointCenter::~QmlViewpointCenter() = default;

void QmlViewpointCenter::componentComplete()
{
    QmlViewpoint::componentComplete();
    // The value is checked too, because JSON can give a geometry without a declared centre.
    if (m_center || (m_viewpoint && m_viewpoint->targetGeometry()))
        emit centerChanged();
    if (!std::isnan(targetScale()))
        emit targetScaleChanged();
}

void QmlViewpointCenter::setJson(const QJsonValue &json)
{
    if (applyJson(json))
        emit objectChanged();
}

void QmlViewpointCenter::update()
{
    // With a Point declared first, this returns because the scale is still NaN. Setting
    // targetScale to 5000 then builds a value, and a rotation of 90 set after that builds another
    // with all three.
    if (!m_center || std::isnan(m_targetScale))
        return;
    const auto center = m_center->rtPointImplSP();
    const auto camera = m_camera ? m_camera->rtCameraImplSP() : nullptr;
    std::shared_ptr<QGVImpl::ViewpointImpl> viewpoint;
    // An unset rotation selects a constructor without one, so NaN is not passed on as an angle.
    if (std::isnan(m_rotation))
        viewpoint = camera ? std::make_shared<QGVImpl::ViewpointImpl>(center, m_targetScale, camera)
                           : std::make_shared<QGVImpl::ViewpointImpl>(center, m_targetScale);
    else
        viewpoint = camera
            ? std::make_shared<QGVImpl::ViewpointImpl>(center, m_targetScale, m_rotation, camera)
            : std::make_shared<QGVImpl::ViewpointImpl>(center, m_targetScale, m_rotation);
    m_viewpoint = viewpoint;
    emit objectChanged();
}

QmlEnums::ViewpointType QmlViewpointCenter::viewpointType() const
{
    return QmlEnums::ViewpointType::ViewpointTypeCenterAndScale;
}

QmlPoint *QmlViewpointCenter::center() const
{
    if (readsDeclared())
        return m_center;
    // A bounding-geometry value (from JSON) has no centre to give.
    return javaScriptOwned<QmlPoint>(
        std::dynamic_pointer_cast<QGVImpl::PointImpl>(m_viewpoint->targetGeometry()));
}

void QmlViewpointCenter::setCenter(QmlPoint *center)
{
    if (!center || !isInstantiating())
        return;
    m_center = center;
    // The cast to a base member pointer is valid because follow emits it on this same object,
    // which is a QmlViewpointCenter.
    follow(center, m_centerConnection,
        static_cast<void (QmlViewpoint::*)()>(&QmlViewpointCenter::centerChanged));
}

double QmlViewpointCenter::targetScale() const
{
    return readsDeclared() ? m_targetScale : m_viewpoint->targetScale();
}

void QmlViewpointCenter::setTargetScale(double targetScale)
{
    setNumber(m_targetScale, targetScale);
}

std::shared_ptr<QGVImpl::ViewpointImpl> QmlViewpointCenter::toViewpointCurrentScale(double scale) const
{
    // The cast gives null when the value's geometry is no point, and the method then returns null.
    const auto impl = readsDeclared()
        ? (m_center ? m_center->rtPointImplSP() : nullptr)
        : std::dynamic_pointer_cast<QGVImpl::PointImpl>(m_viewpoint->targetGeometry());
    if (!impl)
        return nullptr;
    // The camera is left out of the result; only centre, given scale and any rotation are carried
    // over.
    const double angle = rotation();
    return std::isnan(angle) ? std::make_shared<QGVImpl::ViewpointImpl>(impl, scale)
                             : std::make_shared<QGVImpl::ViewpointImpl>(impl, scale, angle);
}

QQmlListProperty<QObject> QmlViewpointCenter::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlViewpointCenter::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlViewpointCenter::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *viewpoint = qobject_cast<QmlViewpointCenter *>(list->object);
    // After creation a Point still joins the list through appendPart but no longer changes the
    // centre.
    if (viewpoint && viewpoint->isInstantiating()) {
        if (auto *point = qobject_cast<QmlPoint *>(child))
            viewpoint->setCenter(point);
    }
    appendPart(list, child);
}
