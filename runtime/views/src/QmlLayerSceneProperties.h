#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class LayerScenePropertiesImpl;
} // namespace QGVImpl

// How a layer's or overlay's content is placed on a scene's surface ("LayerSceneProperties"). Several
// wrappers may share one core object; only the one written to announces the change.
class QmlLayerSceneProperties : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::SurfacePlacement surfacePlacement READ surfacePlacement WRITE setSurfacePlacement
            NOTIFY surfacePlacementChanged)

public:
    Q_INVOKABLE explicit QmlLayerSceneProperties(QObject *parent = nullptr);
    QmlLayerSceneProperties(const std::shared_ptr<QGVImpl::LayerScenePropertiesImpl> &impl, QObject *parent);
    ~QmlLayerSceneProperties() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::LayerScenePropertiesImpl *rtLayerScenePropertiesImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::LayerScenePropertiesImpl> rtLayerScenePropertiesImplSP() const { return m_impl; }

    QmlEnums::SurfacePlacement surfacePlacement() const;
    void setSurfacePlacement(QmlEnums::SurfacePlacement placement);

signals:
    void surfacePlacementChanged();

private:
    std::shared_ptr<QGVImpl::LayerScenePropertiesImpl> m_impl;
};
