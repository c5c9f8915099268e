/*
 * Runs small shell scripts and cat through the three ways of starting a program and compares
 * output, exit data, signals and log messages. Tests of AppProcess attach spies or a recorder,
 * start the program and let the event loop run until a signal comes; tests of SynchronousProcess
 * look at the object as soon as start returns, since it blocks. The detached cases have no signal
 * to wait for and watch for a file that the program leaves behind. The scripts need /bin/sh and
 * /bin/cat, and one test needs Linux's /proc.
 */
#include "AppProcess.h"
#include "LogCapture.h"
#include "Pallforge.h"
#include "SynchronousProcess.h"
#include "TestFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <memory>

namespace {

const QString kShell = QStringLiteral("/bin/sh");

// The signals of a Process in the order they came, output and error output with their text.
class ProcessRecorder : public QObject
{
public:
    // Create it before starting the process, or early signals may be missed. The recorder is the
    // context of the connections, so they end with it, and it needs no Q_OBJECT because it has
    // only lambdas and no signals or slots of its own.
    explicit ProcessRecorder(AppProcess *process)
    {
        connect(process, &AppProcess::started, this, [this] { events << QStringLiteral("started"); });
        // Called once for each piece of text. The pieces are joined in output, while events gets
        // one entry per piece, so the number of entries depends on how the reads fell.
        connect(process, &AppProcess::standardOutput, this, [this](const QString &text) {
            events << QStringLiteral("output");
            output += text;
        });
        connect(process, &AppProcess::standardError, this, [this](const QString &text) {
            events << QStringLiteral("error");
            error += text;
        });
        connect(process, &AppProcess::finished, this, [this] { events << QStringLiteral("finished"); });
        connect(
            process, &AppProcess::exitCodeChanged, this, [this] { events << QStringLiteral("exitCode"); });
        connect(process, &AppProcess::exitStatusChanged, this,
            [this] { events << QStringLiteral("exitStatus"); });
    }

    QStringList events;
    QString output;
    QString error;
};

// Signal 0 delivers nothing and only asks whether the process is there. Errors other than ESRCH,
// such as a missing permission, still mean that it exists. An ended process that its parent has
// not yet collected counts as existing too.
bool processExists(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

// The program runners of the tools: Process, SynchronousProcess and the Pallforge functions, on real
// programs.
class TestProcesses : public QObject
{
    Q_OBJECT

private slots:
    void processDeliversOutputBeforeFinished_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("exitCode");

        // The shell's printf turns the octal escapes 303 and 251 into the bytes C3 A9, which are é
        // in UTF-8. The expected text therefore also checks the decoding.
        QTest::newRow("both channels, exit 3")
            << QStringLiteral("printf 'h\\303\\251llo'; printf err >&2; exit 3") << QStringLiteral("héllo")
            << QStringLiteral("err") << 3;
        QTest::newRow("output only") << QStringLiteral("echo done") << QStringLiteral("done\n") << QString()
                                     << 0;
        QTest::newRow("nothing, exit 1") << QStringLiteral("exit 1") << QString() << QString() << 1;
    }

    void processDeliversOutputBeforeFinished()
    {
        QFETCH(QString, script);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QFETCH(int, exitCode);

        AppProcess process;
        ProcessRecorder recorder(&process);
        // Set up before the start, so that the end of a very short program is not missed.
        QSignalSpy finished(&process, &AppProcess::finished);
        process.start(kShell, { QStringLiteral("-c"), script });
        QVERIFY(finished.wait(10000));

        QCOMPARE(recorder.output, output);
        QCOMPARE(recorder.error, error);
        QCOMPARE(process.exitCode(), exitCode);
        QCOMPARE(process.exitStatus(), AppProcess::NormalExit);
        QCOMPARE(process.state(), AppProcess::NotRunning);
        // Every piece of text comes before the end, which is told in this order.
        QCOMPARE(recorder.events.first(), QStringLiteral("started"));
        // Only the first and the last three events are fixed, as the number of text pieces between
        // them may vary. The silent script gives exactly started, finished, exitCode, exitStatus.
        // The exit code is signalled even if it is 0, as in the "output only" row.
        QCOMPARE(recorder.events.mid(recorder.events.size() - 3),
            (QStringList {
                QStringLiteral("finished"), QStringLiteral("exitCode"), QStringLiteral("exitStatus") }));
    }

    // Many reads: a character split between two of them stays whole, and nothing is lost.
    void processLargeOutputArrivesWhole()
    {
        QTemporaryDir dir;
        // Six bytes do not divide the usual buffer sizes. A read of 65536 bytes, for example,
        // would hold 10922 whole patterns and 4 bytes more, which ends inside the ✓.
        const QString pattern = QStringLiteral("é✓a"); // 2 + 3 + 1 bytes
        const QString text = pattern.repeated(50000);
        const QString path = dir.filePath(QStringLiteral("big.txt"));
        TestFiles::writeFile(path, text.toUtf8());
        // 50000 times 6 bytes. This makes sure that the file itself is complete before the process
        // is blamed for missing text.
        QCOMPARE(QFileInfo(path).size(), 300000);

        AppProcess process;
        ProcessRecorder recorder(&process);
        QSignalSpy finished(&process, &AppProcess::finished);
        // With sh -c, the first argument after the script becomes $0, so the path reaches the
        // script without being quoted into it.
        process.start(kShell, { QStringLiteral("-c"), QStringLiteral("cat \"$0\"; cat \"$0\" >&2"), path });
        QVERIFY(finished.wait(20000));
        // The sizes are compared first because they read well in a failure message; QVERIFY then
        // keeps the long texts out of it.
        QCOMPARE(recorder.output.size(), text.size());
        QVERIFY(recorder.output == text);
        QVERIFY(recorder.error == text);
    }

    // The program is taken as given: a path with blanks is one program.
    void processProgramIsNotSplitAtBlanks()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("my tool"));
        // The script prints how many arguments it got, which shows whether a blank was taken as a
        // separator.
        TestFiles::writeFile(program, "#!/bin/sh\necho \"ran $#\"\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        AppProcess process;
        ProcessRecorder recorder(&process);
        QSignalSpy finished(&process, &AppProcess::finished);
        process.start(program);
        QVERIFY(finished.wait(10000));
        // Split at the blank, the command would be a program ending in "my" with the argument
        // "tool", and nothing would print "ran 0".
        QCOMPARE(recorder.output, QStringLiteral("ran 0\n"));

        SynchronousProcess synchronous;
        synchronous.start(program, { QStringLiteral("a b") });
        // The argument "a b" must arrive whole; split, it would give "ran 2".
        QCOMPARE(synchronous.standardOutput(), QStringLiteral("ran 1\n"));
    }

