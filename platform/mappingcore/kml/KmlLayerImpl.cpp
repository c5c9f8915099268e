#include "KmlLayerImpl.h"

#include "ErrorImpl.h"
#include "ItemImpl.h"
#include "KmlDatasetImpl.h"
#include "KmlNodeImpl.h"
#include "SpatialReferenceImpl.h"
#include "TimeExtentImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

KmlLayerImpl::KmlLayerImpl() = default;

KmlLayerImpl::KmlLayerImpl(const std::shared_ptr<KmlDatasetImpl> &dataset)
    : m_dataset(dataset)
{ }

KmlLayerImpl::~KmlLayerImpl() = default;

void KmlLayerImpl::loadContent(const LoadDone &done)
{
    if (!m_dataset && item() && item()->dataUrl().isValid())
        m_dataset = std::make_shared<KmlDatasetImpl>(item()->dataUrl());
    if (!m_dataset) {
        done(std::make_shared<ErrorImpl>(QStringLiteral("The KML layer has no dataset"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        return;
    }
    const auto finish = [this, done] {
        if (m_dataset->loadStatus() != LoadStatus::LoadStatusLoaded) {
            done(m_dataset->loadError() ? m_dataset->loadError()
                                        : std::make_shared<ErrorImpl>(int(ErrorImpl::CodeUnknown)));
            return;
        }
        takeDataset();
        done(nullptr);
    };
    const LoadStatus status = m_dataset->loadStatus();
    if (status == LoadStatus::LoadStatusLoaded || status == LoadStatus::LoadStatusFailedToLoad) {
        finish();
        return;
    }
    disconnect(m_datasetDone);
    m_datasetDone = connect(m_dataset.get(), &LoadableImpl::doneLoading, this, [this, finish] {
        disconnect(m_datasetDone);
        finish();
    });
    m_dataset->load();
}

void KmlLayerImpl::takeDataset()
{
    setFullExtentInternal(KmlContainerImpl::unionExtent(m_dataset->rootNodes()));
    setSpatialReferenceInternal(SpatialReferenceImpl::wgs84());
    QDateTime begin, end;
    for (const auto &node : m_dataset->allNodes()) {
        for (const QDateTime &time : { node->timeBegin(), node->timeEnd() }) {
            if (!time.isValid())
                continue;
            if (!begin.isValid() || time < begin)
                begin = time;
            if (!end.isValid() || time > end)
                end = time;
        }
    }
    const auto extent = begin.isValid() ? std::make_shared<TimeExtentImpl>(begin, end) : nullptr;
    if (setTimeInfo(extent, extent != nullptr, nullptr))
        emit fullTimeExtentChanged();
}

} // namespace QGVImpl
