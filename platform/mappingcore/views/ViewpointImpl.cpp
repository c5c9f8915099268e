/*
 * Builds viewpoints and carries them to and from JSON text. The public constructors and fromJson
 * all end in one private constructor, which settles scale and rotation, so both routes give the
 * same state. NaN stands for a number that was not given. fromJson returns null at the first
 * member it cannot accept and sets the leftover members aside; toJson starts from those and lays
 * the viewpoint's own members over them.
 */
#include "ViewpointImpl.h"

#include "CameraImpl.h"
#include "GeometryImpl.h"
#include "PointImpl.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace QGVImpl {

using Qelvo::TerrikRuntime::GeometryType;
using Qelvo::TerrikRuntime::ViewpointType;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Turns the nested object back into text because the geometry reader takes text. A value that is
// no object, including a missing member, gives null.
std::shared_ptr<GeometryImpl> geometryFrom(const QJsonValue &value)
{
    if (!value.isObject())
        return nullptr;
    return GeometryImpl::fromJson(
        QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
}

// An absent or null member counts as success and leaves number untouched, so the caller's starting
// value is the default. Only another type fails, such as the string "45".
bool readNumber(const QJsonObject &object, const char *key, double &number)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isDouble())
        return false;
    number = value.toDouble();
    return true;
}
} // namespace

// A scale given with a bounding geometry is dropped here: JSON of that type with targetScale 5000
// ends with NaN. A NaN rotation becomes 0, so rotation() never returns NaN.
ViewpointImpl::ViewpointImpl(ViewpointType type, const std::shared_ptr<GeometryImpl> &geometry, double scale,
    double rotation, const std::shared_ptr<CameraImpl> &camera)
    : m_type(type)
    , m_geometry(geometry)
    , m_scale(type == ViewpointType::ViewpointTypeCenterAndScale ? scale : NaN)
    , m_rotation(std::isnan(rotation) ? 0.0 : rotation)
    , m_camera(camera)
{ }

ViewpointImpl::ViewpointImpl(const std::shared_ptr<PointImpl> &center, double scale)
    : ViewpointImpl(ViewpointType::ViewpointTypeCenterAndScale, center, scale, NaN, nullptr)
{ }

ViewpointImpl::ViewpointImpl(const std::shared_ptr<PointImpl> &center, double scale, double rotation)
    : ViewpointImpl(ViewpointType::ViewpointTypeCenterAndScale, center, scale, rotation, nullptr)
{ }

ViewpointImpl::ViewpointImpl(
    const std::shared_ptr<PointImpl> &center, double scale, const std::shared_ptr<CameraImpl> &camera)
    : ViewpointImpl(ViewpointType::ViewpointTypeCenterAndScale, center, scale, NaN, camera)
{ }

ViewpointImpl::ViewpointImpl(const std::shared_ptr<PointImpl> &center, double scale, double rotation,
    const std::shared_ptr<CameraImpl> &camera)
    : ViewpointImpl(ViewpointType::ViewpointTypeCenterAndScale, center, scale, rotation, camera)
{ }

ViewpointImpl::ViewpointImpl(const std::shared_ptr<GeometryImpl> &geometry)
    : ViewpointImpl(ViewpointType::ViewpointTypeBoundingGeometry, geometry, NaN, NaN, nullptr)
{ }

ViewpointImpl::ViewpointImpl(const std::shared_ptr<GeometryImpl> &geometry, double rotation)
    : ViewpointImpl(ViewpointType::ViewpointTypeBoundingGeometry, geometry, NaN, rotation, nullptr)
{ }

ViewpointImpl::ViewpointImpl(
    const std::shared_ptr<GeometryImpl> &geometry, const std::shared_ptr<CameraImpl> &camera)
    : ViewpointImpl(ViewpointType::ViewpointTypeBoundingGeometry, geometry, NaN, NaN, camera)
{ }

ViewpointImpl::ViewpointImpl(
    const std::shared_ptr<GeometryImpl> &geometry, double rotation, const std::shared_ptr<CameraImpl> &camera)
    : ViewpointImpl(ViewpointType::ViewpointTypeBoundingGeometry, geometry, NaN, rotation, camera)
{ }

