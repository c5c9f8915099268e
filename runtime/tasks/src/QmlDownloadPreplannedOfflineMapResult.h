#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class DownloadPreplannedOfflineMapResultImpl;
} // namespace QGVImpl

class QmlMap;

// What a preplanned download produced ("DownloadPreplannedOfflineMapResult").
class QmlDownloadPreplannedOfflineMapResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlMap *offlineMap READ offlineMap CONSTANT)
    Q_PROPERTY(bool hasErrors READ hasErrors CONSTANT)

public:
    QmlDownloadPreplannedOfflineMapResult(
        const std::shared_ptr<QGVImpl::DownloadPreplannedOfflineMapResultImpl> &impl, QObject *parent);
    ~QmlDownloadPreplannedOfflineMapResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::DownloadPreplannedOfflineMapResultImpl>
    rtDownloadPreplannedOfflineMapResultImplSP() const
    {
        return m_impl;
    }

    QmlMap *offlineMap() const;
    bool hasErrors() const;

private:
    std::shared_ptr<QGVImpl::DownloadPreplannedOfflineMapResultImpl> m_impl;
};
