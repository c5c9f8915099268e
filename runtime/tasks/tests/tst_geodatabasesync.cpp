/*
 * Exercises geodatabase generation, sync, registration, delta import and offline map jobs end to
 * end, driving the QML types with script expressions against one local HTTP test server. A test
 * builds a QML scope, loads a task in it, starts a job and waits on its status; it then checks the
 * result object, the files written, the server's request log and the SQLite content read by the
 * sqlite3 program. The engine, the server and the temporary folder are shared by the whole run, so
 * file names carry a counter and init() resets the service before each test row. Status numbers
 * are compared as plain integers: a load status of 0 is loaded, and a job goes from 0 (not
 * started) over 1 (running) and 2 (paused) to 3 (succeeded) or 4 (failed). The task's own
 * operations use 0 for ready, 1 for running, 2 for completed and 3 for errored.
 */
#include "AttachmentImpl.h"
#include "ErrorImpl.h"
#include "FeatureQueryResultImpl.h"
#include "GeodatabaseFeatureTableImpl.h"
#include "GeodatabaseImpl.h"
#include "HttpTestServer.h"
#include "OfflineMapSyncTaskImpl.h"
#include "QmlErrorText.h"
#include "QmlObject.h"
#include "QmlOfflineMapSyncTask.h"
#include "QueryParametersImpl.h"
#include "TerrikFeatureImpl.h"
#include "TestHooks.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQmlContext>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The extent of the tests: it holds sites 1 to 3 of the service's fixture, not site 4 at (50, 50).
const QByteArray gdbExtent = "Envelope { xMin: 0; yMin: 0; xMax: 10; yMax: 10; "
                             "spatialReference: SpatialReference { wkid: 4326 } }";
// The null UUID in braces. The asynchronous task methods return it when they refuse to start, so a
// test tells an accepted call from a refused one by comparing the returned text with this.
const QString gdbInvalidTaskId = QStringLiteral("{00000000-0000-0000-0000-000000000000}");

// Runs SQL on a file through the sqlite3 shell, so the content is judged by a program independent
// of the runtime under test. A failure comes back as text that starts with "sqlite3 failed: ",
// which makes a QCOMPARE against expected rows fail with the reason in its output;
// attachmentsSyncByDirection() also uses that prefix to prove that a table does not exist.
QString gdbSqlite(const QString &path, const QString &sql)
{
    QProcess process;
    // The path and the SQL are separate arguments and pass through no command shell, so quotes,
    // semicolons and line breaks in the statement need no escaping. Several statements in one
    // string run in order.
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path, sql });
    // False here covers both a program that did not start and one that takes longer than 30
    // seconds; a non-zero exit code covers SQL errors.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    // Columns are parted by "|" and rows by line breaks. Trimming drops the last line break, so a
    // single value compares as "2"; a statement without output, such as an UPDATE, gives an empty
    // string.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// QTest runs the private slots: initTestCase() once, init() before each test function and each of
// its data rows, and a slot ending in _data to fill the rows of the test it is named after.
// Helpers therefore stay in the plain private section; as slots they would be run as tests.
class TestGeodatabaseSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void bareAndUncreatable_data();
    void bareAndUncreatable();
    void layerIds_data();
    void layerIds();
    void parameterLists();
    void generateThenSyncBothWays();
    void generateWithAttachments_data();
    void generateWithAttachments();
    void attachmentsSyncByDirection_data();
    void attachmentsSyncByDirection();
    void refusedAttachmentsStay_data();
    void refusedAttachmentsStay();
    void attachmentsPausedBetweenFeatures_data();
    void attachmentsPausedBetweenFeatures();
    void rollbackKeepsEverything_data();
    void rollbackKeepsEverything();
    void pauseCancelAndRestore();
    void registration();
    void deltaImports();
    void refusals();
    void offlineMapSync();
    void offlineMapOfLocalData();
    void offlineMapOfServices_data();
    void offlineMapOfServices();
    void offlineMapWithOverrides();
    void offlineMapCancelStopsServerJob();
    void restoredGenerationKeepsOverrides();
    void restoredGenerationGoesOn_data();
    void restoredGenerationGoesOn();
    void offlineMapAttachments_data();
    void offlineMapAttachments();
    void vectorTileOverrides_data();
    void vectorTileOverrides();
    void offlineMapTables_data();
    void offlineMapTables();
    void restoredGenerationKeepsFailures();
    void generationPausesInsideExport_data();
    void generationPausesInsideExport();
    void offlineMapLocalTable_data();
    void offlineMapLocalTable();

private:
    QObject *make(const QByteArray &body);
    QVariant run(QObject *scope, const QString &script);
    QObject *loadedTask();
    QObject *generate(QObject *root, const QString &path);
    // A scope with a map of the server's services (each part: its QML type and path), a loaded offline map
    // task over it, generation parameters for the extent and the further properties given; null when the
    // task did not load.
    QObject *offlineMapScope(const QList<QPair<QByteArray, QString>> &parts, const QByteArray &properties,
        const QByteArray &parameters = QByteArray());
    QJsonObject service(const QString &path, const QJsonObject &body);
    // A site the service gains, as another client's edit.
    void addSite(const QString &name, int x, int y);
    QByteArray serviceBytes(const QString &path);
    // The names of a service feature's attachments, in id order.
    QStringList serviceAttachments(int featureId);
    // Through the geodatabase's own feature: on site 1, "notes.txt" (id 2) deleted, "local.txt" added (it
    // takes the free id 2), and "photo.png" changed (a new file, id 4, in place of id 1); a new site "Elm"
    // with "elm.txt" (id 3). Each file holds its name and " bytes". False when an edit did not take.
    bool editAttachmentsLocally(const QString &path);
    // A geodatabase generated with the service's attachments and that attachment sync direction; its path, or
    // empty when the job failed.
    QString generateSyncingAttachments(QObject *root, int direction);
    // Builds a path in the shared temporary folder without creating a file. The folder lives for
    // the whole run, so a test with several data rows puts ++m_files into the name to keep one row
    // from meeting the file of another.
    QString newPath(const QString &name) const { return m_dir.filePath(name); }

    // Becomes the parent of the objects that make() creates, so they live until the end of the run
    // and not just until the end of the test that made them.
    std::unique_ptr<QQmlEngine> m_engine;
    // One server for the whole run. Its data, faults and delays are put back by init(), while its
    // request log is emptied with clear() by the tests that count requests.
    std::unique_ptr<HttpTestServer> m_server;
    QNetworkAccessManager m_network;
    // Holds the generated geodatabases and the small files written by tests; it is removed with
    // its content when the test object is destroyed.
    QTemporaryDir m_dir;
    // Counts up across tests and data rows to number file names. It is not reset by init(), since
    // the files of earlier rows are still in m_dir.
    int m_files = 0;
};

// Sets up what the whole run shares. A failed check in this slot makes QTest skip the test
// functions, so no test runs without its folder or server.
void TestGeodatabaseSync::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_engine = TestQml::newEngine();
    // The last argument is the fixture with the services' sites, notes and attachments. The ids,
    // names and counts that the tests expect, such as three sites inside the extent, come from
    // there, so a change in the fixture must be followed here.
    m_server = std::make_unique<HttpTestServer>(
        QString(), QString(), QString(), TestPaths::testData() + QStringLiteral("/syncservice.json"));
    QVERIFY(m_server->start());
}

// Resets the service before each test row. Several tests switch on faults or answer delays, or add
// and delete features, and do not undo that themselves, so they depend on this call. The reply
// must say "ok", otherwise the row fails before its body starts.
void TestGeodatabaseSync::init()
{
    QVERIFY(service(QStringLiteral("/FeatureServer/control"), { { QStringLiteral("reset"), true } })
                .value(QStringLiteral("ok"))
                .toBool());
}

// Creates a QML object from a body, which names the type and its content but not the imports. On
// an error it logs the QML messages and returns null, which callers check with QVERIFY; on success
// the engine takes ownership, so a test does not delete what it gets.
QObject *TestGeodatabaseSync::make(const QByteArray &body)
{
    QString errors;
    // The imports go in front of the body here, on lines of their own, so line numbers in a QML
    // error are two higher than in the body that was passed.
    QObject *object
        = TestQml::create(*m_engine, "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.3\n" + body, &errors);
    if (!object)
        qWarning() << errors;
    else
        object->setParent(m_engine.get());
    return object;
}

// Evaluates a script with the object as its scope, so the script can name the object's properties
// directly, read them and assign to them, as in "job = task.generateGeodatabase(...)". The value
// of the last expression is returned. A script that throws gives an invalid QVariant, which
// converts to 0, false or empty text, so the logged message is what tells a thrown error from a
// real 0.
QVariant TestGeodatabaseSync::run(QObject *scope, const QString &script)
{
    QQmlExpression expression(qmlContext(scope), scope, script);
    const QVariant value = expression.evaluate();
    if (expression.hasError())
        qWarning() << expression.error().toString();
    return value;
}

// Posts JSON to the server and returns the object in its reply. A timeout, or a reply that is not
// a JSON object, gives an empty object, so a caller that looks up a value in it gets an undefined
// one and not a crash. The wait spins this thread's event loop, so jobs that are running meanwhile
// go on.
QJsonObject TestGeodatabaseSync::service(const QString &path, const QJsonObject &body)
{
    QNetworkRequest request(m_server->url(path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(m_network.post(request, QJsonDocument(body).toJson()));
    // The reply reports its end from the event loop, which does not run between the post and this
    // line, so the spy cannot come too late. The check of isFinished() below covers a reply that
    // has already ended, for which waiting would last the full 15 seconds.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(15000))
        return {};
    return QJsonDocument::fromJson(reply->readAll()).object();
}

// Adds a feature to layer 0 with just a name and a point; the service chooses the object id. The
// reply is not looked at, so a refused edit shows in the later count of the test. The callers use
// points inside gdbExtent, such as (4, 4) in the square from 0 to 10.
void TestGeodatabaseSync::addSite(const QString &name, int x, int y)
{
    service(QStringLiteral("/FeatureServer/0/edits"),
        { { QStringLiteral("adds"),
            QJsonArray { QJsonObject {
                { QStringLiteral("attributes"), QJsonObject { { QStringLiteral("name"), name } } },
                { QStringLiteral("geometry"),
                    QJsonObject { { QStringLiteral("x"), x }, { QStringLiteral("y"), y } } } } } } });
}

// Fetches a path with GET and returns the body whatever the HTTP status is. A timeout gives empty
// bytes, so callers compare with content that is not empty.
QByteArray TestGeodatabaseSync::serviceBytes(const QString &path)
{
    std::unique_ptr<QNetworkReply> reply(m_network.get(QNetworkRequest(m_server->url(path))));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(15000))
        return {};
    return reply->readAll();
}

// Reads the list that the service serves for one feature of layer 0. It asks the service directly
// and not the geodatabase, so it shows what a sync really uploaded or deleted. A reply that is no
// JSON array gives an empty list.
QStringList TestGeodatabaseSync::serviceAttachments(int featureId)
{
    QStringList names;
    const QJsonArray list = QJsonDocument::fromJson(
        serviceBytes(QStringLiteral("/FeatureServer/0/features/%1/attachments").arg(featureId)))
                                .array();
    for (const QJsonValue &entry : list)
        names.append(entry.toObject().value(QStringLiteral("name")).toString());
    return names;
}

// Makes the edits through the runtime's own classes and not with SQL, so that the runtime also
// writes its log of attachment edits, which a later sync sends. It opens the file with an instance
// separate from the one in the QML scope, and waits for each step before the next, because the
// operations report their end by signals.
bool TestGeodatabaseSync::editAttachmentsLocally(const QString &path)
{
    auto geodatabase = std::make_shared<QGVImpl::GeodatabaseImpl>();
    geodatabase->setPath(path);
    QSignalSpy opened(geodatabase.get(), &QGVImpl::LoadableImpl::doneLoading);
    geodatabase->load();
    if (!opened.wait(10000))
        return false;
    const auto sites = geodatabase->geodatabaseFeatureTable(QStringLiteral("sites"));
    if (!sites)
        return false;
    QSignalSpy tableLoaded(sites.get(), &QGVImpl::LoadableImpl::doneLoading);
    sites->load();
    // The table may be loaded by the time load() returns, and then the signal has either come or
    // will not come again. The status is therefore checked first, and the wait is for a table that
    // is still loading.
    if (sites->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded && !tableLoaded.wait(10000))
        return false;
    // A QSignalSpy can store an argument only when its type is registered with Qt's meta-object
    // system, so these calls come before the spies on signals that carry these pointers.
    qRegisterMetaType<std::shared_ptr<QGVImpl::FeatureQueryResultImpl>>();
    qRegisterMetaType<QList<std::shared_ptr<QGVImpl::AttachmentImpl>>>();
    qRegisterMetaType<std::shared_ptr<QGVImpl::AttachmentImpl>>();
    auto query = std::make_shared<QGVImpl::QueryParametersImpl>();
    query->setObjectIds({ 1 });
    QSignalSpy queried(sites.get(), &QGVImpl::FeatureTableImpl::queryFeaturesCompleted);
    sites->queryFeatures(query);
    if (!queried.wait(10000))
        return false;
    // The first recorded emission is taken, and in it the second argument, which holds the result.
    // The query asked for object id 1, so the first feature of the iterator is site 1.
    const auto result = queried.first().at(1).value<std::shared_ptr<QGVImpl::FeatureQueryResultImpl>>();
    const auto alder = std::dynamic_pointer_cast<QGVImpl::TerrikFeatureImpl>(result->iterator()->next());
    // The new site gets a name and no geometry. Both casts give null when the object is of another
    // class, which the check below turns into a plain false.
    const auto added = std::dynamic_pointer_cast<QGVImpl::TerrikFeatureImpl>(
        sites->createFeature({ { QStringLiteral("name"), QStringLiteral("Elm") } }, nullptr));
    if (!alder || !added)
        return false;
    // Elm must be stored before a file is attached to it, since an attachment belongs to a feature
    // row. The second signal argument says whether the add succeeded.
    QSignalSpy stored(sites.get(), &QGVImpl::FeatureTableImpl::addFeatureCompleted);
    sites->addFeature(added);
    if (!stored.wait(10000) || !stored.first().at(1).toBool())
        return false;
    // Writes a small file named like the attachment and hands it to the feature: as a new
    // attachment, or in place of an existing one when "replaced" is given. Because the content is
    // the name followed by " bytes", the tests can later tell from the bytes alone which file
    // reached the service.
    const auto attach
        = [this](const std::shared_ptr<QGVImpl::TerrikFeatureImpl> &feature, const QString &name,
              const std::shared_ptr<QGVImpl::AttachmentImpl> &replaced = nullptr) {
              QFile file(m_dir.filePath(name));
              if (!file.open(QIODevice::WriteOnly) || file.write(name.toUtf8() + " bytes") < 0)
                  return false;
              // Closing flushes the content to disk before the feature reads the file; unflushed
              // bytes could otherwise be absent.
              file.close();
              // A change is taken as done once its signal arrives, while an add must also deliver
              // a non-null attachment.
              if (replaced) {
                  QSignalSpy done(feature.get(), &QGVImpl::TerrikFeatureImpl::updateAttachmentCompleted);
                  feature->updateAttachment(replaced, &file, QStringLiteral("image/png"), name);
                  return done.wait(10000);
              }
              QSignalSpy done(feature.get(), &QGVImpl::TerrikFeatureImpl::addAttachmentCompleted);
              feature->addAttachment(&file, QStringLiteral("text/plain"), name);
              return done.wait(10000) && done.first().at(1).value<std::shared_ptr<QGVImpl::AttachmentImpl>>();
          };
    QSignalSpy listed(alder.get(), &QGVImpl::TerrikFeatureImpl::fetchAttachmentsCompleted);
    alder->fetchAttachments();
    // The later steps address attachments by their index, so the fixture's order is checked first:
    // two files, with notes.txt at index 1 and photo.png therefore at index 0.
    if (!listed.wait(10000) || alder->attachmentCount() != 2
        || alder->attachment(1)->name() != QLatin1String("notes.txt"))
        return false;
    QSignalSpy deleted(alder.get(), &QGVImpl::TerrikFeatureImpl::deleteAttachmentCompleted);
    alder->deleteAttachment(alder->attachment(1));
    // The photo's attachment is fetched before the wait below, while the list still stands as it
    // was just checked. The shared pointer keeps it usable afterwards, even if the feature
    // rebuilds its list.
    const auto photo = alder->attachment(0);
    // The order of these steps decides the local ids that the tests expect. Once notes.txt (id 2)
    // is gone, local.txt takes 2, elm.txt takes 3, and the new photo.png takes 4 in place of 1.
    // Swapping two steps would shift those numbers.
    if (!deleted.wait(10000) || !attach(alder, QStringLiteral("local.txt"))
        || !attach(added, QStringLiteral("elm.txt")) || !attach(alder, QStringLiteral("photo.png"), photo))
        return false;
    // Closes this instance before the test reads the file with sqlite3 or syncs it through the
    // geodatabase in the QML scope.
    geodatabase->close();
    return true;
}

// Like generate(), but asks for attachments and sets their sync direction before the job is made.
// It needs a scope from loadedTask(), because the scripts use its task, extent, parameters, job
// and geodatabase properties. The geodatabase stays in the scope for the syncs that follow, and
// the path is returned for reading the file.
QString TestGeodatabaseSync::generateSyncingAttachments(QObject *root, int direction)
{
    run(root, QStringLiteral("task.createDefaultGenerateGeodatabaseParameters(extent)"));
    // Waits for the status that means completed. An operation that ends in error has another
    // status, so it runs into the timeout and gives an empty path.
    if (!QTest::qWaitFor(
            [&]() {
                return run(root, QStringLiteral("task.createDefaultGenerateParametersStatus")).toInt() == 2;
            },
            15000))
        return QString();
    run(root,
        QStringLiteral(
            "parameters = task.defaultGenerateGeodatabaseParameters; parameters.returnAttachments = "
            "true; parameters.attachmentSyncDirection = %1")
            .arg(direction));
    // The counter gives the file of each call its own name, so data rows with the same direction,
    // as in attachmentsSyncByDirection(), do not write over each other.
    const QString path = newPath(QStringLiteral("attachmentsync%1.geodatabase").arg(++m_files));
    run(root,
        QStringLiteral("job = task.generateGeodatabase(parameters, \"%1\"); job.start()")
            .arg(QUrl::fromLocalFile(path).toString()));
    // Waiting for 3 or more ends the wait for a failed job too, instead of using up the 20
    // seconds; the second comparison then tells success (3) from failure (4).
    if (!QTest::qWaitFor([&]() { return run(root, QStringLiteral("job.jobStatus")).toInt() >= 3; }, 20000)
        || run(root, QStringLiteral("job.jobStatus")).toInt() != 3)
        return QString();
    run(root, QStringLiteral("geodatabase = job.geodatabase"));
    return path;
}

// Builds the scope that the geodatabase tests share, with a task on the test server's feature
// service, and loads the task. Null comes back when the QML does not compile; a task that does not
// load is logged and the scope is still returned, so the test then fails at its first use of the
// task.
QObject *TestGeodatabaseSync::loadedTask()
{
    // Each run() call is an expression of its own, so a variable in one script is gone in the
    // next. The untyped properties carry the parameters, the job and the geodatabase from step to
    // step; they start undefined and are assigned by the scripts.
    QObject *root = make("QtObject { property var task: GeodatabaseSyncTask { url: \""
        + m_server->url(QStringLiteral("/FeatureServer")).toEncoded()
        + "\" }\n property var extent: " + gdbExtent
        + "\n property var parameters\n property var job\n property var geodatabase\n"
          " property var utility: GeodatabaseSyncTaskUtility }");
    if (!root)
        return nullptr;
    run(root, QStringLiteral("task.load()"));
    if (!QTest::qWaitFor([&]() { return run(root, QStringLiteral("task.loadStatus")).toInt() == 0; }, 15000))
        qWarning() << "task did not load";
    return root;
}

// The default parameters for the extent, and a finished generation into path; the job, or null.
QObject *TestGeodatabaseSync::generate(QObject *root, const QString &path)
{
    // Asks the service for default parameters first, as they hold one option for each layer to
    // take; the job is then made from them. Tests that change the parameters in between go through
    // these steps themselves.
    run(root, QStringLiteral("task.createDefaultGenerateGeodatabaseParameters(extent)"));
    if (!QTest::qWaitFor(
            [&]() {
                return run(root, QStringLiteral("task.createDefaultGenerateParametersStatus")).toInt() == 2;
            },
            15000))
        return nullptr;
    run(root, QStringLiteral("parameters = task.defaultGenerateGeodatabaseParameters"));
    run(root,
        QStringLiteral("job = task.generateGeodatabase(parameters, \"%1\")")
            .arg(QUrl::fromLocalFile(path).toString()));
    // A job that refuses to start returns false, and waiting for it would just run into the
    // timeout.
    if (!run(root, QStringLiteral("job.start()")).toBool())
        return nullptr;
    // The wait ends on success as well as on failure. On failure the job's error text is logged
    // before null is returned, since the caller's QVERIFY alone would not say why.
    if (!QTest::qWaitFor([&]() { return run(root, QStringLiteral("job.jobStatus")).toInt() >= 3; }, 20000)
        || run(root, QStringLiteral("job.jobStatus")).toInt() != 3) {
        qWarning() << run(root, QStringLiteral("job.error ? job.error.message : ''")).toString();
        return nullptr;
    }
    run(root, QStringLiteral("geodatabase = job.geodatabase"));
    // Callers use this pointer just to see that the generation succeeded; later steps reach the
    // job through the scope's "job" property.
    return run(root, QStringLiteral("job")).value<QObject *>();
}

// Turns the parts into declarations inside a Map, in the order given. That order matters to
// callers: the exported files are numbered by a service's place in the map, so a tiled layer
// followed by a feature layer gives tiles1.tpk and data2.geodatabase.
QObject *TestGeodatabaseSync::offlineMapScope(const QList<QPair<QByteArray, QString>> &parts,
    const QByteArray &properties, const QByteArray &parameters)
{
    QByteArrayList declared;
    for (const auto &part : parts) {
        const QByteArray url = "url: \"" + m_server->url(part.second).toEncoded() + "\"";
        // A feature layer takes its url through a ServiceFeatureTable, while the other types have
        // a url property of their own. A part of type ServiceFeatureTable also takes the second
        // form and is then declared directly in the map, where it lands among the map's tables and
        // not its layers.
        declared.append(part.first == "FeatureLayer" ? "FeatureLayer { ServiceFeatureTable { " + url + " } }"
                                                     : part.first + " { " + url + " }");
    }
    // The extra generation parameters are pasted right before areaOfInterest on the same line, so
    // a caller must end them with a semicolon, as in "maxScale: 295828763.795777 / 4; ". The
    // further properties stand on a line of their own and need no such ending.
    QObject *scope = make("QtObject { property var map: Map { " + declared.join("\n ")
        + " }\n property var offlineTask: OfflineMapTask { onlineMap: map }\n"
          " property var parameters: GenerateOfflineMapParameters { "
        + parameters + "areaOfInterest: " + gdbExtent + " }\n" + properties + " }");
    if (!scope)
        return nullptr;
    run(scope, QStringLiteral("offlineTask.load()"));
    // Unlike loadedTask(), this returns null when the task does not load, so the caller's QVERIFY
    // stops the test at once.
    if (!QTest::qWaitFor(
            [&]() { return run(scope, QStringLiteral("offlineTask.loadStatus")).toInt() == 0; }, 15000)) {
        qWarning() << "the offline map task did not load";
        return nullptr;
    }
    return scope;
}

// A row with an error text names a type that QML must refuse to create; its job type of -1 is a
// filler that the test does not read, as it returns before that check.
void TestGeodatabaseSync::bareAndUncreatable_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("jobType");
    QTest::addColumn<QString>("error");
    QTest::newRow("generate job") << QByteArray("GenerateGeodatabaseJob") << 0 << QString();
    QTest::newRow("sync job") << QByteArray("SyncGeodatabaseJob") << 1 << QString();
    QTest::newRow("sync layer result") << QByteArray("SyncLayerResult") << -1
                                       << QStringLiteral("The Terrik type SyncLayerResult is not creatable");
}

