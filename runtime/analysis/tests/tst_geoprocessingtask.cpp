/*
 * Runs geoprocessing tasks, jobs and parameter types against a local service process and checks
 * both what QML sees and what was sent. GeoprocessingService starts a Python script, takes its
 * port from the script's output and keeps the later lines as request records. One instance serves
 * the whole run, so records pile up across tests that use the same tool. Tests build objects from
 * QML text with make, start work with invokeMethod, wait for status numbers while the event loop
 * runs, and read nested results with gpRead. gpJob covers the common steps of loading, calling go
 * and fetching the job.
 */
#include "QmlEnums.h"
#include "QmlError.h"
#include "QmlObject.h"
#include "TestPaths.h"
#include "TestPython.h"
#include "TestQml.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// tests/servers/geoprocessingservice.py on a free port of 127.0.0.1; every request comes back as a record.
class GeoprocessingService
{
public:
    // QProcess::start returns at once; whether the script came up is found out later in start().
    GeoprocessingService()
    {
        m_process.start(TestPython::interpreter(),
            { TestPaths::sourceDir() + QStringLiteral("/tests/servers/geoprocessingservice.py") });
    }
    ~GeoprocessingService()
    {
        // Closing the script's standard input gives it an end of file to stop on; kill is the
        // fallback if it is still there after five seconds.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        // After a kill the process still has to be reaped, as a QProcess must not be destroyed
        // while it runs. If it has ended already, this returns immediately.
        m_process.waitForFinished(5000);
    }
    // Waits until the script has printed its port, for about 30 seconds at most, and returns false
    // if it ended or stayed silent. url() gives useful addresses only after this has succeeded.
    bool start()
    {
        QElapsedTimer timer;
        timer.start();
        while (m_port == 0 && timer.elapsed() < 30000) {
            // A timeout alone does not end the wait: a slow interpreter gives false here while the
            // process is still running, and the loop goes on. Giving up early takes a timeout or
            // failure together with a process that is not running.
            if (!m_process.waitForReadyRead(1000) && m_process.state() == QProcess::NotRunning)
                break;
            read();
        }
        return m_port != 0;
    }
    // The path is appended as it is, so it needs its own leading slash. It is filled in last,
    // which keeps a percent sign inside it from being taken for a place marker.
    QByteArray url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path).toUtf8();
    }
    // Takes in the output that has arrived so far and does not wait for more. A request whose
    // record is still on its way is missing, so callers check after the answer came back or retry.
    QList<QJsonObject> records()
    {
        read();
        return m_records;
    }
    // The JSON bodies of the requests whose path ends with suffix.
    QList<QJsonObject> bodies(const QString &suffix)
    {
        // Matching the end of the path separates a submission to /tools/add/jobs from a later
        // request to /tools/add/jobs/ID. A body that is no JSON object still adds an empty object,
        // so the list size equals the number of matching requests.
        QList<QJsonObject> found;
        for (const QJsonObject &record : records()) {
            if (record.value(QStringLiteral("path")).toString().endsWith(suffix))
                found.append(QJsonDocument::fromJson(
                    QByteArray::fromBase64(record.value(QStringLiteral("body")).toString().toLatin1()))
                                 .object());
        }
        return found;
    }
    // Counts requests whose path contains the part anywhere, so /tools/echo/jobs covers
    // submissions as well as requests about a single job.
    int count(const QString &part)
    {
        int n = 0;
        for (const QJsonObject &record : records())
            n += record.value(QStringLiteral("path")).toString().contains(part) ? 1 : 0;
        return n;
    }

private:
    // Splits the script's output into lines and turns each complete one into the port or a record.
    void read()
    {
        // Output arrives in pieces that can end in the middle of a line, so the rest stays
        // buffered. If the pieces are {"main": 80 and 80} plus a newline, the first yields nothing
        // and the second completes the line, giving port 8080.
        m_buffer += m_process.readAllStandardOutput();
        int newline;
        while ((newline = m_buffer.indexOf('\n')) >= 0) {
            const QJsonObject object = QJsonDocument::fromJson(m_buffer.left(newline)).object();
            m_buffer.remove(0, newline + 1);
            // The port doubles as the state of the reader: until a line with a nonzero main value
            // arrives, lines are not recorded, and afterwards each line counts as a request.
            if (m_port == 0)
                m_port = object.value(QStringLiteral("main")).toInt();
            else
                m_records.append(object);
        }
    }
    QProcess m_process;
    QByteArray m_buffer;
    // Zero means that the script has not announced its port yet.
    int m_port = 0;
    QList<QJsonObject> m_records;
};

// Follows a dotted path through object properties and map entries. For inputs.a.value it reads the
// property inputs, takes the entry a of that map, then reads the property value of the object
// found. A step that finds neither map nor object ends in an invalid QVariant, which converts to
// 0, false or an empty string, so a compare against such a value also passes when the path is
// broken.
QVariant gpRead(QObject *object, const char *path)
{
    QVariant value = QVariant::fromValue(object);
    for (const QByteArray &name : QByteArray(path).split('.')) {
        // The second test makes a QObject go by its properties even if its variant could be
        // converted to a map too.
        if (value.canConvert<QVariantMap>() && !value.value<QObject *>())
            value = value.toMap().value(QString::fromUtf8(name));
        else if (auto *o = value.value<QObject *>())
            value = o->property(name.constData());
        else
            return QVariant();
    }
    return value;
}

} // namespace

class TestGeoprocessingTask : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the tests, which then run in the order they are declared; a
    // slot with the suffix _data supplies the rows for its namesake.
    void initTestCase();
    void roadTest();
    void failingTool();
    void executeValuesComeBack();
    void fetchesFiles();
    void pollsWithProgress();
    void checksStatusOnce();
    void resultMapImageLayer_data();
    void resultMapImageLayer();
    void restoresFromJson();
    void countsInlineFeatures();
    void sendsCollectionTable();
    void localFileUrlIsDropped();
    void fetchesOutputFeatures();
    void taskRules();
    void parameters();
    void badInput_data();
    void badInput();

private:
    // The QML text must be one root element without imports, since make puts the imports in front.
    QObject *make(const QByteArray &body);
    QObject *loadedTask(const QString &tool);

    // Owns the objects from make as their parent. Members are destroyed in reverse order, so the
    // service process ends before the engine and these objects go.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<GeoprocessingService> m_service;
    QList<QObject *> m_made;
};

void TestGeoprocessingTask::initTestCase()
{
    m_engine = TestQml::newEngine();
    m_service = std::make_unique<GeoprocessingService>();
    // A failure here makes Qt Test skip the tests, so none of them runs against a service without
    // a port.
    QVERIFY(m_service->start());
}

