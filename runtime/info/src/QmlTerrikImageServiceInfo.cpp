/*
 * Answers QML property reads on an image service by forwarding them to the shared core object in
 * m_impl. The constructor registers the wrapper with that core object; after that the getters just
 * read, wrapping nested objects through javaScriptOwned and lists through QmlDescriptionList. They
 * dereference m_impl directly, so reading a property needs a non-null impl.
 */
#include "QmlTerrikImageServiceInfo.h"

#include "EnvelopeImpl.h"
#include "FieldImpl.h"
#include "LayerTimeInfoImpl.h"
#include "QmlDescriptionList.h"
#include "QmlEnvelope.h"
#include "QmlField.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLayerTimeInfo.h"
#include "QmlNumberForms.h"
#include "QmlRenderingRuleInfo.h"
#include "QmlSpatialReference.h"
#include "RenderingRuleInfoImpl.h"
#include "SpatialReferenceImpl.h"
#include "TerrikImageServiceInfoImpl.h"

QmlTerrikImageServiceInfo::QmlTerrikImageServiceInfo(
    const std::shared_ptr<QGVImpl::TerrikImageServiceInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // The test covers the setOuter call alone; it does not make the getters usable with a null
    // impl.
    if (m_impl)
        m_impl->setOuter(this);
}

QmlTerrikImageServiceInfo::~QmlTerrikImageServiceInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlTerrikImageServiceInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlTerrikImageServiceInfo::attribution() const
{
    return m_impl->attribution();
}

QString QmlTerrikImageServiceInfo::currentVersion() const
{
    return m_impl->currentVersion();
}

QQmlListProperty<QmlField> QmlTerrikImageServiceInfo::fields()
{
    // No factory is named as a third template argument, so the helper's default way of making a
    // wrapper applies to fields.
    return QmlDescriptionList<QmlField, QGVImpl::FieldImpl>::property(
        this, &m_fieldsCache, [this] { return m_impl->fields(); });
}

QmlEnvelope *QmlTerrikImageServiceInfo::fullExtent() const
{
    return javaScriptOwned<QmlEnvelope>(m_impl->fullExtent());
}

double QmlTerrikImageServiceInfo::maxScale() const
{
    return m_impl->maxScale();
}

double QmlTerrikImageServiceInfo::minScale() const
{
    return m_impl->minScale();
}

QString QmlTerrikImageServiceInfo::name() const
{
    return m_impl->name();
}

QmlEnums::PixelType QmlTerrikImageServiceInfo::pixelType() const
{
    // The value crosses by number, so both enums must give the same pixel type the same integer: a
    // core value of 3 becomes the QML enumerator numbered 3. Nothing checks the range, so
    // renumbering or inserting enumerators on one side must be matched on the other.
    return static_cast<QmlEnums::PixelType>(static_cast<int>(m_impl->pixelType()));
}

QmlSpatialReference *QmlTerrikImageServiceInfo::spatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_impl->spatialReference());
}

QQmlListProperty<QmlRenderingRuleInfo> QmlTerrikImageServiceInfo::renderingRuleInfos()
{
    // The lambda reads m_impl through this, so the list property depends on this object being
    // alive.
    return QmlDescriptionList<QmlRenderingRuleInfo, QGVImpl::RenderingRuleInfoImpl>::property(
        this, &m_renderingRuleInfosCache, [this] { return m_impl->renderingRuleInfos(); });
}

QUrl QmlTerrikImageServiceInfo::url() const
{
    return m_impl->url();
}

QmlLayerTimeInfo *QmlTerrikImageServiceInfo::timeInfo() const
{
    return javaScriptOwned<QmlLayerTimeInfo>(m_impl->timeInfo());
}
