/*
 * Loads the description of a geoprocessing tool, makes parameters and jobs from it, and runs a job
 * against the service. A task must be loaded before it can give default parameters; a job made
 * without a description still runs, but its outputs keep their raw JSON. A job posts its inputs,
 * then passes the answer to the submission and to every later status request through
 * applyStatus(), which adds messages, sets progress, restarts the poll timer or ends the job. The
 * inputs as sent and their types are kept, so that a job can be written to JSON and restored from
 * it.
 */
#include "GeoprocessingTaskImpl.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "GeoprocessingJson.h"
#include "GeoprocessingParameterImpl.h"
#include "ServiceRequest.h"
#include "SpatialReferenceImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikMapImageLayerImpl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace QGVImpl {

namespace {

std::shared_ptr<ErrorImpl> gptError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// Parses an answer that must be a JSON object and turns an error reported inside it into a
// failure. An "error" member counts when it is a text or an object: {"error": {"message": "busy"}}
// gives "The service reported an error: busy". A null one is ignored.
bool gptObject(const QByteArray &bytes, QJsonObject *object, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("The service's answer is not a JSON object");
        return false;
    }
    *object = document.object();
    const QJsonValue serviceError = object->value(QStringLiteral("error"));
    // The object form may lack a message, in which case the text after the colon is empty but the
    // answer still fails.
    if (serviceError.isObject() || serviceError.isString()) {
        const QString message = serviceError.isString()
            ? serviceError.toString()
            : serviceError.toObject().value(QStringLiteral("message")).toString();
        *error = QStringLiteral("The service reported an error: ") + message;
        return false;
    }
    return true;
}

// The host is required as well as the scheme, so "http:/path" fails, as does any file URL.
bool gptWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool gptSameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().toLower() == b.scheme().toLower() && a.host().toLower() == b.host().toLower()
        && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
        == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

GeoprocessingParameterInfoImpl::GeoprocessingParameterInfoImpl() = default;
GeoprocessingParameterInfoImpl::~GeoprocessingParameterInfoImpl() = default;
GeoprocessingTaskInfoImpl::GeoprocessingTaskInfoImpl() = default;
GeoprocessingTaskInfoImpl::~GeoprocessingTaskInfoImpl() = default;

