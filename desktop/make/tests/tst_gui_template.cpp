// The app template filled for a Linux app, built with Debian's qmake in a folder whose path holds a
// blank, and run under Xvfb: window, second start, own options.
#include "Pallbuild.h"
#include "TemplateTable.h"

#include "TestFiles.h"
#include "XWindowTree.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using TestFiles::writeFile;

// Turns the app template into real programs and tests them as running processes. buildProject()
// creates the project, fills in its variables and runs qmake and make, returning the program's
// path or an empty string. initTestCase() uses it once and starts the result as m_first, which
// stays running for the window and second-start tests and is ended in cleanupTestCase(); its
// output gathers in m_firstOutput while the event loop runs. The last test builds a second variant
// with other values in a folder of its own.
class tst_GuiTemplate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showsWindowTitledAfterTheApp();
    void secondStartHandsItsUrlOver();
    void helpListsTheAppsOptions();
    void plainApplicationWithoutSplashOrSingleInstance();

private:
    // Creates, fills and builds a project in `out`; the program's path, empty on failure.
    QString buildProject(const QString &out, const QVariantMap &values);
    QString program() const { return m_out.path() + "/with blank/Output/Linux/x64/DemoQuoteApp"; }

    QTemporaryDir m_out;
    QProcess m_first;
    QByteArray m_firstOutput;
};

void tst_GuiTemplate::initTestCase()
{
    QVERIFY(m_out.isValid());
    const QString app = m_out.filePath("app");
    // The handler's log line is what the second-start and plain-application tests wait for: a link
    // counts as delivered once "Opened " and the link are printed.
    writeFile(app + "/main.qml", R"(
        import QtQuick 2.15
        Rectangle {
            width: 320; height: 200; color: "white"
            signal openUrl(url url)
            onOpenUrl: console.log("Opened " + url)
        })");
    // Quotes, an ampersand and an apostrophe have to come through the generated files unharmed,
    // and an option with an empty name must not break the build.
    writeFile(app + "/appinfo.json", R"({
        "title": "Demo \"Quote\" & App", "mainFile": "main.qml", "urlScheme": "demoscheme",
        "commandLineOptions": [ { "name": "demooption", "description": "The demo's own option" }, { "name": "" } ],
        "display": { "desktop": { "minimumWidth": 200, "windowMode": "normal" } } })");

    QCOMPARE(buildProject(m_out.filePath("with blank"), TemplateTable::linuxApp()), program());
    QVERIFY(QFileInfo(program()).isExecutable());

    // A lock and socket folder of this test's own.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_out.filePath("runtime")));
    QDir().mkpath(m_out.filePath("runtime"));
    // The XDG specification wants the runtime folder open to its owner alone. The variable set
    // above is inherited by the programs started from here on, so it has to be in place before
    // m_first starts.
    QFile::setPermissions(
        m_out.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    m_first.setProcessChannelMode(QProcess::MergedChannels);
    connect(&m_first, &QProcess::readyRead, this, [this] { m_firstOutput += m_first.readAll(); });
    m_first.start(program(), { "-nosplash" });
    QVERIFY(m_first.waitForStarted());
    // The later tests need a first instance that is up; this line in its output is the sign they
    // rely on.
    QTRY_VERIFY_WITH_TIMEOUT(m_firstOutput.contains("Registering urlScheme:"), 60000);
}

void tst_GuiTemplate::cleanupTestCase()
{
    // If the set-up stopped early, there is no process to end.
    if (m_first.state() != QProcess::NotRunning) {
        m_first.terminate();
        m_first.waitForFinished(10000);
    }
}

void tst_GuiTemplate::showsWindowTitledAfterTheApp()
{
    QTRY_VERIFY_WITH_TIMEOUT(xWindowTree().contains("Demo \"Quote\" & App"), 30000);
}

void tst_GuiTemplate::secondStartHandsItsUrlOver()
{
    QProcess second;
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(program(), { "-nosplash", "demoscheme://x" });
    QVERIFY(second.waitForFinished(60000));
    const QByteArray output = second.readAll();
    QVERIFY2(output.contains("Another instance is running, so exiting"), output.constData());
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // Waiting for the second process does not run the event loop, so the first one's output is
    // collected during this retrying check.
    QTRY_VERIFY_WITH_TIMEOUT(m_firstOutput.contains("Opened demoscheme://x"), 30000);
    QCOMPARE(m_first.state(), QProcess::Running);
}

void tst_GuiTemplate::helpListsTheAppsOptions()
{
    QProcess help;
    help.start(program(), { "--help" });
    QVERIFY(help.waitForFinished(60000));
    const QByteArray text = help.readAllStandardOutput();
    QVERIFY2(text.contains("--demooption") && text.contains("The demo's own option"), text.constData());
    QVERIFY(text.contains("--locale"));
    QCOMPARE(help.exitCode(), 0);
}

