#include "QmlDownloadPreplannedOfflineMapResult.h"

#include "CreateModeOneToOne.h"
#include "DownloadPreplannedOfflineMapImpl.h"
#include "MapImpl.h"
#include "QmlMap.h"

QmlDownloadPreplannedOfflineMapResult::QmlDownloadPreplannedOfflineMapResult(
    const std::shared_ptr<QGVImpl::DownloadPreplannedOfflineMapResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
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
