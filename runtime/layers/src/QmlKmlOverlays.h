/*
 * Lets QML read the drawing settings of the two overlay kinds that have values beyond those of a
 * plain node. Neither class adds a data member: the state lives in the core node held by
 * QmlKmlNode, reached through a cast to the overlay kind. The properties are CONSTANT, so a QML
 * binding reads them without being told of later changes.
 */
#pragma once

#include "QmlKmlNode.h"

namespace QGVImpl {
class KmlGroundOverlayImpl;
class KmlScreenOverlayImpl;
} // namespace QGVImpl

class QmlGeometry;

// A ground overlay ("KmlGroundOverlay"): an image placed on the ground by a polygon.
class QmlKmlGroundOverlay : public QmlKmlNode
{
    Q_OBJECT

    Q_PROPERTY(double altitude READ altitude CONSTANT)
    Q_PROPERTY(QmlEnums::KmlAltitudeMode altitudeMode READ altitudeMode CONSTANT)
    Q_PROPERTY(QColor color READ color CONSTANT)
    Q_PROPERTY(int drawOrder READ drawOrder CONSTANT)
    // A new wrapper on every read.
    Q_PROPERTY(QmlGeometry *geometry READ geometry CONSTANT)
    Q_PROPERTY(double rotation READ rotation CONSTANT)

public:
    QmlKmlGroundOverlay(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent);
    ~QmlKmlGroundOverlay() override;

    // Borrowed, not owned: do not keep it beyond the life of this wrapper unless something else
    // holds the core node; take the shared pointer below for that.
    QGVImpl::KmlGroundOverlayImpl *rtKmlGroundOverlayImpl() const;
    std::shared_ptr<QGVImpl::KmlGroundOverlayImpl> rtKmlGroundOverlayImplSP() const;

    double altitude() const;
    QmlEnums::KmlAltitudeMode altitudeMode() const;
    QColor color() const;
    int drawOrder() const;
    QmlGeometry *geometry() const;
    double rotation() const;
};

// A screen overlay ("KmlScreenOverlay").
class QmlKmlScreenOverlay : public QmlKmlNode
{
    Q_OBJECT

    Q_PROPERTY(QColor color READ color CONSTANT)
    Q_PROPERTY(int drawOrder READ drawOrder CONSTANT)

public:
    // Accepts the general node type and does not check the kind; a node that is no screen overlay
    // shows up later as null from rtKmlScreenOverlayImpl().
    QmlKmlScreenOverlay(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent);
    ~QmlKmlScreenOverlay() override;

    QGVImpl::KmlScreenOverlayImpl *rtKmlScreenOverlayImpl() const;
    std::shared_ptr<QGVImpl::KmlScreenOverlayImpl> rtKmlScreenOverlayImplSP() const;

    QColor color() const;
    int drawOrder() const;
};
