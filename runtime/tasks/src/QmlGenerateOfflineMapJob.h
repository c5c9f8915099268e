/*
 * Declares the QML faces of an offline map generation, of its result and of a map's offline
 * capabilities. The job adds typed inputs and a result to the base job. The other two are
 * read-only views over a shared core object, with local maps that back their QML lists. Most
 * properties are CONSTANT: they have no change signal, so a binding reads them and isn't told of
 * later changes. Only the job's result is announced, through resultChanged.
 */
#pragma once

#include "QmlJob.h"
#include "QmlObject.h"
#include "QmlOfflineResultPairs.h"

#include <memory>

namespace QGVImpl {
class GenerateOfflineMapJobImpl;
class GenerateOfflineMapResultImpl;
class OfflineMapCapabilitiesImpl;
} // namespace QGVImpl

class QmlGenerateOfflineMapParameterOverrides;
class QmlGenerateOfflineMapParameters;
// Needed ahead of its definition below, because the job names it in a property and a getter.
class QmlGenerateOfflineMapResult;
class QmlMap;
class QmlMobileMapPackage;

// Generates an offline map into a folder ("GenerateOfflineMapJob"); its inputs are fixed.
class QmlGenerateOfflineMapJob : public QmlJob
{
    Q_OBJECT

    Q_PROPERTY(QmlGenerateOfflineMapResult *result READ result NOTIFY resultChanged)
    Q_PROPERTY(QString downloadDirectoryPath READ downloadDirectoryPath CONSTANT)
    Q_PROPERTY(QmlMap *onlineMap READ onlineMap CONSTANT)
    Q_PROPERTY(QmlGenerateOfflineMapParameters *parameters READ parameters CONSTANT)
    Q_PROPERTY(QmlGenerateOfflineMapParameterOverrides *parameterOverrides READ parameterOverrides CONSTANT
            REVISION 4)

public:
    // Creates a job without core inputs; its getters return null or an empty path until setJson()
    // supplies a generating job.
    Q_INVOKABLE explicit QmlGenerateOfflineMapJob(QObject *parent = nullptr);
    QmlGenerateOfflineMapJob(const std::shared_ptr<QGVImpl::GenerateOfflineMapJobImpl> &job, QObject *parent);
    ~QmlGenerateOfflineMapJob() override;

    // Null when there is no core job or it is of another kind, so check before use.
    QGVImpl::GenerateOfflineMapJobImpl *rtGenerateOfflineMapJobImpl() const;
    std::shared_ptr<QGVImpl::GenerateOfflineMapJobImpl> rtGenerateOfflineMapJobImplSP() const;

    // Overridden so that resultChanged follows a core job that the JSON puts in place of the old
    // one.
    void setJson(const QJsonValue &json) override;
    QmlGenerateOfflineMapResult *result() const;
    QString downloadDirectoryPath() const;
    QmlMap *onlineMap() const;
    QmlGenerateOfflineMapParameters *parameters() const;
    QmlGenerateOfflineMapParameterOverrides *parameterOverrides() const;

signals:
    // Emitted when the core job is done, whatever the outcome; read result() afterwards and be
    // ready for null.
    void resultChanged();

private:
    void connectJobSignals();
};

// What a finished generation produced ("GenerateOfflineMapResult").
class QmlGenerateOfflineMapResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlMap *offlineMap READ offlineMap CONSTANT)
    Q_PROPERTY(QmlMobileMapPackage *mobileMapPackage READ mobileMapPackage CONSTANT)
    Q_PROPERTY(bool hasErrors READ hasErrors CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlLayerErrorPair> layerErrors READ layerErrors CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlFeatureTableErrorPair> tableErrors READ tableErrors CONSTANT)

public:
    // Takes shared ownership of the core result, so the result stays readable after the job is
    // gone.
    QmlGenerateOfflineMapResult(
        const std::shared_ptr<QGVImpl::GenerateOfflineMapResultImpl> &impl, QObject *parent);
    ~QmlGenerateOfflineMapResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed pointer, null if the wrapper was made without a core; the shared form below keeps
    // the result alive.
    QGVImpl::GenerateOfflineMapResultImpl *rtGenerateOfflineMapResultImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::GenerateOfflineMapResultImpl> rtGenerateOfflineMapResultImplSP() const
    {
        return m_impl;
    }

    QmlMap *offlineMap() const;
    QmlMobileMapPackage *mobileMapPackage() const;
    bool hasErrors() const;
    // Not const: the first call may fill the map that the returned list points into. The list is
    // valid only while this object lives.
    QQmlListProperty<QmlLayerErrorPair> layerErrors();
    QQmlListProperty<QmlFeatureTableErrorPair> tableErrors();

private:
    // May be null, and is not exchanged after construction.
    std::shared_ptr<QGVImpl::GenerateOfflineMapResultImpl> m_impl;
    // Copies of the core's errors, filled on demand. An entry here isn't refreshed, which suits a
    // finished result.
    LayerErrorMap m_layerErrors;
    TableErrorMap m_tableErrors;
};

// Which layers and tables of a map can go offline ("OfflineMapCapabilities").
class QmlOfflineMapCapabilities : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool hasErrors READ hasErrors CONSTANT)
    Q_PROPERTY(
        QQmlListProperty<QmlLayerOfflineCapabilityPair> layerCapabilities READ layerCapabilities CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlFeatureTableOfflineCapabilityPair> tableCapabilities READ tableCapabilities
            CONSTANT)

public:
    // A null core is accepted and gives an empty report.
    QmlOfflineMapCapabilities(
        const std::shared_ptr<QGVImpl::OfflineMapCapabilitiesImpl> &impl, QObject *parent);
    ~QmlOfflineMapCapabilities() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::OfflineMapCapabilitiesImpl *rtOfflineMapCapabilitiesImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::OfflineMapCapabilitiesImpl> rtOfflineMapCapabilitiesImplSP() const
    {
        return m_impl;
    }

    bool hasErrors() const;
    // Works like the error lists of the result: filled on first read, then served from the member
    // map.
    QQmlListProperty<QmlLayerOfflineCapabilityPair> layerCapabilities();
    QQmlListProperty<QmlFeatureTableOfflineCapabilityPair> tableCapabilities();

private:
    std::shared_ptr<QGVImpl::OfflineMapCapabilitiesImpl> m_impl;
    // Backing store of the lists handed to QML. Moving or clearing it while such a list is in use
    // would change what QML sees.
    LayerCapabilityMap m_layers;
    TableCapabilityMap m_tables;
};
