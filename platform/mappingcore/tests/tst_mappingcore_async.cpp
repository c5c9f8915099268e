#include "ErrorImpl.h"
#include "LoadableImpl.h"
#include "TaskWatcherImpl.h"
#include "TestHooks.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::LoadStatus;

namespace {

// A loadable that reads a JSON description from disk.
class JsonFileImpl : public LoadableImpl
{
public:
    explicit JsonFileImpl(const QString &path)
        : m_path(path)
    { }

    QJsonDocument document() const { return m_document; }
    int cancelCount = 0;
    bool answerLater = false;
    LoadDone pendingDone;

protected:
    void loadContent(const LoadDone &done) override
    {
        if (answerLater) {
            pendingDone = done;
            return;
        }
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            done(std::make_shared<ErrorImpl>(ErrorImpl::CodeFileNotFound));
            return;
        }
        m_document = QJsonDocument::fromJson(file.readAll());
        done(m_document.isNull() ? std::make_shared<ErrorImpl>(ErrorImpl::CodeFileFormat) : nullptr);
    }

    void cancelContent() override { ++cancelCount; }

private:
    QString m_path;
    QJsonDocument m_document;
};

// A core object with one asynchronous operation that doubles a number.
class DoublerImpl : public ObjectImpl
{
    Q_OBJECT

public:
    std::shared_ptr<TaskWatcherImpl> doubleValue(int value)
    {
        return TaskWatcherImpl::start(
            this, [this, value](const QUuid &taskId) { emit doubleValueCompleted(taskId, value * 2); },
            [this]() { ++cancelHandlerCalls; });
    }
    int cancelHandlerCalls = 0;

signals:
    void doubleValueCompleted(const QUuid &taskId, int result);
};

LoadStatus statusAt(const QSignalSpy &spy, int index)
{
    return spy.at(index).at(0).value<LoadStatus>();
}

} // namespace