    void processFailsToStart()
    {
        AppProcess process;
        QSignalSpy started(&process, &AppProcess::started);
        QSignalSpy errorChanged(&process, &AppProcess::errorChanged);
        process.start(QStringLiteral("/nonexistent/program"));
        // Polling the count works whether the error is signalled within start() or later from the
        // event loop; waiting on the spy would miss the first case.
        QTRY_COMPARE_WITH_TIMEOUT(errorChanged.count(), 1, 10000);
        QCOMPARE(process.error(), AppProcess::FailedToStart);
        QCOMPARE(started.count(), 0);
        // There is no running program to let go of, so detach() has to refuse.
        QVERIFY(!process.detach());
    }

    void processPropertySetters()
    {
        AppProcess process;
        QSignalSpy programChanged(&process, &AppProcess::programChanged);
        QSignalSpy argumentsChanged(&process, &AppProcess::argumentsChanged);
        QSignalSpy folderChanged(&process, &AppProcess::workingDirectoryChanged);

        const QStringList arguments { QStringLiteral("-c"), QStringLiteral("exit 0") };
        process.setProgram(kShell);
        process.setArguments(arguments);
        process.setWorkingDirectory(QStringLiteral("/"));
        QCOMPARE(programChanged.count(), 1);
        QCOMPARE(argumentsChanged.count(), 1);
        QCOMPARE(folderChanged.count(), 1);

        // Equal values emit nothing.
        process.setProgram(kShell);
        // A newly built list with the same content, so it is the values that must be compared.
        process.setArguments(QStringList { QStringLiteral("-c"), QStringLiteral("exit 0") });
        process.setWorkingDirectory(QStringLiteral("/"));
        QCOMPARE(programChanged.count(), 1);
        QCOMPARE(argumentsChanged.count(), 1);
        QCOMPARE(folderChanged.count(), 1);

        // start() runs what was set, without notifications; start(command, arguments) always notifies.
        QSignalSpy finished(&process, &AppProcess::finished);
        process.start();
        // Each run is waited for, so that the next start does not meet a process that is still
        // running.
        QVERIFY(finished.wait(10000));
        QCOMPARE(programChanged.count(), 1);
        process.start(kShell, arguments);
        QVERIFY(finished.wait(10000));
        QCOMPARE(programChanged.count(), 2);
        QCOMPARE(argumentsChanged.count(), 2);
        // The folder is notified as well, although this start was given none, and the folder set
        // earlier stays in place.
        QCOMPARE(folderChanged.count(), 2);
        QCOMPARE(process.workingDirectory(), QStringLiteral("/"));
    }

