#pragma once

#include "JobImpl.h"
#include "LoadableImpl.h"
#include "RemoteResourceImpl.h"

#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class GeoprocessingParameterImpl;
class LayerImpl;
class SpatialReferenceImpl;
class TaskWatcherImpl;

using GeoprocessingParameterMap = QMap<QString, std::shared_ptr<GeoprocessingParameterImpl>>;

// The description of one parameter of a tool. direction: 0 input, 1 output.
class GeoprocessingParameterInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GeoprocessingParameterInfoImpl();
    ~GeoprocessingParameterInfoImpl() override;

    QString name;
    QString displayName;
    QString description;
    QString category;
    int dataType = 10;
    int direction = 0;
    bool required = false;
    QStringList choiceList;
    bool featuresRequireGeometry = false;
    int multiValueDataType = 10;
    std::shared_ptr<GeoprocessingParameterImpl> defaultValue;

    std::shared_ptr<GeoprocessingParameterImpl> defaultParameter() const { return defaultValue; }
};

// The description of a tool. executionType: 0 submitted as a job, 1 executed at once, -1 unknown.
class GeoprocessingTaskInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GeoprocessingTaskInfoImpl();
    ~GeoprocessingTaskInfoImpl() override;

    QUrl url;
    QString name;
    QString displayName;
    QString category;
    QString description;
    QUrl helpUrl;
    int executionType = -1;
    QList<std::shared_ptr<GeoprocessingParameterInfoImpl>> parameterInfos;

    // The description a service answered; false with error set for one that is not a tool's description.
    static std::shared_ptr<GeoprocessingTaskInfoImpl> read(
        const QByteArray &bytes, const QUrl &url, QString *error);
};

class GeoprocessingParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit GeoprocessingParametersImpl(int executionType = 0);
    ~GeoprocessingParametersImpl() override;

    int executionType() const { return m_executionType; }
    void setExecutionType(int type) { m_executionType = type; }
    GeoprocessingParameterMap inputs() const { return m_inputs; }
    void setInputs(const GeoprocessingParameterMap &inputs) { m_inputs = inputs; }
    std::shared_ptr<SpatialReferenceImpl> outputSpatialReference() const { return m_outputSpatialReference; }
    void setOutputSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &sr)
    {
        m_outputSpatialReference = sr;
    }
    std::shared_ptr<SpatialReferenceImpl> processSpatialReference() const
    {
        return m_processSpatialReference;
    }
    void setProcessSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &sr)
    {
        m_processSpatialReference = sr;
    }
    bool isReturnM() const { return m_returnM; }
    void setReturnM(bool returnM) { m_returnM = returnM; }
    bool isReturnZ() const { return m_returnZ; }
    void setReturnZ(bool returnZ) { m_returnZ = returnZ; }

private:
    int m_executionType;
    GeoprocessingParameterMap m_inputs;
    std::shared_ptr<SpatialReferenceImpl> m_outputSpatialReference;
    std::shared_ptr<SpatialReferenceImpl> m_processSpatialReference;
    bool m_returnM = false;
    bool m_returnZ = false;
};

class GeoprocessingResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GeoprocessingResultImpl(
        const GeoprocessingParameterMap &outputs, const std::shared_ptr<LayerImpl> &mapImageLayer);
    ~GeoprocessingResultImpl() override;

    GeoprocessingParameterMap outputs() const { return m_outputs; }
    std::shared_ptr<LayerImpl> mapImageLayer() const { return m_mapImageLayer; }

private:
    GeoprocessingParameterMap m_outputs;
    std::shared_ptr<LayerImpl> m_mapImageLayer;
};

class GeoprocessingJobImpl;

// A tool of a geoprocessing service, reached by the URL of the tool. The protocol is JSON over HTTP (the
// value forms are GeoprocessingJson's):
//   GET  <tool>                   the description {"name", "displayName", "category", "description",
//   "helpUrl",
//                                 "execution": "async"|"sync", "parameters": [{"name", "displayName",
//                                 "description", "category", "type", "direction": "in"|"out", "required",
//                                 "choices", "default", "elementType", "featuresRequireGeometry"}]}
//   POST <tool>/jobs              {"inputs", "outputSpatialReference", "processSpatialReference", "returnZ",
//                                 "returnM"} -> {"jobId", "status"}
//   GET  <tool>/jobs/<id>         {"jobId", "status": "waiting"|"running"|"succeeded"|"failed"|"cancelled",
//                                 "progress", "messages": [{"severity", "text"}], "outputs", "mapService"}
//   POST <tool>/jobs/<id>/cancel
//   POST <tool>/execute           the same body as a job; answers the final status document.
// Every request goes through ServiceRequest with the task's credential (its own host only); answers are read
// up to 64 MiB.
class GeoprocessingTaskImpl : public LoadableImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    GeoprocessingTaskImpl();
    ~GeoprocessingTaskImpl() override;

    void setUrl(const QUrl &url) override;
    // Null until a load succeeds.
    std::shared_ptr<GeoprocessingTaskInfoImpl> geoprocessingTaskInfo() const { return m_info; }

    // The execution type and the defaults of the description's inputs, without a request.
    std::shared_ptr<TaskWatcherImpl> createDefaultParameters();
    std::shared_ptr<GeoprocessingJobImpl> createJob(
        const std::shared_ptr<GeoprocessingParametersImpl> &parameters);

signals:
    void createDefaultParametersCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::GeoprocessingParametersImpl> &parameters);

protected:
    void loadContent(const LoadDone &done) override;

private:
    std::shared_ptr<GeoprocessingTaskInfoImpl> m_info;
};

// A run of a tool: submitted (or executed at once) on start(), then polled every 250 ms while the service
// says waiting or running.
class GeoprocessingJobImpl : public JobImpl
{
    Q_OBJECT

public:
    GeoprocessingJobImpl();
    GeoprocessingJobImpl(const QUrl &toolUrl, const std::shared_ptr<GeoprocessingParametersImpl> &parameters,
        const std::shared_ptr<GeoprocessingTaskInfoImpl> &info);
    ~GeoprocessingJobImpl() override;

    std::shared_ptr<GeoprocessingParametersImpl> parameters() const { return m_parameters; }
    std::shared_ptr<GeoprocessingResultImpl> result() const { return m_result; }

    // A status document of the service applied to the job; false for one that is not.
    bool applyStatus(const QByteArray &bytes, QString *error);

protected:
    bool startWork() override;
    bool cancelWork() override;
    void refresh(const std::function<void(bool)> &done) override;
    void writeJson(QJsonObject &json) const override;
    bool readJson(const QJsonObject &json) override;

private:
    void poll();
    QUrl jobUrl(const QString &suffix = QString()) const;

    std::shared_ptr<GeoprocessingParametersImpl> m_parameters;
    std::shared_ptr<GeoprocessingResultImpl> m_result;
    // Output name -> (parameter type, element type), from the description, to read the outputs by.
    QMap<QString, QPair<int, int>> m_outputTypes;
    QJsonObject m_sentInputs;
    // Input name -> [parameter type, element type] of what was sent, so a restored job has typed inputs.
    QJsonObject m_sentTypes;
    int m_serviceMessages = 0;
    QTimer m_pollTimer;
    bool m_polling = false;
};

} // namespace QGVImpl
