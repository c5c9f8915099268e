/*
 * Gives QML access to the core load settings. Values live in the core object alone: getters read
 * it, and setters compare, write and then signal. The three rendering-mode properties share one
 * macro, since they differ only in the geometry word in their names.
 */
#include "QmlLoadSettings.h"

#include "LoadSettingsImpl.h"

using CoreMode = Qelvo::TerrikRuntime::FeatureRenderingMode;

QmlLoadSettings::QmlLoadSettings(QObject *parent)
    : QmlLoadSettings(std::make_shared<QGVImpl::LoadSettingsImpl>(), parent)
{ }

// A null argument is replaced by fresh default settings, so m_settings is never null and the
// methods below use it unchecked.
QmlLoadSettings::QmlLoadSettings(const std::shared_ptr<QGVImpl::LoadSettingsImpl> &settings, QObject *parent)
    : QmlObject(parent)
    , m_settings(settings ? settings : std::make_shared<QGVImpl::LoadSettingsImpl>())
{
    connectSignals();
}

QmlLoadSettings::~QmlLoadSettings() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlLoadSettings::rtObjectImplSP() const
{
    return m_settings;
}

// Name is pasted into each identifier: Point yields preferredPointFeatureRenderingMode(), its
// setter and preferredPointFeatureRenderingModeChanged(). The casts carry the number across
// unchanged, so the QML and core enums must keep equal values.
#define LOAD_SETTINGS_MODE(Name)                                                                             \
    QmlEnums::FeatureRenderingMode QmlLoadSettings::preferred##Name##FeatureRenderingMode() const            \
    {                                                                                                        \
        return static_cast<QmlEnums::FeatureRenderingMode>(                                                  \
            m_settings->preferred##Name##FeatureRenderingMode());                                            \
    }                                                                                                        \
    void QmlLoadSettings::setPreferred##Name##FeatureRenderingMode(QmlEnums::FeatureRenderingMode mode)      \
    {                                                                                                        \
        if (preferred##Name##FeatureRenderingMode() == mode)                                                 \
            return;                                                                                          \
        m_settings->setPreferred##Name##FeatureRenderingMode(static_cast<CoreMode>(mode));                   \
        emit preferred##Name##FeatureRenderingModeChanged();                                                 \
    }

// Each expansion defines a getter and a setter that the header declares by hand; another geometry
// also needs its property, declarations and signal there.
LOAD_SETTINGS_MODE(Point)
LOAD_SETTINGS_MODE(Polyline)
LOAD_SETTINGS_MODE(Polygon)

bool QmlLoadSettings::useAdvancedSymbology() const
{
    return m_settings->useAdvancedSymbology();
}

void QmlLoadSettings::setUseAdvancedSymbology(bool use)
{
    if (m_settings->useAdvancedSymbology() == use)
        return;
    // The write comes before the signal, so a handler that reads the property back gets the new
    // value.
    m_settings->setUseAdvancedSymbology(use);
    emit useAdvancedSymbologyChanged();
}

QGVImpl::LoadSettingsImpl *QmlLoadSettings::rtLoadSettingsImpl()
{
    return m_settings.get();
}

const QGVImpl::LoadSettingsImpl *QmlLoadSettings::rtLoadSettingsImpl() const
{
    return m_settings.get();
}

std::shared_ptr<QGVImpl::LoadSettingsImpl> QmlLoadSettings::rtLoadSettingsImplSP()
{
    return m_settings;
}

// Constness stops at the wrapper: even a const object hands out settings that the caller can
// modify.
std::shared_ptr<QGVImpl::LoadSettingsImpl> QmlLoadSettings::rtLoadSettingsImplSP() const
{
    return m_settings;
}