    // A detached program outlives its object, also when it writes after the object is gone.
    void detachedProcessOutlivesItsObject()
    {
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("marker"));
        qint64 pid = 0;
        {
            AppProcess process;
            QSignalSpy started(&process, &AppProcess::started);
            // The script stops at read until a line comes in, so it cannot finish before the test
            // lets it. Afterwards it writes to both output channels and creates the marker last,
            // which it reaches only if those writes did not end it.
            process.start(kShell,
                { QStringLiteral("-c"), QStringLiteral("read line; echo late; echo more >&2; touch \"$0\""),
                    marker });
            QVERIFY(process.detach());
            // The test has run no event loop of its own since start(), so the signal must have
            // come during start() or detach().
            QCOMPARE(started.count(), 1);
            // Noted while the object exists, as the program can be found only by its id later on.
            pid = process.processId();
            QVERIFY(pid > 0);
            QCOMPARE(process.state(), AppProcess::NotRunning);
        }
        // The program is still there and only now goes on.
        QVERIFY(processExists(pid));
        QVERIFY(!QFile::exists(marker));
        // The object that held the other end of the input is gone, so the test reaches the
        // program's standard input through /proc. The line break written there is what lets read
        // return.
        QFile input(QStringLiteral("/proc/%1/fd/0").arg(pid));
        QVERIFY(input.open(QIODevice::WriteOnly));
        input.write("go\n");
        input.close();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    }

    void synchronousProcessRunsToItsEnd_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("exitCode");

        QTest::newRow("input echoed as UTF-8")
            << QStringLiteral("/bin/cat") << QStringList() << QStringLiteral("héllo ✓")
            << QStringLiteral("héllo ✓") << QString() << 0;
        // The write channel is closed also without input, so cat ends.
        QTest::newRow("empty input") << QStringLiteral("/bin/cat") << QStringList() << QString() << QString()
                                     << QString() << 0;
        QTest::newRow("error output and exit code")
            << kShell
            << QStringList { QStringLiteral("-c"), QStringLiteral("echo out; echo fehl >&2; exit 7") }
            << QString() << QStringLiteral("out\n") << QStringLiteral("fehl\n") << 7;
    }

    void synchronousProcessRunsToItsEnd()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QFETCH(int, exitCode);

        Pallforge pallforge;
        // JavaScript ownership would let a QML engine collect the object. No engine is involved
        // here, so the unique_ptr deletes it.
        std::unique_ptr<SynchronousProcess> process(pallforge.runSynchronous(program, arguments, input));
        QCOMPARE(QQmlEngine::objectOwnership(process.get()), QQmlEngine::JavaScriptOwnership);
        // Checked straight after the call without any waiting: the program has already ended when
        // runSynchronous returns.
        QCOMPARE(process->state(), SynchronousProcess::NotRunning);
        QCOMPARE(process->standardOutput(), output);
        QCOMPARE(process->standardError(), error);
        QCOMPARE(process->exitCode(), exitCode);
        QCOMPARE(process->exitStatus(), SynchronousProcess::NormalExit);
        QCOMPARE(process->standardInput(), input);
    }

    void synchronousProcessSignalsBeforeReturning()
    {
        SynchronousProcess process;
        QStringList events;
        connect(&process, &SynchronousProcess::started, this, [&] { events << QStringLiteral("started"); });
        connect(&process, &SynchronousProcess::finished, this, [&] { events << QStringLiteral("finished"); });
        // The handler reads the property instead of an argument, so the text must already be
        // stored when the change is signalled.
        connect(&process, &SynchronousProcess::standardOutputChanged, this,
            [&] { events << QStringLiteral("output:") + process.standardOutput(); });
        process.start(kShell, { QStringLiteral("-c"), QStringLiteral("echo hi") });
        // finished comes before the output is announced, so a handler that needs the text should
        // follow standardOutputChanged. The list is complete when start returns, without an event
        // loop.
        QCOMPARE(events,
            (QStringList {
                QStringLiteral("started"), QStringLiteral("finished"), QStringLiteral("output:hi\n") }));
    }

    // A program that outruns the finish time-out is ended before start returns.
    void synchronousProcessTimeoutEndsTheProgram()
    {
        LogCapture log;
        SynchronousProcess process;
        qint64 pid = 0;
        // start() blocks until the end, so the signal is the way to learn the id while the program
        // is running.
        connect(&process, &SynchronousProcess::processIdChanged, this, [&] { pid = process.processId(); });
        process.setTimeout(400);

        QElapsedTimer timer;
        timer.start();
        // exec replaces the shell by sleep under the same process id. Without it, ending the shell
        // could leave sleep running as a separate process.
        process.start(kShell, { QStringLiteral("-c"), QStringLiteral("echo early; exec sleep 2") });
        // The limit lies between the time-out of 400 ms and the 2 seconds of sleep: staying below
        // it shows that the program was cut short, with room for a slow machine.
        QVERIFY2(timer.elapsed() < 1800, qPrintable(QString::number(timer.elapsed())));

        QVERIFY(pid > 0);
        // The process must be collected as well as ended, since a zombie would still be found.
        QVERIFY(!processExists(pid));
        QCOMPARE(process.state(), SynchronousProcess::NotRunning);
        QCOMPARE(process.exitStatus(), SynchronousProcess::CrashExit);
        // Ending the program by force gives CrashExit, but the error must remain Timedout and not
        // turn into a crash.
        QCOMPARE(process.error(), SynchronousProcess::Timedout);
        // "early" was written before the time-out, yet a run that timed out hands over no output.
        QCOMPARE(process.standardOutput(), QString());
        QCOMPARE(process.standardError(), QString());
        QCOMPARE(log.matching(QStringLiteral("waitForFinished error")).size(), 1);
        QVERIFY(!log.contains(QStringLiteral("QProcess::Crashed")));

        // The next run starts clean.
        process.setTimeout(-1);
        process.start(kShell, { QStringLiteral("-c"), QStringLiteral("echo again") });
        // UnknownError is also the value that stands for no error, so the Timedout of the previous
        // run must have been cleared.
        QCOMPARE(process.error(), SynchronousProcess::UnknownError);
        QCOMPARE(process.standardOutput(), QStringLiteral("again\n"));
    }

    void synchronousProcessFailsToStart()
    {
        LogCapture log;
        SynchronousProcess process;
        QSignalSpy started(&process, &SynchronousProcess::started);
        process.start(QStringLiteral("/nonexistent/program"));
        // Known as soon as start returns, so no polling is needed as it is for AppProcess.
        QCOMPARE(process.error(), SynchronousProcess::FailedToStart);
        QCOMPARE(started.count(), 0);
        QCOMPARE(log.matching(QStringLiteral("waitForStarted error")).size(), 1);
        QVERIFY(log.contains(QStringLiteral("critical|")));
    }

    void runStartsAndHandsOver()
    {
        Pallforge pallforge;
        std::unique_ptr<AppProcess> process(
            pallforge.run(kShell, { QStringLiteral("-c"), QStringLiteral("echo ran") }));
        QCOMPARE(QQmlEngine::objectOwnership(process.get()), QQmlEngine::JavaScriptOwnership);
        // An object with a parent would not be collected by the QML engine, even with JavaScript
        // ownership.
        QVERIFY(process->parent() == nullptr);
        // The program has already been started, so started may have passed. Its text has not been
        // lost, because it is delivered by the event loop, which first runs in the wait below.
        ProcessRecorder recorder(process.get());
        QSignalSpy finished(process.get(), &AppProcess::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(recorder.output, QStringLiteral("ran\n"));
    }

    void runDetachedGivesTheProgramsId()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        Pallforge pallforge;
        // $$ is the shell's own id. The script writes it to a second file and then renames that
        // one, so the awaited file appears with its content complete; written directly, it could
        // be read while still empty.
        const quint64 pid = pallforge.runDetached(kShell,
            { QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0.tmp\"; mv \"$0.tmp\" \"$0\""), pidFile },
            dir.path());
        QVERIFY(pid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 10000);
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Trimming removes the line break from echo. Unreadable text would give 0, which cannot
        // equal the id checked above.
        QCOMPARE(file.readAll().trimmed().toULongLong(), pid);
    }

    void runDetachedFailures_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        // The end of the expected log line, with the program, arguments and folder as they are
        // printed.
        QTest::addColumn<QString>("message");

        QTest::newRow("missing program")
            << QStringLiteral("/nonexistent") << QStringList() << QString()
            << QStringLiteral(
                   "Error starting detached command: /nonexistent arguments: () workingDirectory:");
        // Qt would run it in the tool's folder instead.
        QTest::newRow("missing working folder")
            << kShell << QStringList { QStringLiteral("-c"), QStringLiteral("exit 0") }
            << QStringLiteral("/nonexistent/folder")
            << QStringLiteral(
                   "Error starting detached command: /bin/sh arguments: (-c, exit 0) workingDirectory: "
                   "/nonexistent/folder");
    }

    void runDetachedFailures()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(QString, message);

        LogCapture log;
        Pallforge pallforge;
        QCOMPARE(pallforge.runDetached(program, arguments, folder), quint64(0));
        // Matches on the fixed beginning of the message, so a second warning with other details
        // would be counted too.
        const QStringList warnings = log.matching(QStringLiteral("Error starting detached command:"));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(QStringLiteral("Terrik.Pallforge.Core|warning|")),
            qPrintable(warnings.first()));
        // Trimmed because an empty folder can leave a blank at the end of the line, while the
        // expected text of the first row stops at the colon.
        QVERIFY2(warnings.first().trimmed().endsWith(message), qPrintable(warnings.first()));
    }
};

// Supplies the application object that the event loops of the spies and the process notifications
// depend on.
QTEST_MAIN(TestProcesses)
#include "tst_processes.moc"
