#pragma once

#include "QmlEnums.h"
#include "QmlJsonSerializable.h"
#include "QmlObject.h"

#include <limits>
#include <memory>

namespace QGVImpl {
class ViewpointImpl;
} // namespace QGVImpl

class QmlCamera;

// What a view shows ("Viewpoint"): the base of the centre-and-scale and the extent viewpoints. A viewpoint
// QML declares gathers its parts while QML creates it and builds its value as soon as they suffice; from
// completion on it is fixed and reads its value. One handed out by a view, map or bookmark is fixed from
// birth.
class QmlViewpoint : public QmlObject, public QmlJsonSerializable
{
    Q_OBJECT

    // Written only while QML creates the viewpoint.
    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(QmlEnums::ViewpointType viewpointType READ viewpointTypeEnum CONSTANT)
    Q_PROPERTY(double rotation READ rotation WRITE setRotation NOTIFY rotationChanged)
    Q_PROPERTY(QmlCamera *camera READ camera WRITE setCamera NOTIFY cameraChanged)

public:
    explicit QmlViewpoint(QObject *parent = nullptr);
    QmlViewpoint(const std::shared_ptr<QGVImpl::ViewpointImpl> &viewpoint, QObject *parent);
    ~QmlViewpoint() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::ViewpointImpl *rtViewpointImpl() const;
    QGVImpl::ViewpointImpl *rtViewpointImpl();
    std::shared_ptr<QGVImpl::ViewpointImpl> rtViewpointImplSP() const;
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    void setJson(const QJsonValue &json) override;
    virtual void update() = 0;
    virtual QmlEnums::ViewpointType viewpointType() const;

    double rotation() const;
    void setRotation(double rotation);
    QmlCamera *camera() const;
    void setCamera(QmlCamera *camera);

signals:
    Q_REVISION(4) void rotationChanged();
    Q_REVISION(4) void cameraChanged();

protected:
    // The value QML asked for, replacing the one built so far.
    void setViewpointImpl(const std::shared_ptr<QGVImpl::ViewpointImpl> &viewpoint);
    // setJson's common part; false (after the refusal) when the viewpoint is already complete.
    bool applyJson(const QJsonValue &json);
    // Keeps a declared part and rebuilds on its objectChanged, then emitting changed.
    void follow(QObject *part, QMetaObject::Connection &connection, void (QmlViewpoint::*changed)());
    void setNumber(double &stored, double value);
    // The declared value while QML creates the viewpoint or while it has none.
    bool readsDeclared() const;
    // objectAppend of both kinds: a Camera anywhere is the camera.
    static void appendPart(QQmlListProperty<QObject> *list, QObject *child);

    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    std::shared_ptr<QGVImpl::ViewpointImpl> m_viewpoint;
    double m_rotation = NaN;
    QmlCamera *m_camera = nullptr;
    QMetaObject::Connection m_cameraConnection;

private:
    QmlEnums::ViewpointType viewpointTypeEnum() const { return viewpointType(); }
};
