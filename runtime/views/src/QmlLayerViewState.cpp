/*
 * Presents one core layer view state to QML as read-only values, each getter asking the shared
 * core object directly. The getters dereference that object unchecked, so it must not be null.
 */
#include "QmlLayerViewState.h"

#include "ErrorImpl.h"
#include "LayerViewStateImpl.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"

QmlLayerViewState::QmlLayerViewState(
    const std::shared_ptr<QGVImpl::LayerViewStateImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlLayerViewState::~QmlLayerViewState() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlLayerViewState::rtObjectImplSP() const
{
    return m_impl;
}

QmlError *QmlLayerViewState::loadError() const
{
    return javaScriptOwned<QmlError>(m_impl->error());
}

int QmlLayerViewState::status() const
{
    return m_impl->status();
}

QmlEnums::LayerViewStatusFlags QmlLayerViewState::statusFlags() const
{
    // The core's flags arrive as a plain value and are rewrapped bit for bit, so both sides must
    // number the flags alike.
    return QmlEnums::LayerViewStatusFlags(m_impl->statusFlags());
}