QObject *TestGeoprocessingTask::make(const QByteArray &body)
{
    QString errors;
    QObject *object
        = TestQml::create(*m_engine, "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.1\n" + body, &errors);
    if (!object)
        qWarning() << errors;
    else
        object->setParent(m_engine.get());
    // The object belongs to the engine now and lives until the end of the run, so a test must not
    // delete it, nor worry about it when it leaves early.
    return object;
}

QObject *TestGeoprocessingTask::loadedTask(const QString &tool)
{
    QObject *task
        = make("GeoprocessingTask { url: \"" + m_service->url(QStringLiteral("/tools/") + tool) + "\" }");
    if (!task)
        return nullptr;
    QMetaObject::invokeMethod(task, "load");
    if (!QTest::qWaitFor(
            [task]() {
                return task->property("loadStatus").toInt() != 1 && task->property("loadStatus").toInt() != 3;
            },
            15000))
        qWarning() << "no load end";
    return task;
}

// Follows one tool through the whole path: load, tool description, default parameters, job, result
// and the request that was sent.
void TestGeoprocessingTask::roadTest()
{
    QObject *task
        = make("GeoprocessingTask { url: \"" + m_service->url(QStringLiteral("/tools/add")) + "\" }");
    QVERIFY(task);
    // The description is null before the load, which gives the single change signal counted below
    // its meaning.
    QVERIFY(!task->property("geoprocessingTaskInfo").value<QObject *>());
    QSignalSpy infoSpy(task, SIGNAL(geoprocessingTaskInfoChanged()));
    QMetaObject::invokeMethod(task, "load");
    // The tests wait for load status 0 before they use the description; badInput waits for 2,
    // which comes with a load error.
    QTRY_COMPARE_WITH_TIMEOUT(task->property("loadStatus").toInt(), 0, 15000);
    QCOMPARE(infoSpy.count(), 1);
    QObject *info = task->property("geoprocessingTaskInfo").value<QObject *>();
    QVERIFY(info);
    QCOMPARE(info->property("name").toString(), QStringLiteral("add"));
    QCOMPARE(info->property("executionType").toInt(), 0);
    // QQmlListReference reads a QML list property from C++ by name, without access to its element
    // type.
    QQmlListReference infos(info, "parameterInfos");
    QCOMPARE(infos.count(), 3);
    QCOMPARE(infos.at(0)->property("name").toString(), QStringLiteral("a"));
    QCOMPARE(infos.at(0)->property("dataType").toInt(), 3);
    QCOMPARE(infos.at(0)->property("direction").toInt(), 0);
    QCOMPARE(infos.at(0)->property("required").toBool(), true);
    QCOMPARE(infos.at(0)->property("choiceList").toStringList(), QStringList({ "1.5", "2.5" }));
    // The third parameter has a direction other than the 0 of the first: it is the one that leaves
    // the tool.
    QCOMPARE(infos.at(2)->property("direction").toInt(), 1);
    QObject *fallback = infos.at(0)->property("defaultParameter").value<QObject *>();
    // Parameter a brings a default of 1.5 while b has none, so b has to be supplied by hand before
    // the job can add the two.
    QVERIFY(fallback);
    QCOMPARE(
        QString::fromLatin1(fallback->metaObject()->className()), QStringLiteral("QmlGeoprocessingDouble"));
    QCOMPARE(fallback->property("value").toDouble(), 1.5);
    QVERIFY(!infos.at(1)->property("defaultParameter").value<QObject *>());

    QSignalSpy defaultsSpy(task, SIGNAL(createDefaultParametersStatusChanged()));
    QMetaObject::invokeMethod(task, "createDefaultParameters");
    // The defaults are made asynchronously, so the result property is read after the status has
    // reached 2.
    QTRY_COMPARE_WITH_TIMEOUT(task->property("createDefaultParametersStatus").toInt(), 2, 10000);
    QObject *parameters = task->property("createDefaultParametersResult").value<QObject *>();
    QVERIFY(parameters);
    QCOMPARE(gpRead(parameters, "inputs.a.value").toDouble(), 1.5);

    QObject *b = make("GeoprocessingDouble { value: 2.25 }");
    // This is a copy of the map: inserting b has no effect on the parameters until the map is
    // written back with setProperty.
    QVariantMap inputs = parameters->property("inputs").toMap();
    inputs.insert(QStringLiteral("b"), QVariant::fromValue(b));
    parameters->setProperty("inputs", inputs);
    // createJob is called through a small QML function so the test needs no C++ types for the task
    // or the job. Functions declared in QML take and return QVariant, hence the argument types
    // below.
    QObject *helper
        = make("QtObject { function job(task, parameters) { return task.createJob(parameters) } }");
    QVariant made;
    QMetaObject::invokeMethod(helper, "job", Q_RETURN_ARG(QVariant, made),
        Q_ARG(QVariant, QVariant::fromValue(task)), Q_ARG(QVariant, QVariant::fromValue(parameters)));
    QObject *job = made.value<QObject *>();
    QVERIFY(job);
    QCOMPARE(job->property("jobType").toInt(), 4);
    // Attached before start, so no change of the result can be missed.
    QSignalSpy resultSpy(job, SIGNAL(resultChanged()));
    bool started = false;
    QMetaObject::invokeMethod(job, "start", Q_RETURN_ARG(bool, started));
    QVERIFY(started);
    // Status 3 is what the tests wait for before reading a result; runs that fail or are cancelled
    // are expected to reach 4.
    QTRY_COMPARE_WITH_TIMEOUT(job->property("jobStatus").toInt(), 3, 15000);
    QCOMPARE(resultSpy.count(), 1);
    // The default of a, 1.5, plus the 2.25 given for b makes 3.75.
    QCOMPARE(gpRead(job, "result.outputs.sum.value").toDouble(), 3.75);
    QVERIFY(!job->property("serverJobId").toString().isEmpty());
    const QList<QJsonObject> sent = m_service->bodies(QStringLiteral("/tools/add/jobs"));
    // Holds while no earlier test submits a job to this tool, because the service's records are
    // never cleared.
    QCOMPARE(sent.size(), 1);
    // Compares the whole object, so an additional input or a number sent as text would fail too.
    QCOMPARE(sent.at(0).value(QStringLiteral("inputs")).toObject(),
        QJsonObject({ { QStringLiteral("a"), 1.5 }, { QStringLiteral("b"), 2.25 } }));
}

