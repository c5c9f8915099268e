/*
 * Wraps runtime colour ramps for QML, with a general ramp and three preset ones. A ramp is not
 * resized in place: each setSize goes to remake, which creates a new runtime ramp, adopts it and
 * then signals. The subclasses differ only in the preset they start from and pass on.
 */
#include "QmlColorRamp.h"

#include "ColorRampImpl.h"

using Qelvo::TerrikRuntime::PresetColorRampType;
using QGVImpl::ColorRampImpl;

QmlColorRamp::QmlColorRamp(QObject *parent)
    : QmlColorRamp(ColorRampImpl::create(PresetColorRampType::PresetColorRampTypeNone, 256), parent)
{ }

QmlColorRamp::QmlColorRamp(const std::shared_ptr<ColorRampImpl> &impl, QObject *parent)
    : QmlObject(parent)
{
    adopt(impl);
}

QmlColorRamp::~QmlColorRamp() = default;

// Construction and resizing both come through here, so a ramp in use has its outer object set to
// this wrapper.
void QmlColorRamp::adopt(const std::shared_ptr<ColorRampImpl> &impl)
{
    m_impl = impl;
    if (m_impl)
        m_impl->setOuter(this);
}

const QGVImpl::ObjectImpl *QmlColorRamp::rtObject() const
{
    return rtColorRampImpl();
}

QGVImpl::ObjectImpl *QmlColorRamp::rtObject()
{
    return rtColorRampImpl();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlColorRamp::rtObjectImplSP() const
{
    return m_impl;
}

void QmlColorRamp::remake(int preset, int size)
{
    // Not compared: the same size makes a new ramp too.
    if (size < 0)
        return;
    // Size and ramp are both updated before the signals, so handlers see them agree. Zero is let
    // through; a negative size leaves the old ramp.
    m_size = size;
    adopt(ColorRampImpl::create(PresetColorRampType(preset), size));
    emit sizeChanged();
    emit objectChanged();
}

void QmlColorRamp::setSize(int size)
{
    if (!m_impl)
        return;
    remake(int(PresetColorRampType::PresetColorRampTypeNone), size);
}

QmlColorRampElevation::QmlColorRampElevation(QObject *parent)
    : QmlColorRamp(ColorRampImpl::colorRampElevation(), parent)
{ }

QmlColorRampElevation::~QmlColorRampElevation() = default;

void QmlColorRampElevation::setSize(int size)
{
    // Names its preset again because the base version would switch to the None preset: setSize(10)
    // here creates an elevation ramp of size 10.
    remake(int(PresetColorRampType::PresetColorRampTypeElevation), size);
}

QmlColorRampDemScreen::QmlColorRampDemScreen(QObject *parent)
    : QmlColorRamp(ColorRampImpl::colorRampDemScreen(), parent)
{ }

QmlColorRampDemScreen::~QmlColorRampDemScreen() = default;

void QmlColorRampDemScreen::setSize(int size)
{
    remake(int(PresetColorRampType::PresetColorRampTypeDemScreen), size);
}

QmlColorRampDemLight::QmlColorRampDemLight(QObject *parent)
    : QmlColorRamp(ColorRampImpl::colorRampDemLight(), parent)
{ }

QmlColorRampDemLight::~QmlColorRampDemLight() = default;

void QmlColorRampDemLight::setSize(int size)
{
    remake(int(PresetColorRampType::PresetColorRampTypeDemLight), size);
}