class TestMappingCoreAsync : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestHooks::reset(); }

    void loadEndsQueuedWithOneDoneLoading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("writeFile");
        QTest::addColumn<LoadStatus>("finalStatus");
        QTest::addColumn<int>("errorCode");

        QTest::newRow("readable file")
            << QByteArray("{\"name\": \"parcels\"}") << true << LoadStatus::LoadStatusLoaded << 0;
        QTest::newRow("missing file") << QByteArray() << false << LoadStatus::LoadStatusFailedToLoad
                                      << int(ErrorImpl::CodeFileNotFound);
        QTest::newRow("not JSON") << QByteArray("parcels") << true << LoadStatus::LoadStatusFailedToLoad
                                  << int(ErrorImpl::CodeFileFormat);
    }

    void loadEndsQueuedWithOneDoneLoading()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, writeFile);
        QFETCH(LoadStatus, finalStatus);
        QFETCH(int, errorCode);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("layer.json"));
        if (writeFile) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }

        JsonFileImpl impl(path);
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusNotLoaded);
        QSignalSpy statusSpy(&impl, &LoadableImpl::loadStatusChanged);
        QSignalSpy doneSpy(&impl, &LoadableImpl::doneLoading);

        impl.load();
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusLoading);
        QCOMPARE(doneSpy.count(), 0); // the work was done at once, the end still comes queued

        QVERIFY(doneSpy.wait());
        QCOMPARE(impl.loadStatus(), finalStatus);
        QCOMPARE(statusSpy.count(), 2);
        QCOMPARE(statusAt(statusSpy, 0), LoadStatus::LoadStatusLoading);
        QCOMPARE(statusAt(statusSpy, 1), finalStatus);
        const auto error = doneSpy.at(0).at(0).value<std::shared_ptr<ErrorImpl>>();
        QCOMPARE(error ? error->code() : 0, errorCode);
        QCOMPARE(impl.loadError(), error);

        impl.load(); // loaded or failed: load() starts nothing
        QCoreApplication::sendPostedEvents();
        QCOMPARE(doneSpy.count(), 1);
        QCOMPARE(statusSpy.count(), 2);
    }

    void retryLoadsAgainOnlyAfterFailure()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("later.json"));
        JsonFileImpl impl(path);
        QSignalSpy doneSpy(&impl, &LoadableImpl::doneLoading);

        impl.load();
        QVERIFY(doneSpy.wait());
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusFailedToLoad);

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[1, 2]");
        file.close();

        impl.retryLoad();
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusLoading);
        QCOMPARE(impl.loadError(), nullptr);
        QVERIFY(doneSpy.wait());
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusLoaded);
        QVERIFY(impl.document().isArray());

        impl.retryLoad();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(doneSpy.count(), 2);
    }

    void cancelLoadEndsWithCancellation()
    {
        JsonFileImpl impl(QStringLiteral("/nonexistent"));
        impl.answerLater = true;
        QSignalSpy doneSpy(&impl, &LoadableImpl::doneLoading);

        impl.cancelLoad(); // not loading: nothing
        QCOMPARE(impl.cancelCount, 0);

        impl.load();
        impl.cancelLoad();
        QCOMPARE(impl.cancelCount, 1);
        QVERIFY(doneSpy.wait());
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusFailedToLoad);
        QCOMPARE(impl.loadError()->code(), int(ErrorImpl::CodeCanceled));

        impl.pendingDone(nullptr); // the abandoned work answering late changes nothing
        QCoreApplication::sendPostedEvents();
        QCOMPARE(doneSpy.count(), 1);
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusFailedToLoad);
    }

    void heldCompletionsArriveOnRelease()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();

        JsonFileImpl impl(path);
        QSignalSpy doneSpy(&impl, &LoadableImpl::doneLoading);
        TestHooks::holdCompletions();
        impl.load();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(doneSpy.count(), 0);
        QCOMPARE(TestHooks::heldCompletionCount(), 1);
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusLoading);

        TestHooks::releaseCompletions();
        QCOMPARE(doneSpy.count(), 0); // still queued after release
        QVERIFY(doneSpy.wait());
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusLoaded);
    }

    void failNextLoadFailsOneAttempt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();

        auto failure = std::make_shared<ErrorImpl>(ErrorImpl::CodeNetwork);
        TestHooks::failNextLoad(failure);
        JsonFileImpl impl(path);
        QSignalSpy doneSpy(&impl, &LoadableImpl::doneLoading);
        impl.load();
        QVERIFY(doneSpy.wait());
        QCOMPARE(impl.loadError(), failure);

        impl.retryLoad();
        QVERIFY(doneSpy.wait());
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusLoaded);
    }

    void invalidWatcher()
    {
        TaskWatcherImpl watcher;
        QVERIFY(!watcher.isValid());
        QVERIFY(watcher.taskId().isNull());
        QSignalSpy spy(&watcher, &TaskWatcherImpl::taskCompleted);
        QVERIFY(!watcher.cancel());
        watcher.finish();
        QCOMPARE(spy.count(), 0);
    }

    void operationCompletesOnceUnderItsTaskId()
    {
        DoublerImpl impl;
        QSignalSpy resultSpy(&impl, &DoublerImpl::doubleValueCompleted);
        auto first = impl.doubleValue(4);
        auto second = impl.doubleValue(5);
        QVERIFY(first->isValid());
        QVERIFY(first->taskId() != second->taskId());
        QSignalSpy completedSpy(first.get(), &TaskWatcherImpl::taskCompleted);
        QCOMPARE(resultSpy.count(), 0);

        QTRY_COMPARE(resultSpy.count(), 2);
        QCOMPARE(resultSpy.at(0).at(0).toUuid(), first->taskId());
        QCOMPARE(resultSpy.at(0).at(1).toInt(), 8);
        QCOMPARE(resultSpy.at(1).at(1).toInt(), 10);
        QCOMPARE(completedSpy.count(), 1);
        QVERIFY(!first->cancel()); // done: nothing to cancel
        QCOMPARE(completedSpy.count(), 1);
        QCOMPARE(impl.cancelHandlerCalls, 0);
    }

    void cancelledOperationDeliversNothing()
    {
        DoublerImpl impl;
        QSignalSpy resultSpy(&impl, &DoublerImpl::doubleValueCompleted);
        auto watcher = impl.doubleValue(1);
        QSignalSpy completedSpy(watcher.get(), &TaskWatcherImpl::taskCompleted);
        QVERIFY(watcher->cancel());
        QCOMPARE(completedSpy.count(), 1);
        QCOMPARE(impl.cancelHandlerCalls, 1);
        QVERIFY(!watcher->cancel());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(resultSpy.count(), 0);
        QCOMPARE(completedSpy.count(), 1);
    }

    void outcomeArrivesWithoutAnyoneHoldingTheWatcher()
    {
        DoublerImpl impl;
        QSignalSpy resultSpy(&impl, &DoublerImpl::doubleValueCompleted);
        impl.doubleValue(3).reset();
        QVERIFY(resultSpy.wait());
        QCOMPARE(resultSpy.at(0).at(1).toInt(), 6);
    }

    void returnInvalidWatcherNextRefusesOneOperation()
    {
        DoublerImpl impl;
        QSignalSpy resultSpy(&impl, &DoublerImpl::doubleValueCompleted);
        TestHooks::returnInvalidWatcherNext();
        auto refused = impl.doubleValue(1);
        QVERIFY(refused);
        QVERIFY(!refused->isValid());
        auto started = impl.doubleValue(2);
        QVERIFY(started->isValid());
        QVERIFY(resultSpy.wait());
        QCOMPARE(resultSpy.count(), 1);
        QCOMPARE(resultSpy.at(0).at(0).toUuid(), started->taskId());
    }

    void operationEndsWithItsOwner()
    {
        auto *impl = new DoublerImpl;
        auto watcher = impl->doubleValue(1);
        QSignalSpy completedSpy(watcher.get(), &TaskWatcherImpl::taskCompleted);
        delete impl;
        QCOMPARE(completedSpy.count(), 1);
        QVERIFY(!watcher->cancel());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(completedSpy.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMappingCoreAsync)
#include "tst_mappingcore_async.moc"
