/*
 * Declares the length unit type for QML, adding an enum form of the unit ID and conversions to the
 * general unit. The stored unit lives in the base class, so this class has no data of its own.
 */
#pragma once

#include "QmlUnit.h"

namespace QGVImpl {
class LinearUnitImpl;
} // namespace QGVImpl

// A unit of length ("LinearUnit"); 9001 by default. Conversions with a null unit give NaN.
class QmlLinearUnit : public QmlUnit
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::LinearUnitId linearUnitId READ linearUnitId WRITE setLinearUnitId NOTIFY
            linearUnitIdChanged)

public:
    Q_INVOKABLE explicit QmlLinearUnit(QObject *parent = nullptr);
    QmlLinearUnit(QmlEnums::LinearUnitId id, QObject *parent);
    // Null is accepted and gives the default unit.
    QmlLinearUnit(const std::shared_ptr<QGVImpl::LinearUnitImpl> &unit, QObject *parent);
    // A unit of another class is taken by its ID.
    QmlLinearUnit(const std::shared_ptr<QGVImpl::UnitImpl> &unit, QObject *parent);
    ~QmlLinearUnit() override;

    void componentComplete() override;
    // Overridden so that an ID set through the base class also produces a linear core unit.
    void setUnitId(int unitId) override;

    QmlEnums::LinearUnitId linearUnitId() const;
    void setLinearUnitId(QmlEnums::LinearUnitId id);

    Q_INVOKABLE double convertFromMeters(double meters) const;
    Q_INVOKABLE double convertToMeters(double unitValue) const;
    Q_INVOKABLE double convertFrom(QmlLinearUnit *fromUnit, double value) const;
    Q_INVOKABLE double convertTo(QmlLinearUnit *toUnit, double value) const;

    QGVImpl::LinearUnitImpl *rtLinearUnitImpl();
    const QGVImpl::LinearUnitImpl *rtLinearUnitImpl() const;
    std::shared_ptr<QGVImpl::LinearUnitImpl> rtLinearUnitImplSP() const;

signals:
    // Q_REVISION limits the signal in QML to type registrations of revision 4 or later.
    Q_REVISION(4) void linearUnitIdChanged();
};