void TestGeoprocessingTask::failingTool()
{
    // The job comes from a property binding, so it exists as soon as the root object is built. The
    // test does not load the task first, so the job has to cope with a task that is not loaded.
    QObject *job = make("QtObject {\n"
                        "  property GeoprocessingTask task: GeoprocessingTask { url: \""
        + m_service->url(QStringLiteral("/tools/fail"))
        + "\" }\n"
          "  property GeoprocessingParameters parameters: GeoprocessingParameters {}\n"
          "  property var job: task.createJob(parameters)\n"
          "}");
    QVERIFY(job);
    QObject *run = job->property("job").value<QObject *>();
    QVERIFY(run);
    QMetaObject::invokeMethod(run, "start");
    QTRY_COMPARE_WITH_TIMEOUT(run->property("jobStatus").toInt(), 4, 15000);
    // The tool's own words have to reach the job's error, not just a general failure text.
    QCOMPARE(gpRead(run, "error.message").toString(), QStringLiteral("The tool failed on purpose"));
    QQmlListReference messages(run, "messages");
    // A lower bound, as the test leaves the exact number of messages to the service.
    QVERIFY(messages.count() >= 2);
}

void TestGeoprocessingTask::executeValuesComeBack()
{
    // Sends a date, a linear unit, a list of dates and a whole number, then expects the same
    // values as outputs under the same names. This covers writing the kinds to JSON and reading
    // them back.
    QObject *root = make("QtObject {\n"
                         "  property GeoprocessingTask task: GeoprocessingTask { url: \""
        + m_service->url(QStringLiteral("/tools/echo"))
        + "\" }\n"
          "  property GeoprocessingParameters parameters: GeoprocessingParameters {\n"
          "    executionType: Enums.GeoprocessingExecutionTypeSynchronousExecute }\n"
          "  property GeoprocessingDate when: GeoprocessingDate { value: new Date(Date.UTC(2024, 4, 1, 10, "
          "30)) }\n"
          "  property GeoprocessingLinearUnit far: GeoprocessingLinearUnit { distance: 3.5; unit: "
          "Enums.GeoprocessingLinearUnitsKilometer }\n"
          "  property GeoprocessingMultiValue dates: GeoprocessingMultiValue {\n"
          "    valueParameterType: Enums.GeoprocessingParameterTypeGeoprocessingDate\n"
          "    GeoprocessingDate { value: new Date(Date.UTC(2020, 0, 2)) }\n"
          "    GeoprocessingDate { value: new Date(Date.UTC(2021, 0, 3)) } }\n"
          "  property GeoprocessingLong count: GeoprocessingLong { value: -7 }\n"
          "  property var job\n"
          "  function go() {\n"
          "    parameters.inputs = { in_date: when, in_linearUnit: far, in_multiValue: dates, in_long: count "
          "};\n"
          "    job = task.createJob(parameters); job.start() }\n"
          "}");
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    QMetaObject::invokeMethod(task, "load");
    QTRY_COMPARE_WITH_TIMEOUT(task->property("loadStatus").toInt(), 0, 15000);
    // The job is made inside go, after the inputs are set, rather than in a binding that would run
    // while the root is being built.
    QMetaObject::invokeMethod(root, "go");
    QObject *job = root->property("job").value<QObject *>();
    QVERIFY(job);
    QTRY_COMPARE_WITH_TIMEOUT(job->property("jobStatus").toInt(), 3, 15000);
    // Executed at once: no job was submitted or polled.
    QCOMPARE(m_service->count(QStringLiteral("/tools/echo/jobs")), 0);
    // Months in Date.UTC start at 0 and in QDate at 1, so Date.UTC(2024, 4, 1, 10, 30) is 1 May
    // 2024, 10:30 UTC.
    QCOMPARE(gpRead(job, "result.outputs.in_date.value").toDateTime(),
        QDateTime(QDate(2024, 5, 1), QTime(10, 30), Qt::UTC));
    QCOMPARE(gpRead(job, "result.outputs.in_linearUnit.distance").toDouble(), 3.5);
    // The kilometre unit reads as 2 on the object but travels as the word kilometer, checked on
    // the sent body below.
    QCOMPARE(gpRead(job, "result.outputs.in_linearUnit.unit").toInt(), 2);
    QCOMPARE(gpRead(job, "result.outputs.in_long.value").toInt(), -7);
    const QVariantList dates = gpRead(job, "result.outputs.in_multiValue.values").toList();
    QCOMPARE(dates.size(), 2);
    // The second entry is checked so that both the order and the element kind of the list are
    // covered; Date.UTC(2021, 0, 3) is 3 January 2021.
    QCOMPARE(dates.at(1).value<QObject *>()->property("value").toDateTime(),
        QDateTime(QDate(2021, 1, 3), QTime(0, 0), Qt::UTC));
    // value(0) gives an empty object if nothing was recorded, so a missing request fails a compare
    // below instead of crashing the test.
    const QJsonObject sent = m_service->bodies(QStringLiteral("/tools/echo/execute"))
                                 .value(0)
                                 .value(QStringLiteral("inputs"))
                                 .toObject();
    // Dates go out as UTC text with milliseconds and a closing Z, even when the milliseconds are
    // zero.
    QCOMPARE(sent.value(QStringLiteral("in_date")).toString(), QStringLiteral("2024-05-01T10:30:00.000Z"));
    QCOMPARE(sent.value(QStringLiteral("in_linearUnit")).toObject(),
        QJsonObject({ { QStringLiteral("distance"), 3.5 },
            { QStringLiteral("units"), QStringLiteral("kilometer") } }));
}