// Checks jobs that QML creates without a task. Such a job has no work to do, so its properties
// must answer with neutral values and start() must refuse. The uncreatable type is checked for its
// error message instead.
void TestGeodatabaseSync::bareAndUncreatable()
{
    QFETCH(QByteArray, type);
    QFETCH(int, jobType);
    QFETCH(QString, error);
    // Calls TestQml::create() directly, because make() logs the error text and does not hand it
    // out, and the text is what this row compares.
    if (!error.isEmpty()) {
        QString errors;
        QVERIFY(!TestQml::create(
            *m_engine, "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.3\n" + type + " {}", &errors));
        QVERIFY2(errors.contains(error), qPrintable(errors));
        return;
    }
    QObject *root = make("QtObject { property int completed: 0\n property var job: " + type
        + " { onComponentCompleted: completed++ } }");
    QVERIFY(root);
    // The values of a job with nothing behind it: status 0 is not started, and a progress of -1
    // stands apart from 0, which a started job could report.
    QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 0);
    QCOMPARE(run(root, QStringLiteral("job.progress")).toInt(), -1);
    QCOMPARE(run(root, QStringLiteral("job.jobType")).toInt(), jobType);
    QCOMPARE(run(root, QStringLiteral("job.start()")).toBool(), false);
    // One expression serves both job types. A generate job has a null geodatabase, so the first
    // half is true and the second is not evaluated. On a sync job, "geodatabase" is undefined and
    // not null, so the empty result list decides.
    QCOMPARE(
        run(root, QStringLiteral("job.geodatabase === null || job.syncLayerResults.length === 0")).toBool(),
        true);
    QCOMPARE(root->property("completed").toInt(), 1);
    // A tile job's JSON is not a geodatabase job's.
    QSignalSpy status(run(root, QStringLiteral("job")).value<QObject *>(), SIGNAL(jobStatusChanged()));
    // The job type in this JSON is 2, while the jobs of the rows have 0 and 1. The assignment must
    // be refused as a whole: no status change is signalled and the job's own JSON still reads as
    // null afterwards.
    run(root,
        QStringLiteral("job.json = {\"jobType\": 2, \"url\": \"http://127.0.0.1:1/TiledServer\", \"path\": "
                       "\"/tmp/x.tpk\", \"parameters\": {\"areaOfInterest\": {\"type\": \"point\", \"x\": 1, "
                       "\"y\": 1}}}"));
    QCOMPARE(status.count(), 0);
    QCOMPARE(run(root, QStringLiteral("job.json")).isNull(), true);
}

// Both option types have the same layer id rules, so each case is added once for either type.
// "emitted" is the number of times both change signals must come, and "asInt" is the id as a
// script reads it, a double.
void TestGeodatabaseSync::layerIds_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("layerId");
    QTest::addColumn<double>("asInt");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<QString>("error");
    for (const QByteArray &type :
        { QByteArrayLiteral("GenerateLayerOption"), QByteArrayLiteral("SyncLayerOption") }) {
        QTest::addRow("%s whole number", type.constData()) << type << "option.layerIdAsInt = 1234567"
                                                           << "1234567" << 1234567.0 << 1 << QString();
        // The id of a new option already reads as 0. Setting it to "0" must still signal once, so
        // the setter does not compare with the old value.
        QTest::addRow("%s same id again", type.constData()) << type << "option.layerId = \"0\""
                                                            << "0" << 0.0 << 1 << QString();
        // 9007199254740993 is 2^53 + 1, the first whole number that a double cannot hold; the
        // nearest one is 9007199254740992. The text property keeps the exact id, and the number
        // property gives the rounded one together with an error that names both values.
        QTest::addRow("%s beyond a double", type.constData())
            << type << "option.layerId = \"9007199254740993\""
            << "9007199254740993" << 9007199254740992.0 << 1
            << "Overflow detected on property layerIdAsInt: 9007199254740993 truncated to 9007199254740992";
        // An id that is not a whole number is refused: the old value 0 stays, no signal comes, and
        // the error quotes the text as it was given.
        QTest::addRow("%s letters", type.constData()) << type << "option.layerId = \"12a\""
                                                      << "0" << 0.0 << 0 << "Invalid layerId: 12a";
        QTest::addRow("%s fraction", type.constData()) << type << "option.layerIdAsInt = 2.5"
                                                       << "0" << 0.0 << 0 << "Invalid layerId: 2.5";
        // 1e19 lies above 9223372036854775807, the largest signed 64-bit number. It is refused
        // like text that is no number, not cut down to the largest value.
        QTest::addRow("%s past the range", type.constData()) << type << "option.layerIdAsInt = 1e19"
                                                             << "0" << 0.0 << 0 << "Invalid layerId: 1e+19";
    }
}

// Runs one script on a fresh option and compares both views of the id, the text and the number.
// Whichever of the two is set, both signals must come equally often, because they show the same
// value.
void TestGeodatabaseSync::layerIds()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, script);
    QFETCH(QString, layerId);
    QFETCH(double, asInt);
    QFETCH(int, emitted);
    QFETCH(QString, error);
    QObject *root = make("QtObject { property var option: " + type + " {} }");
    QVERIFY(root);
    QObject *option = run(root, QStringLiteral("option")).value<QObject *>();
    QSignalSpy idChanged(option, SIGNAL(layerIdChanged()));
    QSignalSpy intChanged(option, SIGNAL(layerIdAsIntChanged()));
    run(root, script);
    QCOMPARE(idChanged.count(), emitted);
    QCOMPARE(intChanged.count(), emitted);
    QCOMPARE(run(root, QStringLiteral("option.layerId")).toString(), layerId);
    QCOMPARE(run(root, QStringLiteral("option.layerIdAsInt")).toDouble(), asInt);
    // The error is read last, after both properties, so an error raised by the assignment and one
    // raised by reading the number both count.
    QCOMPARE(run(root, QStringLiteral("option.error ? option.error.message : ''")).toString(), error);
}

// Checks how the parameter objects handle lists and a geometry: which declared children join a
// list, which list changes are signalled, and whether the parameters follow changes inside the
// extent they hold.
void TestGeodatabaseSync::parameterLists()
{
    QObject *root
        = make("QtObject {\n"
               " property var sync: SyncGeodatabaseParameters { SyncLayerOption { layerId: \"7\" } }\n"
               " property var generate: GenerateGeodatabaseParameters { GenerateLayerOption {} }\n"
               " property var first: "
            + gdbExtent + "\n property var second: " + gdbExtent + " }");
    QVERIFY(root);
    // A declared sync option lands in the list; a declared generate option only joins the children.
    QCOMPARE(run(root, QStringLiteral("sync.layerOptions.length")).toInt(), 1);
    QCOMPARE(run(root, QStringLiteral("sync.layerOptions[0].layerId")).toString(), QStringLiteral("7"));
    QCOMPARE(run(root, QStringLiteral("generate.layerOptions.length")).toInt(), 0);
    QObject *generate = run(root, QStringLiteral("generate")).value<QObject *>();
    QSignalSpy options(generate, SIGNAL(layerOptionsChanged()));
    run(root,
        QStringLiteral("generate.layerOptions.push(Qt.createQmlObject('import Qelvo.TerrikRuntime 100.3; "
                       "GenerateLayerOption { layerId: \"3\" }', generate))"));
    // Pushing onto the list from script reaches the parameters as one change and does not just
    // alter a copy in the script engine.
    QCOMPARE(options.count(), 1);
    // An element read back is the same core option: a change through it is seen by the parameters.
    run(root, QStringLiteral("generate.layerOptions[0].whereClause = 'visits > 1'"));
    QCOMPARE(run(root, QStringLiteral("generate.layerOptions[0].whereClause")).toString(),
        QStringLiteral("visits > 1"));
    // Assigning an empty array replaces the content and signals once more, which makes two signals
    // in all.
    run(root, QStringLiteral("generate.layerOptions = []"));
    QCOMPARE(options.count(), 2);
    QCOMPARE(run(root, QStringLiteral("generate.layerOptions.length")).toInt(), 0);

    // The extent follows only the geometry assigned last.
    QSignalSpy extent(generate, SIGNAL(extentChanged()));
    run(root, QStringLiteral("generate.extent = first; generate.extent = second"));
    // Two for the two assignments so far. From here the count is traced step by step: a change of
    // the replaced geometry leaves 2, a change of the current one gives 3, assigning null gives 4,
    // and a change of the geometry let go then leaves 4.
    QCOMPARE(extent.count(), 2);
    QObject *first = run(root, QStringLiteral("first")).value<QObject *>();
    QObject *second = run(root, QStringLiteral("second")).value<QObject *>();
    // Emits the geometry's own change signal by name, as if its content had been altered in place.
    // The first geometry is no longer the extent, so the parameters must have disconnected from
    // it.
    QMetaObject::invokeMethod(first, "objectChanged");
    QCOMPARE(extent.count(), 2);
    QMetaObject::invokeMethod(second, "objectChanged");
    QCOMPARE(extent.count(), 3);
    // Letting the extent go must also end the connection to the second geometry; otherwise the
    // signal emitted on the next line would give a fifth change.
    run(root, QStringLiteral("generate.extent = null"));
    QMetaObject::invokeMethod(second, "objectChanged");
    QCOMPARE(extent.count(), 4);
    QCOMPARE(run(root, QStringLiteral("generate.extent === null")).toBool(), true);
}

// The main path: generate a geodatabase, check its content with readers outside the runtime, edit
// on both sides, sync, and sync again to see that nothing is left to do. The fixture has three
// sites in the extent and two notes.
void TestGeodatabaseSync::generateThenSyncBothWays()
{
    QObject *root = loadedTask();
    QVERIFY(root);
    QCOMPARE(run(root, QStringLiteral("task.featureServiceInfo !== null")).toBool(), true);
    const QString path = newPath(QStringLiteral("sites.geodatabase"));
    QVERIFY(generate(root, path));
    // The default parameters hold one option for each layer of the service: the sites, which is
    // layer 0, and the notes table, which is layer 1.
    QCOMPARE(run(root, QStringLiteral("parameters.layerOptions.length")).toInt(), 2);
    QCOMPARE(run(root, QStringLiteral("task.generateGeodatabaseJobs.length")).toInt(), 1);
    QCOMPARE(run(root, QStringLiteral("job.progress")).toInt(), 100);
    QVERIFY(run(root, QStringLiteral("geodatabase !== null")).toBool());
    // The job writes into a file with ".part" added to the name while it runs. After a success
    // that file must be gone, as its content now stands at the real path.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".part")));

    // The features inside the extent, as a GeoPackage reader finds them; the table whole.
    if (!QStandardPaths::findExecutable(QStringLiteral("ogrinfo")).isEmpty()) {
        // Runs where ogrinfo is installed. It reads the file as an ordinary GeoPackage, so it
        // would find faults that the runtime's own reader tolerates.
        QProcess ogrinfo;
        ogrinfo.start(QStringLiteral("ogrinfo"),
            { QStringLiteral("-ro"), QStringLiteral("-q"), path, QStringLiteral("-sql"),
                QStringLiteral("SELECT name FROM sites ORDER BY objectid") });
        QVERIFY(ogrinfo.waitForFinished(30000));
        const QString out = QString::fromUtf8(ogrinfo.readAllStandardOutput());
        QVERIFY2(out.contains(QLatin1String("name (String) = Alder")) && out.contains(QLatin1String("Cedar")),
            qPrintable(out + ogrinfo.readAllStandardError()));
        QVERIFY2(!out.contains(QLatin1String("Far away")), qPrintable(out));
        QProcess layers;
        // With "-so" ogrinfo prints a summary, whose feature count must be 3: the sites inside the
        // extent without the one outside.
        layers.start(QStringLiteral("ogrinfo"),
            { QStringLiteral("-ro"), QStringLiteral("-so"), path, QStringLiteral("sites") });
        QVERIFY(layers.waitForFinished(30000));
        QVERIFY2(layers.readAllStandardOutput().contains("Feature Count: 3"), "ogrinfo counts other rows");
    }
    // The rest of the test changes and reads the file with sqlite3, so without that program it
    // ends here as skipped; the checks above have run by then.
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("sqlite3 is not installed");
    QCOMPARE(gdbSqlite(path, QStringLiteral("SELECT count(*) FROM notes")), QStringLiteral("2"));
    // The sync id is a UUID in braces, which has 36 + 2 = 38 characters. The id itself differs
    // from run to run, so its length is compared.
    QCOMPARE(gdbSqlite(path,
                 QStringLiteral("SELECT sync_model, sync_enabled, length(sync_id) FROM qgv_geodatabase")),
        QStringLiteral("1|1|38"));

    // The service gains a site, and a local row changes: a sync both ways brings the one, sends the other.
    const QJsonObject added = service(QStringLiteral("/FeatureServer/0/edits"),
        { { QStringLiteral("adds"),
            QJsonArray {
                QJsonObject { { QStringLiteral("attributes"),
                                  QJsonObject { { QStringLiteral("name"), QStringLiteral("Dogwood") } } },
                    { QStringLiteral("geometry"),
                        QJsonObject { { QStringLiteral("x"), 4 }, { QStringLiteral("y"), 4 } } } } } } });
    // The id that the service gave Dogwood, needed further down to find its local row. An answer
    // without an id converts to 0 and fails the check below; the fixture's sites use ids up to 4,
    // so a new one is higher.
    const qint64 serviceId
        = added.value(QStringLiteral("adds")).toArray().at(0).toObject().value("objectId").toInt();
    QVERIFY(serviceId > 4);
    // The rows are changed with plain SQL, so the test also writes the matching entries into
    // qgv_edits: the table, the feature id, the operation and a time. Those entries are what tells
    // the sync which rows to send. Id 77 is one that the service has not given out, so the test
    // can see it being replaced.
    QCOMPARE(
        gdbSqlite(path,
            QStringLiteral("UPDATE sites SET visits = 42 WHERE objectid = 2;"
                           "INSERT INTO qgv_edits VALUES ('sites', 2, 'update', '2026-01-01T00:00:00Z');"
                           "INSERT INTO sites (objectid, name, visits) VALUES (77, 'Elm', 1);"
                           "INSERT INTO qgv_edits VALUES ('sites', 77, 'add', '2026-01-01T00:00:00Z');")),
        QString());
    // Direction 3 sends local edits and brings the service's; the second argument, false, means
    // that a failed edit does not roll the sync back.
    run(root, QStringLiteral("job = task.syncGeodatabaseWithSyncDirection(3, false, geodatabase)"));
    QCOMPARE(run(root, QStringLiteral("task.syncGeodatabaseJobs.length")).toInt(), 1);
    QVERIFY(run(root, QStringLiteral("job.start()")).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt() >= 3, 20000);
    QCOMPARE(run(root, QStringLiteral("job.error ? job.error.message : ''")).toString(), QString());
    QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 3);
    // One result for each layer of the geodatabase, including the notes, where nothing changed.
    QCOMPARE(run(root, QStringLiteral("job.syncLayerResults.length")).toInt(), 2);
    QCOMPARE(
        run(root, QStringLiteral("job.syncLayerResults[0].tableName")).toString(), QStringLiteral("sites"));
    // The two results are for the edits sent from here, the update of site 2 and the add of Elm.
    // Dogwood came from the service and is not among them.
    QCOMPARE(run(root, QStringLiteral("job.syncLayerResults[0].editResults.length")).toInt(), 2);

    // Here: the service's site, the local add under the id the service gave it, no edits left.
    const QString rows
        = gdbSqlite(path, QStringLiteral("SELECT objectid, name, visits FROM sites ORDER BY name"));
    QVERIFY2(rows.contains(QStringLiteral("%1|Dogwood|").arg(serviceId)), qPrintable(rows));
    QVERIFY2(rows.contains(QStringLiteral("2|Birch|42")), qPrintable(rows));
    // After the upload, Elm's row must stand under the id that the service returned. A row left
    // under 77 would no longer match its feature there, and a later sync could not pair the two.
    QVERIFY2(!rows.contains(QStringLiteral("77|Elm")) && rows.contains(QStringLiteral("|Elm|1")),
        qPrintable(rows));
    QCOMPARE(gdbSqlite(path, QStringLiteral("SELECT count(*) FROM qgv_edits")), QStringLiteral("0"));
    // There: the changed row and the new one.
    const QJsonArray served = service(QStringLiteral("/FeatureServer/0/query"),
        { { QStringLiteral("where"), "visits = 42 OR name = 'Elm'" } })
                                  .value(QStringLiteral("features"))
                                  .toArray();
    QCOMPARE(served.size(), 2);

    // A second sync finds nothing new either way.
    run(root, QStringLiteral("job = task.syncGeodatabaseWithSyncDirection(3, false, geodatabase)"));
    QVERIFY(run(root, QStringLiteral("job.start()")).toBool());
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 3, 20000);
    // Three generated sites, Dogwood and Elm make five. A sync that sent or brought something
    // twice would raise this count.
    QCOMPARE(gdbSqlite(path, QStringLiteral("SELECT count(*) FROM sites")), QStringLiteral("5"));
    QCOMPARE(run(root, QStringLiteral("task.syncGeodatabaseJobs.length")).toInt(), 2);
    run(root, QStringLiteral("task.syncGeodatabaseJobs = []"));
    QCOMPARE(run(root, QStringLiteral("task.syncGeodatabaseJobs.length")).toInt(), 0);
}