// Builds the description from a tool's answer, or returns null with error set. Only the name and
// the parameters array are required; other absent fields read as empty texts, false or the
// fallback numbers below.
std::shared_ptr<GeoprocessingTaskInfoImpl> GeoprocessingTaskInfoImpl::read(
    const QByteArray &bytes, const QUrl &url, QString *error)
{
    QJsonObject object;
    if (!gptObject(bytes, &object, error))
        return nullptr;
    const QJsonValue parameters = object.value(QStringLiteral("parameters"));
    if (!object.value(QStringLiteral("name")).isString() || !parameters.isArray()) {
        *error = QStringLiteral("The service's answer is not the description of a tool");
        return nullptr;
    }
    auto info = std::make_shared<GeoprocessingTaskInfoImpl>();
    info->url = url;
    info->name = object.value(QStringLiteral("name")).toString();
    info->displayName = object.value(QStringLiteral("displayName")).toString();
    info->category = object.value(QStringLiteral("category")).toString();
    info->description = object.value(QStringLiteral("description")).toString();
    // Relative help links are resolved against the tool's URL; a link that is not http or https
    // ends as an empty URL.
    info->helpUrl = GeoprocessingJson::answerUrl(url, object.value(QStringLiteral("helpUrl")).toString());
    const QString execution = object.value(QStringLiteral("execution")).toString();
    // An execution text other than these two gives -1, which createDefaultParameters() later
    // treats like 0.
    info->executionType = execution == QLatin1String("async") ? 0
        : execution == QLatin1String("sync")                  ? 1
                                                              : -1;
    for (const QJsonValue &value : parameters.toArray()) {
        const QJsonObject item = value.toObject();
        auto parameter = std::make_shared<GeoprocessingParameterInfoImpl>();
        parameter->name = item.value(QStringLiteral("name")).toString();
        // Parameters are looked up by name in the input and output maps, so one without a name
        // could not be used and is left out.
        if (parameter->name.isEmpty())
            continue;
        parameter->displayName = item.value(QStringLiteral("displayName")).toString();
        parameter->description = item.value(QStringLiteral("description")).toString();
        parameter->category = item.value(QStringLiteral("category")).toString();
        parameter->dataType = GeoprocessingJson::typeForName(item.value(QStringLiteral("type")).toString());
        // Anything but exactly "out" counts as an input, including a missing direction.
        parameter->direction
            = item.value(QStringLiteral("direction")).toString() == QLatin1String("out") ? 1 : 0;
        parameter->required = item.value(QStringLiteral("required")).toBool();
        // Choices are kept as texts, so a number is written out: 5 becomes "5".
        for (const QJsonValue &choice : item.value(QStringLiteral("choices")).toArray())
            parameter->choiceList.append(
                choice.isString() ? choice.toString() : QString::number(choice.toDouble()));
        parameter->featuresRequireGeometry = item.value(QStringLiteral("featuresRequireGeometry")).toBool();
        // Has to come before the default is read, because fromJson() needs the element type to
        // read a multi-value's elements.
        if (parameter->dataType == GeoprocessingType::MultiValue)
            parameter->multiValueDataType
                = GeoprocessingJson::typeForName(item.value(QStringLiteral("elementType")).toString());
        // fromJson() never returns null, so without this test a missing default would become the
        // type's own default value. Leaving defaultValue empty is how createDefaultParameters()
        // knows that there is none.
        if (item.contains(QStringLiteral("default")) && !item.value(QStringLiteral("default")).isNull())
            parameter->defaultValue = GeoprocessingJson::fromJson(parameter->dataType,
                item.value(QStringLiteral("default")), url, parameter->multiValueDataType);
        info->parameterInfos.append(parameter);
    }
    return info;
}

GeoprocessingParametersImpl::GeoprocessingParametersImpl(int executionType)
    : m_executionType(executionType)
{ }

GeoprocessingParametersImpl::~GeoprocessingParametersImpl() = default;

GeoprocessingResultImpl::GeoprocessingResultImpl(
    const GeoprocessingParameterMap &outputs, const std::shared_ptr<LayerImpl> &mapImageLayer)
    : m_outputs(outputs)
    , m_mapImageLayer(mapImageLayer)
{ }

GeoprocessingResultImpl::~GeoprocessingResultImpl() = default;

GeoprocessingTaskImpl::GeoprocessingTaskImpl() = default;
GeoprocessingTaskImpl::~GeoprocessingTaskImpl() = default;

void GeoprocessingTaskImpl::setUrl(const QUrl &url)
{
    RemoteResourceImpl::setUrl(url);
}

// Calls done exactly once on each path, with null for success. A URL that is not usable is
// reported before any request is made.
void GeoprocessingTaskImpl::loadContent(const LoadDone &done)
{
    const QUrl tool = url();
    if (!gptWebUrl(tool)) {
        done(gptError(
            QStringLiteral("Unsupported geoprocessing URL: %1").arg(ServiceRequest::displayUrl(tool))));
        return;
    }
    // The URL is captured with the request, so relative links in the answer are resolved against
    // the address that was asked, even if setUrl() is called meanwhile.
    ServiceRequest::get(this, tool, this, GeoprocessingJson::MaxAnswerBytes,
        [this, done, tool](const ServiceRequest::Answer &answer) {
            const QString where = ServiceRequest::displayUrl(tool);
            if (!answer.ok()) {
                done(gptError(
                    QStringLiteral("Failed to load the geoprocessing task %1: %2").arg(where, answer.error)));
                return;
            }
            QString error;
            auto info = GeoprocessingTaskInfoImpl::read(answer.body, tool, &error);
            if (!info) {
                done(gptError(
                    QStringLiteral("Failed to load the geoprocessing task %1: %2").arg(where, error)));
                return;
            }
            // Set before done is called, so the description is there for whoever acts on the load.
            // A failed load leaves m_info as it was.
            m_info = info;
            done(nullptr);
        });
}

