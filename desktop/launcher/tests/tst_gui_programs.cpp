// The built programs under Xvfb: each shows its window whatever its command line, Pallora logs its
// start-up and handles the splash options, and the desktop entry makes it the handler of its links.
// Every program runs with its own home and XDG folders and, where the system allows, in a network
// namespace with no way out.
#include "TestPaths.h"
#include "TestXdg.h"
#include "XWindowTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Milliseconds for each single wait.
const int programTimeout = 30000;

QString binPath(const QString &program)
{
    return TestPaths::binDir() + QStringLiteral("/") + program;
}

// The static result means unshare is tried once per run, however many programs are started. A
// missing unshare gives a negative number and so counts as no isolation.
bool canIsolateNetwork()
{
    static const int result
        = QProcess::execute(QStringLiteral("unshare"), { QStringLiteral("-n"), QStringLiteral("true") });
    return result == 0;
}

} // namespace

// Each test starts real programs and judges them from outside, by the X window tree, their output
// and their exit code. The tests share one home folder, so what one program stores there is still
// present for the next.
class tst_GuiPrograms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsWindow_data();
    void showsWindow();
    void palloraStartUp_data();
    void palloraStartUp();
    void urlSchemeRegistration();
    void noDisplay_data();
    void noDisplay();

private:
    // Starts a program; its output collects into the process's channels.
    std::unique_ptr<QProcess> start(const QString &program, const QStringList &arguments);
    void stop(QProcess *process);

    QTemporaryDir m_home;
};

// Runs before all other tests. A failure or skip here keeps every one of them from running,
// noDisplay included.
void tst_GuiPrograms::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The programs started here share their sign-in state under the test's key, never a user's session.
    QVERIFY(qEnvironmentVariableIsSet("PALLORA_SHARED_DATA_KEY"));
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("Needs an X display (run under xvfb-run)");
}

// Returns without waiting, so callers have to check that the process started. The caller owns it,
// and destroying a QProcess that still runs kills it.
std::unique_ptr<QProcess> tst_GuiPrograms::start(const QString &program, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // palloraStartUp searches the log for messages, so debug output of the default category is
    // switched on whatever rules the surrounding session sets.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.debug=true"));
    // The window has to appear on the X display, which an inherited platform such as offscreen
    // would prevent.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process->setProcessEnvironment(env);
    // Without a fork option unshare replaces itself with the program, so the state, signals and
    // output of this QProcess are the program's own. The arguments are the same both ways.
    if (canIsolateNetwork())
        process->start(
            QStringLiteral("unshare"), QStringList { QStringLiteral("-n"), binPath(program) } + arguments);
    else
        process->start(binPath(program), arguments);
    return process;
}

// Asks the program to end and kills it after ten seconds. The QProcess object stays valid, so
// callers can still read the remaining output afterwards.
void tst_GuiPrograms::stop(QProcess *process)
{
    process->terminate();
    if (!process->waitForFinished(10000)) {
        process->kill();
        process->waitForFinished(10000);
    }
}

// Options that usually print and exit (--help, --version), an unknown one (--foo) and an
// upper-case value must all still lead to the window. For MAXIMIZED only the window's presence is
// checked, not its size.
void tst_GuiPrograms::showsWindow_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("title");
    QTest::newRow("Pallora") << "Pallora" << QStringList { "-nosplash" } << "Pallora for Terrik";
    QTest::newRow("Pallconf") << "Pallconf" << QStringList() << "Pallora Settings";
    QTest::newRow("Pallconf --help") << "Pallconf" << QStringList { "--help" } << "Pallora Settings";
    QTest::newRow("Pallship --version") << "Pallship" << QStringList { "--version" } << "Pallora Upload";
    QTest::newRow("Pallterm --foo") << "Pallterm" << QStringList { "--foo" } << "Pallora Console";
    QTest::newRow("Pallterm --show MAXIMIZED")
        << "Pallterm" << QStringList { "--show", "MAXIMIZED" } << "Pallora Console";
}

void tst_GuiPrograms::showsWindow()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, title);
    auto process = start(program, arguments);
    QVERIFY(process->waitForStarted());
    // With the quotes the title has to match as a whole; a longer title that merely contains these
    // words is not accepted.
    const QString quoted = QLatin1Char('"') + title + QLatin1Char('"');
    // The wait also ends when the program exits, so a failed start does not use up the full
    // timeout. The check after it tells the two cases apart and prints the program's error output.
    QTRY_VERIFY_WITH_TIMEOUT(
        xWindowTree().contains(quoted) || process->state() == QProcess::NotRunning, programTimeout);
    QVERIFY2(process->state() == QProcess::Running, process->readAllStandardError().constData());
    // Stopping first makes sure the output read next is complete.
    stop(process.get());
    // Help and version print nothing: the parser never ends or prints on its own.
    QCOMPARE(process->readAllStandardOutput(), QByteArray());
}