// "faults" is passed on to the server's control address: a kind of request, then the status to
// answer with, a text and, where given, the file it applies to. "rows" is the expected content of
// the attachment table and "error" the start of the expected message; a row has one or the other,
// or neither.
void TestGeodatabaseSync::generateWithAttachments_data()
{
    QTest::addColumn<bool>("returnAttachments");
    QTest::addColumn<QJsonObject>("faults");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("error");

    // Sites 1 and 3 have files in the extent (one of them empty), site 4 one outside it; notes have none.
    const QString taken
        = QStringLiteral("sites|1|1|photo.png|image/png|blob|89504E470D0A1A0A0000000D49484452\n"
                         "sites|1|2|notes.txt|text/plain|blob|416C6465722C206E6F7274682073696465\n"
                         "sites|3|1|empty.bin|application/octet-stream|blob|");
    QTest::newRow("taken") << true << QJsonObject() << taken << QString();
    QTest::newRow("not asked for") << false << QJsonObject() << QString() << QString();
    // One failed file fails the whole job. The "%1" in the expected message stands for the
    // server's address, which is known only once the server runs, so the test fills it in.
    QTest::newRow("a download fails")
        << true
        << QJsonObject { { QStringLiteral("attachment"), QJsonArray { 500, "Disk failure", "notes.txt" } } }
        << QString()
        << QStringLiteral(
               "Downloading the attachment \"notes.txt\" of feature 1 of layer 0 failed: %1/FeatureServer/0/"
               "features/1/attachments/2 answered HTTP 500");
    // This answer has HTTP status 200 and carries its error in the body. The job must look into
    // the body and not go by the status alone, and it reports the service's own text.
    QTest::newRow("a list is refused")
        << true << QJsonObject { { QStringLiteral("attachments"), QJsonArray { 200, "Layer is locked" } } }
        << QString()
        << QStringLiteral("Listing the attachments of feature 1 of layer 0 failed: Layer is locked");
}

// Generates with or without attachments, under faults where the row has some, and checks three
// things: the requests made, the rows written, and the file that stood at the path before. In the
// row that takes attachments, the files are then read back through the feature classes.
void TestGeodatabaseSync::generateWithAttachments()
{
    QFETCH(bool, returnAttachments);
    QFETCH(QJsonObject, faults);
    QFETCH(QString, rows);
    QFETCH(QString, error);
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("sqlite3 is not installed");
    // The faults are in place before the task loads; they hit just the attachment requests, so
    // loading and the default parameters still work.
    service(QStringLiteral("/FeatureServer/control"), { { QStringLiteral("fail"), faults } });
    QObject *root = loadedTask();
    QVERIFY(root);
    run(root, QStringLiteral("task.createDefaultGenerateGeodatabaseParameters(extent)"));
    QTRY_COMPARE_WITH_TIMEOUT(
        run(root, QStringLiteral("task.createDefaultGenerateParametersStatus")).toInt(), 2, 15000);
    // The default parameters may ask for attachments or not, so the test sets the choice in both
    // cases and does not lean on the default.
    run(root,
        QStringLiteral(
            "parameters = task.defaultGenerateGeodatabaseParameters; parameters.returnAttachments = %1")
            .arg(returnAttachments ? "true" : "false"));
    // An earlier file at the path stays as it was when the job fails.
    const QString path = newPath(QStringLiteral("attachments%1.geodatabase").arg(++m_files));
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    // Empties the request log right before the job is made, so the paths collected below are those
    // of the job and not those of loading the task.
    m_server->clear();
    run(root,
        QStringLiteral("job = task.generateGeodatabase(parameters, \"%1\"); job.start()")
            .arg(QUrl::fromLocalFile(path).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt() >= 3, 20000);
    // Checked before the outcomes part: the temporary file has to be gone after a failure as well
    // as after a success.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".part")));
    // Only the layer with attachments is asked about them, and only when they are wanted.
    QStringList asked;
    for (const QJsonObject &record : m_server->records()) {
        const QString where = record.value(QStringLiteral("path")).toString();
        if (where.contains(QLatin1String("/attachments")))
            asked.append(where.section(QLatin1String("/FeatureServer"), 1));
    }
    if (!error.isEmpty()) {
        QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 4);
        const QString message = run(root, QStringLiteral("job.error.message")).toString();
        const QString expected
            = error.contains(QLatin1String("%1")) ? error.arg(m_server->url(QString()).toString()) : error;
        // Compares the start, because the message may carry further detail after the expected
        // text, such as what the server sent along with its error.
        QVERIFY2(message.startsWith(expected), qPrintable(message));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        return;
    }
    QCOMPARE(run(root, QStringLiteral("job.error ? job.error.message : ''")).toString(), QString());
    QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 3);
    // The order shows how the job works: feature by feature, first the list and then its files.
    // Site 2 has an empty list, so no file request follows it. The notes, layer 1, do not appear,
    // as they have no attachments.
    const QStringList expected = returnAttachments ? QStringList { "/0/features/1/attachments",
        "/0/features/1/attachments/1", "/0/features/1/attachments/2", "/0/features/2/attachments",
        "/0/features/3/attachments", "/0/features/3/attachments/1" }
                                                   : QStringList();
    QCOMPARE(asked, expected);
    QCOMPARE(
        gdbSqlite(path,
            QStringLiteral("SELECT table_name, feature_id, attachment_id, name, content_type, typeof(data), "
                           "hex(data) FROM qgv_attachments ORDER BY feature_id, attachment_id")),
        rows);
    if (!returnAttachments)
        return;

    // The geodatabase's feature lists them and gives their bytes.
    auto geodatabase = std::make_shared<QGVImpl::GeodatabaseImpl>();
    geodatabase->setPath(path);
    QSignalSpy opened(geodatabase.get(), &QGVImpl::LoadableImpl::doneLoading);
    geodatabase->load();
    QVERIFY(opened.wait(10000));
    const auto sites = geodatabase->geodatabaseFeatureTable(QStringLiteral("sites"));
    QVERIFY(sites);
    QSignalSpy tableLoaded(sites.get(), &QGVImpl::LoadableImpl::doneLoading);
    sites->load();
    // The status is checked first because load() may have finished the table at once, and then no
    // further signal would come to wait for.
    QVERIFY(
        sites->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded || tableLoaded.wait(10000));
    qRegisterMetaType<std::shared_ptr<QGVImpl::FeatureQueryResultImpl>>();
    qRegisterMetaType<QList<std::shared_ptr<QGVImpl::AttachmentImpl>>>();
    auto query = std::make_shared<QGVImpl::QueryParametersImpl>();
    query->setObjectIds({ 1 });
    QSignalSpy queried(sites.get(), &QGVImpl::FeatureTableImpl::queryFeaturesCompleted);
    sites->queryFeatures(query);
    QVERIFY(queried.wait(10000));
    const auto result = queried.first().at(1).value<std::shared_ptr<QGVImpl::FeatureQueryResultImpl>>();
    QVERIFY(result);
    const auto alder = std::dynamic_pointer_cast<QGVImpl::TerrikFeatureImpl>(result->iterator()->next());
    QVERIFY(alder);
    QSignalSpy listed(alder.get(), &QGVImpl::TerrikFeatureImpl::fetchAttachmentsCompleted);
    alder->fetchAttachments();
    QVERIFY(listed.wait(10000));
    QCOMPARE(alder->attachmentCount(), 2);
    const auto photo = alder->attachment(0);
    QCOMPARE(photo->name(), QStringLiteral("photo.png"));
    QCOMPARE(photo->contentType(), QStringLiteral("image/png"));
    QSignalSpy fetched(photo.get(), &QGVImpl::AttachmentImpl::fetchDataCompleted);
    photo->fetchData();
    QVERIFY(fetched.wait(10000));
    // The bytes that the attachment class delivers must equal those that sqlite3 showed in the
    // table for the same file.
    QCOMPARE(fetched.first().at(1).toByteArray(), QByteArray::fromHex("89504E470D0A1A0A0000000D49484452"));
}

// The direction is 0, 1 or 2, as the row names say. "uploads" and "downloads" state what a sync
// may then do with attachments; the features themselves are synced both ways in each row.
void TestGeodatabaseSync::attachmentsSyncByDirection_data()
{
    QTest::addColumn<int>("direction");
    // A file made before the direction was kept: no column, no edit log.
    QTest::addColumn<bool>("older");
    QTest::addColumn<bool>("uploads");
    QTest::addColumn<bool>("downloads");
    QTest::newRow("none") << 0 << false << false << false;
    QTest::newRow("upload") << 1 << false << true << false;
    QTest::newRow("both ways") << 2 << false << true << true;
    // The geodatabase is generated with direction 2 and then stripped of that record. The sync
    // must treat such a file as one whose attachments it neither sends nor brings, although
    // two-way sync was asked for at the start.
    QTest::newRow("made before the direction was kept") << 2 << true << false << false;
}

// Edits attachments here and on the service, syncs twice, and compares both sides after each sync.
// The attachment direction kept in the file decides what may cross, while the sync job itself runs
// both ways, so the rows differ in the attachments and not in the features.
void TestGeodatabaseSync::attachmentsSyncByDirection()
{
    QFETCH(int, direction);
    QFETCH(bool, older);
    QFETCH(bool, uploads);
    QFETCH(bool, downloads);
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("sqlite3 is not installed");
    QObject *root = loadedTask();
    QVERIFY(root);
    const QString path = generateSyncingAttachments(root, direction);
    QVERIFY(!path.isEmpty());
    QCOMPARE(gdbSqlite(path, QStringLiteral("SELECT attachment_sync_direction FROM qgv_geodatabase")),
        QString::number(direction));
    if (older) {
        // Takes away the column with the direction and the table that logs attachment edits, which
        // gives the layout of an older file. This happens before the local edits, so those are
        // made without a log.
        QCOMPARE(gdbSqlite(path,
                     QStringLiteral("ALTER TABLE qgv_geodatabase DROP COLUMN attachment_sync_direction; "
                                    "DROP TABLE qgv_attachment_edits")),
            QString());
    }

    // Here: site 1 loses notes.txt, gains local.txt and a new photo.png, a new site comes with elm.txt.
    // There: site 3 loses empty.bin and gains service.txt.
    QVERIFY(editAttachmentsLocally(path));
    // The upload is a multipart form like a browser's: one part asks for a JSON answer, the other
    // holds the file with its name and type. The form is allocated on the heap because it has to
    // outlive this block until the request has been sent.
    auto *upload = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart format;
    format.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"f\""));
    format.setBody("json");
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
        QStringLiteral("form-data; name=\"attachment\"; filename=\"service.txt\""));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
    file.setBody("from the service");
    upload->append(format);
    upload->append(file);
    std::unique_ptr<QNetworkReply> added(m_network.post(
        QNetworkRequest(m_server->url(QStringLiteral("/FeatureServer/0/3/addAttachment"))), upload));
    // The request reads the parts while it is being sent, so the form must live as long as the
    // reply. As a child of the reply it is deleted together with it.
    upload->setParent(added.get());
    QSignalSpy addedDone(added.get(), &QNetworkReply::finished);
    QVERIFY(added->isFinished() || addedDone.wait(15000));
    // The text is matched as the server writes it, with a space after the colon.
    QVERIFY2(added->readAll().contains("\"success\": true"), "the service took no file");
    // The delete comes after the add on purpose of the ids: the new file gets id 2 while empty.bin
    // still holds 1, which is the "3|2|service.txt" expected below.
    QNetworkRequest form(m_server->url(QStringLiteral("/FeatureServer/0/3/deleteAttachments")));
    form.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    std::unique_ptr<QNetworkReply> removed(m_network.post(form, QByteArray("f=json&attachmentIds=1")));
    QSignalSpy removedDone(removed.get(), &QNetworkReply::finished);
    QVERIFY(removed->isFinished() || removedDone.wait(15000));
    QVERIFY2(removed->readAll().contains("\"success\": true"), "the service deleted no file");

    // Elm's object id changes when the service takes the feature, so the id is looked up by name
    // inside each statement instead of being kept in a variable.
    const QString elmId = QStringLiteral("(SELECT objectid FROM sites WHERE name = 'Elm')");
    // The second pass repeats the sync and the same checks with nothing edited in between. A file
    // sent twice, or an id replaced twice, would show up there.
    for (int pass = 0; pass < 2; ++pass) {
        run(root, QStringLiteral("job = task.syncGeodatabaseWithSyncDirection(3, false, geodatabase)"));
        QVERIFY(run(root, QStringLiteral("job.start()")).toBool());
        QTRY_VERIFY_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt() >= 3, 20000);
        QCOMPARE(run(root, QStringLiteral("job.error ? job.error.message : ''")).toString(), QString());
        QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 3);
        const QString context = QStringLiteral("pass %1").arg(pass);

        // The service: a second sync sends nothing again.
        const QStringList firstSite
            = uploads ? QStringList { "local.txt", "photo.png" } : QStringList { "photo.png", "notes.txt" };
        // The list is in id order. With uploads, the service gives local.txt the id 3 and the new
        // photo.png 4, while the old 1 and 2 are deleted; without uploads it still has its files 1
        // and 2.
        QCOMPARE(serviceAttachments(1), firstSite);
        QCOMPARE(serviceAttachments(3), QStringList(QStringLiteral("service.txt")));
        // An id above 4 shows that the service took the site itself, in the rows without
        // attachment upload too.
        const int elm = gdbSqlite(path, QStringLiteral("SELECT ") + elmId).toInt();
        QVERIFY2(elm > 4, qPrintable(context));
        QCOMPARE(serviceAttachments(elm), uploads ? QStringList(QStringLiteral("elm.txt")) : QStringList());

        // Here: the uploaded files under the service's ids, the service's changes only both ways.
        QCOMPARE(
            gdbSqlite(path,
                QStringLiteral("SELECT feature_id, attachment_id, name FROM qgv_attachments WHERE feature_id "
                               "IN (1, 3) ORDER BY feature_id, name")),
            QStringLiteral("1|%1|local.txt\n1|4|photo.png\n").arg(uploads ? 3 : 2)
                + (downloads ? QStringLiteral("3|2|service.txt") : QStringLiteral("3|1|empty.bin")));
        // The service counts attachment ids per feature, so Elm's file becomes its number 1 once
        // it is uploaded. When it stays here it keeps the local id 3. The content is compared as
        // upper-case hex, the way sqlite3 prints it.
        QCOMPARE(gdbSqlite(path,
                     QStringLiteral(
                         "SELECT attachment_id, name, hex(data) FROM qgv_attachments WHERE feature_id = ")
                         + elmId),
            QStringLiteral("%1|elm.txt|%2")
                .arg(uploads ? 1 : 3)
                .arg(QString::fromLatin1(QByteArray("elm.txt bytes").toHex().toUpper())));
        // With everything sent, the edit log must be empty, and the service must serve the very
        // bytes that editAttachmentsLocally() wrote, under the ids 3 and 4.
        if (uploads) {
            QCOMPARE(gdbSqlite(path, QStringLiteral("SELECT count(*) FROM qgv_attachment_edits")),
                QStringLiteral("0"));
            QCOMPARE(serviceBytes(QStringLiteral("/FeatureServer/0/features/1/attachments/3")),
                QByteArray("local.txt bytes"));
            QCOMPARE(serviceBytes(QStringLiteral("/FeatureServer/0/features/1/attachments/4")),
                QByteArray("photo.png bytes"));
        } else if (direction == 0 && !older) {
            // Nothing is logged where nothing is sent.
            QVERIFY(gdbSqlite(path, QStringLiteral("SELECT count(*) FROM qgv_attachment_edits"))
                        .startsWith(QLatin1String("sqlite3 failed")));
        }
    }
}

// The one flag is the sync's rollback argument, and it decides which half of the test runs.
void TestGeodatabaseSync::refusedAttachmentsStay_data()
{
    QTest::addColumn<bool>("rollback");
    QTest::newRow("rolled back") << true;
    QTest::newRow("kept going") << false;
}