std::shared_ptr<TaskWatcherImpl> GeoprocessingTaskImpl::createDefaultParameters()
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    // The description is taken at the time of the call; a load that ends before the task runs does
    // not change this result.
    const auto info = m_info;
    return TaskWatcherImpl::start(this, [this, info](const QUuid &taskId) {
        if (!info) {
            emit errorOccurred(gptError(QStringLiteral("The geoprocessing task is not loaded")));
            emit createDefaultParametersCompleted(taskId, nullptr);
            return;
        }
        // Only 1 (sync) is carried over. Both 0 (async) and the unknown -1 give 0, so a tool with
        // an unclear execution type is run as a followed job.
        auto parameters = std::make_shared<GeoprocessingParametersImpl>(info->executionType == 1 ? 1 : 0);
        GeoprocessingParameterMap inputs;
        for (const auto &parameter : info->parameterInfos) {
            // Outputs are left out, and an input without a default is not listed at all, so the
            // caller has to add the required ones.
            if (parameter->direction == 0 && parameter->defaultValue)
                inputs.insert(parameter->name, parameter->defaultValue);
        }
        parameters->setInputs(inputs);
        emit createDefaultParametersCompleted(taskId, parameters);
    });
}

// The job shares the parameters object instead of copying it, and reads it when it starts, so
// changes made before the start are sent. The credential and request configuration are those of
// the task at this moment.
std::shared_ptr<GeoprocessingJobImpl> GeoprocessingTaskImpl::createJob(
    const std::shared_ptr<GeoprocessingParametersImpl> &parameters)
{
    if (!parameters)
        return nullptr;
    auto job = std::make_shared<GeoprocessingJobImpl>(url(), parameters, m_info);
    job->setCredential(credential());
    job->setRequestConfiguration(requestConfiguration());
    return job;
}

GeoprocessingJobImpl::GeoprocessingJobImpl()
    : JobImpl(4)
{
    // Single shot, so that the next poll is timed only after an answer: applyStatus() starts the
    // timer again while the job is waiting or running, and slow answers do not make polls pile up.
    m_pollTimer.setSingleShot(true);
    m_pollTimer.setInterval(250);
    connect(&m_pollTimer, &QTimer::timeout, this, &GeoprocessingJobImpl::poll);
}

// Delegates to the default constructor, which sets up the poll timer.
GeoprocessingJobImpl::GeoprocessingJobImpl(const QUrl &toolUrl,
    const std::shared_ptr<GeoprocessingParametersImpl> &parameters,
    const std::shared_ptr<GeoprocessingTaskInfoImpl> &info)
    : GeoprocessingJobImpl()
{
    setUrl(toolUrl);
    m_parameters = parameters;
    // Each output is kept as its type and element type, which applyStatus() needs to read the
    // values. Without a description the map stays empty and outputs are read as unknown.
    if (info) {
        for (const auto &parameter : info->parameterInfos) {
            if (parameter->direction == 1)
                m_outputTypes.insert(parameter->name, { parameter->dataType, parameter->multiValueDataType });
        }
    }
}

GeoprocessingJobImpl::~GeoprocessingJobImpl() = default;

// Addresses below the tool's URL. Trailing slashes are cut first, so paths /tools/buffer and
// /tools/buffer/ both give /tools/buffer/jobs for the suffix "jobs". The tool URL's own query is
// dropped.
QUrl GeoprocessingJobImpl::jobUrl(const QString &suffix) const
{
    QUrl base = url();
    QString path = base.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    base.setPath(path + QLatin1Char('/') + suffix);
    base.setQuery(QString());
    return base;
}

