/*
 * Carries the mariner's chart display choices between QML and the core settings object. No value
 * is cached here: a getter asks the core each time, and a setter hands the matching core getter,
 * core setter and change signal to encSetSetting(), which decides whether anything happens. Enums
 * are cast between the QML and the core type on the way. Without a core object, setters do nothing
 * and getters return a fallback: the zero enum value, false or NaN.
 */
#include "QmlEncMarinerSettings.h"

#include "EncDisplayCategoriesImpl.h"
#include "EncMarinerSettingsImpl.h"
#include "QmlEncDisplayCategories.h"
#include "QmlEncSettingSetter.h"

QmlEncMarinerSettings::QmlEncMarinerSettings(
    const std::shared_ptr<QGVImpl::EncMarinerSettingsImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Tells the core object which wrapper stands for it, so that wrap() can hand out this one
    // again.
    if (m_impl)
        m_impl->setOuter(this);
}

QmlEncMarinerSettings::~QmlEncMarinerSettings() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlEncMarinerSettings::rtObjectImplSP() const
{
    return m_impl;
}

// Callers should come through here rather than use the constructor, which registers a further
// wrapper with the core object on each call.
QmlEncMarinerSettings *QmlEncMarinerSettings::wrap(
    const std::shared_ptr<QGVImpl::EncMarinerSettingsImpl> &impl)
{
    return wrapperFor<QmlEncMarinerSettings>(impl);
}

void QmlEncMarinerSettings::resetToDefaults()
{
    // Nothing needs refreshing in the wrapper afterwards, since the next read of a setting goes to
    // the core.
    if (m_impl)
        m_impl->resetToDefaults();
}

QmlEncDisplayCategories *QmlEncMarinerSettings::displayCategories() const
{
    // The categories are a separate core object with a wrapper of their own, looked up again on
    // each read.
    return m_impl ? QmlEncDisplayCategories::wrap(m_impl->displayCategories()) : nullptr;
}

// The cast goes by number, so the QML enum must keep the same numbers as the core enum. A core
// value numbered 1 comes out as the QML enumerator numbered 1, whatever its name. Without a core
// object the result is the value numbered 0.
QmlEnums::EncAreaSymbolizationType QmlEncMarinerSettings::areaSymbolizationType() const
{
    return m_impl ? static_cast<QmlEnums::EncAreaSymbolizationType>(m_impl->areaSymbolizationType())
                  : QmlEnums::EncAreaSymbolizationType();
}

void QmlEncMarinerSettings::setAreaSymbolizationType(QmlEnums::EncAreaSymbolizationType value)
{
    // Needs no null check, as encSetSetting() returns at once for a null core object. The value is
    // cast first because the template deduces one type from the core getter, the core setter and
    // the value; passing the QML enum would not compile.
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::areaSymbolizationType,
        &QGVImpl::EncMarinerSettingsImpl::setAreaSymbolizationType,
        static_cast<Qelvo::TerrikRuntime::EncAreaSymbolizationType>(value),
        &QmlEncMarinerSettings::areaSymbolizationTypeChanged);
}

QmlEnums::EncColorScheme QmlEncMarinerSettings::colorScheme() const
{
    return m_impl ? static_cast<QmlEnums::EncColorScheme>(m_impl->colorScheme()) : QmlEnums::EncColorScheme();
}

// The comparison is made between core enum values, after the cast, so choosing the current scheme
// again neither reaches the core setter nor emits.
void QmlEncMarinerSettings::setColorScheme(QmlEnums::EncColorScheme value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::colorScheme,
        &QGVImpl::EncMarinerSettingsImpl::setColorScheme,
        static_cast<Qelvo::TerrikRuntime::EncColorScheme>(value), &QmlEncMarinerSettings::colorSchemeChanged);
}

bool QmlEncMarinerSettings::dataQuality() const
{
    // False can mean either that the setting is off or that there is no core object.
    return m_impl ? m_impl->dataQuality() : false;
}

void QmlEncMarinerSettings::setDataQuality(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::dataQuality,
        &QGVImpl::EncMarinerSettingsImpl::setDataQuality, value, &QmlEncMarinerSettings::dataQualityChanged);
}

double QmlEncMarinerSettings::deepContour() const
{
    // NaN marks a missing core object, which a depth of 0 could not do.
    return m_impl ? m_impl->deepContour() : qQNaN();
}

// The comparison is exact, with no tolerance. If the core holds 30, setting 30 does nothing, while
// 30.5 calls the core setter and then emits. NaN equals nothing, not even a stored NaN, so it is
// passed on and signalled every time.
void QmlEncMarinerSettings::setDeepContour(double value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::deepContour,
        &QGVImpl::EncMarinerSettingsImpl::setDeepContour, value, &QmlEncMarinerSettings::deepContourChanged);
}

QmlEnums::EncDisplayDepthUnits QmlEncMarinerSettings::displayDepthUnits() const
{
    return m_impl ? static_cast<QmlEnums::EncDisplayDepthUnits>(m_impl->displayDepthUnits())
                  : QmlEnums::EncDisplayDepthUnits();
}

// The signal follows the core setter, so a handler that reads the property back gets what the core
// then holds.
void QmlEncMarinerSettings::setDisplayDepthUnits(QmlEnums::EncDisplayDepthUnits value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::displayDepthUnits,
        &QGVImpl::EncMarinerSettingsImpl::setDisplayDepthUnits,
        static_cast<Qelvo::TerrikRuntime::EncDisplayDepthUnits>(value),
        &QmlEncMarinerSettings::displayDepthUnitsChanged);
}

