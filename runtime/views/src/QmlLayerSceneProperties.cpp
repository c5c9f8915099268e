/*
 * Exposes a core surface-placement object to QML, reading and writing straight through to it so
 * that no copy can go stale. Default construction makes a core object of its own, while the other
 * constructor shares the one it is given.
 */
#include "QmlLayerSceneProperties.h"

#include "LayerScenePropertiesImpl.h"

QmlLayerSceneProperties::QmlLayerSceneProperties(QObject *parent)
    : QmlLayerSceneProperties(std::make_shared<QGVImpl::LayerScenePropertiesImpl>(), parent)
{ }

QmlLayerSceneProperties::QmlLayerSceneProperties(
    const std::shared_ptr<QGVImpl::LayerScenePropertiesImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlLayerSceneProperties::~QmlLayerSceneProperties() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlLayerSceneProperties::rtObjectImplSP() const
{
    return m_impl;
}

QmlEnums::SurfacePlacement QmlLayerSceneProperties::surfacePlacement() const
{
    // Without a core object the answer is draped; the cast relies on both enums using the same
    // numbers.
    return m_impl ? static_cast<QmlEnums::SurfacePlacement>(m_impl->surfacePlacement())
                  : QmlEnums::SurfacePlacement::SurfacePlacementDraped;
}

void QmlLayerSceneProperties::setSurfacePlacement(QmlEnums::SurfacePlacement placement)
{
    // Comparing first keeps a QML binding that writes back the same value from signalling again.
    if (!m_impl || surfacePlacement() == placement)
        return;
    m_impl->setSurfacePlacement(static_cast<Qelvo::TerrikRuntime::SurfacePlacement>(placement));
    emit surfacePlacementChanged();
}
