/*
 * Turns a unit ID into its kind, its factor to the kind's base unit and its names. A table of
 * listed units is asked first and PROJ's database second: a listed unit has its display texts from
 * the table, and its factor and name from there or from PROJ; an unlisted one has only what PROJ
 * knows. The factory finds the kind an ID names and makes the subclass for it. The constructor
 * compares the kind it is given with the kind it finds, and on a mismatch leaves the factor NaN
 * and the names empty.
 */
#include "UnitImpl.h"

#include "AngularUnitImpl.h"
#include "AreaUnitImpl.h"
#include "LinearUnitImpl.h"
#include "ProjContext.h"

#include <QByteArray>
#include <QtMath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::UnitType;

namespace {

struct KnownUnit
{
    int id;
    UnitType kind;
    // 0 takes PROJ's factor and name.
    double factor;
    // Null in the rows whose factor is 0; the constructor reads it only when the factor is
    // positive.
    const char *name;
    const char *displayName;
    const char *pluralDisplayName;
    const char *abbreviation;
};

// Factors are in metres or square metres, the base units of the rows that have one: a square foot
// is 0.3048 * 0.3048 = 0.09290304 square metres. A row with a factor needs a name too, as PROJ is
// not asked for it.
const KnownUnit s_knownUnits[] = {
    { 9001, UnitType::UnitTypeLinearUnit, 0, nullptr, "Meter", "Meters", "m" },
    { 1033, UnitType::UnitTypeLinearUnit, 0, nullptr, "Centimeter", "Centimeters", "cm" },
    { 9002, UnitType::UnitTypeLinearUnit, 0, nullptr, "Foot", "Feet", "ft" },
    { 109008, UnitType::UnitTypeLinearUnit, 0.0254, "inch", "Inch", "Inches", "in" },
    { 9036, UnitType::UnitTypeLinearUnit, 0, nullptr, "Kilometer", "Kilometers", "km" },
    { 9093, UnitType::UnitTypeLinearUnit, 0, nullptr, "Mile", "Miles", "mi" },
    { 1025, UnitType::UnitTypeLinearUnit, 0, nullptr, "Millimeter", "Millimeters", "mm" },
    { 9030, UnitType::UnitTypeLinearUnit, 0, nullptr, "Nautical Mile", "Nautical Miles", "nmi" },
    { 9096, UnitType::UnitTypeLinearUnit, 0, nullptr, "Yard", "Yards", "yd" },
    { 9102, UnitType::UnitTypeAngularUnit, 0, nullptr, "Degree", "Degrees", "deg" },
    { 9105, UnitType::UnitTypeAngularUnit, 0, nullptr, "Grad", "Grads", "grad" },
    { 9101, UnitType::UnitTypeAngularUnit, 0, nullptr, "Radian", "Radians", "rad" },
    { 9103, UnitType::UnitTypeAngularUnit, 0, nullptr, "Minute", "Minutes", "min" },
    { 9104, UnitType::UnitTypeAngularUnit, 0, nullptr, "Second", "Seconds", "sec" },
    { 109402, UnitType::UnitTypeAreaUnit, 4046.8564224, "acre", "Acre", "Acres", "ac" },
    { 109401, UnitType::UnitTypeAreaUnit, 10000, "hectare", "Hectare", "Hectares", "ha" },
    { 109451, UnitType::UnitTypeAreaUnit, 1e-4, "square centimetre", "Square Centimeter",
        "Square Centimeters", "sq cm" },
    { 109450, UnitType::UnitTypeAreaUnit, 1e-2, "square decimetre", "Square Decimeter", "Square Decimeters",
        "sq dm" },
    { 109405, UnitType::UnitTypeAreaUnit, 0.09290304, "square foot", "Square Foot", "Square Feet", "sq ft" },
    { 109414, UnitType::UnitTypeAreaUnit, 1e6, "square kilometre", "Square Kilometer", "Square Kilometers",
        "sq km" },
    { 109404, UnitType::UnitTypeAreaUnit, 1, "square metre", "Square Meter", "Square Meters", "sq m" },
    { 109452, UnitType::UnitTypeAreaUnit, 1e-6, "square millimetre", "Square Millimeter",
        "Square Millimeters", "sq mm" },
    { 109439, UnitType::UnitTypeAreaUnit, 2589988.110336, "square mile", "Square Mile", "Square Miles",
        "sq mi" },
    { 109442, UnitType::UnitTypeAreaUnit, 0.83612736, "square yard", "Square Yard", "Square Yards", "sq yd" },
};

// A linear search that gives a pointer into the static table, valid for the life of the process,
// or null for an unlisted ID.
const KnownUnit *knownUnit(int id)
{
    for (const KnownUnit &unit : s_knownUnits) {
        if (unit.id == id)
            return &unit;
    }
    return nullptr;
}

// What PROJ says of an ID. The defaults are the answer for an unknown one: no kind, NaN, no name.
struct DatabaseUnit
{
    UnitType kind = UnitType::UnitTypeUnknown;
    double factor = qQNaN();
    QString name;
};

// Gives linear and angular units only. PROJ's other categories come back as unknown with no
// factor, so area units can come from the table alone.
DatabaseUnit databaseUnit(int id)
{
    DatabaseUnit unit;
    if (id <= 0)
        return unit;
    const char *name = nullptr;
    const char *category = nullptr;
    double factor = 0;
    const QByteArray code = QByteArray::number(id);
    if (!proj_uom_get_info_from_database(
            ProjContext::current(), "EPSG", code.constData(), &name, &factor, &category))
        return unit;
    // Compared as a QByteArray, by content; == on the bare char pointer would compare addresses.
    const QByteArray kind(category);
    if (kind == "linear")
        unit.kind = UnitType::UnitTypeLinearUnit;
    else if (kind == "angular")
        unit.kind = UnitType::UnitTypeAngularUnit;
    else
        return unit;
    unit.factor = factor;
    unit.name = QString::fromUtf8(name);
    return unit;
}

} // namespace