// The two rows differ in the dash count as well as the case: one dash suppresses the splash
// screen, two dashes leave it on.
void tst_GuiPrograms::palloraStartUp_data()
{
    QTest::addColumn<QString>("splashArgument");
    QTest::addColumn<bool>("splash");
    QTest::newRow("-NoSplash") << "-NoSplash" << false;
    QTest::newRow("--nosplash") << "--nosplash" << true;
}

void tst_GuiPrograms::palloraStartUp()
{
    QFETCH(QString, splashArgument);
    QFETCH(bool, splash);
    auto process = start(QStringLiteral("Pallora"), { splashArgument });
    QByteArray log;
    // Reading empties the process's buffer, so each try appends to log; otherwise messages from
    // earlier tries would be lost. The URL scheme message marks the point where start-up has come
    // far enough.
    QTRY_VERIFY_WITH_TIMEOUT((log += process->readAllStandardError()).contains("Registering urlScheme:")
            || process->state() == QProcess::NotRunning,
        programTimeout);
    stop(process.get());
    // Collects what was written between the last try and the end of the program.
    log += process->readAllStandardError();
    QVERIFY2(log.contains("Initializing application"), log.constData());
    // QDebug prints strings in quotes, so the expected text contains them. Pallora has to report
    // the folder it was started from as its tools path.
    QVERIFY(log.contains("toolsPath \"" + QDir(TestPaths::binDir()).absolutePath().toUtf8() + "\""));
    QVERIFY(log.contains("Registering urlScheme: \"terrik-pallora\""));
    // Checks both directions: the message has to be present in one row and absent in the other.
    QCOMPARE(log.contains("Showing splash screen"), splash);
}

// Goes the whole way of a link: the desktop entry is valid, the script registers it, the system
// names it as the handler, and opening a link starts Pallora. Each step relies on the one before.
void tst_GuiPrograms::urlSchemeRegistration()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        QSKIP("xdg-utils is not installed");
    const QString entry = TestPaths::binDir() + QStringLiteral("/../share/applications/pallora.desktop");
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), { entry });
    QVERIFY(validate.waitForFinished(programTimeout));
    // A valid entry gives exit code 0 and no output; the empty output also rules out mere
    // warnings.
    QCOMPARE(validate.exitCode(), 0);
    QCOMPARE(validate.readAllStandardOutput(), QByteArray());

    // The script, the handler query and the opened link all use this environment, so they see the
    // same registration, and it is made under the test's home.
    QProcessEnvironment env = TestXdg::session(
        QProcessEnvironment::systemEnvironment(), m_home.path(), m_home.filePath(QStringLiteral("system")));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));

    QProcess script;
    script.setProcessEnvironment(env);
    // The script gets the folder above bin, the one that also contains share/applications.
    script.start(TestPaths::sourceDir() + QStringLiteral("/scripts/register-url-scheme.sh"),
        { TestPaths::binDir() + QStringLiteral("/..") });
    QVERIFY(script.waitForFinished(programTimeout));
    QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
    // The script has to put a copy of the entry in the data folder of the test's home.
    QVERIFY(QFile::exists(m_home.filePath(QStringLiteral("data/applications/pallora.desktop"))));

    // Desktop systems look up the program for a link scheme under the MIME type x-scheme-handler/
    // followed by the scheme.
    QCOMPARE(TestXdg::defaultHandler(env, QStringLiteral("x-scheme-handler/terrik-pallora"), programTimeout),
        QByteArray("pallora.desktop"));

    // xdg-open starts the built Pallora with the link, which reaches setOpenUrl.
    const QByteArray log = TestXdg::openLink(
        env, QStringLiteral("terrik-pallora://ann@127.0.0.1?id=abc"), "setOpenUrl", programTimeout);
    // The link has to arrive unchanged, with its user, host and query.
    QVERIFY2(log.contains("QUrl(\"terrik-pallora://ann@127.0.0.1?id=abc\")"), log.constData());
}

// Without a display each program says so in one line and ends with 1, where Qt would abort.
void tst_GuiPrograms::noDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("Pallora") << "Pallora" << QStringList { "-nosplash" };
    QTest::newRow("Pallconf") << "Pallconf" << QStringList { m_home.path() };
    QTest::newRow("Pallship") << "Pallship" << QStringList();
    QTest::newRow("Pallterm") << "Pallterm" << QStringList();
}

// Does not use start(), which would keep the display variables. The program ends on its own, so
// stop() is not needed either.
void tst_GuiPrograms::noDisplay()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removes each variable through which Qt could still find a display or be told to use another
    // platform.
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(env);
    process.start(binPath(program), arguments);
    QVERIFY(process.waitForFinished(programTimeout));
    // An abort would be reported as a crash, and the exit code would then mean nothing, so the
    // kind of exit is checked first.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // trimmed() has removed the final line break, so no remaining break means exactly one line.
    QCOMPARE(errors.count(QLatin1Char('\n')), 0);
    QVERIFY2(errors.startsWith(QStringLiteral("No display: ") + program), qPrintable(errors));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

// The test itself runs without a GUI application, so it can start where no display exists and skip
// with a message.
QTEST_GUILESS_MAIN(tst_GuiPrograms)
#include "tst_gui_programs.moc"
