#pragma once

#include "QmlUnit.h"

namespace QGVImpl {
class AreaUnitImpl;
} // namespace QGVImpl

// A unit of area ("AreaUnit"); 109404 by default. Conversions with a null unit give NaN.
class QmlAreaUnit : public QmlUnit
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::AreaUnitId areaUnitId READ areaUnitId WRITE setAreaUnitId NOTIFY areaUnitIdChanged)

public:
    Q_INVOKABLE explicit QmlAreaUnit(QObject *parent = nullptr);
    QmlAreaUnit(QmlEnums::AreaUnitId id, QObject *parent);
    QmlAreaUnit(const std::shared_ptr<QGVImpl::AreaUnitImpl> &unit, QObject *parent);
    // A unit of another class is taken by its ID.
    QmlAreaUnit(const std::shared_ptr<QGVImpl::UnitImpl> &unit, QObject *parent);
    ~QmlAreaUnit() override;

    void componentComplete() override;
    void setUnitId(int unitId) override;

    QmlEnums::AreaUnitId areaUnitId() const;
    void setAreaUnitId(QmlEnums::AreaUnitId id);

    Q_INVOKABLE double convertFromSquareMeters(double squareMeters) const;
    Q_INVOKABLE double convertToSquareMeters(double unitValue) const;
    Q_INVOKABLE double convertFrom(QmlAreaUnit *fromUnit, double area) const;
    Q_INVOKABLE double convertTo(QmlAreaUnit *toUnit, double area) const;

    QGVImpl::AreaUnitImpl *rtAreaUnitImpl();
    const QGVImpl::AreaUnitImpl *rtAreaUnitImpl() const;
    std::shared_ptr<QGVImpl::AreaUnitImpl> rtAreaUnitImplSP() const;

signals:
    Q_REVISION(4) void areaUnitIdChanged();
};
