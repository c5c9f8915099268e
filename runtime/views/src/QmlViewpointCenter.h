#pragma once

#include "QmlViewpoint.h"

class QmlPoint;

// A viewpoint by centre point and target scale ("ViewpointCenter"). A Point declared inside is the centre,
// a Camera the camera; the last one declared wins.
class QmlViewpointCenter : public QmlViewpoint
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    // Null when the viewpoint's target geometry is no point (JSON of an extent viewpoint).
    Q_PROPERTY(QmlPoint *center READ center WRITE setCenter NOTIFY centerChanged)
    Q_PROPERTY(double targetScale READ targetScale WRITE setTargetScale NOTIFY targetScaleChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlViewpointCenter(QObject *parent = nullptr);
    QmlViewpointCenter(const std::shared_ptr<QGVImpl::ViewpointImpl> &viewpoint, QObject *parent);
    ~QmlViewpointCenter() override;

    void componentComplete() override;
    void setJson(const QJsonValue &json) override;
    void update() override;
    QmlEnums::ViewpointType viewpointType() const override;

    QmlPoint *center() const;
    void setCenter(QmlPoint *center);
    double targetScale() const;
    void setTargetScale(double targetScale);

    // The centre (and rotation) at the given scale; null without a centre.
    std::shared_ptr<QGVImpl::ViewpointImpl> toViewpointCurrentScale(double scale) const;

    QQmlListProperty<QObject> objects();

signals:
    Q_REVISION(4) void centerChanged();
    Q_REVISION(4) void targetScaleChanged();

private:
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

    QmlPoint *m_center = nullptr;
    double m_targetScale = NaN;
    QMetaObject::Connection m_centerConnection;
};
