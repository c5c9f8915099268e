#pragma once

#include "QmlViewpoint.h"

class QmlGeometry;

// A viewpoint by bounding geometry ("ViewpointExtent"). A geometry declared inside is the extent, a Camera
// the camera; the last one declared wins.
class QmlViewpointExtent : public QmlViewpoint
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlGeometry *extent READ extent WRITE setExtent NOTIFY extentChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlViewpointExtent(QObject *parent = nullptr);
    QmlViewpointExtent(const std::shared_ptr<QGVImpl::ViewpointImpl> &viewpoint, QObject *parent);
    ~QmlViewpointExtent() override;

    void componentComplete() override;
    void setJson(const QJsonValue &json) override;
    void update() override;
    QmlEnums::ViewpointType viewpointType() const override;

    QmlGeometry *extent() const;
    void setExtent(QmlGeometry *extent);

    QQmlListProperty<QObject> objects();

signals:
    Q_REVISION(4) void extentChanged();

private:
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

    QmlGeometry *m_extent = nullptr;
    QMetaObject::Connection m_extentConnection;
};
