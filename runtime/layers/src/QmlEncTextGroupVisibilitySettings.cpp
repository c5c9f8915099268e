/*
 * Lets QML switch groups of chart text on and off. Each group is one bool held by the core
 * settings object; the wrapper stores none of them, so a read always asks the core. A write goes
 * through encSetSetting(), which compares with the core's value first, then stores the new one and
 * emits that group's signal. The groups are independent: changing one neither alters nor signals
 * another. Without a core object reads give false and writes do nothing.
 */
#include "QmlEncTextGroupVisibilitySettings.h"

#include "EncTextGroupVisibilitySettingsImpl.h"
#include "QmlEncSettingSetter.h"

QmlEncTextGroupVisibilitySettings::QmlEncTextGroupVisibilitySettings(
    const std::shared_ptr<QGVImpl::EncTextGroupVisibilitySettingsImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Registers this wrapper with the core object, which is what allows wrap() to return the same
    // one later.
    if (m_impl)
        m_impl->setOuter(this);
}

QmlEncTextGroupVisibilitySettings::~QmlEncTextGroupVisibilitySettings() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlEncTextGroupVisibilitySettings::rtObjectImplSP() const
{
    return m_impl;
}

// Preferred over the constructor, so that scripts holding the same settings share one wrapper and
// receive the same signals.
QmlEncTextGroupVisibilitySettings *QmlEncTextGroupVisibilitySettings::wrap(
    const std::shared_ptr<QGVImpl::EncTextGroupVisibilitySettingsImpl> &impl)
{
    return wrapperFor<QmlEncTextGroupVisibilitySettings>(impl);
}

// Hands the reset to the core in one call instead of going through the setters, so no group's
// change signal is emitted here.
void QmlEncTextGroupVisibilitySettings::resetToDefaults()
{
    if (m_impl)
        m_impl->resetToDefaults();
}

bool QmlEncTextGroupVisibilitySettings::berthNumber() const
{
    // False stands both for a hidden group and for a missing core object.
    return m_impl ? m_impl->berthNumber() : false;
}

// A null core object needs no check here; encSetSetting() tests it before calling through the
// member pointers.
void QmlEncTextGroupVisibilitySettings::setBerthNumber(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncTextGroupVisibilitySettingsImpl::berthNumber,
        &QGVImpl::EncTextGroupVisibilitySettingsImpl::setBerthNumber, value,
        &QmlEncTextGroupVisibilitySettings::berthNumberChanged);
}

bool QmlEncTextGroupVisibilitySettings::currentVelocity() const
{
    return m_impl ? m_impl->currentVelocity() : false;
}

void QmlEncTextGroupVisibilitySettings::setCurrentVelocity(bool value)
{
    // With true in the core, passing true ends at the comparison; passing false stores it and
    // emits once.
    encSetSetting(this, m_impl.get(), &QGVImpl::EncTextGroupVisibilitySettingsImpl::currentVelocity,
        &QGVImpl::EncTextGroupVisibilitySettingsImpl::setCurrentVelocity, value,
        &QmlEncTextGroupVisibilitySettings::currentVelocityChanged);
}

bool QmlEncTextGroupVisibilitySettings::geographicNames() const
{
    return m_impl ? m_impl->geographicNames() : false;
}

void QmlEncTextGroupVisibilitySettings::setGeographicNames(bool value)
{
    // The three member pointers must belong to the same group. All groups have the same
    // signatures, so the compiler would not notice a getter or signal taken from another one.
    encSetSetting(this, m_impl.get(), &QGVImpl::EncTextGroupVisibilitySettingsImpl::geographicNames,
        &QGVImpl::EncTextGroupVisibilitySettingsImpl::setGeographicNames, value,
        &QmlEncTextGroupVisibilitySettings::geographicNamesChanged);
}

bool QmlEncTextGroupVisibilitySettings::heightOfIsletOrLandFeature() const
{
    return m_impl ? m_impl->heightOfIsletOrLandFeature() : false;
}

