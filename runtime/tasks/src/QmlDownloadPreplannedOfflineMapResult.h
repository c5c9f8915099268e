/*
 * Declares a read-only result: no property has a setter or a change signal. The error lists are
 * backed by maps kept in this object, so they are usable only as long as it lives. Unlike the
 * parameters, a result may stand over a null core object.
 */
#pragma once

#include "QmlObject.h"
#include "QmlOfflineResultPairs.h"

#include <memory>

namespace QGVImpl {
class DownloadPreplannedOfflineMapResultImpl;
} // namespace QGVImpl

class QmlMap;
class QmlMobileMapPackage;

// What a preplanned download produced ("DownloadPreplannedOfflineMapResult").
class QmlDownloadPreplannedOfflineMapResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlMap *offlineMap READ offlineMap CONSTANT)
    Q_PROPERTY(QmlMobileMapPackage *mobileMapPackage READ mobileMapPackage CONSTANT)
    Q_PROPERTY(bool hasErrors READ hasErrors CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlLayerErrorPair> layerErrors READ layerErrors CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlFeatureTableErrorPair> tableErrors READ tableErrors CONSTANT)

public:
    // Takes the core result as it is; null is not replaced by a new object.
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
    QmlMobileMapPackage *mobileMapPackage() const;
    bool hasErrors() const;
    // Not const, as the first read may fill m_layerErrors; tableErrors() does the same with
    // m_tableErrors.
    QQmlListProperty<QmlLayerErrorPair> layerErrors();
    QQmlListProperty<QmlFeatureTableErrorPair> tableErrors();

private:
    std::shared_ptr<QGVImpl::DownloadPreplannedOfflineMapResultImpl> m_impl;
    // Empty means either not fetched yet or no errors so far; both lead to another request to the
    // core.
    LayerErrorMap m_layerErrors;
    TableErrorMap m_tableErrors;
};