UnitImpl::UnitImpl(int unitId, UnitType kind)
    : m_unitId(unitId)
    , m_factor(qQNaN())
{
    // The ID is stored before any check, so each early return below leaves a unit that keeps its
    // number but has a NaN factor and empty names.
    if (const KnownUnit *known = knownUnit(unitId)) {
        if (known->kind != kind)
            return;
        if (known->factor > 0) {
            m_factor = known->factor;
            m_name = QString::fromLatin1(known->name);
        } else {
            // The table has no factor here, so PROJ must know the ID and agree on the kind. If
            // not, the display texts stay empty as well, although the table has them.
            const DatabaseUnit unit = databaseUnit(unitId);
            if (unit.kind != kind)
                return;
            m_factor = unit.factor;
            m_name = unit.name;
        }
        m_displayName = QString::fromLatin1(known->displayName);
        m_pluralDisplayName = QString::fromLatin1(known->pluralDisplayName);
        m_abbreviation = QString::fromLatin1(known->abbreviation);
        return;
    }
    const DatabaseUnit unit = databaseUnit(unitId);
    if (unit.kind != kind)
        return;
    // An unlisted unit shows PROJ's name in singular and plural alike and has no abbreviation.
    m_factor = unit.factor;
    m_name = unit.name;
    m_displayName = unit.name;
    m_pluralDisplayName = unit.name;
}

UnitImpl::~UnitImpl() = default;

UnitType UnitImpl::unitType() const
{
    return UnitType::UnitTypeUnknown;
}

// Asks the table first, which spares the database query for listed units and is the only way to
// recognise area units and inches (109008).
UnitType UnitImpl::unitTypeOf(int unitId)
{
    if (const KnownUnit *known = knownUnit(unitId))
        return known->kind;
    return databaseUnit(unitId).kind;
}

std::shared_ptr<UnitImpl> UnitImpl::fromUnitId(int unitId)
{
    switch (unitTypeOf(unitId)) {
    case UnitType::UnitTypeLinearUnit:
        return std::make_shared<LinearUnitImpl>(unitId);
    case UnitType::UnitTypeAngularUnit:
        return std::make_shared<AngularUnitImpl>(unitId);
    case UnitType::UnitTypeAreaUnit:
        return std::make_shared<AreaUnitImpl>(unitId);
    case UnitType::UnitTypeUnknown:
        break;
    }
    return nullptr;
}

} // namespace QGVImpl
