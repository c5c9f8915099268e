#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

class CameraImpl;
class GeometryImpl;
class PointImpl;

// What a view shows: a centre point with a scale, or a bounding geometry; either with a rotation (degrees,
// 0 when none was given) and a camera. A value: it never changes once made.
//
// JSON: {"viewpointType": 0|1, "targetGeometry": {geometry JSON}, "targetScale": n (centre only),
// "rotation": n, "camera": {"location": {point JSON}, "heading": n, "pitch": n, "roll": n}}; members it
// does not read are kept as unknown and written back.
class ViewpointImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ViewpointImpl(const std::shared_ptr<PointImpl> &center, double scale);
    ViewpointImpl(const std::shared_ptr<PointImpl> &center, double scale, double rotation);
    ViewpointImpl(
        const std::shared_ptr<PointImpl> &center, double scale, const std::shared_ptr<CameraImpl> &camera);
    ViewpointImpl(const std::shared_ptr<PointImpl> &center, double scale, double rotation,
        const std::shared_ptr<CameraImpl> &camera);
    explicit ViewpointImpl(const std::shared_ptr<GeometryImpl> &geometry);
    ViewpointImpl(const std::shared_ptr<GeometryImpl> &geometry, double rotation);
    ViewpointImpl(const std::shared_ptr<GeometryImpl> &geometry, const std::shared_ptr<CameraImpl> &camera);
    ViewpointImpl(const std::shared_ptr<GeometryImpl> &geometry, double rotation,
        const std::shared_ptr<CameraImpl> &camera);
    ~ViewpointImpl() override;

    // Null for text that is no JSON object of either type with a target geometry it can read (a point for
    // the centre type).
    static std::shared_ptr<ViewpointImpl> fromJson(const QString &json);

    Qelvo::TerrikRuntime::ViewpointType viewpointType() const { return m_type; }
    double rotation() const { return m_rotation; }
    // NaN for a bounding-geometry viewpoint.
    double targetScale() const { return m_scale; }
    std::shared_ptr<GeometryImpl> targetGeometry() const { return m_geometry; }
    std::shared_ptr<CameraImpl> camera() const { return m_camera; }

    QString toJson() const;
    QJsonObject unknownJson() const { return m_unknownJson; }
    QJsonObject unsupportedJson() const { return QJsonObject(); }

private:
    ViewpointImpl(Qelvo::TerrikRuntime::ViewpointType type, const std::shared_ptr<GeometryImpl> &geometry,
        double scale, double rotation, const std::shared_ptr<CameraImpl> &camera);

    Qelvo::TerrikRuntime::ViewpointType m_type;
    std::shared_ptr<GeometryImpl> m_geometry;
    double m_scale;
    double m_rotation;
    std::shared_ptr<CameraImpl> m_camera;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ViewpointImpl>)