// The service refuses one of several attachment edits. With rollback, the sync must undo
// everything on both sides; without it, the other edits stand and the refused one waits for a
// later sync.
void TestGeodatabaseSync::refusedAttachmentsStay()
{
    QFETCH(bool, rollback);
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("sqlite3 is not installed");
    QObject *root = loadedTask();
    QVERIFY(root);
    const QString path = generateSyncingAttachments(root, 2);
    QVERIFY(!path.isEmpty());
    QVERIFY(editAttachmentsLocally(path));
    // The first value makes the service answer this upload with a refusal and the given text.
    // Since local.txt is named, the uploads of elm.txt and photo.png go through.
    service(QStringLiteral("/FeatureServer/control"),
        { { QStringLiteral("fail"),
            QJsonObject {
                { QStringLiteral("addAttachment"), QJsonArray { "refuse", "Too large", "local.txt" } } } } });
    // One statement string gathers what a rollback must restore: the attachments, both edit logs
    // and the sync generation. Comparing the whole output as text finds a change in any of them.
    // The rows are ordered where several are expected, so that equal content gives equal text.
    const QString state = QStringLiteral(
        "SELECT feature_id, attachment_id, name FROM qgv_attachments ORDER BY 1, 2; SELECT feature_id, "
        "attachment_id, operation FROM qgv_attachment_edits ORDER BY 1, 2, 3; SELECT * FROM qgv_edits; "
        "SELECT generation FROM qgv_geodatabase");
    const QString before = gdbSqlite(path, state);
    // A bool goes into the script as 1 or 0, which QML turns back into a bool for the rollback
    // argument.
    run(root,
        QStringLiteral("job = task.syncGeodatabaseWithSyncDirection(3, %1, geodatabase)").arg(rollback));
    QVERIFY(run(root, QStringLiteral("job.start()")).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt() >= 3, 20000);
    if (rollback) {
        // Nothing of the failed sync stays, here or there.
        QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 4);
        const QString message = run(root, QStringLiteral("job.error.message")).toString();
        QVERIFY2(message.contains(QLatin1String("Too large")), qPrintable(message));
        QCOMPARE(gdbSqlite(path, state), before);
        // notes.txt is on the service again, or still, although its delete belonged to the same
        // sync; the next check shows that the new site is not there either.
        QCOMPARE(serviceAttachments(1), (QStringList { "photo.png", "notes.txt" }));
        const QJsonArray elm = service(
            QStringLiteral("/FeatureServer/0/query"), { { QStringLiteral("where"), "name = 'Elm'" } })
                                   .value(QStringLiteral("features"))
                                   .toArray();
        QCOMPARE(elm.size(), 0);
        return;
    }
    // The rest went through; the refused file stays here, logged under an id of its own, with its error in
    // its feature's result.
    QCOMPARE(run(root, QStringLiteral("job.error ? job.error.message : ''")).toString(), QString());
    QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 3);
    // The delete of notes.txt and the change of the photo went through, so the new photo.png is
    // the one file left on the service's site 1.
    QCOMPARE(serviceAttachments(1), QStringList(QStringLiteral("photo.png")));
    // The one entry left is the refused add, still under the local id 2. Entries that the service
    // accepted have left the log.
    QCOMPARE(gdbSqlite(path,
                 QStringLiteral("SELECT feature_id, attachment_id, operation FROM qgv_attachment_edits")),
        QStringLiteral("1|2|add"));
    // Collects "id:error" for the files of feature 1. In the expected text, the refused local.txt
    // comes first under its local id 2. Then comes the new photo under id 3, the next free one at
    // the service because local.txt did not take it. The deletes of the old ids 2 (notes.txt) and
    // 1 (the former photo) follow.
    QCOMPARE(
        run(root,
            QStringLiteral(
                "var edits = job.syncLayerResults[0].editResults, out = []; for (var i = 0; i < "
                "edits.length; "
                "++i) { if (edits[i].objectId !== '1') continue; var files = edits[i].attachmentResults; for "
                "(var k = 0; k < files.length; ++k) out.push(files[k].objectId + ':' + (files[k].error ? "
                "files[k].error.message : '')) } out.join(',')"))
            .toString(),
        QStringLiteral("2:Too large,3:,2:,1:"));
    // Taken once the service takes it.
    service(QStringLiteral("/FeatureServer/control"),
        { { QStringLiteral("fail"),
            QJsonObject { { QStringLiteral("addAttachment"), QJsonArray { 0 } } } } });
    run(root, QStringLiteral("job = task.syncGeodatabaseWithSyncDirection(3, false, geodatabase)"));
    QVERIFY(run(root, QStringLiteral("job.start()")).toBool());
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 3, 20000);
    // local.txt now comes second, because it was taken in this later sync and so has a higher id
    // than the photo, which got 3 in the first one.
    QCOMPARE(serviceAttachments(1), (QStringList { "photo.png", "local.txt" }));
    QCOMPARE(
        gdbSqlite(path, QStringLiteral("SELECT count(*) FROM qgv_attachment_edits")), QStringLiteral("0"));
}

void TestGeodatabaseSync::attachmentsPausedBetweenFeatures_data()
{
    // How the paused job goes on, and how often the first feature's files are then fetched in all.
    QTest::addColumn<QString>("resume");
    QTest::addColumn<int>("firstFetched");
    // An empty "resume" starts the same job again; the other two values restore its JSON into a
    // new job. A count of 1 means that the finished feature is not fetched again.
    QTest::newRow("started again") << QString() << 1;
    QTest::newRow("restored") << QStringLiteral("restore") << 1;
    // Its rows are gone: the restored job reads the layers again and takes every file.
    QTest::newRow("restored without its rows") << QStringLiteral("remove") << 2;
}

// Pauses a generation at an exact point, after the files of the first feature, and goes on in
// three ways. The hooks that hold back completions make the point exact; a pause by timing could
// fall between other requests.
void TestGeodatabaseSync::attachmentsPausedBetweenFeatures()
{
    QFETCH(QString, resume);
    QFETCH(int, firstFetched);
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("sqlite3 is not installed");
    QObject *root = loadedTask();
    QVERIFY(root);
    run(root, QStringLiteral("task.createDefaultGenerateGeodatabaseParameters(extent)"));
    QTRY_COMPARE_WITH_TIMEOUT(
        run(root, QStringLiteral("task.createDefaultGenerateParametersStatus")).toInt(), 2, 15000);
    run(root,
        QStringLiteral("parameters = task.defaultGenerateGeodatabaseParameters; "
                       "parameters.returnAttachments = true"));
    const QString path = newPath(QStringLiteral("paused-attachments%1.geodatabase").arg(++m_files));
    m_server->clear();
    // Counts requests whose path ends in the given text. Matching the end keeps
    // "/features/1/attachments", the list, apart from "/features/1/attachments/1", a file of that
    // list.
    const auto asked = [this](const QString &path) {
        int count = 0;
        for (const QJsonObject &record : m_server->records())
            count += record.value(QStringLiteral("path")).toString().endsWith(path) ? 1 : 0;
        return count;
    };
    // Step by step until the first feature's files are in, then pause there.
    QGVImpl::TestHooks::holdCompletions();
    run(root,
        QStringLiteral("job = task.generateGeodatabase(parameters, \"%1\"); job.start()")
            .arg(QUrl::fromLocalFile(path).toString()));
    // Lets the job advance one held completion at a time. In each round it waits until a
    // completion is held, looks whether the second file of feature 1 has been requested, and if
    // not lets the held one go and holds the next.
    for (;;) {
        // The second condition ends the wait when the job stops running early; the comparison
        // below then fails at once and shows the status, where otherwise the full 15 seconds would
        // pass.
        QTRY_VERIFY_WITH_TIMEOUT(QGVImpl::TestHooks::heldCompletionCount() > 0
                || run(root, QStringLiteral("job.jobStatus")).toInt() != 1,
            15000);
        QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 1);
        // The request has been made and its completion is held, so the job has not yet taken in
        // the file. That is the moment at which the pause below must find it.
        if (asked(QStringLiteral("/features/1/attachments/2")) == 1)
            break;
        // Holding again right after the release matters: without it the job could run past the
        // point that the loop is looking for.
        QGVImpl::TestHooks::releaseCompletions();
        QGVImpl::TestHooks::holdCompletions();
    }
    // The pause is asked for while the last file's answer is held. After the release the job still
    // takes that answer in, writes the feature's files, and stops before the next feature.
    QVERIFY(run(root, QStringLiteral("job.pause()")).toBool());
    QGVImpl::TestHooks::releaseCompletions();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 2);
    // The unfinished file stays next to the target while the job is paused, and already has both
    // files of site 1. It is what the job goes on from.
    QCOMPARE(
        gdbSqlite(path + QStringLiteral(".part"), QStringLiteral("SELECT count(*) FROM qgv_attachments")),
        QStringLiteral("2"));

    // Started again, or restored from its JSON into a new job and started, it goes on with the next
    // feature: the first one's files are not fetched twice.
    QObject *resumed = root;
    if (!resume.isEmpty()) {
        // The saved job counts whole features whose files are written, here one, so a restored job
        // knows where to go on.
        QCOMPARE(run(root, QStringLiteral("job.json.rowsWritten.attachmentsDone")).toInt(), 1);
        const QString json = run(root, QStringLiteral("JSON.stringify(job.json)")).toString();
        // Without the partly written file the count in the JSON has nothing behind it. The job
        // must then start over and not produce a geodatabase without the first feature's files.
        if (resume == QLatin1String("remove"))
            QVERIFY(QFile::remove(path + QStringLiteral(".part")));
        resumed = make("QtObject { property var job: GenerateGeodatabaseJob {} }");
        QVERIFY(resumed);
        run(resumed, QStringLiteral("job.json = ") + json);
        // A restored job is paused like the one it came from and does not run until it is started.
        QCOMPARE(run(resumed, QStringLiteral("job.jobStatus")).toInt(), 2);
    }
    QVERIFY(run(resumed, QStringLiteral("job.start()")).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(run(resumed, QStringLiteral("job.jobStatus")).toInt() >= 3, 20000);
    QCOMPARE(run(resumed, QStringLiteral("job.error ? job.error.message : ''")).toString(), QString());
    // The requests before and after the pause are counted together, as the log is not cleared in
    // between. A value of 2 therefore means one fetch before the pause and one by the job that
    // started over.
    QCOMPARE(asked(QStringLiteral("/features/1/attachments")), firstFetched);
    QCOMPARE(asked(QStringLiteral("/features/1/attachments/1")), firstFetched);
    // Site 3 comes after the pause in each row, so its file is fetched just once, also when the
    // job starts over.
    QCOMPARE(asked(QStringLiteral("/features/3/attachments/1")), 1);
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".part")));
    // All files in one line: a file stored twice by the resumed job, or one left out, would change
    // the text.
    QCOMPARE(gdbSqlite(
                 path, QStringLiteral("SELECT group_concat(feature_id || '/' || name) FROM qgv_attachments")),
        QStringLiteral("1/photo.png,1/notes.txt,3/empty.bin"));
}

// As in refusedAttachmentsStay_data(), the flag is the rollback argument of the sync; here the
// failing edit is a feature and not an attachment.
void TestGeodatabaseSync::rollbackKeepsEverything_data()
{
    QTest::addColumn<bool>("rollback");
    QTest::newRow("rolled back") << true;
    QTest::newRow("kept going") << false;
}

// Sync with an edit that the service cannot take, because the feature is gone there. With rollback
// the file and the service must both be as before; without it the good edit goes through and the
// failed one stays logged.
void TestGeodatabaseSync::rollbackKeepsEverything()
{
    QFETCH(bool, rollback);
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("sqlite3 is not installed");
    QObject *root = loadedTask();
    QVERIFY(root);
    const QString path = newPath(QStringLiteral("rollback%1.geodatabase").arg(++m_files));
    QVERIFY(generate(root, path));
    // The service loses site 3 while it is edited here; here a new site is added too.
    service(QStringLiteral("/FeatureServer/0/edits"), { { QStringLiteral("deletes"), QJsonArray { 3 } } });
    // Site 3 is updated here after the service deleted it, which makes the edit that must fail.
    // Fir is an edit that would succeed alone, so the test can see whether it is kept or undone
    // along with the failure.
    QCOMPARE(
        gdbSqlite(path,
            QStringLiteral("UPDATE sites SET visits = 7 WHERE objectid = 3;"
                           "INSERT INTO qgv_edits VALUES ('sites', 3, 'update', '2026-01-01T00:00:00Z');"
                           "INSERT INTO sites (objectid, name) VALUES (90, 'Fir');"
                           "INSERT INTO qgv_edits VALUES ('sites', 90, 'add', '2026-01-01T00:00:00Z');")),
        QString());
    // Includes the generation, the mark of how far the last sync came. If a rolled back sync moved
    // it on, the next sync would pass over the service's changes up to there.
    const QString before = gdbSqlite(path,
        QStringLiteral("SELECT * FROM sites ORDER BY objectid; SELECT * FROM qgv_edits; "
                       "SELECT generation FROM qgv_geodatabase"));
    run(root,
        QStringLiteral("job = task.syncGeodatabaseWithSyncDirection(3, %1, geodatabase)").arg(rollback));
    QVERIFY(run(root, QStringLiteral("job.start()")).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt() >= 3, 20000);
    const QJsonArray fir
        = service(QStringLiteral("/FeatureServer/0/query"), { { QStringLiteral("where"), "name = 'Fir'" } })
              .value(QStringLiteral("features"))
              .toArray();
    if (rollback) {
        // Nothing of the failed sync stays, here or there.
        QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 4);
        QVERIFY(run(root, QStringLiteral("job.error.message"))
                    .toString()
                    .contains(QLatin1String("Feature not found")));
        QCOMPARE(gdbSqlite(path,
                     QStringLiteral("SELECT * FROM sites ORDER BY objectid; SELECT * FROM qgv_edits; "
                                    "SELECT generation FROM qgv_geodatabase")),
            before);
        // Fir must not be on the service: what the sync had already sent is taken back there and
        // not just in the local file.
        QCOMPARE(fir.size(), 0);
        return;
    }
    // The failed update keeps its edit for a later sync; the add went through.
    QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 3);
    QCOMPARE(fir.size(), 1);
    // The add has left the log and the failed update has not, so a later sync will try the update
    // again.
    QCOMPARE(gdbSqlite(path, QStringLiteral("SELECT feature_id, operation FROM qgv_edits")),
        QStringLiteral("3|update"));
    // The failed update is the second of the two edit results, after the one for the add, which
    // went through.
    QCOMPARE(run(root, QStringLiteral("job.syncLayerResults[0].editResults[1].error.message")).toString(),
        QStringLiteral("Feature not found"));
}

// Follows one job through pausing, restoring from JSON and finishing, and then two cancelled jobs:
// one that has just started, and one whose work the service has already taken on. The JSON of the
// paused job is used again for the latter.
void TestGeodatabaseSync::pauseCancelAndRestore()
{
    QObject *root = loadedTask();
    QVERIFY(root);
    run(root, QStringLiteral("task.createDefaultGenerateGeodatabaseParameters(extent)"));
    QTRY_COMPARE_WITH_TIMEOUT(
        run(root, QStringLiteral("task.createDefaultGenerateParametersStatus")).toInt(), 2, 15000);
    run(root, QStringLiteral("parameters = task.defaultGenerateGeodatabaseParameters"));

    // Paused after the request in flight; started again it finishes.
    const QString paused = newPath(QStringLiteral("paused.geodatabase"));
    run(root,
        QStringLiteral("job = task.generateGeodatabase(parameters, \"%1\")")
            .arg(QUrl::fromLocalFile(paused).toString()));
    QVERIFY(run(root, QStringLiteral("job.start()")).toBool());
    // The first message shows that the job is really at work, so the pause below hits a running
    // job and not one that has hardly begun.
    QTRY_VERIFY_WITH_TIMEOUT(run(root, QStringLiteral("job.messages.length")).toInt() >= 1, 15000);
    QVERIFY(run(root, QStringLiteral("job.pause()")).toBool());
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 2, 15000);
    // Delivers the events still queued and then looks again: nothing that was under way may wake
    // the paused job.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 2);
    // A paused job must not leave a half-written geodatabase at the target path, where it could be
    // taken for a finished one.
    QVERIFY(!QFileInfo::exists(paused));

    // Its JSON, restored into a new job, writes the whole geodatabase.
    QObject *restoredRoot = make("QtObject { property var job: GenerateGeodatabaseJob {} }");
    QVERIFY(restoredRoot);
    QObject *restored = run(restoredRoot, QStringLiteral("job")).value<QObject *>();
    QSignalSpy status(restored, SIGNAL(jobStatusChanged()));
    QSignalSpy messages(restored, SIGNAL(messagesChanged()));
    const QString json = run(root, QStringLiteral("JSON.stringify(job.json)")).toString();
    run(restoredRoot, QStringLiteral("job.json = ") + json);
    // Restoring changes the status once, straight from not started to paused, and brings the saved
    // messages as one change, not as one signal for each message.
    QCOMPARE(status.count(), 1);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(restored->property("jobStatus").toInt(), 2);
    QVERIFY(QMetaObject::invokeMethod(restored, "start"));
    QTRY_COMPARE_WITH_TIMEOUT(restored->property("jobStatus").toInt(), 3, 20000);
    QVERIFY(QFileInfo::exists(paused));
    if (!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QCOMPARE(gdbSqlite(paused, QStringLiteral("SELECT count(*) FROM sites")), QStringLiteral("3"));

    // A cancelled job fails and leaves nothing; an existing file stays as it was.
    QFile old(newPath(QStringLiteral("cancelled.geodatabase")));
    // An older file at the target path shows what cancelling does to it. The three written bytes
    // are compared after the job has ended.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    run(root,
        QStringLiteral("job = task.generateGeodatabase(parameters, \"%1\")")
            .arg(QUrl::fromLocalFile(old.fileName()).toString()));
    QVERIFY(run(root, QStringLiteral("job.start()")).toBool());
    // The cancel comes right after the start, and the checks below do not wait: the job has to be
    // failed, with its error set, when cancel() returns.
    QVERIFY(run(root, QStringLiteral("job.cancel()")).toBool());
    QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 4);
    QCOMPARE(run(root, QStringLiteral("job.error.message")).toString(), QStringLiteral("Job cancelled"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    // Cancelling removes the job's temporary file too, unlike pausing, which keeps it for going
    // on.
    QVERIFY(!QFileInfo::exists(old.fileName() + QStringLiteral(".part")));

    // Cancelled once the service runs its job (here a paused job restored with one), that job is stopped too.
    const QString serverJob = service(QStringLiteral("/FeatureServer/jobs"),
        { { QStringLiteral("operation"), QStringLiteral("generate") } })
                                  .value(QStringLiteral("jobId"))
                                  .toString();
    QVERIFY(!serverJob.isEmpty());
    // Takes the JSON of the paused job and adds the id of a job really running at the service.
    // That gives a paused job that knows its server job, without having to catch a live one at the
    // right moment.
    QJsonObject withServerJob = QJsonDocument::fromJson(json.toUtf8()).object();
    withServerJob.insert(QStringLiteral("serverJobId"), serverJob);
    QObject *stoppedRoot = make("QtObject { property var job: GenerateGeodatabaseJob {} }");
    QVERIFY(stoppedRoot);
    run(stoppedRoot,
        QStringLiteral("job.json = ")
            + QString::fromUtf8(QJsonDocument(withServerJob).toJson(QJsonDocument::Compact)));
    // Status and server job id must both come back from the JSON; without the id, cancelling could
    // not tell the service which job to stop.
    QCOMPARE(run(stoppedRoot, QStringLiteral("job.jobStatus")).toInt(), 2);
    QCOMPARE(run(stoppedRoot, QStringLiteral("job.serverJobId")).toString(), serverJob);
    QVERIFY(run(stoppedRoot, QStringLiteral("job.cancel()")).toBool());
    QCOMPARE(run(stoppedRoot, QStringLiteral("job.jobStatus")).toInt(), 4);
    // The job itself is failed at once, while stopping the service's job takes a request and its
    // answer. The arrival of that answer shows as a last message, so this is waited for before the
    // service is asked.
    QTRY_VERIFY_WITH_TIMEOUT(run(stoppedRoot, QStringLiteral("job.messages[job.messages.length - 1].message"))
                                 .toString()
                                 .contains(QStringLiteral("stopped job")),
        15000);
    // The state of the stopped job as the service sees it: failed, with the cancel noted among its
    // messages. This proves that the request reached the right job.
    const QJsonObject answer = service(QStringLiteral("/FeatureServer/jobs/") + serverJob, {});
    QCOMPARE(answer.value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    QVERIFY(answer.value(QStringLiteral("messages")).toArray().contains(QStringLiteral("Job cancelled")));

    // A URL that names no local file gets no job.
    QCOMPARE(
        run(root,
            QStringLiteral("task.generateGeodatabase(parameters, 'http://127.0.0.1/x.geodatabase') === null"))
            .toBool(),
        true);
    // The refused call returns null, and the reason is found in the task's error.
    QVERIFY(run(root, QStringLiteral("task.error.message")).toString().contains(QLatin1String("local file")));
}

// Checks how a geodatabase is unregistered from the service and registered again, and how the task
// handles calls that overlap. The operations are asynchronous: a call returns an id at once, and a
// status property follows the progress.
void TestGeodatabaseSync::registration()
{
    QObject *root = loadedTask();
    QVERIFY(root);
    const QString path = newPath(QStringLiteral("registered.geodatabase"));
    QVERIFY(generate(root, path));
    QObject *task = run(root, QStringLiteral("task")).value<QObject *>();
    QSignalSpy unregisterStatus(task, SIGNAL(unregisterStatusChanged()));
    QSignalSpy errors(task, SIGNAL(errorChanged()));

    // Text that is no sync id: nothing happens.
    QCOMPARE(run(root, QStringLiteral("task.unregisterGeodatabaseWithSyncId('not-a-uuid')")).toString(),
        gdbInvalidTaskId);
    // Text that is no UUID is turned down before an operation begins, so neither the status nor
    // the error may change.
    QCOMPARE(unregisterStatus.count(), 0);
    QCOMPARE(errors.count(), 0);

    // The generated geodatabase is known to the service: unregistered, then unknown, then registered again.
    const QString first = run(root, QStringLiteral("task.unregisterGeodatabase(geodatabase)")).toString();
    QVERIFY(first != gdbInvalidTaskId);
    // The status is 1 by the time the call returns. The waits for 2 further down rely on this:
    // they cannot be satisfied by the value left from an earlier operation.
    QCOMPARE(run(root, QStringLiteral("task.unregisterStatus")).toInt(), 1);
    QCOMPARE(
        run(root, QStringLiteral("task.unregisterGeodatabase(geodatabase)")).toString(), gdbInvalidTaskId);
    QCOMPARE(run(root, QStringLiteral("task.error.message")).toString(),
        QStringLiteral(
            "There is a unregisterGeodatabase operation currently in progress.Please try again after the "
            "current operation completes."));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("task.unregisterStatus")).toInt(), 2, 15000);
    // Clears the spy, because the refused overlapping call above has already signalled an error;
    // from here the count belongs to the second unregistering.
    errors.clear();
    run(root, QStringLiteral("task.unregisterGeodatabase(geodatabase)"));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("task.unregisterStatus")).toInt(), 2, 15000);
    QVERIFY(errors.count() >= 1);
    QVERIFY(run(root, QStringLiteral("task.error.message")).toString().contains(QLatin1String("No replica")));

    run(root, QStringLiteral("task.registerSyncEnabledGeodatabase(geodatabase)"));
    QTRY_COMPARE_WITH_TIMEOUT(
        run(root, QStringLiteral("task.registerSyncEnabledGeodatabaseStatus")).toInt(), 2, 15000);
    // A sync that succeeds shows that the service knows the geodatabase again, which the status of
    // the registration alone would not prove.
    run(root, QStringLiteral("job = task.syncGeodatabaseWithSyncDirection(3, false, geodatabase)"));
    QVERIFY(run(root, QStringLiteral("job.start()")).toBool());
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 3, 20000);

    // A running operation cancelled by its id goes back to ready at once.
    const QString registering
        = run(root, QStringLiteral("task.registerSyncEnabledGeodatabase(geodatabase)")).toString();
    // Set up after the operation has started, so it counts just the change that the cancel causes
    // and not the one to running.
    QSignalSpy registerStatus(task, SIGNAL(registerSyncEnabledGeodatabaseStatusChanged()));
    QVERIFY(run(root, QStringLiteral("task.cancelTask('%1')").arg(registering)).toBool());
    QCOMPARE(registerStatus.count(), 1);
    QCOMPARE(run(root, QStringLiteral("task.registerSyncEnabledGeodatabaseStatus")).toInt(), 0);
    // The id no longer names a running operation, so cancelling it a second time returns false.
    QCOMPARE(run(root, QStringLiteral("task.cancelTask('%1')").arg(registering)).toBool(), false);
}

