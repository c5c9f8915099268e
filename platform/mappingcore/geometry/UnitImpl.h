#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

// A unit of measure by its ID. EPSG units take their factor and name from PROJ's database; inches
// (109008) and the area units (1094xx) are the core's own. Display names and abbreviations are the core's
// for the units it lists, PROJ's name otherwise. An ID that names no unit of the object's kind (an
// angular ID given to a linear unit, an unknown ID) keeps its number, has no names and converts every
// value to NaN.
class UnitImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ~UnitImpl() override;

    // A unit of the kind its ID names; null for an ID of no known kind.
    static std::shared_ptr<UnitImpl> fromUnitId(int unitId);
    // The kind an ID names; unknown for none.
    static Qelvo::TerrikRuntime::UnitType unitTypeOf(int unitId);

    int unitId() const { return m_unitId; }
    virtual Qelvo::TerrikRuntime::UnitType unitType() const;
    QString name() const { return m_name; }
    QString displayName() const { return m_displayName; }
    QString pluralDisplayName() const { return m_pluralDisplayName; }
    QString abbreviation() const { return m_abbreviation; }

protected:
    UnitImpl(int unitId, Qelvo::TerrikRuntime::UnitType kind);

    // How many of the kind's base unit (metre, radian, square metre) one of this unit is; NaN when unknown.
    double factor() const { return m_factor; }

private:
    int m_unitId = -1;
    double m_factor;
    QString m_name;
    QString m_displayName;
    QString m_pluralDisplayName;
    QString m_abbreviation;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::UnitImpl>)
