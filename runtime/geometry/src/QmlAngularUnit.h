/*
 * Gives QML a settable angular unit ID and conversions to and from radians or between two
 * wrappers. Writing the ID property ends in setUnitId, so it replaces the core unit held by the
 * base class.
 */
#pragma once

#include "QmlUnit.h"

namespace QGVImpl {
class AngularUnitImpl;
} // namespace QGVImpl

// A unit of angle ("AngularUnit"); 9101 by default. Conversions with a null unit give NaN.
class QmlAngularUnit : public QmlUnit
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::AngularUnitId angularUnitId READ angularUnitId WRITE setAngularUnitId NOTIFY
            angularUnitIdChanged)

public:
    Q_INVOKABLE explicit QmlAngularUnit(QObject *parent = nullptr);
    QmlAngularUnit(QmlEnums::AngularUnitId id, QObject *parent);
    QmlAngularUnit(const std::shared_ptr<QGVImpl::AngularUnitImpl> &unit, QObject *parent);
    // A unit of another class is taken by its ID.
    QmlAngularUnit(const std::shared_ptr<QGVImpl::UnitImpl> &unit, QObject *parent);
    ~QmlAngularUnit() override;

    void componentComplete() override;
    // Virtual in the base, so a change made through a QmlUnit pointer also yields an angular unit.
    void setUnitId(int unitId) override;

    QmlEnums::AngularUnitId angularUnitId() const;
    void setAngularUnitId(QmlEnums::AngularUnitId id);

    Q_INVOKABLE double convertFromRadians(double radians) const;
    Q_INVOKABLE double convertToRadians(double unitValue) const;
    Q_INVOKABLE double convertFrom(QmlAngularUnit *fromUnit, double angle) const;
    Q_INVOKABLE double convertTo(QmlAngularUnit *toUnit, double angle) const;

    QGVImpl::AngularUnitImpl *rtAngularUnitImpl();
    const QGVImpl::AngularUnitImpl *rtAngularUnitImpl() const;
    std::shared_ptr<QGVImpl::AngularUnitImpl> rtAngularUnitImplSP() const;

signals:
    // The revision limits the signal to QML imports that register revision 4 of the type.
    Q_REVISION(4) void angularUnitIdChanged();
};