bool QmlEncMarinerSettings::displayNobjnm() const
{
    return m_impl ? m_impl->displayNobjnm() : false;
}

void QmlEncMarinerSettings::setDisplayNobjnm(bool value)
{
    // Getter, setter and signal must name the same setting. The bool settings share their
    // signatures, so a mix-up would still compile and would compare with, or write to, another
    // setting.
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::displayNobjnm,
        &QGVImpl::EncMarinerSettingsImpl::setDisplayNobjnm, value,
        &QmlEncMarinerSettings::displayNobjnmChanged);
}

bool QmlEncMarinerSettings::honorScamin() const
{
    return m_impl ? m_impl->honorScamin() : false;
}

void QmlEncMarinerSettings::setHonorScamin(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::honorScamin,
        &QGVImpl::EncMarinerSettingsImpl::setHonorScamin, value, &QmlEncMarinerSettings::honorScaminChanged);
}

bool QmlEncMarinerSettings::isolatedDangers() const
{
    return m_impl ? m_impl->isolatedDangers() : false;
}

// Turning this on when it is already on emits nothing, so a handler cannot count on one signal per
// assignment.
void QmlEncMarinerSettings::setIsolatedDangers(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::isolatedDangers,
        &QGVImpl::EncMarinerSettingsImpl::setIsolatedDangers, value,
        &QmlEncMarinerSettings::isolatedDangersChanged);
}

bool QmlEncMarinerSettings::labelContours() const
{
    return m_impl ? m_impl->labelContours() : false;
}

// Independent of the safety contour labels: this writes one core value and emits one signal, and
// leaves the other setting as it is.
void QmlEncMarinerSettings::setLabelContours(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::labelContours,
        &QGVImpl::EncMarinerSettingsImpl::setLabelContours, value,
        &QmlEncMarinerSettings::labelContoursChanged);
}

bool QmlEncMarinerSettings::labelSafetyContours() const
{
    return m_impl ? m_impl->labelSafetyContours() : false;
}

void QmlEncMarinerSettings::setLabelSafetyContours(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::labelSafetyContours,
        &QGVImpl::EncMarinerSettingsImpl::setLabelSafetyContours, value,
        &QmlEncMarinerSettings::labelSafetyContoursChanged);
}

bool QmlEncMarinerSettings::lowAccuracy() const
{
    return m_impl ? m_impl->lowAccuracy() : false;
}

void QmlEncMarinerSettings::setLowAccuracy(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::lowAccuracy,
        &QGVImpl::EncMarinerSettingsImpl::setLowAccuracy, value, &QmlEncMarinerSettings::lowAccuracyChanged);
}

// Depends on matching enum numbers, as the area symbolization type does.
QmlEnums::EncPointSymbolizationType QmlEncMarinerSettings::pointSymbolizationType() const
{
    return m_impl ? static_cast<QmlEnums::EncPointSymbolizationType>(m_impl->pointSymbolizationType())
                  : QmlEnums::EncPointSymbolizationType();
}

void QmlEncMarinerSettings::setPointSymbolizationType(QmlEnums::EncPointSymbolizationType value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::pointSymbolizationType,
        &QGVImpl::EncMarinerSettingsImpl::setPointSymbolizationType,
        static_cast<Qelvo::TerrikRuntime::EncPointSymbolizationType>(value),
        &QmlEncMarinerSettings::pointSymbolizationTypeChanged);
}

double QmlEncMarinerSettings::safetyContour() const
{
    return m_impl ? m_impl->safetyContour() : qQNaN();
}

// Passes the value on as given; it is neither clamped nor compared here with the shallow or the
// deep contour.
void QmlEncMarinerSettings::setSafetyContour(double value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::safetyContour,
        &QGVImpl::EncMarinerSettingsImpl::setSafetyContour, value,
        &QmlEncMarinerSettings::safetyContourChanged);
}

double QmlEncMarinerSettings::shallowContour() const
{
    return m_impl ? m_impl->shallowContour() : qQNaN();
}

// Changes this contour only; the safety and deep contours keep their values and their signals stay
// silent.
void QmlEncMarinerSettings::setShallowContour(double value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::shallowContour,
        &QGVImpl::EncMarinerSettingsImpl::setShallowContour, value,
        &QmlEncMarinerSettings::shallowContourChanged);
}

bool QmlEncMarinerSettings::shallowDepthPattern() const
{
    return m_impl ? m_impl->shallowDepthPattern() : false;
}

void QmlEncMarinerSettings::setShallowDepthPattern(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::shallowDepthPattern,
        &QGVImpl::EncMarinerSettingsImpl::setShallowDepthPattern, value,
        &QmlEncMarinerSettings::shallowDepthPatternChanged);
}

bool QmlEncMarinerSettings::twoDepthShades() const
{
    return m_impl ? m_impl->twoDepthShades() : false;
}

// For example, with false in the core, setting true stores it and emits once; a second true finds
// the values equal and stops.
void QmlEncMarinerSettings::setTwoDepthShades(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncMarinerSettingsImpl::twoDepthShades,
        &QGVImpl::EncMarinerSettingsImpl::setTwoDepthShades, value,
        &QmlEncMarinerSettings::twoDepthShadesChanged);
}
