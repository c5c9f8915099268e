/*
 * Exposes one WMTS layer to QML and provides the element functions for lists of such layers.
 * Descriptive values come straight from the shared impl, while tile matrix sets go through a
 * member list. In both cases a missing impl reads as empty. The list functions cast list->data to
 * ImplList, so they must be used only with properties built over that type.
 */
#include "QmlWmtsLayerInfo.h"

#include "QmlDescriptionList.h"

#include "QmlJavaScriptOwned.h"
#include "WmtsLayerInfoImpl.h"
#include "WmtsTileMatrixSetImpl.h"

QmlWmtsLayerInfo::QmlWmtsLayerInfo(const std::shared_ptr<QGVImpl::WmtsLayerInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlWmtsLayerInfo::~QmlWmtsLayerInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlWmtsLayerInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlWmtsLayerInfo::description() const
{
    return m_impl ? m_impl->description() : QString();
}

QVariantList QmlWmtsLayerInfo::imageFormats() const
{
    QVariantList formats;
    if (m_impl) {
        // The enum values become ints in the variant list, in the order the impl gives them;
        // without an impl the list stays empty.
        for (const auto format : m_impl->imageFormats())
            formats.append(static_cast<int>(format));
    }
    return formats;
}

QString QmlWmtsLayerInfo::wmtsLayerId() const
{
    return m_impl ? m_impl->wmtsLayerId() : QString();
}

QStringList QmlWmtsLayerInfo::keywords() const
{
    return m_impl ? m_impl->keywords() : QStringList();
}

QStringList QmlWmtsLayerInfo::styles() const
{
    return m_impl ? m_impl->styles() : QStringList();
}

QQmlListProperty<QmlWmtsTileMatrixSet> QmlWmtsLayerInfo::tileMatrixSets()
{
    // The property points at m_tileMatrixSets and the lambda uses this, so both rely on the layer
    // object staying alive.
    return descriptionListProperty<QmlWmtsTileMatrixSet>(this, &m_tileMatrixSets,
        [this] { return m_impl ? m_impl->tileMatrixSets() : decltype(m_tileMatrixSets)(); });
}

QString QmlWmtsLayerInfo::title() const
{
    return m_impl ? m_impl->title() : QString();
}

int QmlWmtsLayerInfo::listCount(QQmlListProperty<QmlWmtsLayerInfo> *list)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    return impls ? impls->size() : 0;
}

QmlWmtsLayerInfo *QmlWmtsLayerInfo::listAt(QQmlListProperty<QmlWmtsLayerInfo> *list, int index)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    // The bounds test must come before at(). For a list of two, index 1 is wrapped and index 2
    // returns null, as does any index into an empty list.
    if (!impls || index < 0 || index >= impls->size())
        return nullptr;
    return javaScriptOwned<QmlWmtsLayerInfo>(impls->at(index));
}

void QmlWmtsLayerInfo::listAppend(QQmlListProperty<QmlWmtsLayerInfo> *list, QmlWmtsLayerInfo *object)
{
    auto *impls = static_cast<ImplList *>(list->data);
    // A null list or object leaves everything unchanged. Otherwise the list gains a share of the
    // object's impl and does not depend on the wrapper's lifetime.
    if (impls && object)
        impls->append(object->rtWmtsLayerInfoImplSP());
}

void QmlWmtsLayerInfo::listClear(QQmlListProperty<QmlWmtsLayerInfo> *list)
{
    // Drops this list's shares only; a layer impl held elsewhere lives on.
    if (auto *impls = static_cast<ImplList *>(list->data))
        impls->clear();
}
