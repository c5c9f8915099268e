/*
 * Declares the QML type for a viewshed placed by a geo element and adjusted by heading, pitch and
 * three offsets. The class stores nothing itself and reaches its values through the implementation
 * object in the base class. Since geoElement is the default property, an element declared inside
 * the viewshed in QML without a property name is assigned to it.
 */
#pragma once

#include "QmlViewshed.h"

namespace QGVImpl {
class GeoElementViewshedImpl;
} // namespace QGVImpl

// A viewshed from a geo element that may move ("GeoElementViewshed").
class QmlGeoElementViewshed : public QmlViewshed
{
    Q_OBJECT

    Q_PROPERTY(QmlObject *geoElement READ geoElement WRITE setGeoElement NOTIFY geoElementChanged)
    Q_PROPERTY(double headingOffset READ headingOffset WRITE setHeadingOffset NOTIFY headingOffsetChanged)
    Q_PROPERTY(double pitchOffset READ pitchOffset WRITE setPitchOffset NOTIFY pitchOffsetChanged)
    Q_PROPERTY(double offsetX READ offsetX WRITE setOffsetX NOTIFY offsetXChanged)
    Q_PROPERTY(double offsetY READ offsetY WRITE setOffsetY NOTIFY offsetYChanged)
    Q_PROPERTY(double offsetZ READ offsetZ WRITE setOffsetZ NOTIFY offsetZChanged)
    Q_CLASSINFO("DefaultProperty", "geoElement")

public:
    // Callable by type name through the meta-object system, and gives the viewshed an
    // implementation of its own.
    Q_INVOKABLE explicit QmlGeoElementViewshed(QObject *parent = nullptr);
    QmlGeoElementViewshed(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent);
    ~QmlGeoElementViewshed() override;

    QGVImpl::GeoElementViewshedImpl *rtGeoElementViewshedImpl() const;
    // Empty when the base class holds another kind of analysis, so test it before use.
    std::shared_ptr<QGVImpl::GeoElementViewshedImpl> rtGeoElementViewshedImplSP() const;

    QmlObject *geoElement() const;
    // Also reached when QML assigns a child through the default property.
    void setGeoElement(QmlObject *element);
    double headingOffset() const;
    void setHeadingOffset(double value);
    double pitchOffset() const;
    void setPitchOffset(double value);
    double offsetX() const;
    void setOffsetX(double value);
    double offsetY() const;
    void setOffsetY(double value);
    double offsetZ() const;
    void setOffsetZ(double value);

signals:
    // Unlike the numeric signals below, this one follows each assignment, changed or not.
    void geoElementChanged();
    void headingOffsetChanged();
    void pitchOffsetChanged();
    void offsetXChanged();
    void offsetYChanged();
    void offsetZChanged();
};
