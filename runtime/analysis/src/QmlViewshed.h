/*
 * Declares the QML base of viewsheds, split into state per object and state shared by the
 * viewsheds. Angles, distances and outline visibility are properties with change signals and need
 * an implementation behind the object. The colours are plain invokable functions instead, usable
 * on an object made with just a parent.
 */
#pragma once

#include "QmlAnalysis.h"

#include <QColor>

namespace QGVImpl {
class ViewshedImpl;
} // namespace QGVImpl

// Base of the viewsheds ("Viewshed", also the singleton of the colours every viewshed shares, reachable
// through any viewshed too).
class QmlViewshed : public QmlAnalysis
{
    Q_OBJECT

    Q_PROPERTY(
        double horizontalAngle READ horizontalAngle WRITE setHorizontalAngle NOTIFY horizontalAngleChanged)
    Q_PROPERTY(double verticalAngle READ verticalAngle WRITE setVerticalAngle NOTIFY verticalAngleChanged)
    Q_PROPERTY(double minDistance READ minDistance WRITE setMinDistance NOTIFY minDistanceChanged)
    Q_PROPERTY(double maxDistance READ maxDistance WRITE setMaxDistance NOTIFY maxDistanceChanged)
    Q_PROPERTY(bool frustumOutlineVisible READ frustumOutlineVisible WRITE setFrustumOutlineVisible NOTIFY
            frustumOutlineVisibleChanged)

public:
    // Without implementation: the singleton.
    explicit QmlViewshed(QObject *parent = nullptr);
    // Accepts the general AnalysisImpl, so the compiler does not check that it is a viewshed;
    // rtViewshedImplSP finds that out by a cast.
    QmlViewshed(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent);
    ~QmlViewshed() override;

    // Null when there is no viewshed implementation, so test the result before use.
    QGVImpl::ViewshedImpl *rtViewshedImpl() const;
    std::shared_ptr<QGVImpl::ViewshedImpl> rtViewshedImplSP() const;

    double horizontalAngle() const;
    void setHorizontalAngle(double value);
    double verticalAngle() const;
    void setVerticalAngle(double value);
    double minDistance() const;
    void setMinDistance(double value);
    double maxDistance() const;
    void setMaxDistance(double value);
    bool frustumOutlineVisible() const;
    void setFrustumOutlineVisible(bool value);

    // Called as a function from QML, without a notify signal: a binding on visibleColor() does not
    // follow later changes.
    Q_INVOKABLE QColor visibleColor() const;
    Q_INVOKABLE void setVisibleColor(const QColor &color);
    Q_INVOKABLE QColor obstructedColor() const;
    Q_INVOKABLE void setObstructedColor(const QColor &color);
    Q_INVOKABLE QColor frustumOutlineColor() const;
    Q_INVOKABLE void setFrustumOutlineColor(const QColor &color);

signals:
    void horizontalAngleChanged();
    void verticalAngleChanged();
    void minDistanceChanged();
    void maxDistanceChanged();
    void frustumOutlineVisibleChanged();
};
