#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TestFiles::writeFile;

} // namespace

// Runs the real player program on small app folders made by the test.
class TestPallplay : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QString makeApp(const QString &name, const QByteArray &mainQml, const QByteArray &appInfo = "{}")
    {
        const QString folder = m_home.filePath(QStringLiteral("apps/") + name);
        writeFile(folder + QStringLiteral("/appinfo.json"), appInfo);
        writeFile(folder + QStringLiteral("/iteminfo.json"), R"({"title": "Test App"})");
        writeFile(folder + QStringLiteral("/main.qml"), mainQml);
        return folder;
    }

    struct Run
    {
        int exitCode = -100;
        QProcess::ExitStatus exitStatus = QProcess::NormalExit;
        QString output;
    };

    Run runPlayer(const QStringList &arguments, int timeoutMs = 30000)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(PALLORA_BIN_DIR "/Pallplay"), arguments);
        Run run;
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            run.exitCode = -101;
        } else {
            run.exitCode = process.exitCode();
        }
        run.exitStatus = process.exitStatus();
        run.output = QString::fromLocal8Bit(process.readAll());
        return run;
    }

private slots:
    void initTestCase() { QVERIFY(m_home.isValid()); }

    void startFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no arguments") << QStringList() << 255 << QStringLiteral("Start path not found");
        QTest::newRow("missing folder") << QStringList { QStringLiteral("/nonexistent") } << 255
                                        << QStringLiteral("Start path not found");
        QTest::newRow("unknown option") << QStringList { QStringLiteral("APP"), QStringLiteral("--bogus") }
                                        << 1 << QStringLiteral("Unknown option 'bogus'");
        QTest::newRow("high dpi switch is case-sensitive") << QStringList { QStringLiteral("APP"),
            QStringLiteral("--EnableHighDpi") } << 1 << QStringLiteral("Unknown option 'EnableHighDpi'");
        // Only a folder or a QML file named as the source replaces the start path.
        QTest::newRow("source is a text file")
            << QStringList { QStringLiteral("--enablehighdpi"), QStringLiteral("APP/notes.txt") } << 255
            << QStringLiteral("Start path not found \"--enablehighdpi\"");
    }

    void startFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString app = makeApp(
            QStringLiteral("quits"), "import QtQuick 2.15\nItem { Component.onCompleted: Qt.quit() }");
        writeFile(app + QStringLiteral("/notes.txt"), "not an app");
        arguments.replaceInStrings(QStringLiteral("APP"), app);
        const Run run = runPlayer(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.output.contains(message), qPrintable(run.output.right(1500)));
    }

    // The app reads the player object that the program hands to its QML, then quits.
    void appReadsPlayerAndQuits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("app folder") << QStringList { QStringLiteral("APP") };
        // The first argument names no path; the positional source, the folder, is started instead.
        QTest::newRow("high dpi first")
            << QStringList { QStringLiteral("--enablehighdpi"), QStringLiteral("APP") };
        QTest::newRow("main file") << QStringList { QStringLiteral("APP/main.qml") };
    }

    void appReadsPlayerAndQuits()
    {
        QFETCH(QStringList, arguments);
        const QString app = makeApp(QStringLiteral("frame"), R"(import QtQuick 2.15
Item {
    Component.onCompleted: {
        console.log("frameColor=" + player.frameColor + " version=" + productVersion + " portal=" + player.settings.portalUrl)
        Qt.quit()
    }
})");
        arguments.replaceInStrings(QStringLiteral("APP"), app);
        const Run run = runPlayer(arguments);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output.right(2000)));
        // The app imports no framework module, yet reads the player's settings.
        QVERIFY2(run.output.contains(
                     QStringLiteral("frameColor=#00000102 version=3.2.79 portal=https://www.qelvo.com")),
            qPrintable(run.output.right(2000)));
        // Named before the player is built, so its settings already use the player's own INI store.
        QVERIFY(run.output.contains(
            QStringLiteral("Settings: \"") + m_home.filePath(QStringLiteral(".config/Qelvo/Pallplay.ini"))));
    }

    void failingAppShowsErrorPage()
    {
        // The error page keeps the program running; its completion is the signal to stop it.
        const QString app = makeApp(QStringLiteral("broken"), "import QtQuick 2.15\nItem {\n    width: \n");
        const Run run = runPlayer({ app }, 8000);
        QVERIFY2(
            run.output.contains(QStringLiteral("QQuickView::Error")), qPrintable(run.output.right(2000)));
        QVERIFY(run.output.contains(QStringLiteral("Text: \"file://")));
        QVERIFY(run.output.indexOf(QStringLiteral("QQuickView::Ready"))
            > run.output.indexOf(QStringLiteral("QQuickView::Error")));
    }

    void sampleAppStarts()
    {
        // The sample app runs until its user quits; its start-up line tells it loaded cleanly.
        const Run run = runPlayer({ QStringLiteral(PALLORA_SOURCE_DIR "/examples/hello") }, 8000);
        QVERIFY2(run.output.contains(QStringLiteral("Hello started: Hello Pallora 1.0.3 launch 1")),
            qPrintable(run.output.right(2000)));
        QVERIFY(run.output.contains(QStringLiteral("QQuickView::Ready")));
        for (const char *problem : { "ReferenceError", "TypeError", "QQuickView::Error", "Unable to assign" })
            QVERIFY2(!run.output.contains(QLatin1String(problem)), problem);
    }

    void localeOptionLoadsAppTranslation()
    {
        const QString app = makeApp(QStringLiteral("translated"), R"(import QtQuick 2.15
Item {
    Component.onCompleted: {
        console.log("greeting=" + qsTr("Hello"))
        Qt.quit()
    }
})",
            R"({"translations": {"path": "lang", "fileName": ["app"]}})");
        writeFile(app + QStringLiteral("/lang/app_fr.ts"), R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>main</name>
    <message><source>Hello</source><translation>Bonjour</translation></message>
</context>
</TS>
)");
        QCOMPARE(QProcess::execute(QStringLiteral(LRELEASE_PATH),
                     { QStringLiteral("-silent"), app + QStringLiteral("/lang/app_fr.ts") }),
            0);
        QVERIFY(QFile::exists(app + QStringLiteral("/lang/app_fr.qm")));

        Run run = runPlayer({ app, QStringLiteral("--locale"), QStringLiteral("fr") });
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QStringLiteral("greeting=Bonjour")), qPrintable(run.output.right(2000)));

        run = runPlayer({ app, QStringLiteral("--locale"), QStringLiteral("de") });
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.output.contains(QStringLiteral("greeting=Hello")));
    }

    void translationsListLoadsEveryCatalogue()
    {
        const QString app = makeApp(QStringLiteral("catalogues"), R"(import QtQuick 2.15
Item {
    Component.onCompleted: {
        console.log("texts=" + qsTr("Hello") + "," + qsTr("Goodbye"))
        Qt.quit()
    }
})",
            R"({"translations": [{"path": "lang", "fileName": ["app", "common"]}, {"path": "other"}, "ignored"]})");
        const QList<QPair<QString, QByteArray>> catalogues {
            { QStringLiteral("lang/app_fr_FR"), "<source>Hello</source><translation>Bonjour</translation>" },
            { QStringLiteral("lang/common_fr"),
                "<source>Goodbye</source><translation>Au revoir</translation>" },
            // An entry without "fileName" loads nothing, even where a catalogue would fit.
            { QStringLiteral("other/app_fr_FR"), "<source>Hello</source><translation>Salut</translation>" },
        };
        for (const auto &catalogue : catalogues) {
            const QString ts = app + QLatin1Char('/') + catalogue.first + QStringLiteral(".ts");
            writeFile(ts,
                R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr"><context><name>main</name><message>)"
                    + catalogue.second + "</message></context></TS>\n");
            QCOMPARE(QProcess::execute(QStringLiteral(LRELEASE_PATH), { QStringLiteral("-silent"), ts }), 0);
        }

        const Run run = runPlayer({ app, QStringLiteral("--locale"), QStringLiteral("FR") });
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QStringLiteral("texts=Bonjour,Au revoir")),
            qPrintable(run.output.right(2000)));
        // The catalogue names carry the locale as Qt forms it; Qt's lookup falls back from there.
        QVERIFY(run.output.contains(QStringLiteral("\"app_fr_FR\"")));
        QVERIFY(run.output.contains(QStringLiteral("\"common_fr_FR\"")));
        QVERIFY(!run.output.contains(QStringLiteral("/other\"")));
    }
};

QTEST_GUILESS_MAIN(TestPallplay)
#include "tst_pallplay.moc"
