/*
 * Tests the mixins that give QML wrappers cancelable tasks, loading and JSON access, using small
 * core objects and wrappers defined here. A call on QmlCounter starts a task in CounterImpl, and
 * the mixin keeps its watcher with a pointer to the status field until the task completes or is
 * cancelled. QmlDocument passes load calls to DocumentImpl, and the helper's connections bring the
 * outcome back as property signals. FixedStatus and JsonText feed fixed values to the base class
 * logic. TestHooks can hold completions or make a start fail, and since that state is shared,
 * init() resets it before each test.
 */
#include "ErrorImpl.h"
#include "LoadableImpl.h"
#include "ObjectImpl.h"
#include "QmlCancelable.h"
#include "QmlError.h"
#include "QmlJsonSerializable.h"
#include "QmlLoadable.h"
#include "QmlLoadableHelper.h"
#include "QmlObject.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"
#include "TestHooks.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using QGVImpl::ErrorImpl;

// A core object with one asynchronous operation.
class CounterImpl : public QGVImpl::ObjectImpl
{
    Q_OBJECT

public:
    // Starts a task whose work is to emit countCompleted with value + 1, so count(41) reports 42.
    // The returned watcher is what the wrapper tracks and cancels.
    std::shared_ptr<QGVImpl::TaskWatcherImpl> count(int value)
    {
        return QGVImpl::TaskWatcherImpl::start(
            this, [this, value](const QUuid &taskId) { emit countCompleted(taskId, value + 1); });
    }

signals:
    void countCompleted(const QUuid &taskId, int result);
};

// A wrapper with that operation, written the way the mapping wrappers write theirs.
class QmlCounter : public QmlObject, public QmlCancelable
{
    Q_OBJECT
    Q_PROPERTY(QmlEnums::TaskStatus countStatus READ countStatus NOTIFY countStatusChanged)

public:
    explicit QmlCounter(QObject *parent = nullptr)
        : QmlObject(parent)
    {
        // m_impl is filled by its member initializer, so it already exists when the constructor
        // body runs and connects to it.
        connect(m_impl.get(), &CounterImpl::countCompleted, this, &QmlCounter::onCountCompleted);
        connectSignals();
    }

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override { return m_impl; }
    QObject *qobject() override { return this; }
    Q_INVOKABLE bool cancelTask(const QString &taskId) override { return cancelTask_(taskId); }

    // Starts the operation and returns its task id, or the invalid id if one is already running or
    // the start failed. In the normal case the status goes from Ready to InProgress here and to
    // Completed in onCountCompleted().
    Q_INVOKABLE QString count(int value)
    {
        // The refusal has to come before m_impl->count(), otherwise a second task would already be
        // running by the time the call is turned down.
        if (refuseWhileInProgress(this, m_countStatus, operationInProgressText(QStringLiteral("count")),
                QML_CORE(), Q_FUNC_INFO))
            return invalidTaskId();
        // The task table keeps the address of m_countStatus and a callback that captures this, so
        // both must stay valid as long as the task is kept. trackTask() writes InProgress, or
        // Errored if the watcher is invalid.
        const QString taskId
            = trackTask(m_impl->count(value), &m_countStatus, [this]() { ++cancelCallbacks; });
        // trackTask() changes the field without a signal, so this one emission announces either
        // outcome, InProgress or Errored.
        emit countStatusChanged();
        return taskId;
    }

    QmlEnums::TaskStatus countStatus() const { return m_countStatus; }
    // Stays 0 until a completion arrives, which lets the cancel test see that none did.
    int result = 0;
    int cancelCallbacks = 0;

signals:
    void countStatusChanged();

private:
    // The task id can be ignored because count() lets only one operation run at a time.
    void onCountCompleted(const QUuid &, int value)
    {
        result = value;
        // Set before the signal, so a listener that reads countStatus in its handler sees
        // Completed.
        m_countStatus = QmlEnums::TaskStatus::TaskStatusCompleted;
        emit countStatusChanged();
    }

    std::shared_ptr<CounterImpl> m_impl = std::make_shared<CounterImpl>();
    QmlEnums::TaskStatus m_countStatus = QmlEnums::TaskStatus::TaskStatusReady;
};

