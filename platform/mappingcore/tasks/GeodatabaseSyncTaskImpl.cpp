/*
 * Generates geodatabases from a feature service, syncs them and imports delta files. A job moves
 * through numbered stages: run() does the work of the current stage, the answer handler sets the
 * next stage, and next() posts run() again, which is where a pause can take hold. Handlers carry
 * the number of the run they belong to, so an answer that arrives after a cancel is ignored. Long
 * work is done by a job on the service, started once and then polled by its id. The generate job
 * builds its file beside the target as <path>.part and moves it there at the end. The task creates
 * the jobs and runs the short operations itself, reporting through watchers and signals.
 */
#include "GeodatabaseSyncTaskImpl.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "GeodatabaseImpl.h"
#include "GeodatabaseSyncParametersImpl.h"
#include "GeometryImpl.h"
#include "ServiceRequest.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureServiceInfoImpl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <utility>

namespace QGVImpl {

namespace {

// Server jobs are asked again after this long.
constexpr int gstPollMilliseconds = 20;
// 268435456 bytes. The import reads a delta file into memory as a whole, so the size is tested
// before the read.
constexpr qint64 gstMaxDelta = 256 * 1024 * 1024;

std::shared_ptr<ErrorImpl> gstError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

bool gstWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Slashes at the end of the service's path are cut first, so /FeatureServer/ and /FeatureServer
// both give /FeatureServer/3 for the path /3. Only the path changes; a query in the service URL
// stays.
QUrl gstPath(const QUrl &service, const QString &path)
{
    QUrl url = service;
    QString base = url.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

// The answer as a JSON object; an {"error"} answer or anything else gives *error.
bool gstObject(const QByteArray &bytes, QJsonObject *object, QString *error)
{
    // An error answer is a JSON object as well, so it has to be looked for before the parse below,
    // which would accept it as a result.
    const QString serviceError = FeatureServiceJson::serviceError(bytes);
    if (!serviceError.isEmpty()) {
        *error = serviceError;
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) {
        *error = QStringLiteral("the answer is no JSON object");
        return false;
    }
    *object = document.object();
    return true;
}

// The ids of a feature service description's "layers" and "tables", in that order.
QList<qint64> gstServiceLayers(const QJsonObject &description)
{
    QList<qint64> ids;
    for (const char *list : { "layers", "tables" }) {
        const QJsonArray entries = description.value(QLatin1String(list)).toArray();
        for (const QJsonValue &entry : entries) {
            qint64 id = 0;
            // An entry without a readable id is skipped and a repeated id is taken once: layers 0
            // and 1 with tables 1 and 5 give 0, 1, 5.
            if (FeatureServiceJson::integer(entry.toObject().value(QStringLiteral("id")), &id)
                && !ids.contains(id))
                ids.append(id);
        }
    }
    return ids;
}

// A path the job may write: local, not a folder, in a folder that takes new files; else why not.
QString gstWritablePath(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("The geodatabase needs the path of a local file");
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    // A file that already exists at the path is no obstacle here, because finishFile replaces it.
    // The folder must be writable since the .part file is made in it too.
    if (target.isDir())
        return QStringLiteral("The geodatabase path %1 is a folder").arg(QDir::toNativeSeparators(path));
    if (!folder.isDir() || !folder.isWritable())
        return QStringLiteral("The folder of %1 cannot be written").arg(QDir::toNativeSeparators(path));
    return QString();
}

// Whether a layer's capabilities allow an edit of its rows.
bool gstEditable(const FeatureServiceJson::Layer &layer)
{
    // One matching word is enough and its case does not matter, but the whole word must match: a
    // layer with only "Query" and "Sync" counts as read-only.
    for (const QString &capability : layer.capabilities) {
        for (const char *edit : { "create", "update", "delete", "editing" }) {
            if (capability.compare(QLatin1String(edit), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

ServiceJobImpl::ServiceJobImpl(int jobType, const QUrl &url)
    : JobImpl(jobType)
{
    setUrl(url);
}

ServiceJobImpl::~ServiceJobImpl() = default;

QUrl ServiceJobImpl::serviceUrl(const QString &path) const
{
    return gstPath(url(), path);
}

// The work is posted, not done here, so the caller gets its return value before anything can fail.
// That is why an unsupported URL still returns true and shows up later as a failed job.
bool ServiceJobImpl::startWork()
{
    QPointer<ServiceJobImpl> self(this);
    const int run = beginRun();
    CoreScheduler::post(this, [self, run]() {
        // The job may have been destroyed or cancelled between the post and this call; the run
        // number tells a stale call from the current one.
        if (!self || !self->isRun(run))
            return;
        if (!gstWebUrl(self->url())) {
            self->failWork(QStringLiteral("Unsupported feature service URL: %1")
                               .arg(ServiceRequest::displayUrl(self->url())));
            return;
        }
        self->run();
    });
    return true;
}

// Goes on with whatever stage() says, so a handler must call setStage before it calls next(). With
// the old order the finished stage would run a second time.
void ServiceJobImpl::next()
{
    if (jobStatus() != 1)
        return;
    // The stage has already been advanced here, so a job that pauses now resumes with the next
    // stage and does not repeat the last one.
    if (pauseIfAsked())
        return;
    QPointer<ServiceJobImpl> self(this);
    const int run = currentRun();
    CoreScheduler::post(this, [self, run]() {
        // Status 1 is tested again because the job may have been stopped while this call waited
        // its turn.
        if (self && self->isRun(run) && self->jobStatus() == 1)
            self->run();
    });
}

bool ServiceJobImpl::pauseWork()
{
    return pauseAfterRequest();
}

bool ServiceJobImpl::cancelWork()
{
    // The run ends first, so an answer still under way finds its run over and does nothing.
    // Otherwise it could carry the cancelled job on to its next step.
    endRun();
    // The service's own job would otherwise run on for nobody.
    const QString jobId = serverJobId();
    // The URL is tested here too, since a cancel can come before startWork's posted check has seen
    // it. Without an id there is no job on the service to stop.
    if (!jobId.isEmpty() && gstWebUrl(url())) {
        ServiceRequest::Request stop;
        stop.url = serviceUrl(QStringLiteral("/jobs/") + QString::fromLatin1(QUrl::toPercentEncoding(jobId)));
        stop.deleteResource = true;
        stopServerJob(stop);
    }
    failWork(QStringLiteral("Job cancelled"));
    return true;
}

// The partial work is removed before the failure is reported, so whoever reacts to the failure no
// longer finds a .part file of the generate job.
void ServiceJobImpl::failWork(const QString &message)
{
    discardWork();
    fail(message);
}

// For answers in JSON: an {"error"} body fails the job even when the transfer itself went well, so
// the handler is not called for it.
void ServiceJobImpl::request(
    const QString &path, const QJsonObject *body, const QString &what, const Answer &answer)
{
    send(path, body, false, what, answer);
}

// For the bytes of an attachment, which reach the handler as they are, whatever they look like.
void ServiceJobImpl::download(const QString &path, const QString &what, const Answer &answer)
{
    send(path, nullptr, true, what, answer);
}

// Sends a POST when there is a body and a GET otherwise. The handler runs only after a success in
// the same run; on a failure the job is failed here, with what naming the step in the message, so
// handlers only have to check the content.
void ServiceJobImpl::send(
    const QString &path, const QJsonObject *body, bool file, const QString &what, const Answer &answer)
{
    QPointer<ServiceJobImpl> self(this);
    const int run = currentRun();
    setRequestInFlight(true);
    const auto done = [self, run, file, what, answer](const ServiceRequest::Answer &reply) {
        // Even the in-flight flag is left alone for an old run, because by now it may belong to a
        // request of a newer one.
        if (!self || !self->isRun(run))
            return;
        // Cleared before the handler is called: the handler often sends the next request, which
        // sets the flag again, and clearing it afterwards would hide that request.
        self->setRequestInFlight(false);
        QString error = reply.error;
        const QString said = FeatureServiceJson::serviceError(reply.body);
        // A downloaded file may itself be JSON with an "error" member, so its content must not
        // count as a failure. Only when the transfer has failed is the body read for the service's
        // reason, which is added in brackets and cut to 500 characters.
        if (error.isEmpty() && !file)
            error = said;
        else if (!error.isEmpty() && file && !said.isEmpty())
            error += QStringLiteral(" (%1)").arg(said.left(500));
        if (!error.isEmpty()) {
            self->failWork(QStringLiteral("%1 failed: %2").arg(what, error));
            return;
        }
        answer(reply.body);
    };
    if (body)
        ServiceRequest::post(this, serviceUrl(path), this,
            QJsonDocument(*body).toJson(QJsonDocument::Compact), MaximumAnswer, done);
    else
        ServiceRequest::get(this, serviceUrl(path), this, MaximumAnswer, done);
}

// Starts the job on the service, or follows the one already started, and calls done with its
// result. A stage that runs again after a pause can therefore call this with the same body without
// starting the work twice.
void ServiceJobImpl::serverJob(
    const QJsonObject &body, const std::function<void(const QJsonObject &result)> &done)
{
    if (!serverJobId().isEmpty()) {
        poll(done);
        return;
    }
    const QString operation = body.value(QStringLiteral("operation")).toString();
    request(QStringLiteral("/jobs"), &body, QStringLiteral("The %1 job of the service").arg(operation),
        [this, done, operation](const QByteArray &bytes) {
            QJsonObject answer;
            QString error;
            // An answer that parses but carries no job id is a failure too, since there would be
            // nothing to poll or to cancel.
            if (!gstObject(bytes, &answer, &error)
                || answer.value(QStringLiteral("jobId")).toString().isEmpty()) {
                failWork(QStringLiteral("The service started no %1 job: %2")
                             .arg(operation, error.isEmpty() ? QStringLiteral("no job id") : error));
                return;
            }
            // The id is kept before the pause is looked at. A job that pauses right here finds it
            // on resuming and goes straight to polling.
            setServerJobId(answer.value(QStringLiteral("jobId")).toString());
            addMessage(QStringLiteral("The service started job %1").arg(serverJobId()), 0, 1);
            if (pauseIfAsked())
                return;
            poll(done);
        });
}

// Asks for the status once and handles it: "succeeded" hands the result to done, "running" asks
// again after a wait, and "failed" or any unknown status fails the job.
void ServiceJobImpl::poll(const std::function<void(const QJsonObject &result)> &done)
{
    const QString jobId = serverJobId();
    request(QStringLiteral("/jobs/") + QString::fromLatin1(QUrl::toPercentEncoding(jobId)), nullptr,
        QStringLiteral("Asking the service about job %1").arg(jobId), [this, done](const QByteArray &bytes) {
            QJsonObject answer;
            QString error;
            if (!gstObject(bytes, &answer, &error)) {
                failWork(QStringLiteral("The service's job answer cannot be read: %1").arg(error));
                return;
            }
            const QJsonArray messages = answer.value(QStringLiteral("messages")).toArray();
            const QString status = answer.value(QStringLiteral("status")).toString();
            if (status == QLatin1String("failed")) {
                // The last message is taken as the reason and cut to 500 characters.
                const QString why = messages.isEmpty() ? QStringLiteral("no reason given")
                                                       : messages.last().toString().left(500);
                failWork(QStringLiteral("The service's job failed: %1").arg(why));
                return;
            }
            // A missing progress reads as -1 and leaves the job's progress where it was, as does a
            // value outside 0 to 100.
            const int progress = answer.value(QStringLiteral("progress")).toInt(-1);
            // The service's part fills the first two thirds of the bar: 90 gives 60, and 100 is
            // held to 99 and gives 66, the point from which queryLayers counts on.
            if (progress >= 0 && progress <= 100)
                setProgress(qMin(progress, 99) * 2 / 3);
            if (status == QLatin1String("succeeded")) {
                done(answer.value(QStringLiteral("result")).toObject());
                return;
            }
            if (status != QLatin1String("running")) {
                failWork(QStringLiteral("The service's job has an unknown status"));
                return;
            }
            // A pause between two polls loses nothing: on resuming, the stage runs again and
            // serverJob goes on polling with the id it has.
            if (pauseIfAsked())
                return;
            QPointer<ServiceJobImpl> self(this);
            const int run = currentRun();
            // The timer outlasts this handler, so the job, its run and its status are all tested
            // again before the next request.
            QTimer::singleShot(gstPollMilliseconds, this, [self, run, done]() {
                if (self && self->isRun(run) && self->jobStatus() == 1)
                    self->poll(done);
            });
        });
}

// Tells whether the service still knows the job, by asking for a status once. It bypasses send()
// on purpose: a failed request only gives false here and does not fail the job, and neither stage
// nor progress changes.
void ServiceJobImpl::refresh(const std::function<void(bool)> &done)
{
    // Without an id on the service or a usable URL there is nothing to ask, so the answer is false
    // at once.
    if (serverJobId().isEmpty() || !gstWebUrl(url())) {
        done(false);
        return;
    }
    ServiceRequest::get(this,
        serviceUrl(QStringLiteral("/jobs/") + QString::fromLatin1(QUrl::toPercentEncoding(serverJobId()))),
        this, MaximumAnswer, [done](const ServiceRequest::Answer &answer) {
            QJsonObject object;
            QString error;
            done(answer.ok() && gstObject(answer.body, &object, &error)
                && object.value(QStringLiteral("status")).isString());
        });
}

// Leaves the URL, parameters and path empty; readJson fills them in for a restored job.
GenerateGeodatabaseJobImpl::GenerateGeodatabaseJobImpl()
    : ServiceJobImpl(0, QUrl())
{ }

GenerateGeodatabaseJobImpl::GenerateGeodatabaseJobImpl(const QUrl &url,
    const std::shared_ptr<GenerateGeodatabaseParametersImpl> &parameters, const QString &path)
    : ServiceJobImpl(0, url)
    , m_parameters(parameters)
    , m_path(path)
{ }

GenerateGeodatabaseJobImpl::~GenerateGeodatabaseJobImpl() = default;

// The stages: 0 reads the service, 1 its layers, 2 has the service prepare the data, 3 queries the
// rows and writes them to the .part file, 4 adds the attachments and moves the file into place.
// Stages 0 to 3 set their successor and call next(); stage 4 comes back to itself once for each
// feature until takeAttachments finishes the job.
void GenerateGeodatabaseJobImpl::run()
{
    switch (stage()) {
    case 0:
        request(QString(), nullptr, QStringLiteral("Reading the feature service"),
            [this](const QByteArray &bytes) {
                QJsonObject description;
                QString error;
                if (!gstObject(bytes, &description, &error)) {
                    failWork(QStringLiteral("The feature service cannot be read: %1").arg(error));
                    return;
                }
                // A service that does not mention syncEnabled counts as one without sync, because
                // a missing value reads as false.
                if (!description.value(QStringLiteral("syncEnabled")).toBool()) {
                    failWork(QStringLiteral("The feature service does not allow sync"));
                    return;
                }
                m_layerIds.clear();
                const auto options = m_parameters ? m_parameters->layerOptions()
                                                  : QList<std::shared_ptr<GenerateLayerOptionImpl>>();
                // The options name the layers to take, a repeated one once. Without any usable
                // option the job takes the layers and tables the service lists.
                for (const auto &option : options) {
                    if (option && !m_layerIds.contains(option->layerId()))
                        m_layerIds.append(option->layerId());
                }
                if (m_layerIds.isEmpty())
                    m_layerIds = gstServiceLayers(description);
                // Stage 0 can run a second time, when stage 4 finds its file unusable. Layers left
                // from before would make stage 1 start at their count and skip that many.
                m_layers.clear();
                addMessage(QStringLiteral("Read the feature service"), 0, 0);
                setStage(1);
                next();
            });
        return;
    case 1:
        // The layers already described count as done: with two of five in the list, reading goes
        // on at index 2.
        describeLayers(m_layers.size());
        return;
    case 2: {
        QJsonArray layers;
        for (qint64 id : m_layerIds)
            layers.append(QJsonValue(id));
        const QJsonObject body { { QStringLiteral("operation"), QStringLiteral("generate") },
            { QStringLiteral("layers"), layers }, { QStringLiteral("syncModel"), m_parameters->syncModel() },
            { QStringLiteral("returnAttachments"), m_parameters->returnAttachments() } };
        serverJob(body, [this](const QJsonObject &result) {
            m_syncId = QUuid::fromString(result.value(QStringLiteral("syncId")).toString());
            // Both values go into the new file. Without a sync id SyncGeodatabaseJobImpl would
            // refuse the file later, and the generation tells the service from where to send
            // changes.
            if (m_syncId.isNull()
                || !FeatureServiceJson::integer(result.value(QStringLiteral("generation")), &m_generation)) {
                failWork(QStringLiteral("The service's generate job gave no sync id and generation"));
                return;
            }
            setStage(3);
            next();
        });
        return;
    }
    case 3:
        // A pause may have come between two layers: their rows are read again.
        for (auto &layer : m_layers) {
            layer.features.clear();
            layer.shapes.clear();
        }
        queryLayers(0);
        return;
    case 4:
        if (m_restoredOwnersDone >= 0) {
            // Restored after its rows were written: the file beside the path goes on when it is the one
            // this job wrote (same sync id) and holds the features it says; else the job starts over.
            const int done = std::exchange(m_restoredOwnersDone, -1);
            // Taking the count and setting it back to -1 makes this check happen once. Later
            // passes through stage 4 in the same process rely on m_attachmentOwnersDone.
            QString why;
            GeodatabaseReplica::Info info;
            const auto db = GeodatabaseReplica::open(m_path + QStringLiteral(".part"), &why);
            const bool ours = db && GeodatabaseReplica::readInfo(db.get(), &info, &why) && !m_syncId.isNull()
                && info.syncId == m_syncId;
            // More owners done than the file has features to serve means that the count and the
            // file do not belong together. A count equal to the list's size is valid: only the
            // move into place is left then.
            if (!ours || !listAttachmentOwners(&why) || done > m_attachmentOwners.size()) {
                addMessage(
                    QStringLiteral("The rows written before are not there: reading the layers again"), 1, 0);
                QFile::remove(m_path + QStringLiteral(".part"));
                m_attachmentOwners.clear();
                setStage(0);
                next();
                return;
            }
            // Stage 2 has not run since the restore, so the generation is taken from the file,
            // where writePart stored it.
            m_generation = info.generation;
            // Set after listAttachmentOwners, which puts the count back to 0.
            m_attachmentOwnersDone = done;
        }
        // After a pause, the attachments go on from the first feature not yet in the file.
        takeAttachments();
        return;
    default:
        return;
    }
}

// Reads one layer per request, and the answer to one asks for the next, so m_layers fills in the
// order of m_layerIds. Past the last index the stage is over.
void GenerateGeodatabaseJobImpl::describeLayers(int index)
{
    if (index >= m_layerIds.size()) {
        setStage(2);
        next();
        return;
    }
    const qint64 id = m_layerIds.at(index);
    request(QStringLiteral("/%1").arg(id), nullptr, QStringLiteral("Reading layer %1").arg(id),
        [this, index, id](const QByteArray &bytes) {
            GeodatabaseReplica::Layer layer;
            QString error;
            if (!FeatureServiceJson::readLayer(bytes, &layer.description, &error)) {
                failWork(QStringLiteral("Layer %1 of the service cannot be read: %2").arg(id).arg(error));
                return;
            }
            // The id that was asked for replaces whatever the description holds, because the
            // queries, the options and the stored file all go by it.
            layer.description.id = id;
            m_layers.append(layer);
            // Reading the layers fills the first tenth of the bar: four layers give 0, 2, 5 and 7.
            setProgress(index * 10 / qMax(1, int(m_layerIds.size())));
            describeLayers(index + 1);
        });
}

// Queries the rows layer by layer in the same chained way. Past the last layer it writes the file
// and lists the features whose attachments are wanted.
void GenerateGeodatabaseJobImpl::queryLayers(int index)
{
    if (index >= m_layers.size()) {
        QString error;
        // Both steps have to succeed before stage 4 is set, because writeJson takes stage 4 to
        // mean that the rows are in the .part file.
        if (!writePart(&error) || !listAttachmentOwners(&error)) {
            failWork(error);
            return;
        }
        setStage(4);
        next();
        return;
    }
    const qint64 id = m_layers.at(index).description.id;
    std::shared_ptr<GenerateLayerOptionImpl> option;
    // The search does not stop at a match, so of two options for the same layer the last one
    // counts.
    for (const auto &candidate : m_parameters->layerOptions()) {
        if (candidate && candidate->layerId() == id)
            option = candidate;
    }
    // Schema only.
    if (option && option->queryOption() == 1) {
        queryLayers(index + 1);
        return;
    }
    // The where clause is sent only with query option 2. With option 0 a clause that is set has no
    // effect and the layer's rows are asked for without it.
    QJsonObject body { { QStringLiteral("returnGeometry"), true } };
    if (option && option->queryOption() == 2 && !option->whereClause().isEmpty())
        body.insert(QStringLiteral("where"), option->whereClause());
    // The extent is not part of the query: takeFeatures applies it to the answer. So useGeometry
    // decides only whether the extent is handed on, and a layer without an option does use it.
    const bool useGeometry = !option || option->useGeometry();
    request(QStringLiteral("/%1/query").arg(id), &body, QStringLiteral("Querying layer %1").arg(id),
        [this, index, id, useGeometry](const QByteArray &bytes) {
            FeatureServiceJson::Query query;
            QString error;
            if (!FeatureServiceJson::readQuery(bytes, &query, &error)) {
                failWork(QStringLiteral("The features of layer %1 cannot be read: %2").arg(id).arg(error));
                return;
            }
            auto &layer = m_layers[index];
            GeodatabaseReplica::takeFeatures(
                &layer, query.features, useGeometry ? m_parameters->extent() : nullptr);
            // The queries take the bar from 66 to 96: three layers give 76, 86 and 96.
            setProgress(66 + (index + 1) * 30 / qMax(1, int(m_layers.size())));
            // A job that is no longer running asks for no further layer. The stage is still 3, so
            // running it again starts with empty rows at the first layer.
            if (jobStatus() != 1)
                return;
            queryLayers(index + 1);
        });
}

// Writes the descriptions, rows and sync details to <path>.part. The target itself is not touched
// before finishFile, so a failure in between leaves an older geodatabase there as it was.
bool GenerateGeodatabaseJobImpl::writePart(QString *error)
{
    const QString part = m_path + QStringLiteral(".part");
    // GeodatabaseReplica::write needs a path where no file exists yet, and an earlier attempt may
    // have left one.
    QFile::remove(part);
    GeodatabaseReplica::Info info;
    info.serviceUrl = url();
    info.syncModel = m_parameters->syncModel();
    info.syncId = m_syncId;
    info.generation = m_generation;
    // Only a file that took the service's attachments syncs them.
    if (m_parameters->returnAttachments())
        info.attachmentSyncDirection = m_parameters->attachmentSyncDirection();
    if (const auto extent = m_parameters->extent())
        info.extentJson = extent->toJson();
    if (!GeodatabaseReplica::write(part, info, m_layers, error)) {
        *error = QStringLiteral("The geodatabase could not be written: %1").arg(*error);
        // A half-written file must not stay behind, or it could be taken for one that holds the
        // rows.
        QFile::remove(part);
        return false;
    }
    // The rows are in the file now.
    for (auto &layer : m_layers) {
        // Frees the memory of what may be a large number of rows. The descriptions stay in
        // m_layers.
        layer.features.clear();
        layer.shapes.clear();
    }
    return true;
}

// Lists the features to ask about, in the order of the tables and of their object ids. The list
// comes from the file and not from the query answers, so a restored job builds the same one again
// and its saved count still points to the right feature.
bool GenerateGeodatabaseJobImpl::listAttachmentOwners(QString *error)
{
    m_attachmentOwners.clear();
    m_attachmentOwnersDone = 0;
    // An empty list is a success: takeAttachments then finds nothing to do and finishes the file
    // at once.
    if (!m_parameters->returnAttachments())
        return true;
    QString why;
    const auto db = GeodatabaseReplica::open(m_path + QStringLiteral(".part"), &why);
    const auto tables = db ? GeodatabaseReplica::tables(db.get(), &why) : QList<GeodatabaseReplica::Table>();
    const int whose = m_parameters->attachmentLayers();
    for (const auto &table : tables) {
        // For a choice other than 0 the layer is passed over unless being editable agrees with the
        // choice being 2. An editable layer gives true against false for choice 1 and is skipped,
        // and true against true for choice 2 and is taken. After an error the remaining tables are
        // passed over as well.
        if (!why.isEmpty() || !table.description.hasAttachments
            || (whose != 0 && gstEditable(table.description) != (whose == 2)))
            continue;
        for (const qint64 featureId : GeodatabaseReplica::objectIds(db.get(), table, &why))
            m_attachmentOwners.append({ table.tableName, table.layerId, featureId });
    }
    if (!why.isEmpty()) {
        *error = QStringLiteral("The geodatabase could not be read again: %1").arg(why);
        return false;
    }
    return true;
}

// Handles one feature per call: it lists the attachments, downloadAttachments fetches and stores
// them, and next() leads back here through stage 4. A pause can thus come between any two
// features. With none left, the file is finished and the job succeeds.
void GenerateGeodatabaseJobImpl::takeAttachments()
{
    if (m_attachmentOwnersDone >= m_attachmentOwners.size()) {
        QString error;
        if (!finishFile(&error)) {
            failWork(error);
            return;
        }
        setProgress(100);
        addMessage(QStringLiteral("Wrote the geodatabase"), 0, 0);
        succeed();
        return;
    }
    const AttachmentOwner owner = m_attachmentOwners.at(m_attachmentOwnersDone);
    request(QStringLiteral("/%1/features/%2/attachments").arg(owner.layerId).arg(owner.featureId), nullptr,
        QStringLiteral("Listing the attachments of feature %1 of layer %2")
            .arg(owner.featureId)
            .arg(owner.layerId),
        [this, owner](const QByteArray &bytes) {
            QList<FeatureServiceJson::Attachment> listed;
            QString error;
            if (!FeatureServiceJson::readAttachments(bytes, &listed, &error)) {
                failWork(QStringLiteral("The attachments of feature %1 of layer %2 cannot be read: %3")
                             .arg(owner.featureId)
                             .arg(owner.layerId)
                             .arg(error));
                return;
            }
            // A fresh list for each feature, shared by the chain of download handlers that fill
            // it.
            downloadAttachments(owner, listed, std::make_shared<QList<GeodatabaseReplica::Attachment>>());
        });
}

// Fetches the listed files one after another, with the number already taken as the index of the
// next: with one of three taken, it downloads listed.at(1). Once both lists are equally long, it
// stores them together. The bytes of a whole feature are therefore in memory at the same time.
void GenerateGeodatabaseJobImpl::downloadAttachments(const AttachmentOwner &owner,
    const QList<FeatureServiceJson::Attachment> &listed,
    const std::shared_ptr<QList<GeodatabaseReplica::Attachment>> &taken)
{
    if (taken->size() < listed.size()) {
        const auto &entry = listed.at(taken->size());
        download(QStringLiteral("/%1/features/%2/attachments/%3")
                     .arg(owner.layerId)
                     .arg(owner.featureId)
                     .arg(entry.id),
            QStringLiteral("Downloading the attachment \"%1\" of feature %2 of layer %3")
                .arg(entry.name.left(200))
                .arg(owner.featureId)
                .arg(owner.layerId),
            [this, owner, listed, taken, entry](const QByteArray &bytes) {
                // The service's attachment id is stored with the file, so that a later sync can
                // name the attachment to the service.
                taken->append({ entry.id, entry.name, entry.contentType, bytes });
                downloadAttachments(owner, listed, taken);
            });
        return;
    }
    // A feature's files go in together, so a pause or a failure never leaves part of them.
    QString error;
    const auto db = GeodatabaseReplica::open(m_path + QStringLiteral(".part"), &error);
    if (!db
        || !GeodatabaseReplica::addAttachments(db.get(), owner.tableName, owner.featureId, *taken, &error)) {
        failWork(QStringLiteral("The attachments of feature %1 of layer %2 could not be written: %3")
                     .arg(owner.featureId)
                     .arg(owner.layerId)
                     .arg(error));
        return;
    }
    // Counted only once the files are stored. A job interrupted during the downloads fetches this
    // feature's files again, and no feature is passed over.
    ++m_attachmentOwnersDone;
    // Attachments take the bar from 96 to 99: with 200 features, the hundredth gives 97 and the
    // last 99. The step to 100 is left to the finished file.
    setProgress(96 + m_attachmentOwnersDone * 3 / qMax(1, int(m_attachmentOwners.size())));
    next();
}

// Moves the complete .part file to the target and makes the result. It runs only after the last
// attachment has been stored.
bool GenerateGeodatabaseJobImpl::finishFile(QString *error)
{
    const QString part = m_path + QStringLiteral(".part");
    // The new file replaces an old one only whole.
    if (QFileInfo::exists(m_path) && !QFile::remove(m_path)) {
        *error = QStringLiteral("%1 cannot be replaced").arg(QDir::toNativeSeparators(m_path));
        QFile::remove(part);
        return false;
    }
    // QFile::rename does not overwrite an existing file, which is why the old one has to be gone
    // by now.
    if (!QFile::rename(part, m_path)) {
        *error = QStringLiteral("The geodatabase could not be moved to %1")
                     .arg(QDir::toNativeSeparators(m_path));
        QFile::remove(part);
        return false;
    }
    // The result only points to the path; the file is not opened here.
    m_result = std::make_shared<GeodatabaseImpl>();
    m_result->setPath(m_path);
    return true;
}

// Called through failWork, so a cancel removes the file as well. Without the test an empty path
// would name a file called ".part" in the working directory.
void GenerateGeodatabaseJobImpl::discardWork()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path + QStringLiteral(".part"));
}

// Stores what readJson needs to rebuild the job. The layers and rows read so far are not stored,
// so a job saved before stage 4 reads them again.
void GenerateGeodatabaseJobImpl::writeJson(QJsonObject &json) const
{
    // Written fully encoded because readJson parses it in strict mode, which refuses characters
    // that should have been encoded.
    json.insert(QStringLiteral("url"), url().toString(QUrl::FullyEncoded));
    json.insert(QStringLiteral("path"), m_path);
    if (m_parameters)
        json.insert(QStringLiteral("parameters"), m_parameters->toJsonObject());
    // Once the rows are in <path>.part, a restored job goes on with the attachments not yet there.
    if (stage() == 4 || m_restoredOwnersDone >= 0) {
        // A job that was restored and saved again before it ran still has its count in
        // m_restoredOwnersDone, while m_attachmentOwnersDone is 0 at that point. Writing the
        // latter would throw the progress away.
        json.insert(QStringLiteral("rowsWritten"),
            QJsonObject { { QStringLiteral("syncId"), m_syncId.toString(QUuid::WithBraces) },
                { QStringLiteral("attachmentsDone"),
                    m_restoredOwnersDone >= 0 ? m_restoredOwnersDone : m_attachmentOwnersDone } });
    }
}

// Checks the stored job before it takes effect and returns false for anything that does not fit.
// Whether the .part file really matches is left to stage 4, which opens it.
bool GenerateGeodatabaseJobImpl::readJson(const QJsonObject &json)
{
    const QUrl service(json.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
    m_path = json.value(QStringLiteral("path")).toString();
    if (!gstWebUrl(service) || m_path.isEmpty())
        return false;
    m_parameters = GenerateGeodatabaseParametersImpl::fromJsonObject(
        json.value(QStringLiteral("parameters")).toObject());
    if (!m_parameters)
        return false;
    const QJsonValue rows = json.value(QStringLiteral("rowsWritten"));
    int done = -1;
    QUuid syncId;
    if (rows.isObject()) {
        const QJsonValue count = rows.toObject().value(QStringLiteral("attachmentsDone"));
        syncId = QUuid::fromString(rows.toObject().value(QStringLiteral("syncId")).toString());
        // The number is checked as a double first, since toInt would turn 2.5 or a value beyond
        // int into 0, and the job would seem to have no attachments done. The sync id must be
        // there because stage 4 recognises its own file by it.
        if (!count.isDouble() || count.toDouble() != std::floor(count.toDouble()) || count.toDouble() < 0
            || count.toDouble() > std::numeric_limits<int>::max() || syncId.isNull())
            return false;
        done = count.toInt();
    } else if (!rows.isUndefined()) {
        // No entry at all is normal for a job saved before its rows were written; an entry of
        // another type means damaged data.
        return false;
    }
    setUrl(service);
    // The layers are read again, unless their rows are in the file already; a server job already started
    // is followed, not started twice.
    setStage(done >= 0 ? 4 : 0);
    // Stays at -1 for a job that starts at stage 0, which tells stage 4 later that there is no
    // restored file to check.
    m_restoredOwnersDone = done;
    m_syncId = syncId;
    return true;
}

SyncGeodatabaseJobImpl::SyncGeodatabaseJobImpl()
    : ServiceJobImpl(1, QUrl())
{ }

SyncGeodatabaseJobImpl::SyncGeodatabaseJobImpl(const QUrl &url,
    const std::shared_ptr<SyncGeodatabaseParametersImpl> &parameters,
    const std::shared_ptr<GeodatabaseImpl> &geodatabase)
    : ServiceJobImpl(1, url)
    , m_parameters(parameters)
    , m_geodatabase(geodatabase)
    , m_path(geodatabase ? geodatabase->path() : QString())
{ }

SyncGeodatabaseJobImpl::~SyncGeodatabaseJobImpl() = default;

// Stage 0 gathers the local edits from the file; stage 1 sends them in a sync job on the service
// and applies the answer. m_sent links the two: it keeps which rows were sent and in what order,
// and apply matches the results by that.
void SyncGeodatabaseJobImpl::run()
{
    if (stage() == 0) {
        QString error;
        const auto db = GeodatabaseReplica::open(m_path, &error);
        if (!db || !GeodatabaseReplica::readInfo(db.get(), &m_info, &error)) {
            failWork(QStringLiteral("The geodatabase cannot be synced: %1").arg(error));
            return;
        }
        // The service finds its side of the sync by this id, so a file without one has nothing to
        // be synced with.
        if (m_info.syncId.isNull()) {
            failWork(QStringLiteral("The geodatabase cannot be synced: it has no sync id"));
            return;
        }
        const auto tables = GeodatabaseReplica::tables(db.get(), &error);
        // The list may rightly be empty, so only the error text tells a failure from a geodatabase
        // without tables.
        if (!error.isEmpty()) {
            failWork(QStringLiteral("The geodatabase cannot be synced: %1").arg(error));
            return;
        }
        // Emptied first, so that a stage run twice does not keep edits of a layer that is no
        // longer to be sent.
        m_sent.clear();
        m_edits = QJsonObject();
        m_attachmentEdits = QJsonObject();
        const bool sendsAttachments
            = m_info.attachmentSyncDirection == 1 || m_info.attachmentSyncDirection == 2;
        for (const auto &table : tables) {
            const int direction = m_parameters->directionOf(table.layerId);
            // Upload (2) and both ways (3) send the layer's edits, and its attachment edits when the file's
            // attachments sync.
            if (direction != 2 && direction != 3)
                continue;
            // One object goes through both calls below, and their order matters: an attachment of
            // a feature that is itself new is named by the index of that feature's add, which only
            // localEdits puts into sent.
            GeodatabaseReplica::SentEdits sent;
            m_edits.insert(
                QString::number(table.layerId), GeodatabaseReplica::localEdits(db.get(), table, &sent));
            const QJsonObject attachments = sendsAttachments
                ? GeodatabaseReplica::localAttachmentEdits(db.get(), table, &sent)
                : QJsonObject();
            // A layer without attachment edits gets no entry here, while m_edits has one for each
            // layer that uploads, even when nothing was changed.
            if (!attachments.isEmpty())
                m_attachmentEdits.insert(QString::number(table.layerId), attachments);
            // Stored after both calls have filled it; a copy made earlier would lack the
            // attachments.
            m_sent.insert(table.layerId, sent);
        }
        addMessage(QStringLiteral("Read the local edits"), 0, 0);
        setProgress(5);
        setStage(1);
        next();
        return;
    }
    static const char *const directions[] = { "none", "download", "upload", "bidirectional" };
    static const char *const attachmentDirections[] = { "none", "upload", "bidirectional" };
    // Names in the request are looked up by number, 0 to 3, and a number outside that range is
    // sent as "bidirectional". The direction here is that of the whole geodatabase; those of
    // single layers have already decided which edits were gathered.
    const int direction = m_parameters->geodatabaseSyncDirection();
    const QJsonObject body { { QStringLiteral("operation"), QStringLiteral("sync") },
        { QStringLiteral("syncId"), m_info.syncId.toString(QUuid::WithoutBraces) },
        { QStringLiteral("generation"), QJsonValue(m_info.generation) },
        { QStringLiteral("direction"),
            QLatin1String(direction >= 0 && direction <= 3 ? directions[direction] : "bidirectional") },
        { QStringLiteral("rollbackOnFailure"), m_parameters->rollbackOnFailure() },
        { QStringLiteral("edits"), m_edits },
        { QStringLiteral("attachmentSyncDirection"),
            QLatin1String(attachmentDirections[m_info.attachmentSyncDirection]) },
        { QStringLiteral("attachments"), m_attachmentEdits } };
    serverJob(body, [this, direction](const QJsonObject &result) {
        GeodatabaseReplica::Delta delta;
        QString error;
        // The result is turned back into bytes because readDelta also reads delta files, and both
        // have the same form.
        if (!GeodatabaseReplica::readDelta(
                QJsonDocument(result).toJson(QJsonDocument::Compact), &delta, &error)) {
            failWork(QStringLiteral("The service's sync answer cannot be read: %1").arg(error));
            return;
        }
        // Upload only: the service's changes wait for a sync that downloads.
        if (direction == 2 || direction == 0)
            delta.changes.clear();
        // Files come down only to a file whose attachments sync both ways, with the rows.
        if (direction == 2 || direction == 0 || m_info.attachmentSyncDirection != 2)
            delta.attachmentChanges.clear();
        // One failed outcome among the edits or attachments ends the job before anything is
        // applied. The file keeps its rows and its log of local edits, so the same edits can be
        // sent again.
        if (m_parameters->rollbackOnFailure()) {
            for (const auto &edits : delta.editResults.values() + delta.attachmentResults.values()) {
                for (const auto *list : { &edits.adds, &edits.updates, &edits.deletes }) {
                    for (const auto &outcome : *list) {
                        if (!outcome.success) {
                            failWork(
                                QStringLiteral("The sync was rolled back: %1").arg(outcome.errorMessage));
                            return;
                        }
                    }
                }
            }
        }
        // The file is opened anew: the connection of stage 0 was closed with that stage and is not
        // held while the service works.
        const auto db = GeodatabaseReplica::open(m_path, &error);
        QList<std::shared_ptr<SyncLayerResultImpl>> results;
        // The changes go in as one transaction, so a failure here leaves the geodatabase as it was
        // before the sync.
        if (!db || !GeodatabaseReplica::apply(db.get(), delta, m_sent, &results, &error)) {
            failWork(QStringLiteral("The service's changes could not be applied: %1").arg(error));
            return;
        }
        m_result = results;
        setProgress(100);
        addMessage(QStringLiteral("Synced the geodatabase"), 0, 0);
        succeed();
    });
}

// Holds neither the stage nor the gathered edits; a restored sync reads them from the file again.
void SyncGeodatabaseJobImpl::writeJson(QJsonObject &json) const
{
    json.insert(QStringLiteral("url"), url().toString(QUrl::FullyEncoded));
    json.insert(QStringLiteral("path"), m_path);
    if (m_parameters)
        json.insert(QStringLiteral("parameters"), m_parameters->toJsonObject());
}

bool SyncGeodatabaseJobImpl::readJson(const QJsonObject &json)
{
    const QUrl service(json.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
    m_path = json.value(QStringLiteral("path")).toString();
    if (!gstWebUrl(service) || m_path.isEmpty())
        return false;
    m_parameters
        = SyncGeodatabaseParametersImpl::fromJsonObject(json.value(QStringLiteral("parameters")).toObject());
    if (!m_parameters)
        return false;
    setUrl(service);
    // Only the path was stored, so a new geodatabase object is made for it.
    m_geodatabase = std::make_shared<GeodatabaseImpl>();
    m_geodatabase->setPath(m_path);
    // The JSON has no edits in it, and apply needs them to match the service's answer, so the job
    // has to begin with gathering them.
    setStage(0);
    return true;
}

GeodatabaseSyncTaskImpl::GeodatabaseSyncTaskImpl() = default;

GeodatabaseSyncTaskImpl::GeodatabaseSyncTaskImpl(
    const QUrl &url, const std::shared_ptr<CredentialImpl> &credential)
{
    setUrl(url);
    setCredential(credential);
}

GeodatabaseSyncTaskImpl::~GeodatabaseSyncTaskImpl() = default;

GeodatabaseSyncTaskImpl *GeodatabaseSyncTaskImpl::instance()
{
    // Lives as long as the process: every wrapper may listen to it.
    static auto *task = new GeodatabaseSyncTaskImpl();
    return task;
}

// Loads the service's description. An unsupported URL is refused before any request, and failures
// reach done as an error that names the service.
void GeodatabaseSyncTaskImpl::loadContent(const LoadDone &done)
{
    const QUrl service = url();
    const QString where = ServiceRequest::displayUrl(service);
    if (!gstWebUrl(service)) {
        done(gstError(QStringLiteral("Unsupported feature service URL: %1").arg(where)));
        return;
    }
    ServiceRequest::get(this, service, this, ServiceJobImpl::MaximumAnswer,
        [this, done, where](const ServiceRequest::Answer &answer) {
            QJsonObject object;
            QString error = answer.error;
            // gstObject sets the error when it fails, so the one test below covers both a failed
            // transfer and an unusable answer.
            if (error.isEmpty())
                gstObject(answer.body, &object, &error);
            if (!error.isEmpty()) {
                done(gstError(QStringLiteral("Failed to load the feature service %1: %2").arg(where, error)));
                return;
            }
            // The raw description is kept beside the parsed info because
            // createDefaultGenerateGeodatabaseParameters reads the layer ids from it.
            m_description = object;
            m_featureServiceInfo = TerrikFeatureServiceInfoImpl::fromJsonObject(object);
            done(nullptr);
        });
}

// Makes parameters that take every layer and table of the loaded service within the extent. A task
// that is not loaded still gives a watcher, and then completes with null after errorOccurred.
std::shared_ptr<TaskWatcherImpl> GeodatabaseSyncTaskImpl::createDefaultGenerateGeodatabaseParameters(
    const std::shared_ptr<GeometryImpl> &extent)
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    // The load state and the description are taken at the time of the call, so a change before the
    // task runs does not mix into its result.
    const bool loaded = loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded;
    const QJsonObject description = m_description;
    return TaskWatcherImpl::start(this, [this, loaded, description, extent](const QUuid &taskId) {
        if (!loaded) {
            emit errorOccurred(gstError(QStringLiteral("The geodatabase sync task is not loaded")));
            emit defaultGenerateGeodatabaseParametersCompleted(taskId, nullptr);
            return;
        }
        auto parameters = std::make_shared<GenerateGeodatabaseParametersImpl>();
        parameters->setExtent(extent);
        // The extent's spatial reference becomes the requested one; without an extent it stays
        // unset.
        if (extent)
            parameters->setOutSpatialReference(extent->spatialReference());
        QList<std::shared_ptr<GenerateLayerOptionImpl>> options;
        // Apart from the id, an option keeps its defaults: query option 0, related rows included,
        // and the extent applied.
        for (qint64 id : gstServiceLayers(description)) {
            auto option = std::make_shared<GenerateLayerOptionImpl>();
            option->setLayerId(id);
            options.append(option);
        }
        parameters->setLayerOptions(options);
        emit defaultGenerateGeodatabaseParametersCompleted(taskId, parameters);
    });
}

// Reads the tables from the geodatabase file and makes one option for each. When the file cannot
// be read, the completion signal carries null and comes after errorOccurred.
std::shared_ptr<TaskWatcherImpl> GeodatabaseSyncTaskImpl::createDefaultSyncGeodatabaseParameters(
    const std::shared_ptr<GeodatabaseImpl> &geodatabase, int syncDirection)
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    const QString path = geodatabase ? geodatabase->path() : QString();
    return TaskWatcherImpl::start(this, [this, path, syncDirection](const QUuid &taskId) {
        QString error;
        const auto db = path.isEmpty() ? nullptr : GeodatabaseReplica::open(path, &error);
        GeodatabaseReplica::Info info;
        // The tables are read only once the sync details could be, so a file without them ends in
        // the error below and does not pass for an empty geodatabase.
        const auto tables = db && GeodatabaseReplica::readInfo(db.get(), &info, &error)
            ? GeodatabaseReplica::tables(db.get(), &error)
            : QList<GeodatabaseReplica::Table>();
        // Three cases meet here: no path, a file that does not open, and one that opens but cannot
        // be read. The message tells the first from the other two.
        if (!db || !error.isEmpty()) {
            emit errorOccurred(
                gstError(path.isEmpty() ? QStringLiteral("There is no geodatabase to sync")
                                        : QStringLiteral("The geodatabase cannot be read: %1").arg(error)));
            emit defaultSyncGeodatabaseParametersCompleted(taskId, nullptr);
            return;
        }
        auto parameters = std::make_shared<SyncGeodatabaseParametersImpl>();
        parameters->setGeodatabaseSyncDirection(syncDirection);
        QList<std::shared_ptr<SyncLayerOptionImpl>> options;
        for (const auto &table : tables) {
            auto option = std::make_shared<SyncLayerOptionImpl>();
            option->setLayerId(table.layerId);
            // The direction is set for each layer as well. directionOf prefers these options, so
            // changing the geodatabase's direction in the result afterwards does not change that
            // of the layers listed.
            option->setSyncDirection(syncDirection);
            options.append(option);
        }
        parameters->setLayerOptions(options);
        emit defaultSyncGeodatabaseParametersCompleted(taskId, parameters);
    });
}

// Runs a job on the service that gives no result but its end, and calls done with an empty text or
// the error. The watcher is returned at once; posting the body, polling the job and delivering the
// outcome follow. A QObject kept in m_operations is the context of the requests and timers, so
// they end when it does.
std::shared_ptr<TaskWatcherImpl> GeodatabaseSyncTaskImpl::serviceOperation(
    const QJsonObject &body, const std::function<void(const QUuid &, const QString &)> &done)
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    auto job = std::make_shared<QObject>();
    // The watcher gets an empty function because its work is spread over several requests; finish
    // ends it by hand.
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    QPointer<GeodatabaseSyncTaskImpl> self(this);
    const QUrl service = url();
    const QString operation = body.value(QStringLiteral("operation")).toString();
    // Delivers the outcome through the scheduler, so done never runs inside serviceOperation
    // itself, and the caller has its watcher, with the task id, before a signal carries that id.
    const auto finish = [self, watcher, done](const QString &error) {
        const QUuid taskId = watcher->taskId();
        CoreScheduler::post(
            self,
            [self, watcher, taskId, done, error]() {
                // A watcher that is already done was cancelled. Its outcome is dropped unless the
                // scheduler asks for cancelled ones to be delivered.
                if (!self || (watcher->isDone() && !CoreScheduler::deliverCancelled()))
                    return;
                done(taskId, error);
                watcher->finish();
            },
            taskId);
    };
    if (!gstWebUrl(service)) {
        // The refusal takes the same way as any other failure, so the caller gets a usable watcher
        // and hears of the error through done.
        finish(
            QStringLiteral("Unsupported feature service URL: %1").arg(ServiceRequest::displayUrl(service)));
        return watcher;
    }
    // Asks until the server job ends; a cancelled watcher stops asking.
    auto ask = std::make_shared<std::function<void(const QString &)>>();
    // The function has to call itself again, but holding itself by a shared pointer would be a
    // cycle that is never freed. It keeps a weak one, and the connection to taskCompleted further
    // down owns it.
    std::weak_ptr<std::function<void(const QString &)>> weakAsk = ask;
    QPointer<QObject> context(job.get());
    *ask = [self, context, service, finish, weakAsk, operation](const QString &jobId) {
        if (!self || !context)
            return;
        ServiceRequest::get(context, gstPath(service, QStringLiteral("/jobs/") + jobId), self.data(),
            ServiceJobImpl::MaximumAnswer,
            [context, finish, weakAsk, jobId, operation](const ServiceRequest::Answer &answer) {
                QJsonObject object;
                QString error = answer.error;
                if (error.isEmpty())
                    gstObject(answer.body, &object, &error);
                const QString status = object.value(QStringLiteral("status")).toString();
                // Only looked at when the answer itself was good, so a transfer error is not
                // overwritten by a text about the job.
                if (error.isEmpty() && status == QLatin1String("failed")) {
                    const QJsonArray messages = object.value(QStringLiteral("messages")).toArray();
                    error = messages.isEmpty() ? QStringLiteral("the job failed")
                                               : messages.last().toString().left(500);
                }
                if (!error.isEmpty() || status == QLatin1String("succeeded")) {
                    finish(error.isEmpty()
                            ? QString()
                            : QStringLiteral("The %1 job of the service failed: %2").arg(operation, error));
                    return;
                }
                // Reached for a job that has neither ended nor given an error. The weak pointer is
                // tested when the time is up, and an emptied function is not called, so a cancel
                // during the wait stops the polling.
                QTimer::singleShot(gstPollMilliseconds, context, [weakAsk, jobId]() {
                    const auto again = weakAsk.lock();
                    if (again && *again)
                        (*again)(jobId);
                });
            });
    };
    ServiceRequest::post(job.get(), gstPath(service, QStringLiteral("/jobs")), this,
        QJsonDocument(body).toJson(QJsonDocument::Compact), ServiceJobImpl::MaximumAnswer,
        [job, ask, finish, operation](const ServiceRequest::Answer &answer) {
            QJsonObject object;
            QString error = answer.error;
            if (error.isEmpty())
                gstObject(answer.body, &object, &error);
            const QString jobId = object.value(QStringLiteral("jobId")).toString();
            // A good answer without a job id is treated as a failure, since there would be nothing
            // to ask about and the watcher would never finish.
            if (error.isEmpty() && jobId.isEmpty())
                error = QStringLiteral("no job id");
            if (!error.isEmpty()) {
                finish(QStringLiteral("The service started no %1 job: %2").arg(operation, error));
                return;
            }
            // Cancelled meanwhile: nothing more is asked.
            if (*ask)
                (*ask)(QString::fromLatin1(QUrl::toPercentEncoding(jobId)));
        });
    // The request lives with the job object, which lives with the watcher's operation.
    connect(watcher.get(), &TaskWatcherImpl::taskCompleted, job.get(), [ask]() { *ask = nullptr; });
    // Owns the job object from here on. Without this entry it would be freed together with the
    // handler of the first request, and the polling would stop with it.
    m_operations.insert(watcher->taskId(), job);
    connect(watcher.get(), &TaskWatcherImpl::taskCompleted, this, [self, taskId = watcher->taskId()]() {
        if (self)
            self->m_operations.remove(taskId);
    });
    return watcher;
}

// The service knows the geodatabase by the sync id in its file, so the id is read from there and
// the overload that takes an id does the rest.
std::shared_ptr<TaskWatcherImpl> GeodatabaseSyncTaskImpl::unregisterGeodatabase(
    const std::shared_ptr<GeodatabaseImpl> &geodatabase)
{
    QUuid syncId;
    if (geodatabase) {
        QString error;
        GeodatabaseReplica::Info info;
        const auto db = GeodatabaseReplica::open(geodatabase->path(), &error);
        if (db && GeodatabaseReplica::readInfo(db.get(), &info, &error))
            syncId = info.syncId;
    }
    return unregisterGeodatabase(syncId);
}

std::shared_ptr<TaskWatcherImpl> GeodatabaseSyncTaskImpl::unregisterGeodatabase(const QUuid &syncId)
{
    QPointer<GeodatabaseSyncTaskImpl> self(this);
    const QJsonObject body { { QStringLiteral("operation"), QStringLiteral("unregister") },
        { QStringLiteral("syncId"), syncId.toString(QUuid::WithoutBraces) } };
    // The pointer is not tested here because serviceOperation tests its own pointer to the same
    // task before it calls done. The completion signal has no result, so it comes after a failure
    // too; errorOccurred before it tells the two apart.
    return serviceOperation(body, [self](const QUuid &taskId, const QString &error) {
        if (!error.isEmpty())
            emit self->errorOccurred(gstError(error));
        emit self->unregisterGeodatabaseCompleted(taskId);
    });
}

// Tells the service about an existing geodatabase, with the sync id, the generation and the layer
// ids that its file holds. The file is only read here, and before the operation starts.
std::shared_ptr<TaskWatcherImpl> GeodatabaseSyncTaskImpl::registerSyncEnabledGeodatabase(
    const std::shared_ptr<GeodatabaseImpl> &geodatabase)
{
    GeodatabaseReplica::Info info;
    QString error;
    const auto db = geodatabase ? GeodatabaseReplica::open(geodatabase->path(), &error) : nullptr;
    if (db)
        GeodatabaseReplica::readInfo(db.get(), &info, &error);
    QPointer<GeodatabaseSyncTaskImpl> self(this);
    QJsonArray layers;
    for (const auto &table :
        db ? GeodatabaseReplica::tables(db.get(), &error) : QList<GeodatabaseReplica::Table>())
        layers.append(QJsonValue(table.layerId));
    const QJsonObject body { { QStringLiteral("operation"), QStringLiteral("register") },
        { QStringLiteral("syncId"), info.syncId.toString(QUuid::WithoutBraces) },
        { QStringLiteral("generation"), QJsonValue(info.generation) }, { QStringLiteral("layers"), layers } };
    // As with unregistering, the completion signal follows a failure as well, after errorOccurred.
    return serviceOperation(body, [self](const QUuid &taskId, const QString &error) {
        if (!error.isEmpty())
            emit self->errorOccurred(gstError(error));
        emit self->registerSyncEnabledGeodatabaseCompleted(taskId);
    });
}

// Applies a delta file to a geodatabase without any service. The file is checked, read and applied
// in one task, and the completion signal always comes, with an empty list of results after an
// error.
std::shared_ptr<TaskWatcherImpl> GeodatabaseSyncTaskImpl::importGeodatabaseDelta(
    const std::shared_ptr<GeodatabaseImpl> &geodatabase, const QString &path)
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    // Both signals are sent by the shared instance, so that is the object to listen to for an
    // import.
    auto *task = instance();
    const QString target = geodatabase ? geodatabase->path() : QString();
    return TaskWatcherImpl::start(task, [task, target, path](const QUuid &taskId) {
        QString error;
        QList<std::shared_ptr<SyncLayerResultImpl>> results;
        QFile file(path);
        GeodatabaseReplica::Delta delta;
        // The order matters: the size is asked only of a file that is open, and the file is read
        // only when none of the three cases has set an error.
        if (target.isEmpty())
            error = QStringLiteral("There is no geodatabase to import the delta into");
        else if (!file.open(QIODevice::ReadOnly))
            error = QStringLiteral("The delta file %1 cannot be read").arg(QDir::toNativeSeparators(path));
        else if (file.size() > gstMaxDelta)
            error = QStringLiteral("The delta file %1 is too large").arg(QDir::toNativeSeparators(path));
        if (error.isEmpty() && GeodatabaseReplica::readDelta(file.readAll(), &delta, &error)) {
            const auto db = GeodatabaseReplica::open(target, &error);
            // No sent edits are passed, since a delta file answers none; only the changes and the
            // generation in it have an effect.
            if (db)
                GeodatabaseReplica::apply(db.get(), delta, {}, &results, &error);
        }
        if (!error.isEmpty()) {
            // Nothing stays in the geodatabase after a failure, so no result that was gathered
            // before it may be reported either.
            results.clear();
            emit task->errorOccurred(
                gstError(QStringLiteral("The delta could not be imported: %1").arg(error)));
        }
        emit task->importGeodatabaseDeltaCompleted(taskId, results);
    });
}

// Only makes the job; the caller starts it. A target that cannot be written is reported now, with
// errorOccurred and null, and not after the whole download. Missing parameters give null without a
// signal.
std::shared_ptr<GenerateGeodatabaseJobImpl> GeodatabaseSyncTaskImpl::generateGeodatabase(
    const std::shared_ptr<GenerateGeodatabaseParametersImpl> &parameters, const QString &path)
{
    if (!parameters)
        return nullptr;
    const QString why = gstWritablePath(path);
    if (!why.isEmpty()) {
        emit errorOccurred(gstError(why));
        return nullptr;
    }
    auto job = std::make_shared<GenerateGeodatabaseJobImpl>(url(), parameters, path);
    // The job sends its own requests, so it needs the task's credential and request settings for
    // itself.
    job->setCredential(credential());
    job->setRequestConfiguration(requestConfiguration());
    return job;
}

std::shared_ptr<SyncGeodatabaseJobImpl> GeodatabaseSyncTaskImpl::syncGeodatabase(
    const std::shared_ptr<SyncGeodatabaseParametersImpl> &parameters,
    const std::shared_ptr<GeodatabaseImpl> &geodatabase)
{
    // The job's run() uses the parameters without testing them, so none may be missing here. No
    // signal is sent; null is the only sign.
    if (!parameters || !geodatabase || geodatabase->path().isEmpty())
        return nullptr;
    auto job = std::make_shared<SyncGeodatabaseJobImpl>(url(), parameters, geodatabase);
    job->setCredential(credential());
    job->setRequestConfiguration(requestConfiguration());
    return job;
}

// A shorthand without layer options: directionOf finds none and gives the one direction for each
// layer. The checks of the geodatabase are those of the overload above.
std::shared_ptr<SyncGeodatabaseJobImpl> GeodatabaseSyncTaskImpl::syncGeodatabase(
    int syncDirection, bool rollbackOnFailure, const std::shared_ptr<GeodatabaseImpl> &geodatabase)
{
    auto parameters = std::make_shared<SyncGeodatabaseParametersImpl>();
    parameters->setGeodatabaseSyncDirection(syncDirection);
    parameters->setRollbackOnFailure(rollbackOnFailure);
    return syncGeodatabase(parameters, geodatabase);
}

} // namespace QGVImpl