// Covers fetching an output file: a second call during a fetch, a credential change during a
// fetch, the written content, and two fetches that fail.
void TestGeoprocessingTask::fetchesFiles()
{
    // Deletes itself with its content when the test ends, including on an early return from a
    // failed check.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QObject *root = make("QtObject {\n"
                         "  property GeoprocessingTask task: GeoprocessingTask { url: \""
        + m_service->url(QStringLiteral("/tools/file"))
        + "\" }\n"
          "  property GeoprocessingParameters parameters: GeoprocessingParameters {}\n"
          "  property GeoprocessingString name: GeoprocessingString { value: \"made.txt\" }\n"
          "  property var job\n"
          "  function go() { parameters.inputs = { name: name }; job = task.createJob(parameters); "
          "job.start() }\n"
          "}");
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    QMetaObject::invokeMethod(task, "load");
    QTRY_COMPARE_WITH_TIMEOUT(task->property("loadStatus").toInt(), 0, 15000);
    QMetaObject::invokeMethod(root, "go");
    QObject *job = root->property("job").value<QObject *>();
    QTRY_COMPARE_WITH_TIMEOUT(job->property("jobStatus").toInt(), 3, 15000);
    QObject *file = gpRead(job, "result.outputs.file").value<QObject *>();
    QVERIFY(file);
    QCOMPARE(
        QString::fromLatin1(file->metaObject()->className()), QStringLiteral("QmlGeoprocessingDataFile"));
    const QString target = folder.filePath(QStringLiteral("made.txt"));
    QString first;
    QMetaObject::invokeMethod(
        file, "fetchFile", Q_RETURN_ARG(QString, first), Q_ARG(QUrl, QUrl::fromLocalFile(target)));
    // Checked with no event loop run since the call, so the fetch is still under way and the
    // second call is certain to meet it.
    QCOMPARE(file->property("fetchFileStatus").toInt(), 1);
    QString second;
    QMetaObject::invokeMethod(
        file, "fetchFile", Q_RETURN_ARG(QString, second), Q_ARG(QUrl, QUrl::fromLocalFile(target)));
    // A refused call returns the null UUID as text instead of an operation id, and leaves its
    // reason in error.
    QCOMPARE(second, QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    // Compared character by character, including the missing space after the full stop, so the
    // wording in the runtime must stay exactly as it is.
    QCOMPARE(gpRead(file, "error.message").toString(),
        QStringLiteral("There is a fetchFile operation currently in progress.Please try again after the "
                       "current operation completes."));
    QObject *credential = make("Credential { username: \"u\"; password: \"p\" }");
    file->setProperty("credential", QVariant::fromValue(credential));
    // The credential is refused while the fetch runs, and this message replaces the one from the
    // refused second call.
    QCOMPARE(gpRead(file, "error.message").toString(),
        QStringLiteral("Cannot change credential after when a fetch is in progress"));
    // The first fetch finishes normally in spite of the two refusals. Here 1 is seen during a
    // fetch, 2 after a good one and 3 after a failed one.
    QTRY_COMPARE_WITH_TIMEOUT(file->property("fetchFileStatus").toInt(), 2, 15000);
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("file made.txt"));

    // A web URL is no file path.
    QMetaObject::invokeMethod(file, "fetchFile", Q_ARG(QUrl, QUrl(QStringLiteral("https://x"))));
    // The failure is awaited like a success, since it is reported through the status.
    QTRY_COMPARE_WITH_TIMEOUT(file->property("fetchFileStatus").toInt(), 3, 15000);

    // A missing file leaves an existing target as it was.
    file->setProperty("url", QUrl(QString::fromUtf8(m_service->url(QStringLiteral("/files/missing.txt")))));
    // Uses the same target as the good fetch, so a write that began before the answer was known to
    // be good would show in the content.
    QMetaObject::invokeMethod(file, "fetchFile", Q_ARG(QUrl, QUrl::fromLocalFile(target)));
    QTRY_COMPARE_WITH_TIMEOUT(file->property("fetchFileStatus").toInt(), 3, 15000);
    // Closing and opening again starts the read at the beginning and picks up the file now at that
    // path, even if it had been replaced.
    written.close();
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("file made.txt"));
}

// Loads the root's task, calls its go function and returns the job that go stored. The root must
// have the members task, job and go. Null means that the load did not reach status 0 in 15 seconds
// or that go left no job.
QObject *gpJob(QObject *root)
{
    QObject *task = root->property("task").value<QObject *>();
    QMetaObject::invokeMethod(task, "load");
    if (!QTest::qWaitFor([task]() { return task->property("loadStatus").toInt() == 0; }, 15000))
        return nullptr;
    // go starts the job, and no event loop runs between here and the return. A caller can
    // therefore still attach spies and see the changes that network answers bring, but not those
    // made inside start itself.
    QMetaObject::invokeMethod(root, "go");
    return root->property("job").value<QObject *>();
}

// Runs a tool for three steps and checks that progress is reported on the way and that polling
// stops at the end.
void TestGeoprocessingTask::pollsWithProgress()
{
    QObject *root = make("QtObject {\n"
                         "  property GeoprocessingTask task: GeoprocessingTask { url: \""
        + m_service->url(QStringLiteral("/tools/slow"))
        + "\" }\n"
          "  property GeoprocessingParameters parameters: GeoprocessingParameters {}\n"
          "  property GeoprocessingLong steps: GeoprocessingLong { value: 3 }\n"
          "  property var job\n"
          "  function go() { parameters.inputs = { steps: steps }; job = task.createJob(parameters); "
          "job.start() }\n"
          "}");
    QVERIFY(root);
    QObject *job = gpJob(root);
    QVERIFY(job);
    QSignalSpy progressSpy(job, SIGNAL(progressChanged()));
    QSignalSpy resultSpy(job, SIGNAL(resultChanged()));
    QTRY_COMPARE_WITH_TIMEOUT(job->property("jobStatus").toInt(), 3, 15000);
    // One change for the whole run: polling in between must not touch the result.
    QCOMPARE(resultSpy.count(), 1);
    // At least two changes show that progress moved during the run rather than jumping once to its
    // final value.
    QVERIFY(progressSpy.count() >= 2);
    QCOMPARE(job->property("progress").toInt(), 100);
    QCOMPARE(gpRead(job, "result.outputs.done.value").toBool(), true);
    const QString id = job->property("serverJobId").toString();
    // Counts the requests whose path holds this job's id, the submission not among them. An exact
    // 3 means that an additional or a lost request fails the test.
    QCOMPARE(m_service->count(QStringLiteral("/tools/slow/jobs/") + id), 3);
    QQmlListReference messages(job, "messages");
    QVERIFY(messages.count() >= 3);
    // An index before the start or one past the end must give null, as QML can ask the list for
    // any index.
    QVERIFY(!messages.at(-1));
    QVERIFY(!messages.at(messages.count()));
}

