/*
 * Forwards the drawing properties of a layer to the shared implementation object. The scalar
 * getters keep no copy; the renderer and labeling objects are wrapped for QML on the way out.
 */
#include "QmlDrawingInfo.h"

#include "DrawingInfoImpl.h"
#include "LabelingInfoImpl.h"
#include "QmlDescriptionList.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLabelingInfo.h"
#include "QmlNumberForms.h"
#include "QmlRenderer.h"
#include "QmlRendererFactory.h"
#include "RendererImpl.h"

QmlDrawingInfo::QmlDrawingInfo(const std::shared_ptr<QGVImpl::DrawingInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlDrawingInfo::~QmlDrawingInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlDrawingInfo::rtObjectImplSP() const
{
    return m_impl;
}

QQmlListProperty<QmlLabelingInfo> QmlDrawingInfo::labelingInfos()
{
    // The cache goes in by address, so it has to be a member that outlives the returned list
    // property, not a local.
    return QmlDescriptionList<QmlLabelingInfo, QGVImpl::LabelingInfoImpl>::property(
        this, &m_labelingInfosCache, [this] { return m_impl->labelingInfos(); });
}

QmlRenderer *QmlDrawingInfo::renderer() const
{
    // Each read asks the factory again; this class caches no renderer, and the script engine owns
    // the result.
    return javaScriptOwned(QmlRendererFactory::create(m_impl->renderer()));
}

bool QmlDrawingInfo::scaleSymbols() const
{
    return m_impl->scaleSymbols();
}

bool QmlDrawingInfo::showLabels() const
{
    return m_impl->showLabels();
}

double QmlDrawingInfo::transparency() const
{
    return m_impl->transparency();
}
