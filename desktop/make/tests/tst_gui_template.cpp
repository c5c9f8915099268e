// The app template filled for a Linux app, built with Debian's qmake in a folder whose path holds a
// blank, and run under Xvfb: window, second start, own options.
#include "Pallbuild.h"
#include "TemplateTable.h"

#include "TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using TestFiles::writeFile;

class tst_GuiTemplate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showsWindowTitledAfterTheApp();
    void secondStartHandsItsUrlOver();
    void helpListsTheAppsOptions();

private:
    QString program() const { return m_out.path() + "/with blank/Output/Linux/x64/DemoQuoteApp"; }
    QString windowTree();

    QTemporaryDir m_out;
    QProcess m_first;
    QByteArray m_firstOutput;
};

void tst_GuiTemplate::initTestCase()
{
    QVERIFY(m_out.isValid());
    const QString app = m_out.filePath("app");
    writeFile(app + "/main.qml", R"(
        import QtQuick 2.15
        Rectangle {
            width: 320; height: 200; color: "white"
            signal openUrl(url url)
            onOpenUrl: console.log("Opened " + url)
        })");
    writeFile(app + "/appinfo.json", R"({
        "title": "Demo \"Quote\" & App", "mainFile": "main.qml", "urlScheme": "demoscheme",
        "commandLineOptions": [ { "name": "demooption", "description": "The demo's own option" }, { "name": "" } ],
        "display": { "desktop": { "minimumWidth": 200, "windowMode": "normal" } } })");

    const QString out = m_out.filePath("with blank");
    Pallbuild build;
    build.setInputFolder(app);
    build.setOutputFolder(out);
    QVERIFY(build.createProject(out, { { "mainFile", "main.qml" } }, Pallbuild::Linux));
    const QString project = out + "/Project";
    // The QML writes the project file itself from the template's copy.
    QVERIFY(QFile::copy(":/template/PalloraAppTemplate/PalloraApp.pro", project + "/PalloraApp.pro"));
    QFile::setPermissions(project + "/PalloraApp.pro", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    TemplateTable::fillFolder(project, TemplateTable::linuxApp());

    const QString buildFolder = out + "/Build";
    QDir().mkpath(buildFolder);
    QProcess qmake;
    qmake.setWorkingDirectory(buildFolder);
    qmake.setProcessChannelMode(QProcess::MergedChannels);
    qmake.start("qmake", { "-r", "-spec", "linux-g++", "CONFIG+=release", project + "/PalloraApp.pro" });
    QVERIFY(qmake.waitForFinished(120000));
    QVERIFY2(qmake.exitCode() == 0, qmake.readAll().constData());

    QProcess make;
    make.setWorkingDirectory(buildFolder);
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start("make", { "-j2" });
    QVERIFY(make.waitForFinished(600000));
    if (make.exitCode() != 0) {
        QByteArray errors;
        const QList<QByteArray> lines = make.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.contains("error") || line.contains("Error"))
                errors += line + '\n';
        }
        QFAIL(errors.constData());
    }
    QVERIFY(QFileInfo(program()).isExecutable());

    // A lock and socket folder of this test's own.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_out.filePath("runtime")));
    QDir().mkpath(m_out.filePath("runtime"));
    QFile::setPermissions(
        m_out.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    m_first.setProcessChannelMode(QProcess::MergedChannels);
    connect(&m_first, &QProcess::readyRead, this, [this] { m_firstOutput += m_first.readAll(); });
    m_first.start(program(), { "-nosplash" });
    QVERIFY(m_first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_firstOutput.contains("Registering urlScheme:"), 60000);
}

void tst_GuiTemplate::cleanupTestCase()
{
    if (m_first.state() != QProcess::NotRunning) {
        m_first.terminate();
        m_first.waitForFinished(10000);
    }
}

QString tst_GuiTemplate::windowTree()
{
    QProcess xwininfo;
    xwininfo.start("xwininfo", { "-root", "-tree" });
    xwininfo.waitForFinished(10000);
    return QString::fromUtf8(xwininfo.readAllStandardOutput());
}

void tst_GuiTemplate::showsWindowTitledAfterTheApp()
{
    QTRY_VERIFY_WITH_TIMEOUT(windowTree().contains("Demo \"Quote\" & App"), 30000);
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

QTEST_MAIN(tst_GuiTemplate)
#include "tst_gui_template.moc"
