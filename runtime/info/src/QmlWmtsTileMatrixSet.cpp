/*
 * Wraps one tile matrix set, reading it from the shared implementation and falling back to empty
 * values or null without one. Extent and spatial reference are handed out as separate wrapper
 * objects, while the matrices go through descriptionListProperty and the member list. The static
 * functions at the end serve lists of whole sets, such as the one a service description exposes.
 */
#include "QmlWmtsTileMatrixSet.h"

#include "QmlDescriptionList.h"

#include "EnvelopeImpl.h"
#include "QmlEnvelope.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"
#include "WmtsTileMatrixImpl.h"
#include "WmtsTileMatrixSetImpl.h"

QmlWmtsTileMatrixSet::QmlWmtsTileMatrixSet(
    const std::shared_ptr<QGVImpl::WmtsTileMatrixSetImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlWmtsTileMatrixSet::~QmlWmtsTileMatrixSet() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlWmtsTileMatrixSet::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlWmtsTileMatrixSet::description() const
{
    return m_impl ? m_impl->description() : QString();
}

QmlEnvelope *QmlWmtsTileMatrixSet::extent() const
{
    // Nothing here keeps the wrapper, so a C++ caller has to delete it, as the tests do with a
    // unique_ptr.
    return m_impl ? javaScriptOwned<QmlEnvelope>(m_impl->extent()) : nullptr;
}

QString QmlWmtsTileMatrixSet::tileMatrixSetId() const
{
    return m_impl ? m_impl->id() : QString();
}

QStringList QmlWmtsTileMatrixSet::keywords() const
{
    return m_impl ? m_impl->keywords() : QStringList();
}

QmlSpatialReference *QmlWmtsTileMatrixSet::spatialReference() const
{
    return m_impl ? javaScriptOwned<QmlSpatialReference>(m_impl->spatialReference()) : nullptr;
}

QQmlListProperty<QmlWmtsTileMatrix> QmlWmtsTileMatrixSet::tileMatrices()
{
    // The function gives the elements, and m_tileMatrices is where they are kept between reads.
    return descriptionListProperty<QmlWmtsTileMatrix>(this, &m_tileMatrices,
        [this] { return m_impl ? m_impl->tileMatrices() : decltype(m_tileMatrices)(); });
}

QString QmlWmtsTileMatrixSet::title() const
{
    return m_impl ? m_impl->title() : QString();
}

QString QmlWmtsTileMatrixSet::wellKnownScaleSetId() const
{
    return m_impl ? m_impl->wellKnownScaleSetId() : QString();
}

int QmlWmtsTileMatrixSet::listCount(QQmlListProperty<QmlWmtsTileMatrixSet> *list)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    return impls ? impls->size() : 0;
}

QmlWmtsTileMatrixSet *QmlWmtsTileMatrixSet::listAt(QQmlListProperty<QmlWmtsTileMatrixSet> *list, int index)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    // The null test comes first because size() is read through the same pointer.
    if (!impls || index < 0 || index >= impls->size())
        return nullptr;
    return javaScriptOwned<QmlWmtsTileMatrixSet>(impls->at(index));
}

void QmlWmtsTileMatrixSet::listAppend(
    QQmlListProperty<QmlWmtsTileMatrixSet> *list, QmlWmtsTileMatrixSet *object)
{
    auto *impls = static_cast<ImplList *>(list->data);
    // Appends the shared implementation, so the list doesn't depend on the life of object.
    if (impls && object)
        impls->append(object->rtWmtsTileMatrixSetImplSP());
}

void QmlWmtsTileMatrixSet::listClear(QQmlListProperty<QmlWmtsTileMatrixSet> *list)
{
    if (auto *impls = static_cast<ImplList *>(list->data))
        impls->clear();
}
