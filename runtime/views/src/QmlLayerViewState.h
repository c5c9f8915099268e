#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class LayerViewStateImpl;
} // namespace QGVImpl

class QmlError;

// How one layer fares in one view ("LayerViewState"), a snapshot that never changes.
class QmlLayerViewState : public QmlObject
{
    Q_OBJECT

    // A new error on every read; null without one.
    Q_PROPERTY(QmlError *loadError READ loadError CONSTANT)
    // One of QmlEnums::LayerViewStatus.
    Q_PROPERTY(int status READ status CONSTANT)
    Q_PROPERTY(QmlEnums::LayerViewStatusFlags statusFlags READ statusFlags CONSTANT REVISION 1)

public:
    QmlLayerViewState(const std::shared_ptr<QGVImpl::LayerViewStateImpl> &impl, QObject *parent);
    ~QmlLayerViewState() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::LayerViewStateImpl *rtLayerViewStateImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::LayerViewStateImpl> rtLayerViewStateImplSP() const { return m_impl; }

    QmlError *loadError() const;
    int status() const;
    QmlEnums::LayerViewStatusFlags statusFlags() const;

private:
    std::shared_ptr<QGVImpl::LayerViewStateImpl> m_impl;
};
