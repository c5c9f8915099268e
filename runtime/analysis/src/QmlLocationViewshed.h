#pragma once

#include "QmlViewshed.h"

#include <QQmlListProperty>

namespace QGVImpl {
class LocationViewshedImpl;
} // namespace QGVImpl

class QmlCamera;

// A viewshed from a fixed point ("LocationViewshed"). Its initial camera may be set only while QML creates
// it; updateFromCamera moves the observer afterwards. A declared Camera becomes the initial camera, a
// declared Point the location.
class QmlLocationViewshed : public QmlViewshed
{
    Q_OBJECT

    Q_PROPERTY(QmlCamera *initCamera READ initCamera WRITE setInitCamera NOTIFY initCameraChanged)
    Q_PROPERTY(QmlPoint *location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(double heading READ heading WRITE setHeading NOTIFY headingChanged)
    Q_PROPERTY(double pitch READ pitch WRITE setPitch NOTIFY pitchChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)
    Q_CLASSINFO("DefaultProperty", "objects")

public:
    Q_INVOKABLE explicit QmlLocationViewshed(QObject *parent = nullptr);
    QmlLocationViewshed(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent);
    ~QmlLocationViewshed() override;

    QGVImpl::LocationViewshedImpl *rtLocationViewshedImpl() const;
    std::shared_ptr<QGVImpl::LocationViewshedImpl> rtLocationViewshedImplSP() const;

    QmlCamera *initCamera() const;
    void setInitCamera(QmlCamera *camera);
    QmlPoint *location() const;
    void setLocation(QmlPoint *location);
    double heading() const;
    void setHeading(double heading);
    double pitch() const;
    void setPitch(double pitch);
    QQmlListProperty<QObject> objects();

    Q_INVOKABLE void updateFromCamera(QmlCamera *camera);

signals:
    void initCameraChanged();
    void locationChanged();
    void headingChanged();
    void pitchChanged();

private:
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

    QMetaObject::Connection m_initCameraConnection;
};
