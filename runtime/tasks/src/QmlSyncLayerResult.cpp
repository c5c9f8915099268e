/*
 * Shows QML what a sync did to one layer. The values are read from a shared core result and have
 * no setters. editResults() copies the core's list into a member, because a QML list needs
 * something lasting to point at. listCount() and listAt() serve lists of whole results.
 */
#include "QmlSyncLayerResult.h"

#include "EditResultImpl.h"
#include "GeodatabaseSyncParametersImpl.h"
#include "QmlFeatureEditResult.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLayerIdValue.h"

// A null impl becomes a result for layer 0 with no table name and no edits, so the getters need no
// null check.
QmlSyncLayerResult::QmlSyncLayerResult(
    const std::shared_ptr<QGVImpl::SyncLayerResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl
                  : std::make_shared<QGVImpl::SyncLayerResultImpl>(
                      0, QString(), QList<std::shared_ptr<QGVImpl::FeatureEditResultImpl>>()))
{
    connectSignals();
}

QmlSyncLayerResult::~QmlSyncLayerResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlSyncLayerResult::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlSyncLayerResult::layerId() const
{
    return QString::number(m_impl->layerId());
}

double QmlSyncLayerResult::layerIdAsInt()
{
    return QmlLayerIdValue::toDouble(this, "layerIdAsInt", m_impl->layerId());
}

QQmlListProperty<QmlFeatureEditResult> QmlSyncLayerResult::editResults()
{
    if (m_editResults.isEmpty())
        m_editResults = m_impl->editResults();
    // With only count and at given, QML cannot append to the list or clear it.
    return QQmlListProperty<QmlFeatureEditResult>(
        this, &m_editResults, &QmlFeatureEditResult::listCount, &QmlFeatureEditResult::listAt);
}

QString QmlSyncLayerResult::tableName() const
{
    return m_impl->tableName();
}

int QmlSyncLayerResult::listCount(QQmlListProperty<QmlSyncLayerResult> *list)
{
    const auto *results
        = static_cast<const QList<std::shared_ptr<QGVImpl::SyncLayerResultImpl>> *>(list->data);
    return results ? results->size() : 0;
}

QmlSyncLayerResult *QmlSyncLayerResult::listAt(QQmlListProperty<QmlSyncLayerResult> *list, int index)
{
    const auto *results
        = static_cast<const QList<std::shared_ptr<QGVImpl::SyncLayerResultImpl>> *>(list->data);
    if (!results || index < 0 || index >= results->size())
        return nullptr;
    return javaScriptOwned<QmlSyncLayerResult>(results->at(index));
}
