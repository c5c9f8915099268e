#pragma once

#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlJob.h"
#include "QmlLoadable.h"
#include "QmlObject.h"
#include "QmlRemoteResource.h"

#include <QVariantMap>

#include <memory>

namespace QGVImpl {
class GeoprocessingJobImpl;
class GeoprocessingParameterInfoImpl;
class GeoprocessingParametersImpl;
class GeoprocessingResultImpl;
class GeoprocessingTaskImpl;
class GeoprocessingTaskInfoImpl;
} // namespace QGVImpl

class QmlError;
class QmlGeoprocessingParameter;
class QmlSpatialReference;
class QmlTerrikMapImageLayer;

// The description of one parameter of a tool ("GeoprocessingParameterInfo"); made by the task only.
class QmlGeoprocessingParameterInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString category READ category CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QStringList choiceList READ choiceList CONSTANT)
    Q_PROPERTY(QmlEnums::GeoprocessingParameterType dataType READ dataType CONSTANT)
    Q_PROPERTY(QmlEnums::GeoprocessingParameterDirection direction READ direction CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(bool required READ isRequired CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(bool featuresRequireGeometry READ featuresRequireGeometry CONSTANT)
    Q_PROPERTY(QmlEnums::GeoprocessingParameterType multiValueDataType READ multiValueDataType CONSTANT)
    Q_PROPERTY(QmlGeoprocessingParameter *defaultParameter READ defaultParameter CONSTANT)

public:
    QmlGeoprocessingParameterInfo(
        const std::shared_ptr<QGVImpl::GeoprocessingParameterInfoImpl> &impl, QObject *parent);
    ~QmlGeoprocessingParameterInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString category() const;
    QString description() const;
    QStringList choiceList() const;
    QmlEnums::GeoprocessingParameterType dataType() const;
    QmlEnums::GeoprocessingParameterDirection direction() const;
    QString displayName() const;
    bool isRequired() const;
    QString name() const;
    bool featuresRequireGeometry() const;
    QmlEnums::GeoprocessingParameterType multiValueDataType() const;
    // A new wrapper of the default's kind on every read; null without a default.
    QmlGeoprocessingParameter *defaultParameter() const;

private:
    std::shared_ptr<QGVImpl::GeoprocessingParameterInfoImpl> m_impl;
};

// The description of a tool ("GeoprocessingTaskInfo"); made by the task only.
class QmlGeoprocessingTaskInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QString category READ category CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QmlEnums::GeoprocessingExecutionType executionType READ executionType CONSTANT)
    Q_PROPERTY(QUrl helpURL READ helpURL CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlGeoprocessingParameterInfo> parameterInfos READ parameterInfos CONSTANT)

public:
    QmlGeoprocessingTaskInfo(
        const std::shared_ptr<QGVImpl::GeoprocessingTaskInfoImpl> &impl, QObject *parent);
    ~QmlGeoprocessingTaskInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QUrl url() const;
    QString category() const;
    QString description() const;
    QString displayName() const;
    QmlEnums::GeoprocessingExecutionType executionType() const;
    QUrl helpURL() const;
    QString name() const;
    QQmlListProperty<QmlGeoprocessingParameterInfo> parameterInfos();

    static int listCount(QQmlListProperty<QmlGeoprocessingParameterInfo> *list);
    static QmlGeoprocessingParameterInfo *listAt(
        QQmlListProperty<QmlGeoprocessingParameterInfo> *list, int index);

private:
    std::shared_ptr<QGVImpl::GeoprocessingTaskInfoImpl> m_impl;
    QList<std::shared_ptr<QGVImpl::GeoprocessingParameterInfoImpl>> m_parameterInfos;
};

// What a job runs with ("GeoprocessingParameters"): the execution type, the inputs by parameter name,
// the spatial references and whether geometries keep Z and M.
class QmlGeoprocessingParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::GeoprocessingExecutionType executionType READ executionType WRITE setExecutionType
            NOTIFY executionTypeChanged)
    Q_PROPERTY(QVariantMap inputs READ inputs WRITE setInputs NOTIFY inputsChanged)
    Q_PROPERTY(QmlSpatialReference *outputSpatialReference READ outputSpatialReference WRITE
            setOutputSpatialReference NOTIFY outputSpatialReferenceChanged)
    Q_PROPERTY(QmlSpatialReference *processSpatialReference READ processSpatialReference WRITE
            setProcessSpatialReference NOTIFY processSpatialReferenceChanged)
    Q_PROPERTY(bool returnM READ returnM WRITE setReturnM NOTIFY returnMChanged)
    Q_PROPERTY(bool returnZ READ returnZ WRITE setReturnZ NOTIFY returnZChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingParameters(QObject *parent = nullptr);
    QmlGeoprocessingParameters(
        const std::shared_ptr<QGVImpl::GeoprocessingParametersImpl> &impl, QObject *parent);
    ~QmlGeoprocessingParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::GeoprocessingParametersImpl> rtGeoprocessingParametersImplSP() const
    {
        return m_impl;
    }

    QmlEnums::GeoprocessingExecutionType executionType() const;
    void setExecutionType(QmlEnums::GeoprocessingExecutionType type);
    // New wrappers on every read.
    QVariantMap inputs() const;
    // Only geoprocessing parameter objects are kept; the map replaces every input.
    void setInputs(const QVariantMap &inputs);
    QmlSpatialReference *outputSpatialReference() const;
    void setOutputSpatialReference(QmlSpatialReference *spatialReference);
    QmlSpatialReference *processSpatialReference() const;
    void setProcessSpatialReference(QmlSpatialReference *spatialReference);
    bool returnM() const;
    void setReturnM(bool returnM);
    bool returnZ() const;
    void setReturnZ(bool returnZ);

signals:
    void executionTypeChanged();
    void inputsChanged();
    void outputSpatialReferenceChanged();
    void processSpatialReferenceChanged();
    void returnMChanged();
    void returnZChanged();

private:
    std::shared_ptr<QGVImpl::GeoprocessingParametersImpl> m_impl;
};