QString tst_GuiTemplate::buildProject(const QString &out, const QVariantMap &values)
{
    Pallbuild build;
    build.setInputFolder(m_out.filePath("app"));
    build.setOutputFolder(out);
    if (!build.createProject(out, { { "mainFile", "main.qml" } }, Pallbuild::Linux))
        return QString();
    const QString project = out + "/Project";
    // The QML writes the project file itself from the template's copy.
    QFile::copy(":/template/PalloraAppTemplate/PalloraApp.pro", project + "/PalloraApp.pro");
    // Files copied out of Qt resources arrive read-only, so without this fillFolder() could not
    // write the variables into the project file. The copy must also come before that call.
    QFile::setPermissions(project + "/PalloraApp.pro", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    TemplateTable::fillFolder(project, values);

    const QString buildFolder = out + "/Build";
    QDir().mkpath(buildFolder);
    QProcess qmake;
    qmake.setWorkingDirectory(buildFolder);
    qmake.setProcessChannelMode(QProcess::MergedChannels);
    qmake.start("qmake", { "-r", "-spec", "linux-g++", "CONFIG+=release", project + "/PalloraApp.pro" });
    if (!qmake.waitForFinished(120000) || qmake.exitCode() != 0) {
        qWarning() << qmake.readAll();
        return QString();
    }
    QProcess make;
    make.setWorkingDirectory(buildFolder);
    make.setProcessChannelMode(QProcess::MergedChannels);
    // The compile is the toolchain's time: through the compiler cache where there is one, with paths
    // relative to this test's folder so a second run hits.
    QStringList makeArguments { "-j3" };
    if (!QStandardPaths::findExecutable("ccache").isEmpty()) {
        // Variables given on make's command line override the compiler set in the Makefile that
        // qmake wrote.
        makeArguments << "CXX=ccache g++"
                      << "CC=ccache gcc";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The temporary folder has a new name in each run. ccache rewrites paths below this base
        // as relative, and the next setting keeps the working directory out of its hash, so equal
        // sources still hit.
        environment.insert("CCACHE_BASEDIR", m_out.path());
        environment.insert("CCACHE_NOHASHDIR", "1");
        make.setProcessEnvironment(environment);
    }
    make.start("make", makeArguments);
    if (!make.waitForFinished(600000) || make.exitCode() != 0) {
        const QList<QByteArray> lines = make.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.contains("error") || line.contains("Error"))
                qWarning() << line;
        }
        return QString();
    }
    // With the values of linuxApp() this has to equal program(), which initTestCase() compares.
    // Whether the file exists is left to the caller.
    return out + "/Output/Linux/x64/" + values.value("installName").toString();
}

void tst_GuiTemplate::plainApplicationWithoutSplashOrSingleInstance()
{
    // An app that allows several instances and shows no splash: a plain GUI application, no single-instance
    // sources; it opens the link it was started with itself.
    QVariantMap values = TemplateTable::linuxApp();
    // In a qmake project file a # starts a comment, so these values switch off the template lines
    // they head, while the empty values further down leave theirs active. The checks on the
    // Makefile show the effect of both.
    values.insert("singleInstanceMode", "#");
    values.insert("showDesktopSplash", "#");
    values.insert("desktopWidgetSupport", "#");
    values.insert("installName", "PlainApp");
    // And the optional modules Debian has: web engine, Qt Quick Controls 2, Qt Location, the runtime's API
    // line.
    values.insert("usesWebViewModule", "");
    values.insert("usesQtQuick2Controls", "");
    values.insert("usesLocationPlugin", "");
    values.insert("enableVelmoraRuntimeConfig", "");
    const QString plain = buildProject(m_out.filePath("plain app"), values);
    QVERIFY(!plain.isEmpty());
    QFile makefile(m_out.filePath("plain app/Build/Makefile"));
    QVERIFY(makefile.open(QIODevice::ReadOnly));
    const QByteArray rules = makefile.readAll();
    QVERIFY(!rules.contains("qtsingleapplication.o"));
    QVERIFY(!rules.contains("-lQt5Widgets"));
    QVERIFY(rules.contains("-DPALLORA_WEBENGINE_BACKEND") && rules.contains("-DPALLORA_QUICKCONTROLS2"));

    QProcess second;
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(plain, { "demoscheme://y" });
    QVERIFY(second.waitForStarted());
    QByteArray output;
    // readAll() empties the buffer, so each try appends to output; a text that arrives in two
    // pieces is still found.
    QTRY_VERIFY_WITH_TIMEOUT((output += second.readAll()).contains("Opened demoscheme://y"), 60000);
    QVERIFY(!output.contains("App inherits QApplication"));
    second.terminate();
    QVERIFY(second.waitForFinished(30000));
}

QTEST_MAIN(tst_GuiTemplate)
#include "tst_gui_template.moc"
