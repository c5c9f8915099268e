/*
 * Declares the QML faces of the three barrier kinds: points, lines and areas. Each class holds a
 * shared core implementation that its properties read and write, and can be made empty from QML or
 * around an implementation that exists already. All three share name, geometry and barrier type;
 * the point barrier adds curb approach, location status and a cost per attribute, while the other
 * two have a scale factor per attribute. The specialisations at the end convert wrappers to
 * implementations for generic code.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"
#include "QmlUtility.h"

#include <memory>

namespace QGVImpl {
// Forward declarations are enough, as the header only holds and returns pointers to these classes.
class PointBarrierImpl;
class PolygonBarrierImpl;
class PolylineBarrierImpl;
} // namespace QGVImpl

class QmlPoint;
class QmlPolygon;
class QmlPolyline;

// A point barrier ("PointBarrier"); a Point declared inside is its geometry.
class QmlPointBarrier : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "geometry")

    Q_PROPERTY(QmlEnums::CurbApproach curbApproach READ curbApproach WRITE setCurbApproach NOTIFY
            curbApproachChanged)
    Q_PROPERTY(QmlEnums::LocationStatus locationStatus READ locationStatus NOTIFY locationStatusChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged REVISION 3)
    Q_PROPERTY(QmlPoint *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    Q_PROPERTY(
        QmlEnums::BarrierType barrierType READ barrierType WRITE setBarrierType NOTIFY barrierTypeChanged)

public:
    // Invokable, so that the meta-object system can also construct a barrier.
    Q_INVOKABLE explicit QmlPointBarrier(QObject *parent = nullptr);
    // Shares the implementation given; null is allowed and gives a new, empty barrier.
    QmlPointBarrier(const std::shared_ptr<QGVImpl::PointBarrierImpl> &impl, QObject *parent);
    ~QmlPointBarrier() override;

    // The same implementation seen as the base type, for code that handles any kind of object.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // A borrowed pointer that does not keep the barrier alive; take the shared pointer below to
    // hold it longer than the wrapper.
    QGVImpl::PointBarrierImpl *rtPointBarrierImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PointBarrierImpl> rtPointBarrierImplSP() const { return m_impl; }

    QmlEnums::CurbApproach curbApproach() const;
    void setCurbApproach(QmlEnums::CurbApproach value);
    // Read-only for QML: there is no setter.
    QmlEnums::LocationStatus locationStatus() const;
    QString name() const;
    void setName(const QString &value);
    // A new object on every read; null when none.
    QmlPoint *geometry() const;
    // Follows later changes of the object given. Null clears the geometry and ends the following.
    // Signals on every call, even for the same object.
    void setGeometry(QmlPoint *geometry);
    QmlEnums::BarrierType barrierType() const;
    // Signals only when the value differs from the present one.
    void setBarrierType(QmlEnums::BarrierType value);

    // Costs are kept per attribute name and are methods, not a property, so QML cannot bind to
    // them and no signal tells of a change.
    Q_INVOKABLE double addedCost(const QString &attributeName) const;
    Q_INVOKABLE void setAddedCost(const QString &attributeName, double addedCost);

signals:
    void curbApproachChanged();
    void locationStatusChanged();
    // Carries the same revision as the name property, so that QML sees both or neither, depending
    // on the version it imports. Change the two together.
    Q_REVISION(3) void nameChanged();
    void geometryChanged();
    void barrierTypeChanged();

private:
    // Set by both constructors and never null afterwards.
    std::shared_ptr<QGVImpl::PointBarrierImpl> m_impl;
};

// A line barrier ("PolylineBarrier"); a Polyline declared inside is its geometry.
class QmlPolylineBarrier : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "geometry")

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged REVISION 3)
    Q_PROPERTY(QmlPolyline *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    Q_PROPERTY(
        QmlEnums::BarrierType barrierType READ barrierType WRITE setBarrierType NOTIFY barrierTypeChanged)

public:
    Q_INVOKABLE explicit QmlPolylineBarrier(QObject *parent = nullptr);
    // Null is replaced by a new implementation, as for the point barrier.
    QmlPolylineBarrier(const std::shared_ptr<QGVImpl::PolylineBarrierImpl> &impl, QObject *parent);
    ~QmlPolylineBarrier() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::PolylineBarrierImpl *rtPolylineBarrierImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PolylineBarrierImpl> rtPolylineBarrierImplSP() const { return m_impl; }

    QString name() const;
    void setName(const QString &value);
    // A new object on every read; null when none.
    QmlPolyline *geometry() const;
    // Null clears the geometry and its link; any other object is followed from then on.
    void setGeometry(QmlPolyline *geometry);
    QmlEnums::BarrierType barrierType() const;
    void setBarrierType(QmlEnums::BarrierType value);

    Q_INVOKABLE double scaleFactorForCost(const QString &attributeName) const;
    // Sets the factor for one attribute name and raises no signal.
    Q_INVOKABLE void setScaleFactorForCost(const QString &attributeName, double scaleFactorForCost);

signals:
    Q_REVISION(3) void nameChanged();
    void geometryChanged();
    void barrierTypeChanged();

private:
    // Shared with whoever took rtPolylineBarrierImplSP(), so it may live longer than this wrapper.
    std::shared_ptr<QGVImpl::PolylineBarrierImpl> m_impl;
};

// A area barrier ("PolygonBarrier"); a Polygon declared inside is its geometry.
class QmlPolygonBarrier : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "geometry")

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged REVISION 3)
    Q_PROPERTY(QmlPolygon *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    Q_PROPERTY(
        QmlEnums::BarrierType barrierType READ barrierType WRITE setBarrierType NOTIFY barrierTypeChanged)

public:
    Q_INVOKABLE explicit QmlPolygonBarrier(QObject *parent = nullptr);
    // Several wrappers may share one implementation; a write through one of them signals only on
    // that wrapper here.
    QmlPolygonBarrier(const std::shared_ptr<QGVImpl::PolygonBarrierImpl> &impl, QObject *parent);
    ~QmlPolygonBarrier() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::PolygonBarrierImpl *rtPolygonBarrierImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PolygonBarrierImpl> rtPolygonBarrierImplSP() const { return m_impl; }

    QString name() const;
    void setName(const QString &value);
    // A new object on every read; null when none.
    QmlPolygon *geometry() const;
    // Has the same null and following rules as the other barriers.
    void setGeometry(QmlPolygon *geometry);
    QmlEnums::BarrierType barrierType() const;
    void setBarrierType(QmlEnums::BarrierType value);

    Q_INVOKABLE double scaleFactorForCost(const QString &attributeName) const;
    // Like the line barrier's, one factor per attribute name, written without a signal.
    Q_INVOKABLE void setScaleFactorForCost(const QString &attributeName, double scaleFactorForCost);

signals:
    Q_REVISION(3) void nameChanged();
    void geometryChanged();
    void barrierTypeChanged();

private:
    std::shared_ptr<QGVImpl::PolygonBarrierImpl> m_impl;
};

// Barrier lists handed to parameters.
template<>
std::shared_ptr<QGVImpl::PointBarrierImpl> toTypeImplSP<QGVImpl::PointBarrierImpl, QmlPointBarrier>(
    QmlPointBarrier *wrapper);
// A specialisation must be declared before its first use, so these stand in the header rather than
// only beside their definitions.
template<>
std::shared_ptr<QGVImpl::PolylineBarrierImpl> toTypeImplSP<QGVImpl::PolylineBarrierImpl, QmlPolylineBarrier>(
    QmlPolylineBarrier *wrapper);
template<>
std::shared_ptr<QGVImpl::PolygonBarrierImpl> toTypeImplSP<QGVImpl::PolygonBarrierImpl, QmlPolygonBarrier>(
    QmlPolygonBarrier *wrapper);