// Returns true on every path; a start that cannot work is reported through fail() instead. That
// call is posted, so the caller gets the return value before the job ends.
bool GeoprocessingJobImpl::startWork()
{
    QPointer<GeoprocessingJobImpl> self(this);
    if (!gptWebUrl(url())) {
        const QString message
            = QStringLiteral("Unsupported geoprocessing URL: %1").arg(ServiceRequest::displayUrl(url()));
        CoreScheduler::post(this, [self, message]() {
            if (self)
                self->fail(message);
        });
        return true;
    }
    // An id means that the service already has this job, and posting the inputs again would run
    // the tool a second time.
    if (!serverJobId().isEmpty()) {
        // A restored job follows its server job again.
        m_pollTimer.start(0);
        return true;
    }
    QJsonObject body;
    QString error;
    // The inputs sent last are the starting point, and are used again only when there are no
    // parameters to build them from.
    QJsonObject inputs = m_sentInputs;
    QJsonObject types = m_sentTypes;
    if (m_parameters) {
        inputs = QJsonObject();
        types = QJsonObject();
        const auto given = m_parameters->inputs();
        // Stops at the first value that cannot be sent, since error then holds the reason. A null
        // value sets no error and is just left out of the request.
        for (auto it = given.cbegin(); it != given.cend() && error.isEmpty(); ++it) {
            QJsonValue value;
            if (it.value() && GeoprocessingJson::toJson(*it.value(), &value, &error)) {
                inputs.insert(it.key(), value);
                // Types are recorded beside the values because the JSON form alone does not tell
                // them apart. A string is noted as [9, 10] and a multi-value of doubles as [7, 3];
                // readJson() rebuilds the inputs from these pairs.
                const auto *multi = qobject_cast<const GeoprocessingMultiValueImpl *>(it.value().get());
                types.insert(it.key(),
                    QJsonArray { it.value()->parameterType(),
                        multi ? multi->valueParameterType() : int(GeoprocessingType::Unknown) });
            }
        }
        // A spatial reference is sent only when one is set, so its key is absent otherwise.
        if (const auto sr = m_parameters->outputSpatialReference())
            body.insert(QStringLiteral("outputSpatialReference"), sr->toJsonObject());
        if (const auto sr = m_parameters->processSpatialReference())
            body.insert(QStringLiteral("processSpatialReference"), sr->toJsonObject());
        body.insert(QStringLiteral("returnZ"), m_parameters->isReturnZ());
        body.insert(QStringLiteral("returnM"), m_parameters->isReturnM());
    }
    if (!error.isEmpty()) {
        CoreScheduler::post(this, [self, error]() {
            if (self)
                self->fail(error);
        });
        return true;
    }
    // Replaced only after each value was converted, so a failed conversion leaves the earlier
    // record whole. writeJson() saves these, not the live parameters.
    m_sentInputs = inputs;
    m_sentTypes = types;
    body.insert(QStringLiteral("inputs"), inputs);
    // Synchronous tools are posted to "execute" and others to "jobs". Both answers have the same
    // form, so a synchronous one can carry "succeeded" and its outputs at once.
    const bool execute = m_parameters && m_parameters->executionType() == 1;
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    ServiceRequest::post(this, jobUrl(execute ? QStringLiteral("execute") : QStringLiteral("jobs")), this,
        json, GeoprocessingJson::MaxAnswerBytes, [self](const ServiceRequest::Answer &answer) {
            // The job may have been destroyed or cancelled while the request was under way; a late
            // answer must not change a finished job.
            if (!self || self->isFinished())
                return;
            if (!answer.ok()) {
                self->fail(QStringLiteral("The geoprocessing job could not be submitted: ") + answer.error);
                return;
            }
            QString why;
            if (!self->applyStatus(answer.body, &why))
                self->fail(why);
        });
    return true;
}

