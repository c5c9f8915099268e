/*
 * Declares the QML type for a line of sight that runs between two geo elements. It adds no data
 * members: values live in the implementation object held by the base class, and the accessors find
 * it again with a cast. Properties are writable and have one change signal apiece, so QML can bind
 * to an element or to a single offset.
 */
#pragma once

#include "QmlLineOfSight.h"

namespace QGVImpl {
// A declaration is enough for the return types below. The cast itself needs the complete class and
// is therefore done in the source file.
class GeoElementLineOfSightImpl;
} // namespace QGVImpl

// A line of sight between two geo elements, each end moved by its offsets ("GeoElementLineOfSight").
class QmlGeoElementLineOfSight : public QmlLineOfSight
{
    Q_OBJECT

    Q_PROPERTY(QmlObject *observerGeoElement READ observerGeoElement WRITE setObserverGeoElement NOTIFY
            observerGeoElementChanged)
    Q_PROPERTY(QmlObject *targetGeoElement READ targetGeoElement WRITE setTargetGeoElement NOTIFY
            targetGeoElementChanged)
    Q_PROPERTY(
        double observerOffsetX READ observerOffsetX WRITE setObserverOffsetX NOTIFY observerOffsetXChanged)
    Q_PROPERTY(
        double observerOffsetY READ observerOffsetY WRITE setObserverOffsetY NOTIFY observerOffsetYChanged)
    Q_PROPERTY(
        double observerOffsetZ READ observerOffsetZ WRITE setObserverOffsetZ NOTIFY observerOffsetZChanged)
    Q_PROPERTY(double targetOffsetX READ targetOffsetX WRITE setTargetOffsetX NOTIFY targetOffsetXChanged)
    Q_PROPERTY(double targetOffsetY READ targetOffsetY WRITE setTargetOffsetY NOTIFY targetOffsetYChanged)
    Q_PROPERTY(double targetOffsetZ READ targetOffsetZ WRITE setTargetOffsetZ NOTIFY targetOffsetZChanged)

public:
    // Q_INVOKABLE lets the meta-object system build the object by type name; it starts with a
    // fresh implementation.
    Q_INVOKABLE explicit QmlGeoElementLineOfSight(QObject *parent = nullptr);
    QmlGeoElementLineOfSight(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent);
    ~QmlGeoElementLineOfSight() override;

    QGVImpl::GeoElementLineOfSightImpl *rtGeoElementLineOfSightImpl() const;
    // Holding this pointer keeps the implementation alive, and it is empty if the analysis is of
    // another type.
    std::shared_ptr<QGVImpl::GeoElementLineOfSightImpl> rtGeoElementLineOfSightImplSP() const;

    // Typed as QmlObject, so one property can carry whichever wrapper the factory returns.
    QmlObject *observerGeoElement() const;
    void setObserverGeoElement(QmlObject *element);
    QmlObject *targetGeoElement() const;
    void setTargetGeoElement(QmlObject *element);
    double observerOffsetX() const;
    void setObserverOffsetX(double value);
    double observerOffsetY() const;
    void setObserverOffsetY(double value);
    double observerOffsetZ() const;
    void setObserverOffsetZ(double value);
    double targetOffsetX() const;
    void setTargetOffsetX(double value);
    double targetOffsetY() const;
    void setTargetOffsetY(double value);
    double targetOffsetZ() const;
    void setTargetOffsetZ(double value);

signals:
    // Sent on every assignment, so receiving it does not prove that the element is a different
    // one.
    void observerGeoElementChanged();
    void targetGeoElementChanged();
    // The offset signals are sent after a change of value, and one axis does not announce another.
    void observerOffsetXChanged();
    void observerOffsetYChanged();
    void observerOffsetZChanged();
    void targetOffsetXChanged();
    void targetOffsetYChanged();
    void targetOffsetZChanged();
};