// What a job gave back ("GeoprocessingResult"): the outputs by parameter name and, when the service
// draws the result, a map image layer over it.
class QmlGeoprocessingResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QVariantMap outputs READ outputs CONSTANT)
    Q_PROPERTY(QmlTerrikMapImageLayer *mapImageLayer READ mapImageLayer CONSTANT)

public:
    QmlGeoprocessingResult(const std::shared_ptr<QGVImpl::GeoprocessingResultImpl> &impl, QObject *parent);
    ~QmlGeoprocessingResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QVariantMap outputs() const;
    QmlTerrikMapImageLayer *mapImageLayer() const;

private:
    std::shared_ptr<QGVImpl::GeoprocessingResultImpl> m_impl;
};

// A run of a tool ("GeoprocessingJob"), made by the task or restored from its JSON.
class QmlGeoprocessingJob : public QmlJob
{
    Q_OBJECT

    Q_PROPERTY(QmlGeoprocessingResult *result READ result NOTIFY resultChanged)
    Q_PROPERTY(QmlGeoprocessingParameters *parameters READ parameters CONSTANT REVISION 1)

public:
    Q_INVOKABLE explicit QmlGeoprocessingJob(QObject *parent = nullptr);
    QmlGeoprocessingJob(const std::shared_ptr<QGVImpl::GeoprocessingJobImpl> &impl, QObject *parent);
    ~QmlGeoprocessingJob() override;

    QGVImpl::GeoprocessingJobImpl *rtGeoprocessingJobImpl() const;

    void setJson(const QJsonValue &json) override;
    QmlGeoprocessingResult *result() const;
    QmlGeoprocessingParameters *parameters() const;

signals:
    void resultChanged();

private:
    void connectJobSignals();
};

// A tool of a geoprocessing service ("GeoprocessingTask"): loads the tool's description, makes default
// parameters and turns parameters into jobs.
class QmlGeoprocessingTask : public QmlObject,
                             public QmlLoadable,
                             public QmlCancelable,
                             public QmlRemoteResource
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged REVISION 1)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged REVISION 1)
    Q_PROPERTY(QmlGeoprocessingTaskInfo *geoprocessingTaskInfo READ geoprocessingTaskInfo NOTIFY
            geoprocessingTaskInfoChanged REVISION 1)
    Q_PROPERTY(QmlEnums::TaskStatus createDefaultParametersStatus READ createDefaultParametersStatus NOTIFY
            createDefaultParametersStatusChanged REVISION 1)
    Q_PROPERTY(QmlGeoprocessingParameters *createDefaultParametersResult READ createDefaultParametersResult
            NOTIFY createDefaultParametersStatusChanged REVISION 1)
    Q_PROPERTY(
        QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged REVISION 1)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ taskObjects)

public:
    Q_INVOKABLE explicit QmlGeoprocessingTask(QObject *parent = nullptr);
    QmlGeoprocessingTask(const std::shared_ptr<QGVImpl::GeoprocessingTaskImpl> &impl, QObject *parent);
    ~QmlGeoprocessingTask() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE QmlGeoprocessingJob *createJob(QmlGeoprocessingParameters *parameters);
    Q_REVISION(1) Q_INVOKABLE void cancelLoad() override;
    Q_REVISION(1) Q_INVOKABLE void load() override;
    Q_REVISION(1) Q_INVOKABLE void retryLoad() override;
    Q_REVISION(1) Q_INVOKABLE QString createDefaultParameters();
    Q_REVISION(1) Q_INVOKABLE bool cancelTask(const QString &taskId) override;

    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    QObject *qobject() override { return this; }
    void emitLoadablePropertiesChanged() override;
    QUrl url() const override;
    void setUrl(const QUrl &url);
    QmlEnums::LoadStatus loadStatus() const override;
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;

    QmlError *loadError() const;
    QmlGeoprocessingTaskInfo *geoprocessingTaskInfo() const;
    QmlEnums::TaskStatus createDefaultParametersStatus() const { return m_defaultsStatus; }
    QmlGeoprocessingParameters *createDefaultParametersResult() const;

    QQmlListProperty<QObject> taskObjects();

signals:
    void urlChanged();
    Q_REVISION(1) void loadErrorChanged();
    Q_REVISION(1) void loadStatusChanged();
    Q_REVISION(1) void geoprocessingTaskInfoChanged();
    Q_REVISION(1) void createDefaultParametersStatusChanged();
    Q_REVISION(1) void credentialChanged();
    Q_REVISION(1) void requestConfigurationChanged();

private:
    void connectTask();
    static void appendTaskObject(QQmlListProperty<QObject> *list, QObject *child);

    std::shared_ptr<QGVImpl::GeoprocessingTaskImpl> m_impl;
    QmlEnums::TaskStatus m_defaultsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    std::shared_ptr<QGVImpl::GeoprocessingParametersImpl> m_defaults;
    // An error the core reported while default parameters were being made: their empty end is a failure.
    bool m_defaultsFailed = false;
};