// Takes one status answer and moves the job on. False with error set means that the answer could
// not be used, and the caller decides what follows: startWork() and poll() fail the job, refresh()
// only reports it. A status of failed or cancelled returns true, because the answer was understood
// and fail() has been called here.
bool GeoprocessingJobImpl::applyStatus(const QByteArray &bytes, QString *error)
{
    QJsonObject object;
    if (!gptObject(bytes, &object, error))
        return false;
    const QString status = object.value(QStringLiteral("status")).toString();
    const QString jobId = object.value(QStringLiteral("jobId")).toString();
    // The first id is kept for the life of the job; later answers cannot redirect it to another
    // one.
    if (serverJobId().isEmpty() && !jobId.isEmpty())
        setServerJobId(jobId);
    const QJsonArray messages = object.value(QStringLiteral("messages")).toArray();
    // The service sends every message each time; only the new ones are added.
    QString lastError;
    // Runs over old messages too, because the last error text may have come with an earlier answer
    // and is needed if the job now fails. With 3 messages already seen and 5 in the answer, only
    // those at index 3 and 4 are added.
    for (int i = 0; i < messages.size(); ++i) {
        const QJsonObject message = messages.at(i).toObject();
        const QString severity = message.value(QStringLiteral("severity")).toString();
        const int level = severity == QLatin1String("info") ? 0
            : severity == QLatin1String("warning")          ? 1
            : severity == QLatin1String("error")            ? 2
                                                            : -1;
        if (level == 2)
            lastError = message.value(QStringLiteral("text")).toString();
        if (i >= m_serviceMessages)
            addMessage(message.value(QStringLiteral("text")).toString(), level, 1);
    }
    // Never lowered, so an answer with a shorter list does not cause old messages to be added
    // again later.
    m_serviceMessages = qMax(m_serviceMessages, int(messages.size()));
    // An answer without a numeric progress leaves the last value, and one out of range is clamped:
    // 130 becomes 100.
    if (object.value(QStringLiteral("progress")).isDouble())
        setProgress(qBound(0, object.value(QStringLiteral("progress")).toInt(), 100));
    if (status == QLatin1String("waiting") || status == QLatin1String("running")) {
        // A job that is not done can only be followed by its id, so without one it would never
        // end.
        if (serverJobId().isEmpty()) {
            *error = QStringLiteral("The service's answer names no job to follow");
            return false;
        }
        setJobStatus(1);
        m_pollTimer.start();
        return true;
    }
    if (status == QLatin1String("succeeded")) {
        GeoprocessingParameterMap outputs;
        const QJsonObject given = object.value(QStringLiteral("outputs")).toObject();
        for (auto it = given.constBegin(); it != given.constEnd(); ++it) {
            // An output that the description did not list is read as unknown, which keeps its raw
            // value instead of losing it.
            const auto type
                = m_outputTypes.value(it.key(), { GeoprocessingType::Unknown, GeoprocessingType::Unknown });
            // The result decides which branch below applies. Rasters derive from data files, so
            // the first cast catches both.
            auto value = GeoprocessingJson::fromJson(type.first, it.value(), url(), type.second);
            // The job's credential goes along only to files on the tool's own origin.
            if (auto *file = qobject_cast<GeoprocessingDataFileImpl *>(value.get())) {
                if (gptSameOrigin(file->url(), url()))
                    file->setCredential(credential());
                file->setRequestConfiguration(requestConfiguration());
            } else if (auto *features = qobject_cast<GeoprocessingFeaturesImpl *>(value.get())) {
                if (gptSameOrigin(features->url(), url()))
                    features->setCredential(credential());
                features->setRequestConfiguration(requestConfiguration());
            }
            outputs.insert(it.key(), value);
        }
        std::shared_ptr<LayerImpl> layer;
        const QUrl mapService
            = GeoprocessingJson::answerUrl(url(), object.value(QStringLiteral("mapService")).toString());
        // The layer stays null unless the answer names a map service with an http or https URL.
        if (!mapService.isEmpty()) {
            auto mapLayer = std::make_shared<TerrikMapImageLayerImpl>();
            mapLayer->setUrl(mapService);
            // As with files, a map service on another host, scheme or port gets no credential.
            if (gptSameOrigin(mapService, url()))
                mapLayer->setCredential(credential());
            layer = mapLayer;
        }
        // Stored before succeed(), so that the result is there for whoever is told of the success.
        m_result = std::make_shared<GeoprocessingResultImpl>(outputs, layer);
        succeed();
        return true;
    }
    if (status == QLatin1String("failed")) {
        // The last message of severity "error" is the most precise reason available; the fixed
        // text is used when there was none.
        fail(lastError.isEmpty() ? QStringLiteral("Job failed") : lastError);
        return true;
    }
    if (status == QLatin1String("cancelled")) {
        // The job was stopped at the service; it ends with the same message as one stopped by
        // cancelWork().
        fail(QStringLiteral("Job cancelled"));
        return true;
    }
    *error = QStringLiteral("The service's answer has no known job status");
    return false;
}