// The 100000 steps keep the job running for the length of the test. go makes a second job, idle,
// from the same parameters and never starts it.
void TestGeoprocessingTask::checksStatusOnce()
{
    QObject *root = make("QtObject {\n"
                         "  property GeoprocessingTask task: GeoprocessingTask { url: \""
        + m_service->url(QStringLiteral("/tools/slow"))
        + "\" }\n"
          "  property GeoprocessingParameters parameters: GeoprocessingParameters {}\n"
          "  property GeoprocessingLong steps: GeoprocessingLong { value: 100000 }\n"
          "  property var job\n"
          "  property var idle\n"
          "  function go() { parameters.inputs = { steps: steps }; job = task.createJob(parameters); "
          "idle = task.createJob(parameters); job.start() }\n"
          "}");
    QVERIFY(root);
    QObject *job = gpJob(root);
    QVERIFY(job);
    QObject *idle = root->property("idle").value<QObject *>();
    QVERIFY(idle);

    // A job the service does not know yet has no status to ask for.
    QMetaObject::invokeMethod(idle, "checkStatus");
    QTRY_COMPARE_WITH_TIMEOUT(idle->property("checkStatusTaskStatus").toInt(), 3, 15000);
    // The failed check leaves the job itself at its initial status; the failure belongs to the
    // check alone.
    QCOMPARE(idle->property("jobStatus").toInt(), 0);

    // The id comes with the answer to the submission, and without it there is no path to count
    // requests for.
    QTRY_VERIFY_WITH_TIMEOUT(!job->property("serverJobId").toString().isEmpty(), 15000);
    const QString path = QStringLiteral("/tools/slow/jobs/") + job->property("serverJobId").toString();
    QSignalSpy statusSpy(job, SIGNAL(checkStatusTaskStatusChanged()));
    QString first;
    QMetaObject::invokeMethod(job, "checkStatus", Q_RETURN_ARG(QString, first));
    // An accepted call returns an operation id of its own, so anything but the null UUID means
    // that the check has begun.
    QVERIFY(first != QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    QCOMPARE(job->property("checkStatusTaskStatus").toInt(), 1);
    // Taken before the test waits again, so a higher count later shows that the service was asked
    // at least once more.
    const int asked = m_service->count(path);
    QString second;
    QMetaObject::invokeMethod(job, "checkStatus", Q_RETURN_ARG(QString, second));
    // The first check is still under way, as no event loop has run between the two calls.
    QCOMPARE(second, QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    // The job's own error property is the run's error; a refused call is the object's last error.
    QmlError *refusal = static_cast<QmlObject *>(job)->error();
    QVERIFY(refusal);
    QCOMPARE(refusal->message(),
        QStringLiteral("There is a checkStatus operation currently in progress.Please try again after the "
                       "current operation completes."));
    QTRY_COMPARE_WITH_TIMEOUT(job->property("checkStatusTaskStatus").toInt(), 2, 15000);
    // The status goes to 1 and then to 2, which makes two changes; the refused call must not add
    // another.
    QCOMPARE(statusSpy.count(), 2);
    // The check asked the service itself; the job still runs and checks again when asked.
    QTRY_VERIFY_WITH_TIMEOUT(m_service->count(path) > asked, 15000);
    // A finished check does not end the job: it is still at the running status.
    QCOMPARE(job->property("jobStatus").toInt(), 1);
    QMetaObject::invokeMethod(job, "checkStatus", Q_RETURN_ARG(QString, second));
    // Once a check has ended the next is accepted and gets a fresh id.
    QVERIFY(second != first);
    QTRY_COMPARE_WITH_TIMEOUT(job->property("checkStatusTaskStatus").toInt(), 2, 15000);

    // Ends a job that would otherwise go on polling during the tests that follow.
    QMetaObject::invokeMethod(job, "cancel");
    QTRY_COMPARE_WITH_TIMEOUT(job->property("jobStatus").toInt(), 4, 15000);
}

// Each row gives the service address that is sent to the tool and the layer address expected on
// the result.
void TestGeoprocessingTask::resultMapImageLayer_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("expected");
    // Empty expected: no layer. The port is filled in by the test.
    QTest::newRow("relative") << "/services/drawn/MapServer"
                              << "http://127.0.0.1:%1/services/drawn/MapServer";
    // A full http address comes back as it is, whereas the relative one above gets the scheme,
    // host and port of the service in front.
    QTest::newRow("absolute") << "http://127.0.0.1:%1/other/MapServer"
                              << "http://127.0.0.1:%1/other/MapServer";
    // An address that is not http must give no layer; the next row shows that a path ending in
    // MapServer does not change that.
    QTest::newRow("local file") << "file:///etc/passwd"
                                << "";
    QTest::newRow("other scheme") << "ftp://127.0.0.1/x/MapServer"
                                  << "";
    // An empty address from the tool also means no layer, rather than a layer without a source.
    QTest::newRow("none") << ""
                          << "";
}

// Passes the row's address as the input named service and looks at the map image layer of the
// finished job's result.
void TestGeoprocessingTask::resultMapImageLayer()
{
    QFETCH(QString, service);
    QFETCH(QString, expected);
    const QString port = QString::fromUtf8(m_service->url(QString())).section(QLatin1Char(':'), -1);
    QObject *root = make("QtObject {\n"
                         "  property GeoprocessingTask task: GeoprocessingTask { url: \""
        + m_service->url(QStringLiteral("/tools/drawn"))
        + "\" }\n"
          "  property GeoprocessingParameters parameters: GeoprocessingParameters {}\n"
          "  property GeoprocessingString service: GeoprocessingString { value: \""
        + QString(service).replace(QStringLiteral("%1"), port).toUtf8()
        + "\" }\n"
          "  property var job\n"
          "  function go() { parameters.inputs = { service: service }; job = task.createJob(parameters); "
          "job.start() }\n"
          "}");
    QVERIFY(root);
    QObject *job = gpJob(root);
    QVERIFY(job);
    QTRY_COMPARE_WITH_TIMEOUT(job->property("jobStatus").toInt(), 3, 15000);
    QObject *result = job->property("result").value<QObject *>();
    QVERIFY(result);
    QObject *layer = result->property("mapImageLayer").value<QObject *>();
    // The job itself has to succeed in these rows as well; it is just the layer that is missing.
    if (expected.isEmpty()) {
        QVERIFY(!layer);
        return;
    }
    QVERIFY(layer);
    QCOMPARE(QString::fromLatin1(layer->metaObject()->className()), QStringLiteral("QmlTerrikMapImageLayer"));
    QCOMPARE(layer->property("url").toUrl(), QUrl(QString(expected).replace(QStringLiteral("%1"), port)));
}

// Saves a running job as JSON and restores it twice: once with its real id, and once with an id
// that the service does not know.
void TestGeoprocessingTask::restoresFromJson()
{
    QObject *root = make("QtObject {\n"
                         "  property GeoprocessingTask task: GeoprocessingTask { url: \""
        + m_service->url(QStringLiteral("/tools/slow"))
        + "\" }\n"
          "  property GeoprocessingParameters parameters: GeoprocessingParameters {}\n"
          "  property GeoprocessingLong steps: GeoprocessingLong { value: 2 }\n"
          "  property var job\n"
          "  property GeoprocessingJob restored: GeoprocessingJob {}\n"
          "  function go() { parameters.inputs = { steps: steps }; job = task.createJob(parameters); "
          "job.start() }\n"
          "}");
    QVERIFY(root);
    QObject *restored = root->property("restored").value<QObject *>();
    // A job made in QML without a task starts at status 0, with progress -1 and no result.
    QCOMPARE(restored->property("jobStatus").toInt(), 0);
    QCOMPARE(restored->property("progress").toInt(), -1);
    QVERIFY(!restored->property("result").value<QObject *>());
    QObject *job = gpJob(root);
    QVERIFY(job);
    // Waiting for the id first makes sure that the saved JSON contains it; without it a restored
    // job would have nothing to follow.
    QTRY_VERIFY_WITH_TIMEOUT(!job->property("serverJobId").toString().isEmpty(), 15000);
    const QJsonObject saved = job->property("json").toJsonValue().toObject();
    QCOMPARE(saved.value(QStringLiteral("jobId")).toString(), job->property("serverJobId").toString());
    // The original runs to its end before the copy starts, so the copy finds a server job that is
    // already finished.
    QTRY_COMPARE_WITH_TIMEOUT(job->property("jobStatus").toInt(), 3, 15000);

    // A job saved while it ran follows its server job again once started.
    QJsonObject running = saved;
    // Set by hand, so the case does not depend on how far the job had got when it was saved.
    running.insert(QStringLiteral("status"), 1);
    QSignalSpy resultSpy(restored, SIGNAL(resultChanged()));
    restored->setProperty("json", QVariant::fromValue(QJsonValue(running)));
    // Writing the JSON is enough to restore the id; start is not needed for it.
    QCOMPARE(restored->property("serverJobId").toString(), job->property("serverJobId").toString());
    // Inputs come back as the kinds they were sent as.
    QObject *steps = gpRead(restored, "parameters.inputs.steps").value<QObject *>();
    QVERIFY(steps);
    // The whole number input comes back as type 6 because the JSON also lists the input kinds.
    // Below, with inputTypes removed, the same input reads as type 10.
    QCOMPARE(steps->property("parameterType").toInt(), 6);
    QCOMPARE(steps->property("value").toInt(), 2);
    QMetaObject::invokeMethod(restored, "start");
    QTRY_COMPARE_WITH_TIMEOUT(restored->property("jobStatus").toInt(), 3, 15000);
    // The result arrives once, through polling, and not from the JSON when it was set.
    QCOMPARE(resultSpy.count(), 1);
    QCOMPARE(gpRead(restored, "result.outputs.done.value").toBool(), true);

    // A job id the service no longer knows fails the job.
    running.insert(QStringLiteral("jobId"), QStringLiteral("gone"));
    // The id stands under two keys, and both are replaced so the real one cannot be picked up from
    // the other.
    running.insert(QStringLiteral("serverJobId"), QStringLiteral("gone"));
    // Without the kinds an input is kept as it was sent.
    running.remove(QStringLiteral("inputTypes"));
    QObject *lost = make("GeoprocessingJob {}");
    lost->setProperty("json", QVariant::fromValue(QJsonValue(running)));
    QCOMPARE(gpRead(lost, "parameters.inputs.steps.parameterType").toInt(), 10);
    QMetaObject::invokeMethod(lost, "start");
    QTRY_COMPARE_WITH_TIMEOUT(lost->property("jobStatus").toInt(), 4, 15000);
    // The status code of the service's answer has to be visible in the message.
    QVERIFY(gpRead(lost, "error.message").toString().contains(QStringLiteral("404")));
}

// Features fetched to the client first are sent inside the job request as rows, although the
// parameter still has its URL.
void TestGeoprocessingTask::countsInlineFeatures()
{
    QObject *root = make("QtObject {\n"
                         "  property GeoprocessingTask task: GeoprocessingTask { url: \""
        + m_service->url(QStringLiteral("/tools/count"))
        + "\" }\n"
          "  property GeoprocessingParameters parameters: GeoprocessingParameters {}\n"
          "  property GeoprocessingFeatures source: GeoprocessingFeatures { url: \""
        + m_service->url(QStringLiteral("/files/features.json"))
        + "\" }\n"
          "  property var job\n"
          "  function go() { parameters.inputs = { features: source }; job = task.createJob(parameters); "
          "job.start() }\n"
          "}");
    QVERIFY(root);
    QObject *source = root->property("source").value<QObject *>();
    QMetaObject::invokeMethod(source, "fetchOutputFeatures");
    // Without this wait the job would be built before there are rows to send.
    QTRY_COMPARE_WITH_TIMEOUT(source->property("fetchOutputFeaturesStatus").toInt(), 2, 15000);
    QObject *job = gpJob(root);
    QVERIFY(job);
    QTRY_COMPARE_WITH_TIMEOUT(job->property("jobStatus").toInt(), 3, 15000);
    QCOMPARE(gpRead(job, "result.outputs.count.value").toInt(), 2);
    // The first submission to this tool is the one from here. sendsCollectionTable uses the tool
    // too but is declared later, so swapping the two tests would break this line.
    const QJsonObject sent = m_service->bodies(QStringLiteral("/tools/count/jobs")).value(0);
    const QJsonObject features
        = sent.value(QStringLiteral("inputs")).toObject().value(QStringLiteral("features")).toObject();
    QCOMPARE(features.value(QStringLiteral("geometryType")).toString(), QStringLiteral("point"));
    // Two rows were sent and the tool counted 2, so the request and the answer agree.
    QCOMPARE(features.value(QStringLiteral("rows")).toArray().size(), 2);
}

// Uses a table built in QML as the source of the features and adds its rows from JavaScript before
// the job is made.
void TestGeoprocessingTask::sendsCollectionTable()
{
    QObject *root = make("QtObject {\n"
                         "  property GeoprocessingTask task: GeoprocessingTask { url: \""
        + m_service->url(QStringLiteral("/tools/count"))
        + "\" }\n"
          "  property GeoprocessingParameters parameters: GeoprocessingParameters {}\n"
          "  property FeatureCollectionTable table: FeatureCollectionTable {\n"
          "    geometryType: Enums.GeometryTypePoint\n"
          "    SpatialReference { wkid: 4326 }\n"
          "    Field { name: \"name\"; fieldType: Enums.FieldTypeText; length: 20 }\n"
          "  }\n"
          "  property GeoprocessingFeatures source: GeoprocessingFeatures { features: table }\n"
          "  property var job\n"
          "  function add(name, x) {\n"
          "    const where = Qt.createQmlObject('import Qelvo.TerrikRuntime 100.1; Point { x: ' + x\n"
          "      + '; y: 1; spatialReference: SpatialReference { wkid: 4326 } }', table)\n"
          "    table.addFeature(table.createFeatureWithAttributes({ name: name }, where)) }\n"
          "  function go() { parameters.inputs = { features: source }; job = task.createJob(parameters); "
          "job.start() }\n"
          "}");
    QVERIFY(root);
    QObject *table = root->property("table").value<QObject *>();
    // The table has a load of its own, and rows are added after it has finished.
    QTRY_COMPARE_WITH_TIMEOUT(table->property("loadStatus").toInt(), 0, 15000);
    QObject *source = root->property("source").value<QObject *>();
    // The table is the features' set itself: rows added later are sent too.
    QCOMPARE(source->property("features").value<QObject *>(), table);
    int added = 0;
    for (const QString &name : { QStringLiteral("north"), QStringLiteral("south"), QStringLiteral("east") }) {
        // The length of the name serves as the x coordinate, giving 5 for north, 5 for south and 4
        // for east.
        QMetaObject::invokeMethod(root, "add", Q_ARG(QVariant, name), Q_ARG(QVariant, name.size()));
        ++added;
        // Adding a row is awaited each time, so the rows are sure to be in the order north, south,
        // east that the checks below rely on.
        QTRY_COMPARE_WITH_TIMEOUT(table->property("numberOfFeatures").toInt(), added, 15000);
    }
    QObject *job = gpJob(root);
    QVERIFY(job);
    QTRY_COMPARE_WITH_TIMEOUT(job->property("jobStatus").toInt(), 3, 15000);
    QCOMPARE(gpRead(job, "result.outputs.count.value").toInt(), 3);
    // Takes the last submission, because countsInlineFeatures has already sent one to the same
    // tool.
    const QJsonObject sent = m_service->bodies(QStringLiteral("/tools/count/jobs")).constLast();
    const QJsonObject features
        = sent.value(QStringLiteral("inputs")).toObject().value(QStringLiteral("features")).toObject();
    // The table's spatial reference, 4326, has to be sent along, since the rows alone do not say
    // what their coordinates mean.
    QCOMPARE(
        features.value(QStringLiteral("spatialReference")).toObject().value(QStringLiteral("wkid")).toInt(),
        4326);
    const QJsonArray rows = features.value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(
        rows.at(1).toObject().value(QStringLiteral("attributes")).toObject().value(QStringLiteral("name")),
        QJsonValue(QStringLiteral("south")));
    // Row 1 is south, a name of five letters, hence x is 5.
    QCOMPARE(rows.at(1).toObject().value(QStringLiteral("geometry")).toObject().value(QStringLiteral("x")),
        QJsonValue(5.0));
}

// Checks a file output whose address must not be taken over into the result.
void TestGeoprocessingTask::localFileUrlIsDropped()
{
    QObject *root = make("QtObject {\n"
                         "  property GeoprocessingTask task: GeoprocessingTask { url: \""
        + m_service->url(QStringLiteral("/tools/fileurl"))
        + "\" }\n"
          "  property GeoprocessingParameters parameters: GeoprocessingParameters {\n"
          "    executionType: Enums.GeoprocessingExecutionTypeSynchronousExecute }\n"
          "  property var job\n"
          "  function go() { job = task.createJob(parameters); job.start() }\n"
          "}");
    QVERIFY(root);
    QObject *job = gpJob(root);
    QVERIFY(job);
    QTRY_COMPARE_WITH_TIMEOUT(job->property("jobStatus").toInt(), 3, 15000);
    QObject *file = gpRead(job, "result.outputs.file").value<QObject *>();
    QVERIFY(file);
    // The file object is still there, so QML that reads the output finds an object; just its
    // address is empty.
    QVERIFY(file->property("url").toUrl().isEmpty());
    QTemporaryDir folder;
    QMetaObject::invokeMethod(
        file, "fetchFile", Q_ARG(QUrl, QUrl::fromLocalFile(folder.filePath(QStringLiteral("x")))));
    // With no address the fetch ends in the failed status instead of staying in progress.
    QTRY_COMPARE_WITH_TIMEOUT(file->property("fetchFileStatus").toInt(), 3, 15000);
}

// Fetches features from an address without a task or a job, then repeats the fetch with an address
// that has no answer.
void TestGeoprocessingTask::fetchesOutputFeatures()
{
    QObject *features = make(
        "GeoprocessingFeatures { url: \"" + m_service->url(QStringLiteral("/files/features.json")) + "\" }");
    QVERIFY(features);
    QSignalSpy featuresSpy(features, SIGNAL(featuresChanged()));
    QMetaObject::invokeMethod(features, "fetchOutputFeatures");
    QTRY_COMPARE_WITH_TIMEOUT(features->property("fetchOutputFeaturesStatus").toInt(), 2, 15000);
    // One signal for the whole fetch, so a binding sees the complete set at once.
    QCOMPARE(featuresSpy.count(), 1);
    QObject *set = features->property("features").value<QObject *>();
    QVERIFY(set);
    // A fetched set has this class, whereas a table assigned in sendsCollectionTable is returned
    // as the table itself.
    QCOMPARE(
        QString::fromLatin1(set->metaObject()->className()), QStringLiteral("QmlGeoprocessingFeatureSet"));
    QQmlListReference fields(set, "fields");
    QCOMPARE(fields.count(), 1);
    QCOMPARE(fields.at(0)->property("name").toString(), QStringLiteral("name"));
    QCOMPARE(set->property("geometryType").toInt(), 1);

    // A missing answer fails the fetch.
    features->setProperty(
        "url", QUrl(QString::fromUtf8(m_service->url(QStringLiteral("/files/missing.json")))));
    // The same object is used again, so the failure also has to replace the good status of the
    // earlier fetch.
    QMetaObject::invokeMethod(features, "fetchOutputFeatures");
    QTRY_COMPARE_WITH_TIMEOUT(features->property("fetchOutputFeaturesStatus").toInt(), 3, 15000);
}

// Checks what a task allows before and after loading, that operations do not overlap, and how
// createJob treats odd calls.
void TestGeoprocessingTask::taskRules()
{
    QObject *task
        = make("GeoprocessingTask { url: \"" + m_service->url(QStringLiteral("/tools/add")) + "\" }");
    QVERIFY(task);
    QSignalSpy urlSpy(task, SIGNAL(urlChanged()));
    const QUrl other(QString::fromUtf8(m_service->url(QStringLiteral("/tools/count"))));
    task->setProperty("url", other);
    task->setProperty("url", other);
    // Two writes of the same address give one signal: the second changes nothing.
    QCOMPARE(urlSpy.count(), 1);
    task->setProperty("url", QUrl(QString::fromUtf8(m_service->url(QStringLiteral("/tools/add")))));
    QMetaObject::invokeMethod(task, "load");
    QTRY_COMPARE_WITH_TIMEOUT(task->property("loadStatus").toInt(), 0, 15000);

    QObject *credential = make("Credential { username: \"u\"; password: \"p\" }");
    QSignalSpy credentialSpy(task, SIGNAL(credentialChanged()));
    task->setProperty("credential", QVariant::fromValue(credential));
    // After the load a new credential is refused without a signal, and the reason is left in
    // error.
    QCOMPARE(credentialSpy.count(), 0);
    QCOMPARE(gpRead(task, "error.message").toString(),
        QStringLiteral("Cannot change credential after the task is loaded"));
    // The address, unlike the credential, can still be changed once the task is loaded.
    task->setProperty("url", other);
    QCOMPARE(task->property("url").toUrl(), other);

    QString first;
    QString second;
    QMetaObject::invokeMethod(task, "createDefaultParameters", Q_RETURN_ARG(QString, first));
    QMetaObject::invokeMethod(task, "createDefaultParameters", Q_RETURN_ARG(QString, second));
    // The calls follow each other with no event loop in between, so the second meets the first and
    // gets the null UUID.
    QVERIFY(first != second);
    QCOMPARE(second, QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    QCOMPARE(gpRead(task, "error.message").toString(),
        QStringLiteral(
            "There is a createDefaultParameters operation currently in progress.Please try again after the "
            "current operation completes."));
    // The accepted call still completes, even though the address was changed after the load.
    QTRY_COMPARE_WITH_TIMEOUT(task->property("createDefaultParametersStatus").toInt(), 2, 10000);

    // This task has no address and is never loaded. It shows that a null argument gives a null job
    // rather than an exception, and that two calls with the same parameters give two jobs.
    QObject *root
        = make("QtObject {\n"
               "  property GeoprocessingTask task: GeoprocessingTask {}\n"
               "  property GeoprocessingParameters parameters: GeoprocessingParameters {}\n"
               "  function nullJob() { return task.createJob(null) === null }\n"
               "  function twoJobs() { return task.createJob(parameters) !== task.createJob(parameters) }\n"
               "}");
    QVERIFY(root);
    QVariant answer;
    QMetaObject::invokeMethod(root, "nullJob", Q_RETURN_ARG(QVariant, answer));
    QVERIFY(answer.toBool());
    QMetaObject::invokeMethod(root, "twoJobs", Q_RETURN_ARG(QVariant, answer));
    QVERIFY(answer.toBool());

    // Defaults of a task that never loaded end in error.
    QObject *unloaded = root->property("task").value<QObject *>();
    QMetaObject::invokeMethod(unloaded, "createDefaultParameters");
    // Status 3 marks the failure; the loaded task above reached 2 for the same call.
    QTRY_COMPARE_WITH_TIMEOUT(unloaded->property("createDefaultParametersStatus").toInt(), 3, 10000);

    QString errors;
    // Goes around make, which would put the 100.1 import in front: under the 100.0 import a task
    // with a credential must not be created. The unique_ptr deletes the object if it is created
    // after all, as it has no parent here.
    std::unique_ptr<QObject> old(TestQml::create(*m_engine,
        "import Qelvo.TerrikRuntime 100.0\nGeoprocessingTask { credential: Credential {} }", &errors));
    QVERIFY(!old);
}

// Checks which values the inputs map accepts and when the parameters emit their signals.
void TestGeoprocessingTask::parameters()
{
    QObject *root = make("QtObject {\n"
                         "  property GeoprocessingParameters parameters: GeoprocessingParameters {}\n"
                         "  property GeoprocessingString text: GeoprocessingString { value: \"t\" }\n"
                         "  function mixed() { parameters.inputs = { a: text, b: 5 } }\n"
                         "  function clear() { parameters.inputs = {} }\n"
                         "}");
    QVERIFY(root);
    QObject *parameters = root->property("parameters").value<QObject *>();
    QSignalSpy inputsSpy(parameters, SIGNAL(inputsChanged()));
    QMetaObject::invokeMethod(root, "mixed");
    // The plain number given for b is no parameter object and is left out, while a is kept; the
    // assignment as a whole does not fail.
    QCOMPARE(parameters->property("inputs").toMap().keys(), QStringList({ QStringLiteral("a") }));
    // Each read of inputs makes new wrapper objects, so two reads of a differ by pointer. Code
    // must not identify an input by its address or expect changes to one wrapper to be the same
    // object later.
    QVERIFY(parameters->property("inputs").toMap().value("a").value<QObject *>()
        != parameters->property("inputs").toMap().value("a").value<QObject *>());
    QMetaObject::invokeMethod(root, "clear");
    // One signal from mixed and one from clear make two.
    QCOMPARE(inputsSpy.count(), 2);
    QVERIFY(parameters->property("inputs").toMap().isEmpty());
    QSignalSpy zSpy(parameters, SIGNAL(returnZChanged()));
    parameters->setProperty("returnZ", parameters->property("returnZ"));
    // Writing back the current value must stay silent.
    QCOMPARE(zSpy.count(), 0);
}

void TestGeoprocessingTask::badInput_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // closed is a marker that badInput handles, not a path. An empty expectation means that any
    // message will do, as long as there is one.
    QTest::newRow("unreachable") << QStringLiteral("closed") << QString();
    QTest::newRow("not json") << QStringLiteral("/raw/notjson") << QStringLiteral("not a JSON object");
    QTest::newRow("oversized") << QStringLiteral("/raw/huge") << QString();
    // Holds a complete address, not a path on the service, and badInput uses it in place of one.
    QTest::newRow("file scheme") << QStringLiteral("file:///etc/passwd")
                                 << QStringLiteral("Unsupported geoprocessing URL");
}

void TestGeoprocessingTask::badInput()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // Right for the rows with a path on the service; the two other kinds replace it below.
    QByteArray url = m_service->url(path);
    if (path == QLatin1String("closed")) {
        // Lets the system pick a free port and then closes it again, which gives an address where
        // a connection is refused at once.
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        url = QStringLiteral("http://127.0.0.1:%1/tools/add").arg(listener.serverPort()).toUtf8();
        listener.close();
    } else if (path.startsWith(QLatin1String("file:"))) {
        url = path.toUtf8();
    }
    QObject *task = make("GeoprocessingTask { url: \"" + url + "\" }");
    QVERIFY(task);
    QMetaObject::invokeMethod(task, "load");
    // Allows 30 seconds, twice the usual wait, since a failing or very large answer can take
    // longer to come to an end.
    QTRY_COMPARE_WITH_TIMEOUT(task->property("loadStatus").toInt(), 2, 30000);
    const QString message = gpRead(task, "loadError.message").toString();
    // The message has to be there in each row, including those with no expected text.
    QVERIFY(!message.isEmpty());
    // QVERIFY2 prints the real message on failure, so a changed wording can be seen in the log.
    QVERIFY2(expected.isEmpty() || message.contains(expected), qPrintable(message));
    // After a failed load there must be no description left over for QML to read.
    QVERIFY(!task->property("geoprocessingTaskInfo").value<QObject *>());
}

// The generated moc code is included after this line because the Q_OBJECT class is defined in a
// source file, not in a header.
QTEST_MAIN(TestGeoprocessingTask)
#include "tst_geoprocessingtask.moc"