ViewpointImpl::~ViewpointImpl() = default;

std::shared_ptr<ViewpointImpl> ViewpointImpl::fromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return nullptr;
    QJsonObject object = document.object();
    const QJsonValue typeValue = object.value(QLatin1String("viewpointType"));
    if (!typeValue.isDouble())
        return nullptr;
    const double typeNumber = typeValue.toDouble();
    // Compared as a double, before the cast: 0.5 would otherwise truncate to 0 and pass as a valid
    // type.
    if (typeNumber != 0 && typeNumber != 1)
        return nullptr;
    const auto type = static_cast<ViewpointType>(static_cast<int>(typeNumber));
    const auto geometry = geometryFrom(object.value(QLatin1String("targetGeometry")));
    if (!geometry)
        return nullptr;
    if (type == ViewpointType::ViewpointTypeCenterAndScale
        && geometry->geometryType() != GeometryType::GeometryTypePoint)
        return nullptr;
    // Both stay NaN when their member is absent, so a centre viewpoint without targetScale is
    // accepted and keeps a NaN scale.
    double scale = NaN;
    double rotation = NaN;
    if (!readNumber(object, "targetScale", scale) || !readNumber(object, "rotation", rotation))
        return nullptr;
    std::shared_ptr<CameraImpl> camera;
    const QJsonValue cameraValue = object.value(QLatin1String("camera"));
    if (cameraValue.isObject()) {
        const QJsonObject c = cameraValue.toObject();
        // The cast gives null both for an unreadable location and for a geometry that is no point,
        // so the one test below covers both.
        const auto location
            = std::dynamic_pointer_cast<PointImpl>(geometryFrom(c.value(QLatin1String("location"))));
        double heading = 0, pitch = 0, roll = 0;
        if (!location || !readNumber(c, "heading", heading) || !readNumber(c, "pitch", pitch)
            || !readNumber(c, "roll", roll))
            return nullptr;
        camera = std::make_shared<CameraImpl>(location, heading, pitch, roll);
    } else if (!cameraValue.isUndefined() && !cameraValue.isNull()) {
        // A camera of another type, such as a string, rejects the whole viewpoint; an absent or
        // null one just means no camera.
        return nullptr;
    }
    // Uses new because make_shared cannot reach the private constructor.
    std::shared_ptr<ViewpointImpl> viewpoint(new ViewpointImpl(type, geometry, scale, rotation, camera));
    // Members already read must go, or a scale dropped for a bounding geometry would return
    // through toJson, which writes no targetScale to replace it. The camera goes as a whole, so
    // unread members inside it are not kept.
    for (const char *key : { "viewpointType", "targetGeometry", "targetScale", "rotation", "camera" })
        object.remove(QLatin1String(key));
    viewpoint->m_unknownJson = object;
    return viewpoint;
}

QString ViewpointImpl::toJson() const
{
    QJsonObject object = m_unknownJson;
    object.insert(QLatin1String("viewpointType"), static_cast<int>(m_type));
    if (m_geometry)
        object.insert(
            QLatin1String("targetGeometry"), QJsonDocument::fromJson(m_geometry->toJson().toUtf8()).object());
    // JSON has no NaN, so a missing scale is left out and reads back as NaN.
    if (!std::isnan(m_scale))
        object.insert(QLatin1String("targetScale"), m_scale);
    object.insert(QLatin1String("rotation"), m_rotation);
    // An empty camera is written like none at all, so reading the text back gives a null camera.
    if (m_camera && !m_camera->isEmpty()) {
        QJsonObject camera;
        camera.insert(QLatin1String("location"),
            QJsonDocument::fromJson(m_camera->location()->toJson().toUtf8()).object());
        camera.insert(QLatin1String("heading"), m_camera->heading());
        camera.insert(QLatin1String("pitch"), m_camera->pitch());
        camera.insert(QLatin1String("roll"), m_camera->roll());
        object.insert(QLatin1String("camera"), camera);
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace QGVImpl
