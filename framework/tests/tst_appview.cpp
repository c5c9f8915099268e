/*
 * Creates AppView objects inside the test process and checks the state that loadApplet leaves
 * behind: status, root object, context properties, source and minimum size. makeApp writes the app
 * folders into one shared temporary folder, and mainQml gives each root item a label that tells
 * which QML file was loaded. The remaining tests cover how import paths are resolved and ordered,
 * and how fromErrors turns QML errors into variant maps.
 */
#include "AppView.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TestFiles::writeFile;

// The label is pasted into the QML string as it is, so it has to be free of quotes, backslashes
// and line breaks.
QByteArray mainQml(const QByteArray &label)
{
    return "import QtQuick 2.15\nItem { property string label: \"" + label + "\" }\n";
}

} // namespace

// The app view without a player: loading, reloading, the desktop minimum size and import paths.
class TestAppView : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Both name and content come from the caller; using a name twice in one run would mix two apps
    // in one folder.
    QString makeApp(const QString &name, const QByteArray &appInfo, const QByteArray &main)
    {
        const QString folder = m_dir.filePath(name);
        writeFile(folder + QStringLiteral("/appinfo.json"), appInfo);
        writeFile(folder + QStringLiteral("/iteminfo.json"), "{}");
        writeFile(folder + QStringLiteral("/main.qml"), main);
        return folder;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void reloadSeesChangedFiles()
    {
        const QString app = makeApp(QStringLiteral("reload"), "{}", mainQml("first"));
        AppView view(nullptr);
        QVERIFY(view.loadApplet(app));
        QCOMPARE(view.status(), QQuickView::Ready);
        QCOMPARE(view.rootObject()->property("label").toString(), QStringLiteral("first"));
        QCOMPARE(view.rootContext()->contextProperty(QStringLiteral("productVersion")).toString(),
            QStringLiteral("3.2.79"));
        QCOMPARE(view.rootContext()->contextProperty(QStringLiteral("buildNum")).toString(),
            QStringLiteral("3.2.79"));

        writeFile(app + QStringLiteral("/main.qml"), mainQml("second"));
        // The path is the same as before, and a QML engine keeps compiled components by URL. The
        // label "second" shows that loadApplet does not settle for the cached one.
        QVERIFY(view.loadApplet(app));
        QCOMPARE(view.status(), QQuickView::Ready);
        QCOMPARE(view.rootObject()->property("label").toString(), QStringLiteral("second"));
    }

    void namedQmlFileRuns()
    {
        // The folder ends up with three QML files, each with its own label. A path to a QML file
        // runs that file, here app.qml; the folder path runs the mainFile from appinfo.json,
        // other.qml, in preference to main.qml.
        const QString app = makeApp(QStringLiteral("named"), R"({"mainFile": "other.qml"})", mainQml("main"));
        writeFile(app + QStringLiteral("/other.qml"), mainQml("other"));
        writeFile(app + QStringLiteral("/app.qml"), mainQml("app"));
        AppView view(nullptr);

        QVERIFY(view.loadApplet(app + QStringLiteral("/app.qml")));
        QCOMPARE(view.status(), QQuickView::Ready);
        QCOMPARE(view.rootObject()->property("label").toString(), QStringLiteral("app"));

        QVERIFY(view.loadApplet(app));
        QCOMPARE(view.status(), QQuickView::Ready);
        QCOMPARE(view.rootObject()->property("label").toString(), QStringLiteral("other"));
    }

    void notAnApp()
    {
        const QString app = makeApp(QStringLiteral("shown"), "{}", mainQml("shown"));
        const QString plainFolder = m_dir.filePath(QStringLiteral("plain"));
        QVERIFY(QDir().mkpath(plainFolder));

        AppView view(nullptr);
        // A successful load has to come first, otherwise the empty source and missing root object
        // below would say nothing about unloading.
        QVERIFY(view.loadApplet(app));
        QVERIFY(view.rootObject());
        // The shown app is unloaded even though nothing takes its place.
        QVERIFY(!view.loadApplet(plainFolder));
        QVERIFY(view.source().isEmpty());
        QVERIFY(!view.rootObject());
    }

    void minimumSize_data()
    {
        QTest::addColumn<QByteArray>("appInfo");
        QTest::addColumn<QSize>("minimum");
        // The view starts with a minimum of 10 x 20, so that "left alone" shows.
        QTest::newRow("width only") << QByteArray(R"({"display": {"desktop": {"minimumWidth": 800}}})")
                                    << QSize(800, 20);
        QTest::newRow("height only") << QByteArray(R"({"display": {"desktop": {"minimumHeight": 600}}})")
                                     << QSize(10, 600);
        QTest::newRow("both") << QByteArray(
            R"({"display": {"desktop": {"minimumWidth": 800, "minimumHeight": 600}}})")
                              << QSize(800, 600);
        // Zero is treated like an absent entry: the width stays at 10 and is not lowered to 0.
        QTest::newRow("zero is no minimum")
            << QByteArray(R"({"display": {"desktop": {"minimumWidth": 0}}})") << QSize(10, 20);
        QTest::newRow("no display") << QByteArray("{}") << QSize(10, 20);
    }

    void minimumSize()
    {
        QFETCH(QByteArray, appInfo);
        QFETCH(QSize, minimum);
        // The row name doubles as the folder name, so each row reads its own appinfo.json.
        const QString app = makeApp(QString::fromLatin1(QTest::currentDataTag()), appInfo, mainQml("sized"));
        AppView view(nullptr);
        // Set before loading, because loadApplet is what raises the minimum. With only
        // minimumWidth 800 given, 10 x 20 becomes 800 x 20.
        view.setMinimumSize(QSize(10, 20));
        QVERIFY(view.loadApplet(app));
        QCOMPARE(view.minimumSize(), minimum);
    }

    void adjustPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // The expected text keeps "/../" in it, so adjustPath has to return the joined path
        // without tidying it up.
        const QString programDir = QCoreApplication::applicationDirPath();
        // The build's "qml" folder lies beside the tests' folder.
        QTest::newRow("folder beside the program's folder")
            << QStringLiteral("qml") << programDir + QStringLiteral("/../qml");
        // No such folder lies beside the program's folder, so the path comes back unchanged, as
        // does the resource path in the next row.
        QTest::newRow("unknown relative path")
            << QStringLiteral("no-such-imports") << QStringLiteral("no-such-imports");
        QTest::newRow("resource path") << QStringLiteral(":/imports") << QStringLiteral(":/imports");
    }

    void adjustPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        AppView view(nullptr);
        QCOMPARE(view.adjustPath(path), expected);
    }

    void addImportPath()
    {
        AppView view(nullptr);
        const QString missing = m_dir.filePath(QStringLiteral("missing-imports"));
        // A folder that does not exist is left out of the engine's list without an error.
        view.addImportPath(missing, true);
        QVERIFY(!view.engine()->importPathList().contains(missing));

        // A path added later is searched first.
        const QString present = m_dir.filePath(QStringLiteral("imports"));
        QVERIFY(QDir().mkpath(present));
        view.addImportPath(present, true);
        QCOMPARE(view.engine()->importPathList().first(), present);
    }

    void fromErrors()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        const QUrl url = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("broken.qml")));
        // The text is compiled from memory and the URL only labels the errors, so broken.qml need
        // not exist. "width:" without a value is the syntax error.
        component.setData("import QtQuick 2.15\nItem {\n  width: \n", url);
        QVERIFY(component.isError());

        // fromErrors logs a warning as well as returning the list. The expectation has to be set
        // before the call, and the test fails if no such message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Object: .* Text: ")));
        // Cut down to the first error, because the parser may report several and only one warning
        // is expected.
        const QVariantList list = AppView::fromErrors(component.errors().mid(0, 1), QStringLiteral("main"));
        QCOMPARE(list.size(), 1);
        const QVariantMap map = list.first().toMap();
        const QQmlError error = component.errors().first();
        QCOMPARE(map.value(QStringLiteral("url")).toUrl(), url);
        QCOMPARE(map.value(QStringLiteral("line")).toInt(), error.line());
        QCOMPARE(map.value(QStringLiteral("column")).toInt(), error.column());
        QCOMPARE(map.value(QStringLiteral("description")).toString(), error.description());
        QCOMPARE(map.value(QStringLiteral("text")).toString(), error.toString());
        QCOMPARE(map.value(QStringLiteral("context")).toString(), QStringLiteral("main"));
    }
};

// A Qt Quick view needs a QGuiApplication, so the variant without a GUI would not do here.
QTEST_MAIN(TestAppView)
#include "tst_appview.moc"