// Asks once for the job's status. It does not start the timer itself: applyStatus() does so if the
// job is still going.
void GeoprocessingJobImpl::poll()
{
    if (isFinished() || serverJobId().isEmpty())
        return;
    QPointer<GeoprocessingJobImpl> self(this);
    ServiceRequest::get(this,
        jobUrl(QStringLiteral("jobs/") + QString::fromLatin1(QUrl::toPercentEncoding(serverJobId()))), this,
        GeoprocessingJson::MaxAnswerBytes, [self](const ServiceRequest::Answer &answer) {
            if (!self || self->isFinished())
                return;
            // There is no retry: one unreadable status ends the job here, though the server job
            // may still be running.
            if (!answer.ok()) {
                self->fail(
                    QStringLiteral("The geoprocessing job's status could not be read: ") + answer.error);
                return;
            }
            QString why;
            if (!self->applyStatus(answer.body, &why))
                self->fail(why);
        });
}

// Ends the job here at once, without waiting for the service to confirm. The timer is stopped
// first so that no further poll goes out, and answers still under way are dropped by their
// isFinished() checks.
bool GeoprocessingJobImpl::cancelWork()
{
    m_pollTimer.stop();
    // Without an id there is no job address to send a cancel request to, so only the local job
    // ends.
    if (!serverJobId().isEmpty()) {
        ServiceRequest::Request stop;
        stop.url = jobUrl(QStringLiteral("jobs/")
            + QString::fromLatin1(QUrl::toPercentEncoding(serverJobId())) + QStringLiteral("/cancel"));
        stop.post = true;
        stop.json = QByteArrayLiteral("{}");
        stopServerJob(stop);
    }
    fail(QStringLiteral("Job cancelled"));
    return true;
}

// Asks for the status outside the timer's rhythm. With no server job or no usable URL, done is
// called with false before this returns.
void GeoprocessingJobImpl::refresh(const std::function<void(bool)> &done)
{
    if (serverJobId().isEmpty() || !gptWebUrl(url())) {
        done(false);
        return;
    }
    QPointer<GeoprocessingJobImpl> self(this);
    ServiceRequest::get(this,
        jobUrl(QStringLiteral("jobs/") + QString::fromLatin1(QUrl::toPercentEncoding(serverJobId()))), this,
        GeoprocessingJson::MaxAnswerBytes, [self, done](const ServiceRequest::Answer &answer) {
            QString why;
            // True means that the status is up to date, not that the job went well. A job that
            // finished meanwhile counts without its answer being applied again, and a bad answer
            // gives false but does not fail the job. If the job is still running, applyStatus()
            // also starts the poll timer.
            done(self && answer.ok() && (self->isFinished() || self->applyStatus(answer.body, &why)));
        });
}