void QmlEncTextGroupVisibilitySettings::setHeightOfIsletOrLandFeature(bool value)
{
    // The core setter runs before the signal, so a binding that re-reads the property sees the
    // updated core value.
    encSetSetting(this, m_impl.get(),
        &QGVImpl::EncTextGroupVisibilitySettingsImpl::heightOfIsletOrLandFeature,
        &QGVImpl::EncTextGroupVisibilitySettingsImpl::setHeightOfIsletOrLandFeature, value,
        &QmlEncTextGroupVisibilitySettings::heightOfIsletOrLandFeatureChanged);
}

bool QmlEncTextGroupVisibilitySettings::importantText() const
{
    return m_impl ? m_impl->importantText() : false;
}

// Affects this flag alone; the other text groups keep their own values whatever is set here.
void QmlEncTextGroupVisibilitySettings::setImportantText(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncTextGroupVisibilitySettingsImpl::importantText,
        &QGVImpl::EncTextGroupVisibilitySettingsImpl::setImportantText, value,
        &QmlEncTextGroupVisibilitySettings::importantTextChanged);
}

bool QmlEncTextGroupVisibilitySettings::lightDescription() const
{
    return m_impl ? m_impl->lightDescription() : false;
}

void QmlEncTextGroupVisibilitySettings::setLightDescription(bool value)
{
    // The value type is deduced as bool from all three of getter, setter and value, so the core
    // setter must take a plain bool, not a reference.
    encSetSetting(this, m_impl.get(), &QGVImpl::EncTextGroupVisibilitySettingsImpl::lightDescription,
        &QGVImpl::EncTextGroupVisibilitySettingsImpl::setLightDescription, value,
        &QmlEncTextGroupVisibilitySettings::lightDescriptionChanged);
}

// One flag covers both kinds of text, so they cannot be switched separately.
bool QmlEncTextGroupVisibilitySettings::magneticVariationAndSweptDepth() const
{
    return m_impl ? m_impl->magneticVariationAndSweptDepth() : false;
}

void QmlEncTextGroupVisibilitySettings::setMagneticVariationAndSweptDepth(bool value)
{
    encSetSetting(this, m_impl.get(),
        &QGVImpl::EncTextGroupVisibilitySettingsImpl::magneticVariationAndSweptDepth,
        &QGVImpl::EncTextGroupVisibilitySettingsImpl::setMagneticVariationAndSweptDepth, value,
        &QmlEncTextGroupVisibilitySettings::magneticVariationAndSweptDepthChanged);
}

bool QmlEncTextGroupVisibilitySettings::namesForPositionReporting() const
{
    return m_impl ? m_impl->namesForPositionReporting() : false;
}

// Assigning the current value again is silent, which stops two-way bindings from signalling each
// other endlessly.
void QmlEncTextGroupVisibilitySettings::setNamesForPositionReporting(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncTextGroupVisibilitySettingsImpl::namesForPositionReporting,
        &QGVImpl::EncTextGroupVisibilitySettingsImpl::setNamesForPositionReporting, value,
        &QmlEncTextGroupVisibilitySettings::namesForPositionReportingChanged);
}

bool QmlEncTextGroupVisibilitySettings::natureOfSeabed() const
{
    return m_impl ? m_impl->natureOfSeabed() : false;
}

void QmlEncTextGroupVisibilitySettings::setNatureOfSeabed(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncTextGroupVisibilitySettingsImpl::natureOfSeabed,
        &QGVImpl::EncTextGroupVisibilitySettingsImpl::setNatureOfSeabed, value,
        &QmlEncTextGroupVisibilitySettings::natureOfSeabedChanged);
}

// Reads the core anew each time, so a value changed there by other means shows up at the next read
// even without a signal.
bool QmlEncTextGroupVisibilitySettings::noteOnChartData() const
{
    return m_impl ? m_impl->noteOnChartData() : false;
}

void QmlEncTextGroupVisibilitySettings::setNoteOnChartData(bool value)
{
    // A further text group would follow this same pattern, with its own core getter and setter and
    // its own signal.
    encSetSetting(this, m_impl.get(), &QGVImpl::EncTextGroupVisibilitySettingsImpl::noteOnChartData,
        &QGVImpl::EncTextGroupVisibilitySettingsImpl::setNoteOnChartData, value,
        &QmlEncTextGroupVisibilitySettings::noteOnChartDataChanged);
}