// A core object that loads a JSON file.
class DocumentImpl : public QGVImpl::LoadableImpl
{
    Q_OBJECT

public:
    // Has to be set before load(), since loadContent() reads it when the load runs.
    QString path;
    QJsonDocument document;

protected:
    // Each path calls done exactly once: with an error if the file cannot be opened, with null for
    // success. On the error path the document keeps its previous content.
    void loadContent(const LoadDone &done) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            done(std::make_shared<ErrorImpl>(ErrorImpl::CodeFileNotFound));
            return;
        }
        document = QJsonDocument::fromJson(file.readAll());
        done(nullptr);
    }
};

// A loadable wrapper over it.
class QmlDocument : public QmlObject, public QmlLoadable
{
    Q_OBJECT
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QJsonValue content READ content NOTIFY contentChanged)

public:
    explicit QmlDocument(QObject *parent = nullptr)
        : QmlObject(parent)
    {
        // The returned connections are kept only so that a test can count them.
        connections = QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
        connectSignals();
    }

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override { return m_impl; }
    void setPath(const QString &path) { m_impl->path = path; }

    Q_INVOKABLE void load() override { m_impl->load(); }
    Q_INVOKABLE void cancelLoad() override { m_impl->cancelLoad(); }
    Q_INVOKABLE void retryLoad() override { m_impl->retryLoad(); }
    // Gives a wrapper the chance to announce the properties that depend on loaded content. The
    // load test expects exactly one contentChanged per load, also after a failed one.
    void emitLoadablePropertiesChanged() override { emit contentChanged(); }
    QmlEnums::LoadStatus loadStatus() const override
    {
        // The cast is valid only because core and wrapper enumerations use the same numbers for
        // the same states.
        return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
    }
    // Each call creates a new QmlError without a parent, so a C++ caller has to take ownership, as
    // the load test does with a unique_ptr. Returns null when there is no error.
    QmlError *loadError() const
    {
        return m_impl->loadError() ? new QmlError(m_impl->loadError(), nullptr) : nullptr;
    }
    // A document that was never loaded yields an empty object, not a null value.
    QJsonValue content() const { return m_impl->document.object(); }

    QList<QMetaObject::Connection> connections;

signals:
    void loadStatusChanged();
    void loadErrorChanged();
    void contentChanged();

private:
    std::shared_ptr<DocumentImpl> m_impl = std::make_shared<DocumentImpl>();
};

namespace {

// Reports whatever status it is given, so isLoadedOrLoading() can be checked for states that are
// hard to reach through a real load.
class FixedStatus : public QmlLoadable
{
public:
    explicit FixedStatus(QmlEnums::LoadStatus status)
        : m_status(status)
    { }
    void cancelLoad() override { }
    void load() override { }
    void retryLoad() override { }
    void emitLoadablePropertiesChanged() override { }
    QmlEnums::LoadStatus loadStatus() const override { return m_status; }

private:
    QmlEnums::LoadStatus m_status;
};

// Hands its text to the base class unparsed, so json() has to do the parsing and deal with text
// that is not valid JSON.
class JsonText : public QmlJsonSerializable
{
public:
    explicit JsonText(const QString &text)
        : m_text(text)
    { }
    QString toJsonString() const override { return m_text; }
    // One key here and none in unsupportedJsonObj(), so a mix-up of the two in the base class
    // would show.
    QJsonObject unknownJsonObj() const override { return { { QStringLiteral("extra"), 1 } }; }
    QJsonObject unsupportedJsonObj() const override { return {}; }
    void setJson(const QJsonValue &json) override
    {
        // toObject() turns a value that is not an object into an empty one, so the text becomes an
        // empty JSON object in that case.
        m_text = QString::fromUtf8(QJsonDocument(json.toObject()).toJson());
    }

private:
    QString m_text;
};

// Compared character for character, including the missing space in "progress.Please".
const char *const kBusyText
    = "There is a count operation currently in progress.Please try again after the current "
      "operation completes.";

} // namespace