// Saves what a restored job needs to be followed or shown: the address, the id, the inputs as sent
// and the type pairs of inputs and outputs.
void GeoprocessingJobImpl::writeJson(QJsonObject &json) const
{
    // Written fully encoded, since readJson() parses it in strict mode and refuses stray
    // characters.
    json.insert(QStringLiteral("toolUrl"), url().toString(QUrl::FullyEncoded));
    json.insert(QStringLiteral("jobId"), serverJobId());
    json.insert(QStringLiteral("inputs"), m_sentInputs);
    json.insert(QStringLiteral("inputTypes"), m_sentTypes);
    json.insert(QStringLiteral("executionType"), m_parameters ? m_parameters->executionType() : 0);
    QJsonObject types;
    for (auto it = m_outputTypes.cbegin(); it != m_outputTypes.cend(); ++it)
        types.insert(it.key(), QJsonArray { it.value().first, it.value().second });
    json.insert(QStringLiteral("outputTypes"), types);
}

// Rebuilds the job from what writeJson() saved. The URL is checked before anything is stored, so a
// refused one leaves the job unchanged.
bool GeoprocessingJobImpl::readJson(const QJsonObject &json)
{
    const QUrl tool(json.value(QStringLiteral("toolUrl")).toString(), QUrl::StrictMode);
    if (!gptWebUrl(tool))
        return false;
    setUrl(tool);
    m_sentInputs = json.value(QStringLiteral("inputs")).toObject();
    m_sentTypes = json.value(QStringLiteral("inputTypes")).toObject();
    // The inputs as sent, each of the kind it was sent as when reading it back gives the same form (a local
    // file sent inline would not: it is no local file any more); otherwise a raw value, which goes back as
    // it came.
    GeoprocessingParameterMap inputs;
    for (auto it = m_sentInputs.constBegin(); it != m_sentInputs.constEnd(); ++it) {
        const QJsonArray type = m_sentTypes.value(it.key()).toArray();
        // A missing or damaged pair falls back to unknown: at(0) of an empty array is undefined,
        // and toInt() then gives the default 10.
        const int kind = type.at(0).toInt(GeoprocessingType::Unknown);
        std::shared_ptr<GeoprocessingParameterImpl> value;
        // Unknown is excluded as well as out-of-range numbers; both keep the raw value made below.
        if (kind >= 0 && kind < GeoprocessingType::Unknown) {
            value = GeoprocessingJson::fromJson(
                kind, it.value(), tool, type.at(1).toInt(GeoprocessingType::Unknown));
            QJsonValue again;
            QString why;
            // The value is written out again and compared with what was sent. A long stored as 5
            // gives 5 and stays a long; if the form differs or cannot be written, the typed value
            // is dropped.
            if (!value || !GeoprocessingJson::toJson(*value, &again, &why) || again != it.value())
                value.reset();
        }
        inputs.insert(
            it.key(), value ? value : std::make_shared<GeoprocessingUnknownParameterImpl>(it.value()));
    }
    // Execution types other than 1 are restored as 0. With parameters present, startWork() builds
    // its request from these inputs, not from the saved ones.
    m_parameters = std::make_shared<GeoprocessingParametersImpl>(
        json.value(QStringLiteral("executionType")).toInt() == 1 ? 1 : 0);
    m_parameters->setInputs(inputs);
    const QJsonObject types = json.value(QStringLiteral("outputTypes")).toObject();
    for (auto it = types.constBegin(); it != types.constEnd(); ++it) {
        const QJsonArray pair = it.value().toArray();
        // A missing entry of the pair reads as unknown, so that output keeps its raw value.
        m_outputTypes.insert(it.key(),
            { pair.at(0).toInt(GeoprocessingType::Unknown), pair.at(1).toInt(GeoprocessingType::Unknown) });
    }
    return true;
}

} // namespace QGVImpl