// Imports changes from a file instead of from the service, once through the utility object and
// once through the task. The two have import states of their own, and a file that cannot be read
// in full must leave the geodatabase unchanged.
void TestGeodatabaseSync::deltaImports()
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("sqlite3 is not installed");
    QObject *root = loadedTask();
    QVERIFY(root);
    const QString path = newPath(QStringLiteral("delta%1.geodatabase").arg(++m_files));
    QVERIFY(generate(root, path));
    QFile delta(newPath(QStringLiteral("changes.json")));
    QVERIFY(delta.open(QIODevice::WriteOnly));
    // The changes are grouped by layer id, here "0" for the sites, with one add, one update and
    // one delete. The generation 40 is a number that the geodatabase would not have by itself, so
    // finding it afterwards proves that it came from the file.
    delta.write(R"({"generation": 40, "changes": {"0": {
        "adds": [{"attributes": {"objectid": 30, "name": "Hazel", "visits": 2}, "geometry": {"x": 5, "y": 5}}],
        "updates": [{"attributes": {"objectid": 1, "name": "Alder", "visits": 11}, "geometry": {"x": 1, "y": 1}}],
        "deletes": [2]}}})");
    delta.close();
    // The id to delete is a word and not a number, so the file is valid JSON but no valid set of
    // changes.
    QFile broken(newPath(QStringLiteral("broken.json")));
    QVERIFY(
        broken.open(QIODevice::WriteOnly) && broken.write(R"({"changes": {"0": {"deletes": ["two"]}}})") > 0);
    broken.close();
    // Calls the import on the object named by "owner", which is a property of the scope, and
    // returns the operation's id as text to compare with the null id.
    const auto importWith = [&](const QString &owner, const QString &file) {
        return run(root, QStringLiteral("%1.importGeodatabaseDelta(geodatabase, \"%2\")").arg(owner, file))
            .toString();
    };

    // The utility's import; a second one while it runs is refused, and the task's import status stays.
    QVERIFY(importWith(QStringLiteral("utility"), delta.fileName()) != gdbInvalidTaskId);
    // The first import is still running, because the event loop has not run between the two calls;
    // hence the second one is refused for certain and not by luck of timing.
    QCOMPARE(importWith(QStringLiteral("utility"), delta.fileName()), gdbInvalidTaskId);
    QCOMPARE(run(root, QStringLiteral("utility.error.message")).toString(),
        QStringLiteral(
            "There is an importGeodatabaseDelta operation currently in progress.Please try again after "
            "the current operation completes."));
    QTRY_COMPARE_WITH_TIMEOUT(
        run(root, QStringLiteral("utility.importGeodatabaseDeltaStatus")).toInt(), 2, 15000);
    // The import was started on the utility, so the status on the task stays at 0, ready.
    QCOMPARE(run(root, QStringLiteral("task.importGeodatabaseDeltaStatus")).toInt(), 0);
    QCOMPARE(run(root, QStringLiteral("utility.importGeodatabaseDeltaResults.length")).toInt(), 1);
    QCOMPARE(
        run(root, QStringLiteral("utility.importGeodatabaseDeltaResults[0].editResults.length")).toInt(), 3);
    // Site 1 has the new visits, 2 is deleted, 3 is as it was, 30 is new, and the generation is
    // the file's. Together these cover each kind of change in the file.
    QCOMPARE(gdbSqlite(path,
                 QStringLiteral("SELECT objectid, visits FROM sites ORDER BY objectid; "
                                "SELECT generation FROM qgv_geodatabase")),
        QStringLiteral("1|11\n3|0\n30|2\n40"));

    // The task's own import: its status follows it, a broken delta ends errored and changes nothing.
    QVERIFY(importWith(QStringLiteral("task"), broken.fileName()) != gdbInvalidTaskId);
    // The file name 'x' does not exist, yet the message is about the running import: that check
    // comes before the file is looked at.
    QCOMPARE(run(root, QStringLiteral("task.importGeodatabaseDelta(geodatabase, 'x')")).toString(),
        gdbInvalidTaskId);
    QCOMPARE(run(root, QStringLiteral("task.error.message")).toString(),
        QStringLiteral(
            "There is a importGeodatabaseDelta operation currently in progress.Please try again after "
            "the current operation completes."));
    // Ends in status 3, errored, unlike the unregistering of an unknown geodatabase in
    // registration(), which ends in 2 with an error set.
    QTRY_COMPARE_WITH_TIMEOUT(
        run(root, QStringLiteral("task.importGeodatabaseDeltaStatus")).toInt(), 3, 15000);
    QCOMPARE(run(root, QStringLiteral("utility.importGeodatabaseDeltaStatus")).toInt(), 2);
    QVERIFY(
        run(root, QStringLiteral("utility.error.message")).toString().contains(QLatin1String("object id")));
    // Still the three sites 1, 3 and 30 that the good import left.
    QCOMPARE(gdbSqlite(path, QStringLiteral("SELECT count(*) FROM sites")), QStringLiteral("3"));
    QCOMPARE(run(root, QStringLiteral("utility.cancelTask('%1')").arg(gdbInvalidTaskId)).toBool(), false);
}

// Checks what a task refuses: a new url once it is loaded, and a second request for default
// parameters while the first one runs. It also checks that objects read twice share their content.
void TestGeodatabaseSync::refusals()
{
    QObject *root = loadedTask();
    QVERIFY(root);
    QObject *task = run(root, QStringLiteral("task")).value<QObject *>();
    QSignalSpy urlChanged(task, SIGNAL(urlChanged()));
    run(root, QStringLiteral("task.url = 'http://127.0.0.1:1/FeatureServer'"));
    // The refused url gives no change signal, just an error, so bindings to the url see nothing.
    QCOMPARE(urlChanged.count(), 0);
    QCOMPARE(run(root, QStringLiteral("task.error.message")).toString(),
        QStringLiteral("Cannot set url on GeodatabaseSyncTask since it is already loaded."));

    QVERIFY(run(root, QStringLiteral("task.createDefaultGenerateGeodatabaseParameters(extent)")).toString()
        != gdbInvalidTaskId);
    // Created after the first call was accepted, so the one error it counts is that of the
    // overlapping second call.
    QSignalSpy errors(task, SIGNAL(errorChanged()));
    QCOMPARE(run(root, QStringLiteral("task.createDefaultGenerateGeodatabaseParameters(extent)")).toString(),
        gdbInvalidTaskId);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(run(root, QStringLiteral("task.error.message")).toString(),
        QStringLiteral(
            "There is a createDefaultGenerateGeodatabaseParameters operation currently in progress.Please "
            "try again after the current operation completes."));
    QTRY_COMPARE_WITH_TIMEOUT(
        run(root, QStringLiteral("task.createDefaultGenerateParametersStatus")).toInt(), 2, 15000);
    // Two reads, two objects over one core object.
    run(root,
        QStringLiteral("parameters = task.defaultGenerateGeodatabaseParameters; "
                       "task.defaultGenerateGeodatabaseParameters.returnAttachments = true"));
    QCOMPARE(run(root, QStringLiteral("parameters.returnAttachments")).toBool(), true);
    QCOMPARE(
        run(root, QStringLiteral("parameters !== task.defaultGenerateGeodatabaseParameters")).toBool(), true);

    // A task not loaded yet takes a url twice, each time with a new core task.
    QObject *fresh = make("GeodatabaseSyncTask {}");
    QVERIFY(fresh);
    QSignalSpy freshUrl(fresh, SIGNAL(urlChanged()));
    fresh->setProperty("url", m_server->url(QStringLiteral("/FeatureServer")));
    fresh->setProperty("url", m_server->url(QStringLiteral("/FeatureServer")));
    // Setting the same url twice signals twice: the setter does not skip an equal value, in
    // contrast to the loaded task above, which refuses the url.
    QCOMPARE(freshUrl.count(), 2);
}

