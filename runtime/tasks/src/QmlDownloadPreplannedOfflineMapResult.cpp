/*
 * Reads the outcome of a download from a core result and wraps its map, package and errors for
 * QML. The core result may be null, and then the getters answer null, false or an empty list. The
 * two error maps are copied into members on demand, and the list properties read from those
 * members.
 */
#include "QmlDownloadPreplannedOfflineMapResult.h"

#include "CreateModeOneToOne.h"
#include "DownloadPreplannedOfflineMapImpl.h"
#include "ErrorImpl.h"
#include "FeatureTableImpl.h"
#include "LayerContentImpl.h"
#include "MapImpl.h"
#include "MobileMapPackageImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlMap.h"
#include "QmlMobileMapPackage.h"

QmlDownloadPreplannedOfflineMapResult::QmlDownloadPreplannedOfflineMapResult(
    const std::shared_ptr<QGVImpl::DownloadPreplannedOfflineMapResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Comes after m_impl is set, since rtObjectImplSP() answers from it.
    connectSignals();
}

QmlDownloadPreplannedOfflineMapResult::~QmlDownloadPreplannedOfflineMapResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlDownloadPreplannedOfflineMapResult::rtObjectImplSP() const
{
    return m_impl;
}

QmlMap *QmlDownloadPreplannedOfflineMapResult::offlineMap() const
{
    return m_impl ? CreateModeOneToOne::wrapperFor<QmlMap>(m_impl->offlineMap()) : nullptr;
}

bool QmlDownloadPreplannedOfflineMapResult::hasErrors() const
{
    return m_impl && m_impl->hasErrors();
}

QmlMobileMapPackage *QmlDownloadPreplannedOfflineMapResult::mobileMapPackage() const
{
    return m_impl ? javaScriptOwned<QmlMobileMapPackage>(m_impl->mobileMapPackage()) : nullptr;
}

QQmlListProperty<QmlLayerErrorPair> QmlDownloadPreplannedOfflineMapResult::layerErrors()
{
    // An empty map is asked for again: the core may fill it later.
    if (m_layerErrors.isEmpty() && m_impl)
        m_layerErrors = m_impl->layerErrors();
    // The list gets the member's address, not a local copy, because QML reads the elements after
    // this method has returned.
    return OfflinePairList<QmlLayerErrorPair, LayerErrorMap>::over(this, &m_layerErrors);
}

QQmlListProperty<QmlFeatureTableErrorPair> QmlDownloadPreplannedOfflineMapResult::tableErrors()
{
    // Once the map has entries it is not fetched again, so later reads work on the same stored
    // pairs.
    if (m_tableErrors.isEmpty() && m_impl)
        m_tableErrors = m_impl->tableErrors();
    return OfflinePairList<QmlFeatureTableErrorPair, TableErrorMap>::over(this, &m_tableErrors);
}
