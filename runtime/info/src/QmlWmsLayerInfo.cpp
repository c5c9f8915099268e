/*
 * Presents one WMS layer to QML and serves lists of such layers. Getters forward to the shared
 * impl, with empty, zero, false or null results when it is missing. Sublayers are layers of the
 * same type, so a layer tree is walked by reading sublayerInfos again on each wrapper. The static
 * list functions work on lists of impls rather than wrappers and create a wrapper only when an
 * element is asked for.
 */
#include "QmlWmsLayerInfo.h"

#include "QmlDescriptionList.h"

#include "EnvelopeImpl.h"
#include "QmlEnvelope.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"
#include "WmsLayerInfoImpl.h"

QmlWmsLayerInfo::QmlWmsLayerInfo(const std::shared_ptr<QGVImpl::WmsLayerInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlWmsLayerInfo::~QmlWmsLayerInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlWmsLayerInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlWmsLayerInfo::description() const
{
    return m_impl ? m_impl->description() : QString();
}

QmlEnvelope *QmlWmsLayerInfo::extent() const
{
    return m_impl ? javaScriptOwned<QmlEnvelope>(m_impl->extent()) : nullptr;
}

int QmlWmsLayerInfo::fixedImageHeight() const
{
    return m_impl ? m_impl->fixedImageHeight() : 0;
}

int QmlWmsLayerInfo::fixedImageWidth() const
{
    return m_impl ? m_impl->fixedImageWidth() : 0;
}

QStringList QmlWmsLayerInfo::keywords() const
{
    return m_impl ? m_impl->keywords() : QStringList();
}

QString QmlWmsLayerInfo::name() const
{
    return m_impl ? m_impl->name() : QString();
}

bool QmlWmsLayerInfo::opaque() const
{
    return m_impl && m_impl->opaque();
}

bool QmlWmsLayerInfo::queryable() const
{
    return m_impl && m_impl->queryable();
}

QQmlListProperty<QmlSpatialReference> QmlWmsLayerInfo::spatialReferences()
{
    // Hands over the member list with a lambda that fetches the impl's references when the list
    // has to be filled; without an impl the lambda gives an empty list.
    return descriptionListProperty<QmlSpatialReference>(this, &m_spatialReferences,
        [this] { return m_impl ? m_impl->spatialReferences() : decltype(m_spatialReferences)(); });
}

QStringList QmlWmsLayerInfo::styles() const
{
    return m_impl ? m_impl->styles() : QStringList();
}

QQmlListProperty<QmlWmsLayerInfo> QmlWmsLayerInfo::sublayerInfos()
{
    return descriptionListProperty<QmlWmsLayerInfo>(this, &m_sublayerInfos,
        [this] { return m_impl ? m_impl->sublayerInfos() : decltype(m_sublayerInfos)(); });
}

QString QmlWmsLayerInfo::title() const
{
    return m_impl ? m_impl->title() : QString();
}

int QmlWmsLayerInfo::listCount(QQmlListProperty<QmlWmsLayerInfo> *list)
{
    // list->data is an untyped pointer, so this cast is right only for a property built over an
    // ImplList; a null pointer counts as an empty list.
    const auto *impls = static_cast<const ImplList *>(list->data);
    return impls ? impls->size() : 0;
}

QmlWmsLayerInfo *QmlWmsLayerInfo::listAt(QQmlListProperty<QmlWmsLayerInfo> *list, int index)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    // With three entries, indexes 0 to 2 pass, while -1 and 3 return null before at() is reached,
    // which asserts on a bad index in debug builds.
    if (!impls || index < 0 || index >= impls->size())
        return nullptr;
    return javaScriptOwned<QmlWmsLayerInfo>(impls->at(index));
}

void QmlWmsLayerInfo::listAppend(QQmlListProperty<QmlWmsLayerInfo> *list, QmlWmsLayerInfo *info)
{
    auto *impls = static_cast<ImplList *>(list->data);
    // Stores the shared impl, not the wrapper, so the entry survives the wrapper's deletion. A
    // wrapper without an impl still adds a null entry, which counts in listCount.
    if (impls && info)
        impls->append(info->rtWmsLayerInfoImplSP());
}

void QmlWmsLayerInfo::listClear(QQmlListProperty<QmlWmsLayerInfo> *list)
{
    if (auto *impls = static_cast<ImplList *>(list->data))
        impls->clear();
}