// Syncs an offline map, here a map with a layer on a generated geodatabase. Then it saves the
// finished job, restores it in several forms, good and bad, and checks what the sync task refuses
// after it is loaded.
void TestGeodatabaseSync::offlineMapSync()
{
    QObject *root = loadedTask();
    QVERIFY(root);
    const QString path = newPath(QStringLiteral("offline-%1.geodatabase").arg(++m_files));
    QVERIFY(generate(root, path));
    QObject *offline
        = make("QtObject { property var gdb\n property var map: Map {}\n"
               " property var syncTask: OfflineMapSyncTask {}\n"
               " property var syncParameters: OfflineMapSyncParameters { rollbackOnFailure: true }\n"
               " property var syncJob\n property var first }");
    QVERIFY(offline);
    // The geodatabase object is handed from one QML scope to the other, so both work with the same
    // instance and not with two on the same file.
    offline->setProperty("gdb", run(root, QStringLiteral("geodatabase")));
    run(offline, QStringLiteral("gdb.load()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("gdb.loadStatus")).toInt(), 0, 15000);
    run(offline,
        QStringLiteral("map.operationalLayers.append(TerrikRuntimeEnvironment.createObject('FeatureLayer', "
                       "{featureTable: gdb.geodatabaseFeatureTables[0]}))"));
    auto *task = run(offline, QStringLiteral("syncTask")).value<QmlObject *>();
    QSignalSpy mapChanged(task, SIGNAL(mapChanged()));
    run(offline,
        QStringLiteral("syncTask.map = map; syncTask.map = map; syncTask.url = 'http://127.0.0.1:1/'"));
    // Both assignments of the same map signal. The url on the same line is not taken: it still
    // reads as empty below.
    QCOMPARE(mapChanged.count(), 2);
    QCOMPARE(run(offline, QStringLiteral("syncTask.url.toString()")).toString(), QString());
    // The service gains a site; the one job of the map brings it.
    addSite(QStringLiteral("Fir"), 4, 4);
    // The job finds the geodatabases to sync through the map's layers and tables; the test does
    // not name a file.
    run(offline, QStringLiteral("syncJob = syncTask.syncOfflineMap(syncParameters)"));
    QCOMPARE(run(offline, QStringLiteral("syncJob.jobType")).toInt(), 7);
    QCOMPARE(run(offline, QStringLiteral("syncJob.parameters.rollbackOnFailure")).toBool(), true);
    QVERIFY(run(offline, QStringLiteral("syncJob.start()")).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, QStringLiteral("syncJob.jobStatus")).toInt() >= 3, 20000);
    QCOMPARE(run(offline, QStringLiteral("syncJob.jobStatus")).toInt(), 3);
    // Reading the result twice gives two different objects, so the test keeps the first in a
    // property and compares through it. The map has one layer and no table, which the two result
    // lists mirror.
    QCOMPARE(run(offline,
                 QStringLiteral("first = syncJob.result; first !== syncJob.result && !first.hasErrors && "
                                "first.layerResults.length === 1 && first.tableResults.length === 0"))
                 .toBool(),
        true);
    // The result must name the very layer object of the map, so that an application can connect an
    // outcome with what it shows. The identity holds even though the result objects are made anew
    // for each read.
    QCOMPARE(run(offline,
                 QStringLiteral(
                     "var pair = first.layerResults[0]; pair.featureLayer === map.operationalLayers.get(0) "
                     "&& pair.syncLayerResult.error === null && !pair.syncLayerResult.hasErrors && "
                     "pair.syncLayerResult.editErrors.length === 0"))
                 .toBool(),
        true);
    QCOMPARE(gdbSqlite(path, QStringLiteral("SELECT count(*) FROM sites WHERE name = 'Fir'")),
        QStringLiteral("1"));

    // Saved and restored, the job opens its geodatabase by path and brings the next site.
    QJsonObject saved = QJsonDocument::fromJson(
        run(offline, QStringLiteral("JSON.stringify(syncJob.json)")).toString().toUtf8())
                            .object();
    // The saved job refers to its geodatabase by absolute path, since the map and its layers are
    // not there when it is restored.
    QCOMPARE(saved.value(QStringLiteral("geodatabases")).toArray(),
        QJsonArray { QFileInfo(path).absoluteFilePath() });
    QVERIFY(!saved.contains(QStringLiteral("credential")));
    addSite(QStringLiteral("Pine"), 5, 5);
    // The JSON was taken from a finished job and carries its ended status. Set back to 0, not
    // started, the restored job can be started again.
    saved.insert(QStringLiteral("status"), 0);
    QmlOfflineMapSyncJob restored(this);
    restored.setJson(saved);
    // The core job exists once the JSON has been accepted. The refused variants below are
    // recognised by this pointer staying null.
    QVERIFY(restored.rtOfflineMapSyncJobImplSP());
    QCOMPARE(restored.rtOfflineMapSyncJobImplSP()->parameters()->rollbackOnFailure(), true);
    QVERIFY(restored.start());
    QTRY_VERIFY_WITH_TIMEOUT(static_cast<int>(restored.jobStatus()) >= 3, 20000);
    QCOMPARE(static_cast<int>(restored.jobStatus()), 3);
    // One layer for each table of the geodatabase.
    QCOMPARE(restored.rtOfflineMapSyncJobImplSP()->result()->layerResults().size(),
        run(offline, QStringLiteral("gdb.geodatabaseFeatureTables.length")).toInt());
    QCOMPARE(gdbSqlite(path, QStringLiteral("SELECT count(*) FROM sites WHERE name = 'Pine'")),
        QStringLiteral("1"));
    // Only absolute local paths restore, and a file that is no geodatabase fails the job naming it.
    for (const QJsonValue &paths : { QJsonValue(QJsonArray { "relative.geodatabase" }),
             QJsonValue(QJsonArray {}), QJsonValue("/tmp/x.geodatabase") }) {
        // Replaces just the list of paths and keeps the rest of the JSON, so a refusal can have no
        // other cause. The three values are a relative path, an empty list, and a path that is not
        // in a list.
        saved.insert(QStringLiteral("geodatabases"), paths);
        QmlOfflineMapSyncJob refused(this);
        refused.setJson(saved);
        QVERIFY(!refused.rtOfflineMapSyncJobImplSP());
    }
    const QString notGeodatabase = newPath(QStringLiteral("notes-%1.txt").arg(++m_files));
    QFile notes(notGeodatabase);
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("notes") == 5);
    notes.close();
    saved.insert(QStringLiteral("geodatabases"), QJsonArray { notGeodatabase });
    QmlOfflineMapSyncJob failing(this);
    failing.setJson(saved);
    QVERIFY(failing.start());
    // Here the JSON itself is fine and the job starts; it fails once it opens the file, and the
    // error names that file.
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(failing.jobStatus()), 4, 20000);
    QVERIFY(failing.rtOfflineMapSyncJobImplSP()->error()->message().contains(
        QFileInfo(notGeodatabase).fileName()));
    // The five bytes are still there: opening the file as a geodatabase must not turn it into one
    // or empty it.
    QCOMPARE(QFile(notGeodatabase).size(), 5);

    // Once loaded, the map stays.
    run(offline, QStringLiteral("syncTask.load()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("syncTask.loadStatus")).toInt(), 0, 15000);
    run(offline, QStringLiteral("syncTask.map = map"));
    // The count is still 2 from the start, so the refused assignment sent no signal, although the
    // map is the same as the one already set.
    QCOMPARE(mapChanged.count(), 2);
    QCOMPARE(errorText(task), QStringLiteral("Cannot set map on OfflineMapSyncTask after it's loaded"));
    QSignalSpy credential(task, SIGNAL(credentialChanged()));
    run(offline,
        QStringLiteral("syncTask.credential = Qt.createQmlObject('import Qelvo.TerrikRuntime 100.3; "
                       "Credential {}', syncTask)"));
    QCOMPARE(credential.count(), 0);
    QCOMPARE(
        errorText(task), QStringLiteral("Cannot set credential on OfflineMapSyncTask after it's loaded"));
}

// Takes a map offline whose layer reads a local geodatabase and no service. There is nothing to
// export, so the job copies the data into the package and points the offline map to the copy.
void TestGeodatabaseSync::offlineMapOfLocalData()
{
    QObject *root = loadedTask();
    QVERIFY(root);
    const QString path = newPath(QStringLiteral("local-%1.geodatabase").arg(++m_files));
    QVERIFY(generate(root, path));
    QObject *offline = make("QtObject { property var gdb\n property var map: Map {}\n"
                            " property var offlineTask: OfflineMapTask { onlineMap: map }\n"
                            " property var parameters: GenerateOfflineMapParameters {}\n"
                            " property var job\n property var offlineMap }");
    QVERIFY(offline);
    offline->setProperty("gdb", run(root, QStringLiteral("geodatabase")));
    run(offline, QStringLiteral("gdb.load()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("gdb.loadStatus")).toInt(), 0, 15000);
    run(offline,
        QStringLiteral("map.operationalLayers.append(TerrikRuntimeEnvironment.createObject('FeatureLayer', "
                       "{featureTable: gdb.geodatabaseFeatureTables[0]}))"));
    // The layer's data goes into the package, and the offline map reads it from there.
    QTemporaryDir directory;
    // Names a folder that does not exist yet inside the temporary one; the job creates it.
    const QString target = directory.filePath(QStringLiteral("offline"));
    run(offline,
        QStringLiteral("job = offlineTask.generateOfflineMap(parameters, '%1'); job.start()")
            .arg(QUrl::fromLocalFile(target).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, QStringLiteral("job.jobStatus")).toInt() >= 3, 20000);
    QCOMPARE(run(offline, QStringLiteral("job.error ? job.error.message : ''")).toString(), QString());
    // The copy keeps the name of the geodatabase it came from, unlike service data, which gets
    // names such as data1.geodatabase. QDir lists by name, and the expected files are in that
    // order.
    QCOMPARE(QDir(target).entryList(QDir::Files),
        (QStringList { QFileInfo(path).fileName(), "map.json", "package.json" }));
    run(offline, QStringLiteral("offlineMap = job.result.offlineMap; offlineMap.load()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("offlineMap.loadStatus")).toInt(), 0, 15000);
    QCOMPARE(run(offline, QStringLiteral("offlineMap.operationalLayers.count")).toInt(), 1);
    // The layer loads separately from its map, so a loaded map does not yet show that the layer
    // found its data in the package.
    QTRY_COMPARE_WITH_TIMEOUT(
        run(offline, QStringLiteral("offlineMap.operationalLayers.get(0).loadStatus")).toInt(), 0, 15000);
    QCOMPARE(run(offline, QStringLiteral("job.result.hasErrors")).toBool(), false);
}

// Cancelling a generation while the service runs a job for it asks the service, once, to stop that job;
// the generation ends failed with the cancel error at once, not after the service's answer.
void TestGeodatabaseSync::offlineMapCancelStopsServerJob()
{
    QObject *offline
        = offlineMapScope({ { "FeatureLayer", QStringLiteral("/FeatureServer/0") } }, " property var job");
    QVERIFY(offline);
    // Makes the service answer a second late, which leaves time to cancel while a request is under
    // way. It is set after the scope has loaded its task, so that step is not slowed down.
    service(QStringLiteral("/FeatureServer/control"), { { QStringLiteral("delayMs"), 1000 } });
    QTemporaryDir directory;
    // Picks the requests to single server jobs with one HTTP method from the log. The trailing
    // slash in the prefix leaves out the request that creates a job, whose path ends before it.
    const auto jobRequests = [this](const QString &method) {
        QStringList paths;
        for (const QJsonObject &record : m_server->records()) {
            const QString where = record.value(QStringLiteral("path")).toString();
            if (where.startsWith(QLatin1String("/FeatureServer/jobs/"))
                && record.value(QStringLiteral("method")).toString() == method)
                paths.append(where);
        }
        return paths;
    };
    m_server->clear();
    run(offline,
        QStringLiteral("job = offlineTask.generateOfflineMap(parameters, '%1'); job.start()")
            .arg(QUrl::fromLocalFile(directory.filePath(QStringLiteral("offline"))).toString()));
    // A poll of the service's job is on its way: the generation knows the job.
    QTRY_VERIFY_WITH_TIMEOUT(!jobRequests(QStringLiteral("GET")).isEmpty(), 20000);
    // Measures from the cancel. With answers a second late, a job that waited for several of them
    // would exceed the limit of three seconds.
    QElapsedTimer cancelling;
    cancelling.start();
    QVERIFY(run(offline, QStringLiteral("job.cancel()")).toBool());
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("job.jobStatus")).toInt(), 4, 3000);
    QVERIFY(cancelling.elapsed() < 3000);
    QCOMPARE(run(offline, QStringLiteral("job.error.message")).toString(), QStringLiteral("Job cancelled"));
    // Expects exactly one DELETE, for the job that was polled: the expected value is a list with
    // just the first polled path. A second request to stop the job would make the lists differ.
    QTRY_COMPARE_WITH_TIMEOUT(
        jobRequests(QStringLiteral("DELETE")), jobRequests(QStringLiteral("GET")).mid(0, 1), 10000);
}

// "layers" is the number of layers in the offline map, and -1 marks the row in which the whole job
// must fail. The files are listed in the order in which QDir sorts them.
void TestGeodatabaseSync::offlineMapOfServices_data()
{
    QTest::addColumn<QString>("tiledService");
    QTest::addColumn<bool>("continueOnErrors");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("layers");

    // Services export in the map's order: the tiled layer first, then the feature service.
    QTest::newRow("both offline") << QStringLiteral("/TiledServer") << false
                                  << QStringList { "data2.geodatabase", "map.json", "package.json",
                                         "tiles1.tpk" }
                                  << 2;
    // The feature service still writes data2.geodatabase although no tiles1.tpk exists: the number
    // is the place in the map, not a count of the exports that succeeded.
    QTest::newRow("export refused, go on")
        << QStringLiteral("/TiledServerNoExport") << true
        << QStringList { "data2.geodatabase", "map.json", "package.json" } << 1;
    QTest::newRow("export refused, stop")
        << QStringLiteral("/TiledServerNoExport") << false << QStringList() << -1;
}

// Takes a tiled and a feature layer of services offline, with a tile service that may refuse its
// export. Then it opens the offline map and syncs it, which shows that the geodatabase in the
// package is tied to its service.
void TestGeodatabaseSync::offlineMapOfServices()
{
    QFETCH(QString, tiledService);
    QFETCH(bool, continueOnErrors);
    QFETCH(QStringList, files);
    QFETCH(int, layers);

    QObject *offline = offlineMapScope(
        { { "TerrikTiledLayer", tiledService }, { "FeatureLayer", QStringLiteral("/FeatureServer/0") } },
        " property var job\n property var offlineMap\n property var syncTask: OfflineMapSyncTask {}\n"
        " property var syncParameters: OfflineMapSyncParameters {}\n property var syncJob");
    QVERIFY(offline);
    run(offline, QStringLiteral("parameters.continueOnErrors = %1").arg(continueOnErrors ? "true" : "false"));
    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("offline"));
    run(offline,
        QStringLiteral("job = offlineTask.generateOfflineMap(parameters, '%1'); job.start()")
            .arg(QUrl::fromLocalFile(target).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, QStringLiteral("job.jobStatus")).toInt() >= 3, 30000);
    // Nothing of a failed export stays behind, and a failed job leaves no folder.
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), files);
    // Without permission to go on after errors, one refused export fails the job. The listing
    // above then gave an empty list because the folder is gone, which the check below confirms
    // separately.
    if (layers < 0) {
        QCOMPARE(run(offline, QStringLiteral("job.jobStatus")).toInt(), 4);
        QVERIFY(run(offline, QStringLiteral("job.error.message")).toString().contains("TiledServerNoExport"));
        QVERIFY(!QFileInfo::exists(target));
        return;
    }
    QCOMPARE(run(offline, QStringLiteral("job.error ? job.error.message : ''")).toString(), QString());
    QCOMPARE(run(offline, QStringLiteral("job.result.hasErrors")).toBool(), layers < 2);
    // Two layers in the map, so 2 - 2 = 0 errors when both went offline and 2 - 1 = 1 when the
    // tiles were refused.
    QCOMPARE(run(offline, QStringLiteral("job.result.layerErrors.length")).toInt(), 2 - layers);
    if (layers < 2) {
        // The error refers to the layer object of the online map, so the application can tell
        // which of its layers stayed behind.
        QCOMPARE(
            run(offline, QStringLiteral("job.result.layerErrors[0].layer === map.operationalLayers.get(0)")),
            QVariant(true));
        QVERIFY(run(offline, QStringLiteral("job.result.layerErrors[0].error.message"))
                    .toString()
                    .contains("TiledServerNoExport"));
    }
    QVERIFY(run(offline, QStringLiteral("job.result.mobileMapPackage !== null")).toBool());
    run(offline, QStringLiteral("offlineMap = job.result.offlineMap; offlineMap.load()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("offlineMap.loadStatus")).toInt(), 0, 15000);
    QCOMPARE(run(offline, QStringLiteral("offlineMap.operationalLayers.count")).toInt(), layers);
    for (int i = 0; i < layers; ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(
            run(offline, QStringLiteral("offlineMap.operationalLayers.get(%1).loadStatus").arg(i)).toInt(), 0,
            15000);
    }
    // The feature layer reads the package's geodatabase, which syncs with its service.
    const QString geodatabase = QDir(target).filePath(QStringLiteral("data2.geodatabase"));
    // Larch is not in the package before the sync, so finding one afterwards can only come from
    // the sync.
    QCOMPARE(gdbSqlite(geodatabase, QStringLiteral("SELECT count(*) FROM sites WHERE name = 'Larch'")),
        QStringLiteral("0"));
    addSite(QStringLiteral("Larch"), 3, 3);
    run(offline,
        QStringLiteral("syncTask.map = offlineMap; syncJob = syncTask.syncOfflineMap(syncParameters); "
                       "syncJob.start()"));
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, QStringLiteral("syncJob.jobStatus")).toInt() >= 3, 20000);
    QCOMPARE(
        run(offline, QStringLiteral("syncJob.error ? syncJob.error.message : ''")).toString(), QString());
    // One result, for the feature layer; the tiled layer of the offline map has nothing to sync.
    QCOMPARE(run(offline, QStringLiteral("syncJob.result.layerResults.length")).toInt(), 1);
    QCOMPARE(gdbSqlite(geodatabase, QStringLiteral("SELECT count(*) FROM sites WHERE name = 'Larch'")),
        QStringLiteral("1"));
}

// Asks the task for the parameters it would use for each service, changes one set, and generates
// with them. The size of the exported tile cache shows whether the change was used.
void TestGeodatabaseSync::offlineMapWithOverrides()
{
    QObject *offline
        = offlineMapScope({ { "TerrikTiledLayer", QStringLiteral("/TiledServer") },
                              { "FeatureLayer", QStringLiteral("/FeatureServer/0") },
                              { "TerrikVectorTiledLayer", QStringLiteral("/VectorTileServer") } },
            " property var overrides\n property var tiles\n property var job\n property var offlineMap");
    QVERIFY(offline);
    run(offline, QStringLiteral("offlineTask.createGenerateOfflineMapParameterOverrides(parameters)"));
    QTRY_COMPARE_WITH_TIMEOUT(
        run(offline, QStringLiteral("offlineTask.createGenerateOfflineMapParameterOverridesStatus")).toInt(),
        2, 15000);
    // The overrides hold what the generation would choose: every level of the tiled service, and the map's
    // one layer of the feature service.
    run(offline,
        QStringLiteral("overrides = offlineTask.createGenerateOfflineMapParameterOverridesResult; "
                       "tiles = overrides.exportTileCacheParameters.value("
                       "overrides.exportTileCacheParameters.keyAt(0))"));
    // Five levels are the untouched choice of the task; the test needs this number to see the
    // difference that its own choice of two levels makes.
    QCOMPARE(run(offline, QStringLiteral("tiles.levelIds.length")).toInt(), 5);
    QCOMPARE(run(offline,
                 QStringLiteral("overrides.generateGeodatabaseParameters.value("
                                "overrides.generateGeodatabaseParameters.keyAt(0)).layerOptions.length")),
        QVariant(1));
    QCOMPARE(run(offline, QStringLiteral("overrides.exportVectorTilesParameters.count")).toInt(), 1);
    // An edited override is what the export takes.
    run(offline, QStringLiteral("tiles.levelIds = [0, 1]"));
    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("offline"));
    run(offline,
        QStringLiteral(
            "job = offlineTask.generateOfflineMapWithOverrides(parameters, '%1', overrides); job.start()")
            .arg(QUrl::fromLocalFile(target).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, QStringLiteral("job.jobStatus")).toInt() >= 3, 30000);
    QCOMPARE(run(offline, QStringLiteral("job.error ? job.error.message : ''")).toString(), QString());
    // The files are numbered by the order of the map's layers: tiles 1, features 2, vector tiles
    // 3.
    QCOMPARE(QDir(target).entryList(QDir::Files),
        (QStringList { "data2.geodatabase", "map.json", "package.json", "tiles1.tpk", "vectortiles3.vtpk" }));
    run(offline, QStringLiteral("offlineMap = job.result.offlineMap; offlineMap.load()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("offlineMap.loadStatus")).toInt(), 0, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(
        run(offline, QStringLiteral("offlineMap.operationalLayers.get(0).loadStatus")).toInt(), 0, 15000);
    // Each layer reads its local copy.
    QCOMPARE(run(offline, QStringLiteral("offlineMap.operationalLayers.count")).toInt(), 3);
    for (int i = 1; i < 3; ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(
            run(offline, QStringLiteral("offlineMap.operationalLayers.get(%1).loadStatus").arg(i)).toInt(), 0,
            15000);
    }
    // Two levels instead of five, read from the exported cache itself. The object that the script
    // changed and the one held by the overrides thus share their content.
    QCOMPARE(
        run(offline,
            QStringLiteral("offlineMap.operationalLayers.get(0).tileCache.tileInfo.levelsOfDetail.length"))
            .toInt(),
        2);
}

