/*
 * Shows QML what an identify found in one layer, including the results of its sublayers. Geo
 * elements, popups and sublayer results are copied from the core on first use and served through
 * list properties over the members. Sublayer results use this class's own list functions, so each
 * entry read is again a full result and a script can walk the whole tree, one level per read.
 */
#include "QmlIdentifyLayerResult.h"

#include "ErrorImpl.h"
#include "FeatureImpl.h"
#include "IdentifyLayerResultImpl.h"
#include "LayerContentImpl.h"
#include "PopupImpl.h"
#include "QmlError.h"
#include "QmlGeoElement.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLayer.h"
#include "QmlPopup.h"

QmlIdentifyLayerResult::QmlIdentifyLayerResult(
    const std::shared_ptr<QGVImpl::IdentifyLayerResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlIdentifyLayerResult::~QmlIdentifyLayerResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlIdentifyLayerResult::rtObjectImplSP() const
{
    return m_impl;
}

QmlError *QmlIdentifyLayerResult::error() const
{
    return m_impl ? javaScriptOwned<QmlError>(m_impl->error()) : nullptr;
}

QQmlListProperty<QmlObject> QmlIdentifyLayerResult::geoElements()
{
    // Once filled, the member is never assigned again, so list properties handed out earlier keep
    // seeing the same entries.
    if (m_geoElements.isEmpty() && m_impl)
        m_geoElements = m_impl->geoElements();
    return QQmlListProperty<QmlObject>(
        this, &m_geoElements, nullptr, &QmlGeoElement::listCount, &QmlGeoElement::listAt, nullptr);
}

bool QmlIdentifyLayerResult::transferLimitExceeded() const
{
    // Also false when there is no core result to ask.
    return m_impl && m_impl->transferLimitExceeded();
}

QmlLayerContent *QmlIdentifyLayerResult::layerContent() const
{
    return m_impl ? QmlLayerContentFactory::create(m_impl->layerContent()) : nullptr;
}

QQmlListProperty<QmlPopup> QmlIdentifyLayerResult::popups()
{
    if (m_popups.isEmpty() && m_impl)
        m_popups = m_impl->popups();
    return QQmlListProperty<QmlPopup>(
        this, &m_popups, nullptr, &QmlPopup::listCount, &QmlPopup::listAt, nullptr);
}

QQmlListProperty<QmlIdentifyLayerResult> QmlIdentifyLayerResult::sublayerResults()
{
    // A layer without sublayers leaves this empty, so the core is asked again on each read.
    if (m_sublayerResults.isEmpty() && m_impl)
        m_sublayerResults = m_impl->sublayerResults();
    return QQmlListProperty<QmlIdentifyLayerResult>(this, &m_sublayerResults, nullptr,
        &QmlIdentifyLayerResult::listCount, &QmlIdentifyLayerResult::listAt, nullptr);
}

namespace {
QmlIdentifyLayerResult::ImplList *layerResultEntries(QQmlListProperty<QmlIdentifyLayerResult> *list)
{
    return list ? static_cast<QmlIdentifyLayerResult::ImplList *>(list->data) : nullptr;
}
} // namespace

int QmlIdentifyLayerResult::listCount(QQmlListProperty<QmlIdentifyLayerResult> *list)
{
    const ImplList *all = layerResultEntries(list);
    return all ? all->size() : 0;
}

QmlIdentifyLayerResult *QmlIdentifyLayerResult::listAt(
    QQmlListProperty<QmlIdentifyLayerResult> *list, int index)
{
    const ImplList *all = layerResultEntries(list);
    // Covers a missing list and a bad index alike: with three entries, 0 to 2 pass, while -1 and 3
    // give null.
    if (!all || index < 0 || index >= all->size())
        return nullptr;
    return javaScriptOwned<QmlIdentifyLayerResult>(all->at(index));
}

void QmlIdentifyLayerResult::listAppend(
    QQmlListProperty<QmlIdentifyLayerResult> *list, QmlIdentifyLayerResult *result)
{
    // Stores the shared core result and not the wrapper, so the entry stays valid after the
    // wrapper passed in is deleted.
    if (ImplList *all = layerResultEntries(list); all && result)
        all->append(result->m_impl);
}

void QmlIdentifyLayerResult::listClear(QQmlListProperty<QmlIdentifyLayerResult> *list)
{
    if (ImplList *all = layerResultEntries(list))
        all->clear();
}