class TestQmlMixins : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function and each data row, so held completions or a
    // pending invalid watcher cannot leak from one test into the next.
    void init() { QGVImpl::TestHooks::reset(); }

    void invalidTaskId()
    {
        // Pins the literal text as well as its equality with a null QUuid, because scripts see the
        // id as a plain string.
        QCOMPARE(QmlCancelable::invalidTaskId(), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
        QCOMPARE(QmlCancelable::invalidTaskId(), QUuid().toString());
    }

    void cancelOfNoKeptTaskChangesNothing_data()
    {
        QTest::addColumn<QString>("taskId");
        QTest::newRow("invalid task id") << QmlCancelable::invalidTaskId();
        QTest::newRow("unknown id") << QUuid::createUuid().toString();
        QTest::newRow("not a UUID") << "count";
        QTest::newRow("empty") << "";
    }

    void cancelOfNoKeptTaskChangesNothing()
    {
        QFETCH(QString, taskId);
        QmlCounter counter;
        // Keeps the task running for the whole test, so a count of 1 can only mean that the cancel
        // left it alone.
        QGVImpl::TestHooks::holdCompletions();
        counter.count(1);
        QCOMPARE(counter.taskCount(), 1);

        QVERIFY(!counter.cancelTask(taskId));
        QCOMPARE(counter.taskCount(), 1);
        QCOMPARE(counter.countStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
        QCOMPARE(counter.cancelCallbacks, 0);
    }

    void cancelRunningTask()
    {
        QmlCounter counter;
        QSignalSpy statusSpy(&counter, &QmlCounter::countStatusChanged);
        // No event loop runs between here and the cancel, so the completion cannot get in first.
        const QString taskId = counter.count(1);
        QVERIFY(taskId != QmlCancelable::invalidTaskId());
        QVERIFY(!QUuid(taskId).isNull());
        QCOMPARE(counter.countStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
        QCOMPARE(statusSpy.count(), 1);

        QVERIFY(counter.cancelTask(taskId));
        QCOMPARE(counter.countStatus(), QmlEnums::TaskStatus::TaskStatusReady);
        QCOMPARE(statusSpy.count(), 1); // reset without a signal
        QCOMPARE(counter.cancelCallbacks, 1);
        QCOMPARE(counter.taskCount(), 0);
        // The first cancel removed the entry, so the same id is now unknown and the callback does
        // not run again.
        QVERIFY(!counter.cancelTask(taskId));
        QCOMPARE(counter.cancelCallbacks, 1);

        QCoreApplication::sendPostedEvents(); // whatever was queued is delivered: nothing of the cancelled
                                              // one
        QCOMPARE(counter.result, 0);
        QCOMPARE(counter.countStatus(), QmlEnums::TaskStatus::TaskStatusReady);
    }

    void completedTaskIsNoLongerCancelable()
    {
        QmlCounter counter;
        QSignalSpy statusSpy(&counter, &QmlCounter::countStatusChanged);
        const QString taskId = counter.count(41);
        // The signal for InProgress was already emitted inside count(), so the one awaited here is
        // the completion.
        QVERIFY(statusSpy.wait());
        QCOMPARE(counter.countStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
        QCOMPARE(counter.result, 42);
        QCOMPARE(counter.taskCount(), 0);
        QVERIFY(!counter.cancelTask(taskId));
        QCOMPARE(counter.cancelCallbacks, 0);
    }

    void secondCallWhileInProgressIsRefused()
    {
        QmlCounter counter;
        QSignalSpy errorSpy(&counter, &QmlObject::errorChanged);
        QSignalSpy statusSpy(&counter, &QmlCounter::countStatusChanged);
        QGVImpl::TestHooks::holdCompletions();
        const QString first = counter.count(1);

        // The pattern is not anchored, so the return type that Q_FUNC_INFO puts in front of the
        // function name does not matter. The busy text is escaped because its full stops would
        // otherwise match any character.
        QTest::ignoreMessage(QtDebugMsg,
            QRegularExpression(
                QStringLiteral("QmlCounter::count\\(int\\) ") + QRegularExpression::escape(kBusyText)));
        QCOMPARE(counter.count(2), QmlCancelable::invalidTaskId());
        QCOMPARE(errorSpy.count(), 1);
        std::unique_ptr<QmlError> error(counter.error());
        QCOMPARE(error->message(), QLatin1String(kBusyText));
        // Still only the signal of the first call: a refusal reports an error but leaves the
        // status alone.
        QCOMPARE(statusSpy.count(), 1);
        QCOMPARE(counter.taskCount(), 1);

        // Once the first one ends, the operation runs again.
        QGVImpl::TestHooks::releaseCompletions();
        QVERIFY(statusSpy.wait());
        // The result is 1 + 1 from the first call. A 3 would mean that the refused count(2) had
        // run after all.
        QCOMPARE(counter.result, 2);
        const QString third = counter.count(3);
        QVERIFY(third != QmlCancelable::invalidTaskId());
        QVERIFY(third != first);
    }

    void operationThatDidNotStart()
    {
        QmlCounter counter;
        QSignalSpy statusSpy(&counter, &QmlCounter::countStatusChanged);
        // Affects only the next start, so the second count() below gets a working watcher again.
        QGVImpl::TestHooks::returnInvalidWatcherNext();
        QCOMPARE(counter.count(1), QmlCancelable::invalidTaskId());
        QCOMPARE(counter.countStatus(), QmlEnums::TaskStatus::TaskStatusErrored);
        QCOMPARE(statusSpy.count(), 1);
        QCOMPARE(counter.taskCount(), 0);

        // Errored is not busy: the next call starts.
        QVERIFY(counter.count(1) != QmlCancelable::invalidTaskId());
        QCOMPARE(counter.countStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
    }

    void addTaskKeepsOnlyValidWatchers()
    {
        QmlCounter counter;
        auto status = QmlEnums::TaskStatus::TaskStatusCompleted;
        int calls = 0;
        // Unlike trackTask(), addTask() does not write to the status when it turns a watcher down:
        // it is still Completed below, and the callback is dropped with it.
        QCOMPARE(counter.addTask(nullptr, &status, [&calls]() { ++calls; }), QmlCancelable::invalidTaskId());
        // A default-constructed watcher is not null but is invalid, and is turned down just the
        // same.
        QCOMPARE(counter.addTask(std::make_shared<QGVImpl::TaskWatcherImpl>(), &status, {}),
            QmlCancelable::invalidTaskId());
        QCOMPARE(counter.taskCount(), 0);
        QCOMPARE(status, QmlEnums::TaskStatus::TaskStatusCompleted);

        // Without status and callback, a kept task still cancels.
        auto watcher = std::make_shared<QGVImpl::TaskWatcherImpl>(std::function<void()>());
        const QString taskId = counter.addTask(watcher, nullptr, {});
        QCOMPARE(taskId, watcher->taskId().toString());
        QVERIFY(counter.cancelTask(taskId));
        QVERIFY(watcher->isDone());
    }

    void cancelAnswersWhatTheWatcherAnswers()
    {
        QmlCounter counter;
        auto status = QmlEnums::TaskStatus::TaskStatusInProgress;
        auto watcher = std::make_shared<QGVImpl::TaskWatcherImpl>(std::function<void()>());
        const QString taskId = counter.addTask(watcher, &status, {});
        // The operation ended without the completion reaching the table yet: cancel() answers false.
        QSignalSpy completedSpy(watcher.get(), &QGVImpl::TaskWatcherImpl::taskCompleted);
        // With its signals blocked, the watcher finishes without telling the table, which leaves
        // an entry for a task that is already done.
        watcher->blockSignals(true);
        watcher->finish();
        watcher->blockSignals(false);
        // False means there was nothing left to stop, yet the entry is still removed and the
        // status goes back to Ready.
        QVERIFY(!counter.cancelTask(taskId));
        QCOMPARE(status, QmlEnums::TaskStatus::TaskStatusReady);
        QCOMPARE(counter.taskCount(), 0);
    }

    void loadableWrapperFollowsItsLoad_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QmlEnums::LoadStatus>("finalStatus");
        QTest::addColumn<int>("loadErrorSignals");

        QTest::newRow("loaded") << true << QmlEnums::LoadStatus::LoadStatusLoaded << 0;
        QTest::newRow("failed") << false << QmlEnums::LoadStatus::LoadStatusFailedToLoad << 1;
    }

    void loadableWrapperFollowsItsLoad()
    {
        QFETCH(bool, fileExists);
        QFETCH(QmlEnums::LoadStatus, finalStatus);
        QFETCH(int, loadErrorSignals);

        // The directory is new and empty, so in the failed row the path is sure not to exist. It
        // is removed again at the end of the test.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.json"));
        if (fileExists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\"title\": \"Parcels\"}");
        }

        QmlDocument document;
        QCOMPARE(document.connections.size(), 2);
        document.setPath(path);
        QSignalSpy statusSpy(&document, &QmlDocument::loadStatusChanged);
        QSignalSpy errorSpy(&document, &QmlDocument::loadErrorChanged);
        QSignalSpy contentSpy(&document, &QmlDocument::contentChanged);
        QVERIFY(!document.isLoadedOrLoading());

        document.load();
        // Loading is set before load() returns; the outcome follows through the event loop.
        QCOMPARE(document.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoading);
        QVERIFY(document.isLoadedOrLoading());
        // The counts below are read as soon as contentChanged has arrived, so the final status and
        // any error must be announced before it.
        QVERIFY(contentSpy.wait());
        QCOMPARE(document.loadStatus(), finalStatus);
        // One change to Loading and one to the final state, in both rows.
        QCOMPARE(statusSpy.count(), 2);
        QCOMPARE(errorSpy.count(), loadErrorSignals);
        QCOMPARE(contentSpy.count(), 1);
        std::unique_ptr<QmlError> loadError(document.loadError());
        QCOMPARE(bool(loadError), !fileExists);
        if (fileExists)
            QCOMPARE(document.content().toObject().value(QStringLiteral("title")).toString(),
                QStringLiteral("Parcels"));
    }

    void isLoadedOrLoading_data()
    {
        QTest::addColumn<QmlEnums::LoadStatus>("status");
        QTest::addColumn<bool>("expected");
        // Only Loaded and Loading count. A failed load is false, so a caller that relies on this
        // may start another one.
        QTest::newRow("loaded") << QmlEnums::LoadStatus::LoadStatusLoaded << true;
        QTest::newRow("loading") << QmlEnums::LoadStatus::LoadStatusLoading << true;
        QTest::newRow("failed") << QmlEnums::LoadStatus::LoadStatusFailedToLoad << false;
        QTest::newRow("not loaded") << QmlEnums::LoadStatus::LoadStatusNotLoaded << false;
        QTest::newRow("unknown") << QmlEnums::LoadStatus::LoadStatusUnknown << false;
    }

    void isLoadedOrLoading()
    {
        QFETCH(QmlEnums::LoadStatus, status);
        QFETCH(bool, expected);
        QCOMPARE(FixedStatus(status).isLoadedOrLoading(), expected);
    }

    void json_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonValue>("expected");

        QTest::newRow("object") << "{\"a\": 1}" << QJsonValue(QJsonObject { { "a", 1 } });
        QTest::newRow("array") << "[1, \"b\"]" << QJsonValue(QJsonArray { 1, "b" });
        // Only an object or an array counts as a document here. Bare values, empty text and broken
        // JSON all give a null QJsonValue, which is not the same as an undefined one.
        QTest::newRow("bare number") << "42" << QJsonValue();
        QTest::newRow("bare string") << "\"text\"" << QJsonValue();
        QTest::newRow("empty") << "" << QJsonValue();
        QTest::newRow("invalid") << "{\"a\":" << QJsonValue();
        // The bytes c3 bc are one character in UTF-8. The escape ends at the r, which is not a hex
        // digit, so the word can go on in the same literal.
        QTest::newRow("UTF-8 text") << QString::fromUtf8("{\"name\": \"Z\xc3\xbcrich\"}")
                                    << QJsonValue(
                                           QJsonObject { { "name", QString::fromUtf8("Z\xc3\xbcrich") } });
    }

    void json()
    {
        QFETCH(QString, text);
        QFETCH(QJsonValue, expected);
        QCOMPARE(JsonText(text).json(), expected);
    }

    void unknownAndUnsupportedJson()
    {
        const JsonText text(QStringLiteral("{}"));
        QCOMPARE(text.unknownJson(), QJsonValue(QJsonObject { { "extra", 1 } }));
        // An empty object comes back as an empty object, not as null.
        QCOMPARE(text.unsupportedJson(), QJsonValue(QJsonObject()));
    }
};

// Q_OBJECT classes defined in a source file need their moc output included in that same file,
// which is why the include follows.
QTEST_MAIN(TestQmlMixins)
#include "tst_qmlmixins.moc"