// Edits one value in each of the three kinds of parameters, saves the job before it starts, and
// restores it. The values are checked twice: in the restored object, and then in the files that
// the restored job writes.
void TestGeodatabaseSync::restoredGenerationKeepsOverrides()
{
    QObject *offline = offlineMapScope({ { "TerrikTiledLayer", QStringLiteral("/TiledServer") },
                                           { "TerrikVectorTiledLayer", QStringLiteral("/VectorTileServer") },
                                           { "FeatureLayer", QStringLiteral("/FeatureServer/0") } },
        " property var overrides\n property var saved\n property var restored: GenerateOfflineMapJob {}\n"
        " property var kept");
    QVERIFY(offline);
    run(offline, QStringLiteral("offlineTask.createGenerateOfflineMapParameterOverrides(parameters)"));
    QTRY_COMPARE_WITH_TIMEOUT(
        run(offline, QStringLiteral("offlineTask.createGenerateOfflineMapParameterOverridesStatus")).toInt(),
        2, 15000);
    // The values differ from what the task would choose, so a restored job that fell back on
    // defaults would be found out.
    run(offline,
        QStringLiteral(
            "overrides = offlineTask.createGenerateOfflineMapParameterOverridesResult; "
            "overrides.exportTileCacheParameters.value(overrides.exportTileCacheParameters.keyAt(0))."
            "levelIds = [0, 1];"
            "overrides.exportVectorTilesParameters.value(overrides.exportVectorTilesParameters.keyAt(0))."
            "maxLevel = 1;"
            "overrides.generateGeodatabaseParameters.value(overrides.generateGeodatabaseParameters.keyAt(0))"
            ".returnAttachments = false"));
    // Saved and restored elsewhere, the job has the edited overrides, each under its service.
    QTemporaryDir directory;
    // Just the JSON is kept and the first job is not started, so the target folder is still free
    // for the restored one.
    run(offline,
        QStringLiteral(
            "saved = offlineTask.generateOfflineMapWithOverrides(parameters, '%1', overrides).json")
            .arg(QUrl::fromLocalFile(directory.filePath(QStringLiteral("offline"))).toString()));
    run(offline, QStringLiteral("restored.json = saved; kept = restored.parameterOverrides"));
    QCOMPARE(run(offline, QStringLiteral("kept.exportTileCacheParameters.count")).toInt(), 1);
    QCOMPARE(
        run(offline,
            QStringLiteral("kept.exportTileCacheParameters.value(kept.exportTileCacheParameters.keyAt(0))"
                           ".levelIds.join(',')"))
            .toString(),
        QStringLiteral("0,1"));
    // The parameters are stored under a key for their service, and the key must come back with the
    // service's address; otherwise the restored job could not match them to the map's layers.
    QCOMPARE(run(offline, QStringLiteral("kept.exportTileCacheParameters.keyAt(0).serviceUrl")).toUrl(),
        m_server->url(QStringLiteral("/TiledServer")));
    QCOMPARE(
        run(offline,
            QStringLiteral("kept.exportVectorTilesParameters.value(kept.exportVectorTilesParameters.keyAt(0))"
                           ".maxLevel"))
            .toInt(),
        1);
    QCOMPARE(run(offline,
                 QStringLiteral("kept.generateGeodatabaseParameters.value("
                                "kept.generateGeodatabaseParameters.keyAt(0)).returnAttachments"))
                 .toBool(),
        false);
    QCOMPARE(run(offline,
                 QStringLiteral("kept.generateGeodatabaseParameters.value("
                                "kept.generateGeodatabaseParameters.keyAt(0)).layerOptions.length"))
                 .toInt(),
        1);

    // Started, it takes the saved map's services offline with them.
    QVERIFY(run(offline, QStringLiteral("restored.start()")).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, QStringLiteral("restored.jobStatus")).toInt() >= 3, 30000);
    QCOMPARE(
        run(offline, QStringLiteral("restored.error ? restored.error.message : ''")).toString(), QString());
    const QDir target(directory.filePath(QStringLiteral("offline")));
    // The layers are in another order than in offlineMapWithOverrides(), so the numbers move with
    // them: vector tiles 2, features 3.
    QCOMPARE(target.entryList(QDir::Files),
        (QStringList { "data3.geodatabase", "map.json", "package.json", "tiles1.tpk", "vectortiles2.vtpk" }));
    run(offline, QStringLiteral("kept = restored.result.offlineMap; kept.load()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("kept.loadStatus")).toInt(), 0, 15000);
    QCOMPARE(run(offline, QStringLiteral("kept.operationalLayers.count")).toInt(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(
        run(offline, QStringLiteral("kept.operationalLayers.get(0).loadStatus")).toInt(), 0, 15000);
    QCOMPARE(
        run(offline, QStringLiteral("kept.operationalLayers.get(0).tileCache.tileInfo.levelsOfDetail.length"))
            .toInt(),
        2);
    if (!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        // The vector tile package can be read as an SQLite file, and its own record of the deepest
        // level must be the edited 1.
        QCOMPARE(gdbSqlite(target.filePath(QStringLiteral("vectortiles2.vtpk")),
                     QStringLiteral("SELECT value FROM metadata WHERE name = 'maxzoom'")),
            QStringLiteral("1"));
        // Three sites and no attachments: the sites do have files in this area, so the 0 comes
        // from the edited returnAttachments.
        QCOMPARE(gdbSqlite(target.filePath(QStringLiteral("data3.geodatabase")),
                     QStringLiteral(
                         "SELECT (SELECT count(*) FROM sites), (SELECT count(*) FROM qgv_attachments)")),
            QStringLiteral("3|0"));
    }

    // Overrides that do not read refuse the saved job as a whole.
    QJsonObject broken
        = QJsonDocument::fromJson(run(offline, QStringLiteral("JSON.stringify(saved)")).toString().toUtf8())
              .object();
    QJsonArray entries = broken.value(QStringLiteral("overrides")).toArray();
    QCOMPARE(entries.size(), 3);
    // The third entry holds the geodatabase parameters, which have the type 2. Giving it the type
    // 1 makes the type and the content contradict each other.
    QJsonObject entry = entries.at(2).toObject();
    QCOMPARE(entry.value(QStringLiteral("type")).toInt(), 2);
    entry.insert(QStringLiteral("type"), 1);
    entries.replace(2, entry);
    broken.insert(QStringLiteral("overrides"), entries);
    QObject *refused = make("GenerateOfflineMapJob {}");
    QVERIFY(refused);
    run(refused,
        QStringLiteral("json = ") + QString::fromUtf8(QJsonDocument(broken).toJson(QJsonDocument::Compact)));
    // The folder path stays empty, which shows that nothing of the JSON was taken over, not even
    // the parts that are fine.
    QCOMPARE(refused->property("downloadDirectoryPath").toString(), QString());
}

// Each value names what happens to the folder between the pause and the restored start.
void TestGeodatabaseSync::restoredGenerationGoesOn_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("kept") << QString();
    QTest::newRow("removed") << QStringLiteral("remove");
    QTest::newRow("broken") << QStringLiteral("break");
    // A file the job did not write: the restored job refuses the folder and leaves it as it is.
    QTest::newRow("foreign file") << QStringLiteral("foreign");
}

// Pauses an offline map job between its two exports, changes the folder as the row says, and
// restores the job. The finished export should be kept if it is intact, done again if it is not,
// and the folder left alone if it holds something unknown.
void TestGeodatabaseSync::restoredGenerationGoesOn()
{
    QFETCH(QString, change);
    QObject *offline = offlineMapScope({ { "FeatureLayer", QStringLiteral("/FeatureServer/0") },
                                           { "TerrikTiledLayer", QStringLiteral("/TiledServer") } },
        " property var job\n property var restored: GenerateOfflineMapJob {}\n property var offlineMap");
    QVERIFY(offline);
    // Paused once the service's geodatabase is written, before the tiles.
    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("offline"));
    // The pause is asked for from inside the job's own progress signal, which catches the point
    // between the exports without timing. The feature service comes first in the map, so its
    // geodatabase is the export that is finished by then.
    run(offline,
        QStringLiteral("job = offlineTask.generateOfflineMap(parameters, '%1'); "
                       "job.progressChanged.connect(function() { if (job.progress > 5) job.pause() }); "
                       "job.start()")
            .arg(QUrl::fromLocalFile(target).toString()));
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("job.jobStatus")).toInt(), 2, 30000);
    const QString geodatabase = QDir(target).filePath(QStringLiteral("data1.geodatabase"));
    QVERIFY(QFileInfo(geodatabase).isFile());
    // The saved job lists each finished export with its file name, which is how a restored job
    // knows what it need not fetch again.
    QCOMPARE(run(offline, QStringLiteral("job.json.exportsDone.length")).toInt(), 1);
    QCOMPARE(run(offline, QStringLiteral("job.json.exportsDone[0].file")).toString(),
        QStringLiteral("data1.geodatabase"));
    // Deleted or overwritten with text, the file no longer backs the entry in the JSON. The job
    // must notice that by looking at the file and not trust the entry alone.
    if (change == QLatin1String("remove")) {
        QVERIFY(QFile::remove(geodatabase));
    } else if (change == QLatin1String("break")) {
        QFile broken(geodatabase);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("not a geodatabase");
    } else if (change == QLatin1String("foreign")) {
        QFile foreign(QDir(target).filePath(QStringLiteral("notes.txt")));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("mine");
    }
    // A saved job naming a finished file outside its folder, or under a name it does not give, is refused.
    for (const QString &file : { QStringLiteral("../data1.geodatabase"), QStringLiteral("tiles1.tpk") }) {
        QObject *refused = make("GenerateOfflineMapJob {}");
        QVERIFY(refused);
        QJsonObject json = QJsonDocument::fromJson(
            run(offline, QStringLiteral("JSON.stringify(job.json)")).toString().toUtf8())
                               .object();
        // Changes just the file name in the entry. "../data1.geodatabase" would lead out of the
        // folder, and "tiles1.tpk" is not what the job calls its first export, which is
        // data1.geodatabase.
        QJsonArray exports = json.value(QStringLiteral("exportsDone")).toArray();
        QJsonObject entry = exports.at(0).toObject();
        entry.insert(QStringLiteral("file"), file);
        exports.replace(0, entry);
        json.insert(QStringLiteral("exportsDone"), exports);
        run(refused,
            QStringLiteral("json = ")
                + QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
        QCOMPARE(refused->property("downloadDirectoryPath").toString(), QString());
    }

    // Restored into a new job and started: the finished geodatabase is kept unless it no longer reads.
    m_server->clear();
    run(offline, QStringLiteral("restored.json = job.json"));
    QCOMPARE(run(offline, QStringLiteral("restored.jobStatus")).toInt(), 2);
    QVERIFY(run(offline, QStringLiteral("restored.start()")).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, QStringLiteral("restored.jobStatus")).toInt() >= 3, 30000);
    // The refusal comes before a single request, as the empty log shows, and the unknown file as
    // well as the finished export are still in the folder.
    if (change == QLatin1String("foreign")) {
        QVERIFY(run(offline, QStringLiteral("restored.error.message")).toString().contains("is not empty"));
        QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
            (QStringList { "data1.geodatabase", "notes.txt" }));
        QVERIFY(m_server->records().isEmpty());
        return;
    }
    QCOMPARE(
        run(offline, QStringLiteral("restored.error ? restored.error.message : ''")).toString(), QString());
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
        (QStringList { "data1.geodatabase", "map.json", "package.json", "tiles2.tpk" }));
    bool askedFeatures = false;
    bool askedTiles = false;
    for (const QJsonObject &record : m_server->records()) {
        const QString where = record.value(QStringLiteral("path")).toString();
        askedFeatures = askedFeatures || where.startsWith(QLatin1String("/FeatureServer"));
        askedTiles = askedTiles || where.startsWith(QLatin1String("/TiledServer"));
    }
    QVERIFY(askedTiles);
    // For the untouched file the feature service must not be asked at all; for the removed and the
    // broken one it must be. The tile service is asked in both cases, as its export was still to
    // come.
    QCOMPARE(askedFeatures, !change.isEmpty());
    if (!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QCOMPARE(gdbSqlite(geodatabase, QStringLiteral("SELECT count(*) FROM sites")), QStringLiteral("3"));
    run(offline, QStringLiteral("offlineMap = restored.result.offlineMap; offlineMap.load()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("offlineMap.loadStatus")).toInt(), 0, 15000);
    QCOMPARE(run(offline, QStringLiteral("offlineMap.operationalLayers.count")).toInt(), 2);
    for (int i = 0; i < 2; ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(
            run(offline, QStringLiteral("offlineMap.operationalLayers.get(%1).loadStatus").arg(i)).toInt(), 0,
            15000);
    }
}

// The option says which layers' attachments are taken: 0 none, 1 those of all layers, 2 of
// read-only layers, 3 of editable layers. With option 2 the sites' files stay out because that
// layer is editable, but the direction is still recorded as 2; just option 0 records 0.
void TestGeodatabaseSync::offlineMapAttachments_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("taken");
    // The attachment sync direction the geodatabase records (both ways asked): only when it took attachments.
    QTest::addColumn<QString>("recorded");

    // The sites layer is editable and has three files in the area.
    QTest::newRow("none") << 0 << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("all layers") << 1 << QStringLiteral("3") << QStringLiteral("2");
    QTest::newRow("read-only layers") << 2 << QStringLiteral("0") << QStringLiteral("2");
    QTest::newRow("editable layers") << 3 << QStringLiteral("3") << QStringLiteral("2");
}

// Generates an offline map of the sites with one attachment option and reads from the geodatabase
// how many files it took and which sync direction it keeps. A direction of 2 is asked for in each
// row, so a recorded 0 is the job's own decision.
void TestGeodatabaseSync::offlineMapAttachments()
{
    QFETCH(int, option);
    QFETCH(QString, taken);
    QFETCH(QString, recorded);
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("sqlite3 is not installed");
    QObject *offline
        = offlineMapScope({ { "FeatureLayer", QStringLiteral("/FeatureServer/0") } }, " property var job");
    QVERIFY(offline);
    run(offline,
        QStringLiteral("parameters.returnLayerAttachmentOption = %1; parameters.attachmentSyncDirection = 2")
            .arg(option));
    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("offline"));
    run(offline,
        QStringLiteral("job = offlineTask.generateOfflineMap(parameters, '%1'); job.start()")
            .arg(QUrl::fromLocalFile(target).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, QStringLiteral("job.jobStatus")).toInt() >= 3, 30000);
    QCOMPARE(run(offline, QStringLiteral("job.error ? job.error.message : ''")).toString(), QString());
    QCOMPARE(gdbSqlite(QDir(target).filePath(QStringLiteral("data1.geodatabase")),
                 QStringLiteral("SELECT count(*) FROM qgv_attachments WHERE table_name = 'sites'")),
        taken);
    QCOMPARE(gdbSqlite(QDir(target).filePath(QStringLiteral("data1.geodatabase")),
                 QStringLiteral("SELECT attachment_sync_direction FROM qgv_geodatabase")),
        recorded);
}

// An edited level of -1 leaves the parameters alone. "exported" pairs the deepest level that the
// package states with the deepest one for which it has tiles.
void TestGeodatabaseSync::vectorTileOverrides_data()
{
    QTest::addColumn<int>("editedLevel");
    QTest::addColumn<QString>("exported");

    // The service has levels 0 to 3; the generation's max scale is level 2's.
    QTest::newRow("as chosen") << -1 << QStringLiteral("2|2");
    QTest::newRow("edited") << 1 << QStringLiteral("1|1");
}

// Compares the level that the generation works out from the maximum scale with one set by hand,
// and checks that the package follows it.
void TestGeodatabaseSync::vectorTileOverrides()
{
    QFETCH(int, editedLevel);
    QFETCH(QString, exported);
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("sqlite3 is not installed");
    // The extra parameter ends with a semicolon, as offlineMapScope() needs. A scale is halved
    // from one level to the next, so the number divided by 4 is two halvings, the scale of level
    // 2.
    QObject *offline = offlineMapScope({ { "TerrikVectorTiledLayer", QStringLiteral("/VectorTileServer") } },
        " property var overrides\n property var vectorTiles\n property var job",
        "maxScale: 295828763.795777 / 4; ");
    QVERIFY(offline);
    run(offline, QStringLiteral("offlineTask.createGenerateOfflineMapParameterOverrides(parameters)"));
    QTRY_COMPARE_WITH_TIMEOUT(
        run(offline, QStringLiteral("offlineTask.createGenerateOfflineMapParameterOverridesStatus")).toInt(),
        2, 15000);
    // The override holds the generation's own choice: the deepest level at the max scale, and the area.
    run(offline,
        QStringLiteral("overrides = offlineTask.createGenerateOfflineMapParameterOverridesResult; "
                       "vectorTiles = overrides.exportVectorTilesParameters.value("
                       "overrides.exportVectorTilesParameters.keyAt(0))"));
    QCOMPARE(run(offline, QStringLiteral("vectorTiles.maxLevel")).toInt(), 2);
    QCOMPARE(run(offline, QStringLiteral("vectorTiles.areaOfInterest.xMax")).toDouble(), 10.0);
    if (editedLevel >= 0)
        run(offline, QStringLiteral("vectorTiles.maxLevel = %1").arg(editedLevel));
    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("offline"));
    run(offline,
        QStringLiteral(
            "job = offlineTask.generateOfflineMapWithOverrides(parameters, '%1', overrides); job.start()")
            .arg(QUrl::fromLocalFile(target).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, QStringLiteral("job.jobStatus")).toInt() >= 3, 30000);
    QCOMPARE(run(offline, QStringLiteral("job.error ? job.error.message : ''")).toString(), QString());
    // Reads both numbers in one row. If the package stated one level and held tiles of another,
    // the two parts of "2|2" or "1|1" would differ.
    QCOMPARE(gdbSqlite(QDir(target).filePath(QStringLiteral("vectortiles1.vtpk")),
                 QStringLiteral("SELECT (SELECT value FROM metadata WHERE name = 'maxzoom'), "
                                "(SELECT max(zoom_level) FROM tiles)")),
        exported);
}

// The first layer varies so that the table either shares its service with a layer or is alone on
// it. In the two failing rows the tiled layer still exports, which lets the test see what remains
// when just the table is lost.
void TestGeodatabaseSync::offlineMapTables_data()
{
    QTest::addColumn<QByteArray>("layerType");
    QTest::addColumn<QString>("layerPath");
    QTest::addColumn<bool>("generationFails");
    QTest::addColumn<bool>("continueOnErrors");
    QTest::addColumn<QStringList>("files");

    // The service's layer 1 (notes) is a table; with its service's layer it shares one geodatabase.
    QTest::newRow("with its service's layer")
        << QByteArray("FeatureLayer") << QStringLiteral("/FeatureServer/0") << false << false
        << QStringList { "data1.geodatabase", "map.json", "package.json" };
    QTest::newRow("service fails, go on")
        << QByteArray("TerrikTiledLayer") << QStringLiteral("/TiledServer") << true << true
        << QStringList { "map.json", "package.json", "tiles1.tpk" };
    QTest::newRow("service fails, stop")
        << QByteArray("TerrikTiledLayer") << QStringLiteral("/TiledServer") << true << false << QStringList();
}

// Follows a table without a layer through the whole offline path: capabilities, overrides,
// generation, failure, sync, and a restored job. The checks after the failure branch run for the
// row in which the table went offline.
void TestGeodatabaseSync::offlineMapTables()
{
    QFETCH(QByteArray, layerType);
    QFETCH(QString, layerPath);
    QFETCH(bool, generationFails);
    QFETCH(bool, continueOnErrors);
    QFETCH(QStringList, files);

    // Makes the service's own generate jobs fail with this text, while its other requests still
    // work. The table's capabilities therefore stay good, and the error comes up during the
    // generation.
    if (generationFails) {
        QVERIFY(service(QStringLiteral("/FeatureServer/control"),
            { { QStringLiteral("failJobs"),
                QJsonObject {
                    { QStringLiteral("generate"), QStringLiteral("Replicas are switched off") } } } })
                    .value(QStringLiteral("ok"))
                    .toBool());
    }
    // The second part is a bare feature table, which the map takes into its tables; the check of
    // the count below confirms that.
    QObject *offline = offlineMapScope(
        { { layerType, layerPath }, { "ServiceFeatureTable", QStringLiteral("/FeatureServer/1") } },
        " property var capabilities\n property var overrides\n property var job\n property var offlineMap\n"
        " property var saved\n property var restored: GenerateOfflineMapJob {}\n"
        " property var syncTask: OfflineMapSyncTask {}\n"
        " property var syncParameters: OfflineMapSyncParameters {}\n property var syncJob");
    QVERIFY(offline);
    run(offline, QStringLiteral("parameters.continueOnErrors = %1").arg(continueOnErrors ? "true" : "false"));
    QCOMPARE(run(offline, QStringLiteral("map.tables.count")).toInt(), 1);

    // The table can go offline, and the service's generation parameters take its layer.
    run(offline, QStringLiteral("offlineTask.offlineMapCapabilities(parameters)"));
    QTRY_COMPARE_WITH_TIMEOUT(
        run(offline, QStringLiteral("offlineTask.offlineMapCapabilitiesStatus")).toInt(), 2, 15000);
    run(offline, QStringLiteral("capabilities = offlineTask.offlineMapCapabilitiesResult"));
    QCOMPARE(run(offline, QStringLiteral("capabilities.tableCapabilities.length")).toInt(), 1);
    // The capability must refer to the table object of the map itself, not to a copy of it.
    QCOMPARE(
        run(offline, QStringLiteral("capabilities.tableCapabilities[0].featureTable === map.tables.get(0)")),
        QVariant(true));
    QCOMPARE(
        run(offline, QStringLiteral("capabilities.tableCapabilities[0].offlineCapability.supportsOffline")),
        QVariant(true));
    QCOMPARE(run(offline, QStringLiteral("capabilities.hasErrors")), QVariant(false));
    run(offline, QStringLiteral("offlineTask.createGenerateOfflineMapParameterOverrides(parameters)"));
    QTRY_COMPARE_WITH_TIMEOUT(
        run(offline, QStringLiteral("offlineTask.createGenerateOfflineMapParameterOverridesStatus")).toInt(),
        2, 15000);
    run(offline, QStringLiteral("overrides = offlineTask.createGenerateOfflineMapParameterOverridesResult"));
    QCOMPARE(run(offline, QStringLiteral("overrides.generateGeodatabaseParameters.count")).toInt(), 1);
    // Joins the ids of the layers in the service's one set of parameters. With the sites layer in
    // the map it gives "0,1", one geodatabase for both; with the tiled layer beside it, just "1"
    // for the table.
    QCOMPARE(run(offline,
                 QStringLiteral("(function(options) { var ids = []; for (var i = 0; i < options.length; ++i) "
                                "ids.push(options[i].layerId); return ids.join(',') })("
                                "overrides.generateGeodatabaseParameters.value("
                                "overrides.generateGeodatabaseParameters.keyAt(0)).layerOptions)"))
                 .toString(),
        layerType == "FeatureLayer" ? QStringLiteral("0,1") : QStringLiteral("1"));
    // A key made for the table finds the service's entry.
    QCOMPARE(
        run(offline,
            QStringLiteral("var key = Qt.createQmlObject('import Qelvo.TerrikRuntime 100.4; "
                           "OfflineMapParametersKey {}', offlineTask); key.initTable = map.tables.get(0); "
                           "key.initTable === map.tables.get(0) && key.type === 0 && "
                           "overrides.generateGeodatabaseParameters.contains(key)")),
        QVariant(true));

    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("offline"));
    run(offline,
        QStringLiteral("job = offlineTask.generateOfflineMap(parameters, '%1')")
            .arg(QUrl::fromLocalFile(target).toString()));
    // A saved job takes the table along.
    run(offline, QStringLiteral("saved = JSON.stringify(job.json)"));
    QCOMPARE(run(offline, QStringLiteral("job.json.onlineMap.tables.length")).toInt(), 1);
    QVERIFY(run(offline, QStringLiteral("job.start()")).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, QStringLiteral("job.jobStatus")).toInt() >= 3, 30000);
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), files);
    // The row that stops at the first error: the message must name the table, its address and the
    // service's reason, so the user can tell which part of the map failed and why.
    if (files.isEmpty()) {
        QCOMPARE(run(offline, QStringLiteral("job.jobStatus")).toInt(), 4);
        const QString message = run(offline, QStringLiteral("job.error.message")).toString();
        QVERIFY2(message.contains(QLatin1String("The table"))
                && message.contains(QLatin1String("FeatureServer/1"))
                && message.contains(QLatin1String("Replicas are switched off")),
            qPrintable(message));
        return;
    }
    QCOMPARE(run(offline, QStringLiteral("job.error ? job.error.message : ''")).toString(), QString());
    QVERIFY(run(offline, QStringLiteral("job.result !== null")).toBool());
    // The error is listed among the table errors and not among the layer errors, as the layer went
    // offline without trouble.
    QCOMPARE(run(offline, QStringLiteral("job.result.hasErrors")).toBool(), generationFails);
    QCOMPARE(run(offline, QStringLiteral("job.result.tableErrors.length")).toInt(), generationFails ? 1 : 0);
    QCOMPARE(run(offline, QStringLiteral("job.result.layerErrors.length")).toInt(), 0);
    if (generationFails) {
        QCOMPARE(run(offline, QStringLiteral("job.result.tableErrors[0].featureTable === map.tables.get(0)")),
            QVariant(true));
        const QString message
            = run(offline, QStringLiteral("job.result.tableErrors[0].error.message")).toString();
        QVERIFY2(message.contains(QLatin1String("FeatureServer/1"))
                && message.contains(QLatin1String("Replicas are switched off")),
            qPrintable(message));
    }
    // The offline map's table reads the package's geodatabase.
    run(offline, QStringLiteral("offlineMap = job.result.offlineMap; offlineMap.load()"));
    QTRY_VERIFY_WITH_TIMEOUT(
        run(offline, QStringLiteral("offlineMap !== null && offlineMap.loadStatus === 0")).toBool(), 15000);
    QCOMPARE(run(offline, QStringLiteral("offlineMap.operationalLayers.count")).toInt(), 1);
    QCOMPARE(run(offline, QStringLiteral("offlineMap.tables.count")).toInt(), generationFails ? 0 : 1);
    // In this row the table did not go offline, so there is nothing to load or sync and the test
    // ends here.
    if (generationFails)
        return;
    run(offline, QStringLiteral("offlineMap.tables.get(0).load()"));
    QTRY_VERIFY_WITH_TIMEOUT(
        run(offline,
            QStringLiteral("offlineMap.tables.get(0) !== null && offlineMap.tables.get(0).loadStatus === 0"))
            .toBool(),
        15000);
    QCOMPARE(run(offline, QStringLiteral("offlineMap.tables.get(0).tableName")).toString(),
        QStringLiteral("notes"));
    QCOMPARE(run(offline, QStringLiteral("offlineMap.tables.get(0).featureTableType")).toInt(), 2);
    // No layer shows this table, so it must not claim one, even though the sites layer reads the
    // same geodatabase.
    QCOMPARE(run(offline, QStringLiteral("offlineMap.tables.get(0).featureLayer === null")), QVariant(true));
    if (!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        QCOMPARE(gdbSqlite(QDir(target).filePath(QStringLiteral("data1.geodatabase")),
                     QStringLiteral("SELECT count(*) FROM notes")),
            QStringLiteral("2"));
    }
    // The offline map's sync brings the table what its service gained, and reports on it.
    service(QStringLiteral("/FeatureServer/1/edits"),
        { { QStringLiteral("adds"),
            QJsonArray { QJsonObject { { QStringLiteral("attributes"),
                QJsonObject { { QStringLiteral("text"), QStringLiteral("third") } } } } } } });
    run(offline,
        QStringLiteral("syncTask.map = offlineMap; syncJob = syncTask.syncOfflineMap(syncParameters); "
                       "syncJob.start()"));
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, QStringLiteral("syncJob.jobStatus")).toInt() >= 3, 20000);
    QCOMPARE(
        run(offline, QStringLiteral("syncJob.error ? syncJob.error.message : ''")).toString(), QString());
    // The table and the layer come from one geodatabase, but each gets a result of its own, in the
    // list that fits it.
    QCOMPARE(run(offline, QStringLiteral("syncJob.result.tableResults.length")).toInt(), 1);
    QCOMPARE(run(offline,
                 QStringLiteral("syncJob.result.tableResults[0].featureTable === offlineMap.tables.get(0)")),
        QVariant(true));
    QCOMPARE(run(offline, QStringLiteral("syncJob.result.layerResults.length")).toInt(), 1);
    if (!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        QCOMPARE(gdbSqlite(QDir(target).filePath(QStringLiteral("data1.geodatabase")),
                     QStringLiteral("SELECT count(*) FROM notes WHERE text = 'third'")),
            QStringLiteral("1"));
    }

    // Restored into another folder, the saved job takes the table offline as well.
    QJsonObject saved
        = QJsonDocument::fromJson(run(offline, QStringLiteral("saved")).toString().toUtf8()).object();
    // The restored job needs a folder of its own, since the first one now holds the finished
    // package. The saved text was taken before the start, so it describes a job with no exports
    // done.
    const QString elsewhere = directory.filePath(QStringLiteral("restored"));
    saved.insert(QStringLiteral("downloadDirectoryPath"), elsewhere);
    run(offline,
        QStringLiteral("restored.json = ")
            + QString::fromUtf8(QJsonDocument(saved).toJson(QJsonDocument::Compact)));
    QVERIFY(run(offline, QStringLiteral("restored.start()")).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, QStringLiteral("restored.jobStatus")).toInt() >= 3, 30000);
    QCOMPARE(
        run(offline, QStringLiteral("restored.error ? restored.error.message : ''")).toString(), QString());
    run(offline, QStringLiteral("offlineMap = restored.result.offlineMap; offlineMap.load()"));
    QTRY_VERIFY_WITH_TIMEOUT(
        run(offline, QStringLiteral("offlineMap !== null && offlineMap.loadStatus === 0")).toBool(), 15000);
    QCOMPARE(run(offline, QStringLiteral("offlineMap.tables.count")).toInt(), 1);
    QCOMPARE(run(offline, QStringLiteral("offlineMap.tables.get(0).tableName")).toString(),
        QStringLiteral("notes"));
}

// A job that goes on after errors is paused right after a refused export and restored. The failure
// must survive in the JSON, so that the finished job reports it without asking the service a
// second time.
void TestGeodatabaseSync::restoredGenerationKeepsFailures()
{
    QObject *offline = offlineMapScope({ { "TerrikTiledLayer", QStringLiteral("/TiledServerNoExport") },
                                           { "FeatureLayer", QStringLiteral("/FeatureServer/0") } },
        " property var job\n property var restored: GenerateOfflineMapJob {}");
    QVERIFY(offline);
    run(offline, QStringLiteral("parameters.continueOnErrors = true"));
    // Paused once the refused tile export has failed, before the feature service.
    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("offline"));
    // Pauses from the progress signal, as in restoredGenerationGoesOn(). Here the step that has
    // just ended is the refused tile export, so one failed and no finished export is saved.
    run(offline,
        QStringLiteral("job = offlineTask.generateOfflineMap(parameters, '%1'); "
                       "job.progressChanged.connect(function() { if (job.progress > 5) job.pause() }); "
                       "job.start()")
            .arg(QUrl::fromLocalFile(target).toString()));
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("job.jobStatus")).toInt(), 2, 30000);
    QCOMPARE(run(offline, QStringLiteral("job.json.exportsDone.length")).toInt(), 0);
    QCOMPARE(run(offline, QStringLiteral("job.json.exportsFailed.length")).toInt(), 1);
    // The text is kept to compare it with the final error, which must end with the same words.
    const QString reason = run(offline, QStringLiteral("job.json.exportsFailed[0].error")).toString();
    QVERIFY(!reason.isEmpty());

    // Restored and started, the job does not ask the refusing service again but reports the same error.
    m_server->clear();
    run(offline, QStringLiteral("restored.json = job.json"));
    QCOMPARE(run(offline, QStringLiteral("restored.jobStatus")).toInt(), 2);
    QVERIFY(run(offline, QStringLiteral("restored.start()")).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, QStringLiteral("restored.jobStatus")).toInt() >= 3, 30000);
    QCOMPARE(
        run(offline, QStringLiteral("restored.error ? restored.error.message : ''")).toString(), QString());
    QVERIFY(run(offline, QStringLiteral("restored.result !== null")).toBool());
    QCOMPARE(run(offline, QStringLiteral("restored.result.layerErrors.length")).toInt(), 1);
    const QString message
        = run(offline, QStringLiteral("restored.result.layerErrors[0].error.message")).toString();
    // The final message puts the service's name in front of the saved reason, so the end is
    // compared and not the whole.
    QVERIFY2(message.contains(QLatin1String("TiledServerNoExport")) && message.endsWith(reason),
        qPrintable(message));
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
        (QStringList { "data2.geodatabase", "map.json", "package.json" }));
    bool askedFeatures = false;
    for (const QJsonObject &record : m_server->records()) {
        const QString where = record.value(QStringLiteral("path")).toString();
        // Checked for each request of the restored job. Asking the refusing service once would be
        // enough to fail, and the failing path is printed.
        QVERIFY2(!where.startsWith(QLatin1String("/TiledServerNoExport")), qPrintable(where));
        askedFeatures = askedFeatures || where.startsWith(QLatin1String("/FeatureServer"));
    }
    QVERIFY(askedFeatures);

    // A saved job from before failures were kept still restores.
    QJsonObject older = QJsonDocument::fromJson(
        run(offline, QStringLiteral("JSON.stringify(job.json)")).toString().toUtf8())
                            .object();
    older.remove(QStringLiteral("exportsFailed"));
    QObject *again = make("GenerateOfflineMapJob {}");
    QVERIFY(again);
    // The JSON is assigned to the job's own property, as the job is the scope here. A folder path
    // that comes back shows that the JSON without the list of failures was accepted.
    run(again,
        QStringLiteral("json = ") + QString::fromUtf8(QJsonDocument(older).toJson(QJsonDocument::Compact)));
    QCOMPARE(again->property("downloadDirectoryPath").toString(), target);
}

void TestGeodatabaseSync::generationPausesInsideExport_data()
{
    // The layer of the map, its slow service, what the export asks it for, and the file it writes.
    QTest::addColumn<QByteArray>("layerType");
    QTest::addColumn<QString>("servicePath");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("restore");
    // Three kinds of export, each gone on with in two ways, make six rows. "asked" is the start of
    // the paths that the export requests, so the test counts just those and not the requests for
    // service descriptions.
    for (const bool restore : { false, true }) {
        const char *how = restore ? "restored from its JSON" : "started again";
        QTest::addRow("tiles, %s", how)
            << QByteArray("TerrikTiledLayer") << QStringLiteral("/TiledServerSlow")
            << QStringLiteral("/TiledServerSlow/tiles/") << QStringLiteral("tiles1.tpk") << restore;
        QTest::addRow("vector tiles, %s", how)
            << QByteArray("TerrikVectorTiledLayer") << QStringLiteral("/VectorTileServerSlow")
            << QStringLiteral("/VectorTileServerSlow/tiles/") << QStringLiteral("vectortiles1.vtpk")
            << restore;
        // The feature service answers each request 200 ms late.
        QTest::addRow("geodatabase, %s", how)
            << QByteArray("FeatureLayer") << QStringLiteral("/FeatureServer/0")
            << QStringLiteral("/FeatureServer") << QStringLiteral("data1.geodatabase") << restore;
    }
}

// Pauses a job in the middle of an export and not between two. It must stop soon, send nothing
// more, keep what it has, and finish from there, either in the same object or in a restored one.
void TestGeodatabaseSync::generationPausesInsideExport()
{
    QFETCH(QByteArray, layerType);
    QFETCH(QString, servicePath);
    QFETCH(QString, asked);
    QFETCH(QString, output);
    QFETCH(bool, restore);
    QObject *offline = offlineMapScope({ { layerType, servicePath } },
        " property var job\n property var restored: GenerateOfflineMapJob {}\n property var offlineMap");
    QVERIFY(offline);
    const bool features = layerType == "FeatureLayer";
    // The two tile services of this test are slow ones of their own. The feature service is not,
    // so it gets its delay here, after the scope has been loaded.
    if (features)
        service(QStringLiteral("/FeatureServer/control"), { { QStringLiteral("delayMs"), 200 } });
    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("offline"));
    // Notes the method together with the path, so that creating a server job (POST) can be told
    // from asking for its state, and a tile asked for twice can be found as an equal line.
    const auto exportRequests = [this, asked]() {
        QStringList requests;
        for (const QJsonObject &record : m_server->records()) {
            const QString where = record.value(QStringLiteral("path")).toString();
            if (where.startsWith(asked))
                requests.append(record.value(QStringLiteral("method")).toString() + QLatin1Char(' ') + where);
        }
        return requests;
    };
    m_server->clear();
    run(offline,
        QStringLiteral("job = offlineTask.generateOfflineMap(parameters, '%1'); job.start()")
            .arg(QUrl::fromLocalFile(target).toString()));
    QVERIFY(run(offline, QStringLiteral("job !== null")).toBool());
    // One request is enough to know that the export has begun; the pause then comes while it has
    // work left.
    QTRY_VERIFY_WITH_TIMEOUT(!exportRequests().isEmpty(), 15000);
    QVERIFY(run(offline, QStringLiteral("job.pause()")).toBool());
    // The export stops after the request in flight, not after its last one.
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("job.jobStatus")).toInt(), 2, 3000);
    // The number of requests when the job said it was paused. It is compared twice: it must not
    // grow while the job is paused, and it must grow once the job goes on.
    const int taken = exportRequests().size();
    // What the paused export could still send goes out on this thread, at the latest on its 20 ms poll:
    // a request sent now and answered only after 200 ms is answered after any of those arrived.
    QCOMPARE(serviceBytes(QStringLiteral("/slow?ms=200")), QByteArray("{}"));
    QCOMPARE(exportRequests().size(), taken);
    QCOMPARE(run(offline, QStringLiteral("job.jobStatus")).toInt(), 2);
    // The output must not exist under its final name while it is unfinished. For a tile package,
    // the tiles fetched so far are kept in a folder next to it with ".tiles" added to the name.
    const QString file = QDir(target).filePath(output);
    QVERIFY(!QFileInfo::exists(file));
    if (output.endsWith(QLatin1String(".tpk")))
        QVERIFY(QFileInfo(file + QStringLiteral(".tiles")).isDir());

    // The name of the property that holds the job to go on with. It is pasted into the scripts
    // below, so one set of checks serves both the job started again and the restored one.
    const QString goingOn = restore ? QStringLiteral("restored") : QStringLiteral("job");
    if (restore) {
        run(offline, QStringLiteral("restored.json = job.json"));
        QCOMPARE(run(offline, QStringLiteral("restored.jobStatus")).toInt(), 2);
    }
    QVERIFY(run(offline, goingOn + QStringLiteral(".start()")).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, goingOn + QStringLiteral(".jobStatus")).toInt() >= 3, 30000);
    QCOMPARE(run(offline, goingOn + QStringLiteral(".error ? %1.error.message : ''").arg(goingOn)).toString(),
        QString());
    QCOMPARE(run(offline, goingOn + QStringLiteral(".jobStatus")).toInt(), 3);
    // The place of the output in the sorted listing varies: "data1.geodatabase" comes before
    // map.json, "vectortiles1.vtpk" after package.json. The expected list is therefore sorted as
    // well.
    QStringList files { output, "map.json", "package.json" };
    files.sort();
    QCOMPARE(QDir(target).entryList(QDir::Files), files);
    QStringList requests = exportRequests();
    QVERIFY(requests.size() > taken);
    // For a geodatabase the service does the work in a job of its own, so one request to create
    // such a job may appear in the whole log, which covers the time before and after the pause.
    if (features) {
        // Started again or restored, the export follows the server job it has rather than starting another.
        QCOMPARE(requests.count(QStringLiteral("POST /FeatureServer/jobs")), 1);
    } else {
        // Started again, the export goes on from the next tile; a restored job exports anew.
        QCOMPARE(requests.removeDuplicates() > 0, restore);
    }
    run(offline, QStringLiteral("offlineMap = %1.result.offlineMap; offlineMap.load()").arg(goingOn));
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("offlineMap.loadStatus")).toInt(), 0, 15000);
    QCOMPARE(run(offline, QStringLiteral("offlineMap.operationalLayers.count")).toInt(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(
        run(offline, QStringLiteral("offlineMap.operationalLayers.get(0).loadStatus")).toInt(), 0, 15000);
    // All five levels of the service are in the package, so the pause did not cut the export
    // short.
    if (output.endsWith(QLatin1String(".tpk"))) {
        QCOMPARE(run(offline,
                     QStringLiteral(
                         "offlineMap.operationalLayers.get(0).tileCache.tileInfo.levelsOfDetail.length"))
                     .toInt(),
            5);
    }
}

// The two rows differ in whether the job may go on after an error, which decides between a failed
// job and a package without the table.
void TestGeodatabaseSync::offlineMapLocalTable_data()
{
    QTest::addColumn<bool>("continueOnErrors");
    QTest::newRow("stop") << false;
    QTest::newRow("go on") << true;
}

// A table that reads a local geodatabase cannot go offline, other than the local layer in
// offlineMapOfLocalData(), which is copied. The test checks that the capabilities say so
// beforehand and that the generation gives the very same reason.
void TestGeodatabaseSync::offlineMapLocalTable()
{
    QFETCH(bool, continueOnErrors);
    QObject *root = loadedTask();
    QVERIFY(root);
    const QString path = newPath(QStringLiteral("tables-%1.geodatabase").arg(++m_files));
    QVERIFY(generate(root, path));
    QObject *offline = make("QtObject { property var gdb\n property var map: Map {}\n"
                            " property var offlineTask: OfflineMapTask { onlineMap: map }\n"
                            " property var parameters: GenerateOfflineMapParameters {}\n"
                            " property var capabilities\n property var job }");
    QVERIFY(offline);
    offline->setProperty("gdb", run(root, QStringLiteral("geodatabase")));
    run(offline, QStringLiteral("gdb.load()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("gdb.loadStatus")).toInt(), 0, 15000);
    // The second table of the geodatabase is the notes, as the next check confirms. It is added to
    // the map's tables, so no layer is involved.
    run(offline, QStringLiteral("map.tables.append(gdb.geodatabaseFeatureTables[1])"));
    QCOMPARE(run(offline, QStringLiteral("map.tables.get(0).tableName")).toString(), QStringLiteral("notes"));
    run(offline,
        QStringLiteral("parameters.continueOnErrors = %1; offlineTask.load()")
            .arg(continueOnErrors ? "true" : "false"));
    QTRY_COMPARE_WITH_TIMEOUT(run(offline, QStringLiteral("offlineTask.loadStatus")).toInt(), 0, 15000);

    // A table of local data has no service to take it offline, and says so.
    run(offline, QStringLiteral("offlineTask.offlineMapCapabilities(parameters)"));
    QTRY_COMPARE_WITH_TIMEOUT(
        run(offline, QStringLiteral("offlineTask.offlineMapCapabilitiesStatus")).toInt(), 2, 15000);
    run(offline, QStringLiteral("capabilities = offlineTask.offlineMapCapabilitiesResult"));
    QCOMPARE(run(offline, QStringLiteral("capabilities.hasErrors")), QVariant(true));
    QCOMPARE(run(offline, QStringLiteral("capabilities.tableCapabilities.length")).toInt(), 1);
    QCOMPARE(
        run(offline, QStringLiteral("capabilities.tableCapabilities[0].offlineCapability.supportsOffline")),
        QVariant(false));
    // Kept to compare with the errors of the generation below, which must be this text exactly.
    const QString refusal = run(offline,
        QStringLiteral("capabilities.tableCapabilities[0].offlineCapability.offlineCapabilityError.message"))
                                .toString();
    QVERIFY2(refusal.contains(QLatin1String("notes"))
            && refusal.contains(QLatin1String("not from a feature service")),
        qPrintable(refusal));

    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("offline"));
    run(offline,
        QStringLiteral("job = offlineTask.generateOfflineMap(parameters, '%1'); job.start()")
            .arg(QUrl::fromLocalFile(target).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(run(offline, QStringLiteral("job.jobStatus")).toInt() >= 3, 20000);
    // The job stops with the refusal as its own error and does not leave the target folder behind.
    if (!continueOnErrors) {
        QCOMPARE(run(offline, QStringLiteral("job.jobStatus")).toInt(), 4);
        QCOMPARE(run(offline, QStringLiteral("job.error.message")).toString(), refusal);
        QVERIFY(!QFileInfo::exists(target));
        return;
    }
    QCOMPARE(run(offline, QStringLiteral("job.error ? job.error.message : ''")).toString(), QString());
    QVERIFY(run(offline, QStringLiteral("job.result !== null")).toBool());
    QCOMPARE(run(offline, QStringLiteral("job.result.tableErrors.length")).toInt(), 1);
    QCOMPARE(run(offline, QStringLiteral("job.result.tableErrors[0].featureTable === map.tables.get(0)")),
        QVariant(true));
    QCOMPARE(run(offline, QStringLiteral("job.result.tableErrors[0].error.message")).toString(), refusal);
    // The package has the map and its description but no geodatabase, so the table was left out
    // and not copied.
    QCOMPARE(QDir(target).entryList(QDir::Files), (QStringList { "map.json", "package.json" }));
}

// Defines main() with an application object and runs the test class. The class is declared in a
// .cpp file, so the generated moc code is included below; without it the class would not link.
QTEST_MAIN(TestGeodatabaseSync)
#include "tst_geodatabasesync.moc"
