/*
 * Tests how an AppInfo reads, changes and writes the description of an app, held in appinfo.json,
 * iteminfo.json and the hidden .info.json of its folder. Many tests build a temporary folder with
 * makeApp(), construct an AppInfo on it and compare getters, signals or written files with literal
 * values; others use sample apps or the resource folder :/app. SignalRecorder and once() reduce
 * the check for exact signals to one map comparison. Tests of writing parse the files again from
 * disk, so a value that exists only in memory does not pass.
 */
#include "AndroidTestHooks.h"
#include "AppInfo.h"
#include "FileUtility.h"
#include "JsonUtility.h"
#include "LogCapture.h"
#include "PermissionUtility.h"
#include "TestPaths.h"

#include <QFile>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Initialised before main() runs, so TestPaths::testData() is called here while no
// QCoreApplication exists yet.
const QString kApps = TestPaths::testData() + QStringLiteral("/apps");

// Records every signal of an AppInfo, so a test can state exactly which ones an operation emits.
class SignalRecorder
{
public:
    // Attaches one spy to each signal that AppInfo itself declares. What the AppInfo emitted in
    // its own constructor is not recorded, so a test builds the recorder just before the operation
    // it examines.
    explicit SignalRecorder(AppInfo *info)
    {
        const QMetaObject &meta = AppInfo::staticMetaObject;
        // Starting at methodOffset() skips inherited methods, so signals of QObject such as
        // destroyed() do not enter the result.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.emplace_back(method.name(), std::make_unique<QSignalSpy>(info, method));
        }
    }

    // Signal name -> number of emissions, for the signals that were emitted at all.
    QMap<QString, int> emitted() const
    {
        // Silent signals are left out, so comparing the whole map with an expected one catches a
        // missing signal, an extra one and a wrong count alike.
        QMap<QString, int> result;
        for (const auto &entry : m_spies) {
            if (entry.second->count() > 0)
                result.insert(QString::fromLatin1(entry.first), entry.second->count());
        }
        return result;
    }

private:
    // A QSignalSpy can be neither copied nor moved; behind a pointer it stays in place while the
    // vector grows.
    std::vector<std::pair<QByteArray, std::unique_ptr<QSignalSpy>>> m_spies;
};

// Builds the expected counterpart of SignalRecorder::emitted() for the usual case that each named
// signal fires a single time.
QMap<QString, int> once(const QStringList &names)
{
    QMap<QString, int> result;
    for (const QString &name : names)
        result.insert(name, 1);
    return result;
}

// Replaces the file and returns true only if all bytes were accepted. The length comes from the
// QByteArray, so contents with NUL bytes are written whole. The file is closed on return, before
// an AppInfo reads it.
bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Gives an empty map for a file that is missing, unreadable, not JSON or not an object, so a
// comparison with an expected member then fails instead of crashing.
QVariantMap readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QVariantMap();
    return QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
}

void setModified(const QString &path, const QDateTime &time)
{
    // Setting the time needs an open file. ReadWrite keeps its contents, whereas WriteOnly alone
    // would truncate it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

} // namespace

// Lets QTest::addColumn() and QFETCH carry the enum as a column type.
Q_DECLARE_METATYPE(AppInfo::AppType)

class TestAppInfo : public QObject
{
    Q_OBJECT

private:
    // An app folder with the given file contents; a null content leaves the file out.
    QString makeApp(const QByteArray &appInfo, const QByteArray &itemInfo)
    {
        // The counter gives each call a new folder (app1, app2 and so on), so data rows do not
        // share files although they share m_dir.
        const QString folder = m_dir.filePath(QStringLiteral("app%1").arg(++m_count));
        if (!QDir().mkpath(folder))
            return QString();
        // Null and empty differ here: QByteArray() writes no file, while QByteArray("") would
        // write an empty one.
        if (!appInfo.isNull())
            writeText(folder + QStringLiteral("/appinfo.json"), appInfo);
        if (!itemInfo.isNull())
            writeText(folder + QStringLiteral("/iteminfo.json"), itemInfo);
        return folder;
    }

    // Lives as long as the test object, so the app folders of all tests stay on disk until the end
    // of the run. For the same reason m_count is not reset between tests.
    QTemporaryDir m_dir;
    int m_count = 0;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The storedType column is the raw member that json() must hold, and type is the enum that
    // type() derives from it. An invalid storedType leaves the raw member unchecked.
    void readFillsMainFileAndType_data()
    {
        QTest::addColumn<QByteArray>("appInfo");
        QTest::addColumn<QByteArray>("itemInfo");
        QTest::addColumn<QString>("mainFile");
        QTest::addColumn<QVariant>("storedType");
        QTest::addColumn<AppInfo::AppType>("type");

        QTest::newRow("tool keyword, nothing declared")
            << QByteArray("{}") << QByteArray(R"({"typeKeywords": ["Tool"]})") << "main.qml"
            << QVariant(QStringLiteral("Tool")) << AppInfo::Tool;
        // Keywords match in any letter case and Template beats Tool regardless of their order. The
        // stored word takes the enum spelling, so "TEMPLATE" becomes "Template".
        QTest::newRow("template keyword wins over tool")
            << QByteArray("{}") << QByteArray(R"({"typeKeywords": ["tool", "TEMPLATE"]})") << "main.qml"
            << QVariant(QStringLiteral("Template")) << AppInfo::Template;
        QTest::newRow("no keywords means app") << QByteArray("{}") << QByteArray("{}") << "main.qml"
                                               << QVariant(QStringLiteral("App")) << AppInfo::App;
        // A declared type outranks the keyword and keeps its own spelling in the map, while type()
        // still recognises it.
        QTest::newRow("declared main file and lower-case type kept")
            << QByteArray(R"({"mainFile": "start.qml", "type": "template"})")
            << QByteArray(R"({"typeKeywords": ["Tool"]})") << "start.qml"
            << QVariant(QStringLiteral("template")) << AppInfo::Template;
        QTest::newRow("number 4 is a tool")
            << QByteArray(R"({"type": 4})") << QByteArray("{}") << "main.qml" << QVariant(4) << AppInfo::Tool;
        // A number that is no known type stays in the map as it was read; only type() reports
        // Unknown.
        QTest::newRow("number 3 is no type") << QByteArray(R"({"type": 3})") << QByteArray("{}") << "main.qml"
                                             << QVariant(3) << AppInfo::Unknown;
        QTest::newRow("unknown word") << QByteArray(R"({"type": "Widget"})") << QByteArray("{}") << "main.qml"
                                      << QVariant(QStringLiteral("Widget")) << AppInfo::Unknown;
        // A JSON null counts as not declared, so the keyword decides. The invalid QVariant makes
        // the test skip the stored member.
        QTest::newRow("null type falls back to keywords")
            << QByteArray(R"({"type": null})") << QByteArray(R"({"typeKeywords": ["Tool"]})") << "main.qml"
            << QVariant() << AppInfo::Tool;
    }

    void readFillsMainFileAndType()
    {
        QFETCH(QByteArray, appInfo);
        QFETCH(QByteArray, itemInfo);
        QFETCH(QString, mainFile);
        QFETCH(QVariant, storedType);
        QFETCH(AppInfo::AppType, type);

        const QString folder = makeApp(appInfo, itemInfo);
        AppInfo info(folder);
        QCOMPARE(info.json().value(QStringLiteral("mainFile")).toString(), mainFile);
        QCOMPARE(info.mainFile(), mainFile);
        if (storedType.isValid())
            QCOMPARE(info.json().value(QStringLiteral("type")), storedType);
        QCOMPARE(info.type(), type);
        // The text comes from the enum key, not from the stored member: a stored "template" or 4
        // must read "Template" or "Tool".
        QCOMPARE(
            info.typeString(), QString::fromLatin1(QMetaEnum::fromType<AppInfo::AppType>().valueToKey(type)));
        // makeApp() writes no QML file, so this also shows that source() is composed from folder
        // and main file without checking that the file exists.
        QCOMPARE(info.source(), QUrl::fromLocalFile(folder + QLatin1Char('/') + mainFile));
    }

    // The kind column picks what takes the place of appinfo.json: a file with the given content, a
    // folder of that name, or nothing. An empty warning means that no message is required.
    void badDescriptionReadsDefaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("warning");

        QTest::newRow("not JSON") << "file" << QByteArray("{ \"mainFile\": ") << "is not a JSON object";
        QTest::newRow("empty file") << "file" << QByteArray("") << "is not a JSON object";
        QTest::newRow("top-level array") << "file" << QByteArray("[1, 2]") << "is not a JSON object";
        // The explicit length is needed because the data starts with a NUL byte; without it the
        // array would be empty and repeat the row for the empty file.
        QTest::newRow("binary garbage") << "file" << QByteArray("\x00\xff\xfe{", 4) << "is not a JSON object";
        QTest::newRow("a folder") << "folder" << QByteArray() << "is a folder";
        QTest::newRow("missing") << "none" << QByteArray() << QString();
    }

    void badDescriptionReadsDefaults()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(QString, warning);

        // The item description is intact, so the title T and the type Tool below prove that a bad
        // appinfo.json does not stop iteminfo.json from being read.
        const QString folder
            = makeApp(QByteArray(), QByteArray(R"({"title": "T", "typeKeywords": ["Tool"]})"));
        const QString appInfoPath = folder + QStringLiteral("/appinfo.json");
        if (kind == QLatin1String("file"))
            QVERIFY(writeText(appInfoPath, content));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(appInfoPath));

        // The message must really arrive or the test fails. The warning text is escaped for the
        // pattern, giving for example: Description is a folder, using defaults:
        // ".../appinfo.json".
        if (!warning.isEmpty()) {
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(QStringLiteral("Description %1, using defaults: \".*/appinfo.json\"")
                                       .arg(QRegularExpression::escape(warning))));
        }
        AppInfo info(folder);
        QCOMPARE(info.mainFile(), QStringLiteral("main.qml"));
        QCOMPARE(info.type(), AppInfo::Tool);
        QCOMPARE(info.version(), QStringLiteral("1.0.1"));
        QCOMPARE(info.title(), QStringLiteral("T"));
        QVERIFY(!info.isOnlineRequired());
        QVERIFY(info.dependencies().isEmpty());
        // Being local depends on something named appinfo.json being there, not on its content:
        // damaged text and even a folder count, and only the row without one is not local.
        QCOMPARE(info.isLocal(), kind != QLatin1String("none"));
    }

    // The appinfo.json file alone makes an app local, and both files are needed to make it valid.
    // With just iteminfo.json it is neither.
    void validityAndLocality_data()
    {
        QTest::addColumn<bool>("withAppInfo");
        QTest::addColumn<bool>("withItemInfo");
        QTest::addColumn<bool>("isLocal");
        QTest::addColumn<bool>("isValid");

        QTest::newRow("both files") << true << true << true << true;
        QTest::newRow("appinfo.json only") << true << false << true << false;
        QTest::newRow("iteminfo.json only") << false << true << false << false;
        QTest::newRow("neither") << false << false << false << false;
    }

    void validityAndLocality()
    {
        QFETCH(bool, withAppInfo);
        QFETCH(bool, withItemInfo);
        QFETCH(bool, isLocal);
        QFETCH(bool, isValid);

        const QString folder = makeApp(
            withAppInfo ? QByteArray("{}") : QByteArray(), withItemInfo ? QByteArray("{}") : QByteArray());
        AppInfo info(folder);
        QCOMPARE(info.path(), folder);
        QCOMPARE(info.isLocal(), isLocal);
        QCOMPARE(info.isValid(), isValid);
        // Editable equals valid for these writable folders; resourceDescription() covers an app
        // that is valid but not editable.
        QCOMPARE(info.isEditable(), isValid);
        QCOMPARE(info.exists(), isLocal);
    }

    void pathVariantsGiveTheFolder()
    {
        const QString folder = makeApp("{}", R"({"title": "Named"})");
        // No main.qml exists in this folder, so the folder is worked out from the path even when
        // the named file is missing.
        AppInfo fromFile(folder + QStringLiteral("/main.qml"));
        QCOMPARE(fromFile.path(), folder);
        QCOMPARE(fromFile.title(), QStringLiteral("Named"));

        AppInfo fromUrl(QUrl::fromLocalFile(folder));
        QCOMPARE(fromUrl.path(), folder);
        QVERIFY(fromUrl.isValid());
        QCOMPARE(fromUrl.pathUrl(), QUrl::fromLocalFile(folder));

        // A cached portal item: the JSON file is the item description, its thumbnail sits beside it.
        const QString cache = m_dir.filePath(QStringLiteral("cache"));
        QVERIFY(QDir().mkpath(cache));
        QVERIFY(writeText(cache + QStringLiteral("/abc123.json"), R"({"id": "abc123", "title": "Cached"})"));
        // Naming a JSON file makes that file the item description, and its base name yields the
        // thumbnail: abc123.json gives abc123.png. The folder holds no appinfo.json, so the item
        // is not local.
        AppInfo cached(cache + QStringLiteral("/abc123.json"));
        QCOMPARE(cached.path(), cache);
        QCOMPARE(cached.itemId(), QStringLiteral("abc123"));
        QCOMPARE(cached.thumbnailPath(), cache + QStringLiteral("/abc123.png"));
        QVERIFY(!cached.isLocal());
    }

    // The mainFile column is what the AppInfo reports and runs, and storedMainFile is what its
    // description holds. They differ when a QML file was named, and "main.qml" is stored where the
    // description names none.
    void namedQmlFileIsTheMainFile_data()
    {
        QTest::addColumn<QByteArray>("appInfo");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("mainFile");
        QTest::addColumn<QString>("storedMainFile");

        QTest::newRow("QML file, no description") << QByteArray() << "app.qml"
                                                  << "app.qml"
                                                  << "main.qml";
        QTest::newRow("QML file, description names another")
            << QByteArray(R"({"mainFile": "other.qml"})") << "app.qml"
            << "app.qml"
            << "other.qml";
        QTest::newRow("QML file, upper-case suffix") << QByteArray("{}") << "APP.QML"
                                                     << "APP.QML"
                                                     << "main.qml";
        QTest::newRow("folder") << QByteArray(R"({"mainFile": "other.qml"})") << ""
                                << "other.qml"
                                << "other.qml";
        // Only a QML file overrides the main file. Any other name, such as notes.txt, merely leads
        // to the folder.
        QTest::newRow("file that is not QML") << QByteArray(R"({"mainFile": "other.qml"})") << "notes.txt"
                                              << "other.qml"
                                              << "other.qml";
    }

    // The file a user names is the one that runs; the folder's description stays as it is stored.
    void namedQmlFileIsTheMainFile()
    {
        QFETCH(QByteArray, appInfo);
        QFETCH(QString, fileName);
        QFETCH(QString, mainFile);
        QFETCH(QString, storedMainFile);

        const QString folder = makeApp(appInfo, R"({"title": "Named"})");
        AppInfo info(fileName.isEmpty() ? folder : folder + QLatin1Char('/') + fileName);
        QCOMPARE(info.path(), folder);
        QCOMPARE(info.title(), QStringLiteral("Named"));
        QCOMPARE(info.mainFile(), mainFile);
        QCOMPARE(info.source(), QUrl::fromLocalFile(folder + QLatin1Char('/') + mainFile));
        QCOMPARE(info.contentUrl(info.mainFile()), info.source());
        QCOMPARE(info.json().value(QStringLiteral("mainFile")).toString(), storedMainFile);

        // Writing must save the stored main file, not the one named in the path; otherwise opening
        // app.qml once would change the app for good. The row without appinfo.json skips this
        // part.
        if (!appInfo.isNull()) {
            info.write();
            QCOMPARE(readJson(folder + QStringLiteral("/appinfo.json")).value(QStringLiteral("mainFile")),
                QVariant(storedMainFile));
        }

        // Naming the folder afterwards forgets the named file.
        info.setPath(folder);
        QCOMPARE(info.mainFile(), storedMainFile);
    }

    void namedResourceQmlFileIsTheMainFile()
    {
        // The path takes the ":/app" form that QFile can open, while source() goes back to the
        // qrc: form that the QML engine loads.
        AppInfo info(QUrl(QStringLiteral("qrc:/app/page.qml")));
        QCOMPARE(info.path(), QStringLiteral(":/app"));
        QCOMPARE(info.title(), QStringLiteral("Valid App"));
        QCOMPARE(info.mainFile(), QStringLiteral("page.qml"));
        QCOMPARE(info.source().toString(), QStringLiteral("qrc:/app/page.qml"));
    }

    // A change of path renews the whole description, so each listed signal has to fire even though
    // both files are empty objects. The signals ownerChanged and pinnedChanged are not in the
    // list, and emitting one would fail the comparison.
    void setPathSignalsEveryGroupOnce()
    {
        const QString folder = makeApp("{}", "{}");
        AppInfo info;
        // Attached before setPath(), because the path is set on an existing object here and not
        // through the constructor.
        SignalRecorder recorder(&info);
        info.setPath(folder);
        QMap<QString, int> expected = once({ "pathChanged", "itemIdChanged", "titleChanged", "snippetChanged",
            "descriptionChanged", "tagsChanged", "thumbnailChanged", "createdChanged", "modifiedChanged",
            "requirementChanged", "dependenciesChanged", "propertiesChanged", "itemInfoChanged",
            "licenseInfoChanged", "accessInformationChanged", "versionChanged" });
        // The status signal fires several times within one setPath(), so its count is added apart
        // from once(). A change in the number of status updates shows up here.
        expected.insert(QStringLiteral("statusChanged"), 5);
        QCOMPARE(recorder.emitted(), expected);
    }

    void clearForgetsTheDescription()
    {
        const QString folder = makeApp(R"({"mainFile": "x.qml"})", R"({"title": "T"})");
        AppInfo info(folder);
        info.clear();
        QVERIFY(info.path().isEmpty());
        QVERIFY(!info.isLocal());
        QVERIFY(!info.isValid());
        QVERIFY(info.title().isEmpty());
        // After clear() the main file reads as the default rather than x.qml, yet source() is
        // empty because there is no folder to join it to.
        QCOMPARE(info.mainFile(), QStringLiteral("main.qml"));
        QVERIFY(info.source().isEmpty());
        // Without a folder there is nowhere to write: the call logs this error and returns false.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Not a local app")));
        QVERIFY(!info.writeLocalInfo());
    }

    // Each missing part takes its own default of major 1, minor 0 and micro 1, so {"minor": 7}
    // reads as 1.7.1. A version that is not an object is ignored as a whole, so the text "2.0.0"
    // reads as 1.0.1.
    void versions_data()
    {
        QTest::addColumn<QByteArray>("appInfo");
        QTest::addColumn<QString>("version");

        QTest::newRow("no version member") << QByteArray("{}") << "1.0.1";
        QTest::newRow("1.0.1 declared")
            << QByteArray(R"({"version": {"major": 1, "minor": 0, "micro": 1}})") << "1.0.1";
        QTest::newRow("partial") << QByteArray(R"({"version": {"minor": 7}})") << "1.7.1";
        QTest::newRow("two-digit parts")
            << QByteArray(R"({"version": {"major": 10, "minor": 20, "micro": 30}})") << "10.20.30";
        QTest::newRow("not an object") << QByteArray(R"({"version": "2.0.0"})") << "1.0.1";
    }

    void versions()
    {
        QFETCH(QByteArray, appInfo);
        QFETCH(QString, version);
        AppInfo info(makeApp(appInfo, "{}"));
        QCOMPARE(info.version(), version);
    }

    // The written column is the version member expected in the file, where an invalid value means
    // that the member must be absent. The version column is what version() shows after the
    // defaults are filled in.
    void setVersionMember_data()
    {
        QTest::addColumn<QByteArray>("appInfo");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<int>("value");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("signalCount");

        const QVariant none;
        // Storing 1 changes nothing that version() shows, but the member was absent, so it is
        // written and signalled.
        QTest::newRow("major 1 onto no version writes it")
            << QByteArray("{}") << QByteArray("majorVersion") << 1 << QVariant(QVariantMap { { "major", 1 } })
            << "1.0.1" << 1;
        // Setting minor to 0 with no version stored is treated as equal, so the file must not gain
        // a version member.
        QTest::newRow("minor 0 onto no version is no change")
            << QByteArray("{}") << QByteArray("minorVersion") << 0 << none << "1.0.1" << 0;
        // Here 0 differs from the default micro of 1, so it has to be stored and turns 1.0.1 into
        // 1.0.0.
        QTest::newRow("micro 0 onto no version writes it")
            << QByteArray("{}") << QByteArray("microVersion") << 0 << QVariant(QVariantMap { { "micro", 0 } })
            << "1.0.0" << 1;
        QTest::newRow("same major is no change")
            << QByteArray(R"({"version": {"major": 2}})") << QByteArray("majorVersion") << 2
            << QVariant(QVariantMap { { "major", 2 } }) << "2.0.1" << 0;
        QTest::newRow("new micro kept beside others")
            << QByteArray(R"({"version": {"major": 2, "minor": 3, "micro": 4}})")
            << QByteArray("microVersion") << 9
            << QVariant(QVariantMap { { "major", 2 }, { "minor", 3 }, { "micro", 9 } }) << "2.3.9" << 1;
    }

    void setVersionMember()
    {
        QFETCH(QByteArray, appInfo);
        QFETCH(QByteArray, property);
        QFETCH(int, value);
        QFETCH(QVariant, written);
        QFETCH(QString, version);
        QFETCH(int, signalCount);

        const QString folder = makeApp(appInfo, "{}");
        AppInfo info(folder);
        QSignalSpy spy(&info, &AppInfo::versionChanged);
        // setProperty() reports that the property exists and took the value, not that anything
        // changed; the spy shows that.
        QVERIFY(info.setProperty(property.constData(), value));
        QCOMPARE(spy.count(), signalCount);
        QCOMPARE(info.version(), version);

        // Written in every row, also when the setter changed nothing, so the file shows whether a
        // default slipped into the description.
        QVERIFY(info.writeAppInfo());
        const QVariantMap onDisk = readJson(folder + QStringLiteral("/appinfo.json"));
        QCOMPARE(onDisk.value(QStringLiteral("version")), written);
        QCOMPARE(onDisk.contains(QStringLiteral("version")), written.isValid());
    }

    void contentUrls_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QUrl>("url");

        QTest::newRow("resource folder") << ":/app"
                                         << "main.qml" << QUrl(QStringLiteral("qrc:/app/main.qml"));
        QTest::newRow("resource url") << "qrc:/app"
                                      << "main.qml" << QUrl(QStringLiteral("qrc:/app/main.qml"));
        QTest::newRow("resource sub file")
            << ":/app"
            << "pages/About.qml" << QUrl(QStringLiteral("qrc:/app/pages/About.qml"));
        QTest::newRow("local folder") << kApps + "/valid"
                                      << "main.qml" << QUrl::fromLocalFile(kApps + "/valid/main.qml");
        // An empty name must give an empty URL, not the URL of the folder.
        QTest::newRow("empty file name") << kApps + "/valid"
                                         << "" << QUrl();
    }

    void contentUrls()
    {
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        QFETCH(QUrl, url);

        AppInfo info;
        // Both entry points have to lead to the same result: "qrc:/app" goes in as a URL and
        // ":/app" as a path, and each yields qrc:/app/main.qml.
        if (path.startsWith(QLatin1String("qrc:")))
            info.setPathUrl(QUrl(path));
        else
            info.setPath(path);
        QVERIFY(info.isValid());
        QCOMPARE(info.contentUrl(fileName), url);
        QCOMPARE(info.contentUrl(fileName).toString(), url.toString());
    }

    void resourceDescription()
    {
        AppInfo info(QStringLiteral(":/app"));
        QVERIFY(info.isLocal());
        QVERIFY(info.isValid());
        // Resources are read-only, so the app is valid without being editable.
        QVERIFY(!info.isEditable());
        QCOMPARE(info.source().toString(), QStringLiteral("qrc:/app/main.qml"));
        QCOMPARE(info.title(), QStringLiteral("Valid App"));

        // Declared in this order so that the created object is destroyed first, then the
        // component, then the engine they both depend on.
        QQmlEngine engine;
        QQmlComponent component(&engine, info.source());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
    }

    // A key starting with "itemInfo/" addresses the item description and any other key the app
    // description. A known item key emits its own signal plus itemInfoChanged, an unknown one only
    // the latter.
    void infoSetters_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("signalNames");

        QTest::newRow("item title") << "itemInfo/title" << QVariant("New")
                                    << QStringList { "titleChanged", "itemInfoChanged" };
        QTest::newRow("item id") << "itemInfo/id" << QVariant("42")
                                 << QStringList { "itemIdChanged", "itemInfoChanged" };
        QTest::newRow("item owner") << "itemInfo/owner" << QVariant("me")
                                    << QStringList { "ownerChanged", "itemInfoChanged" };
        QTest::newRow("other item key")
            << "itemInfo/culture" << QVariant("de") << QStringList { "itemInfoChanged" };
        QTest::newRow("properties") << "properties" << QVariant(QVariantMap { { "a", 1 } })
                                    << QStringList { "propertiesChanged" };
        // The main file and tool-specific keys emit nothing, so code that depends on them gets no
        // notice of a change made through setValue().
        QTest::newRow("main file") << "mainFile" << QVariant("other.qml") << QStringList();
        QTest::newRow("tool key kept as given")
            << "deployment" << QVariant(QVariantMap { { "x", true } }) << QStringList();
    }

    void infoSetters()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QStringList, signalNames);

        AppInfo info(makeApp("{}", R"({"title": "Old"})"));
        SignalRecorder recorder(&info);
        info.setValue(key, value);
        QCOMPARE(recorder.emitted(), once(signalNames));
        // Reading with the same key has to return the value unchanged, whether the key is nested
        // or not.
        QCOMPARE(info.value(key), value);
    }

    // The itemKey column names the member of the item description behind each property. It differs
    // from the property name only for itemId, which is stored as "id".
    void textSettersCompareFirst_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("itemKey");
        QTest::addColumn<QStringList>("signalNames");

        QTest::newRow("itemId") << QByteArray("itemId") << "id"
                                << QStringList { "itemIdChanged", "itemInfoChanged" };
        QTest::newRow("title") << QByteArray("title") << "title"
                               << QStringList { "titleChanged", "itemInfoChanged" };
        QTest::newRow("snippet") << QByteArray("snippet") << "snippet"
                                 << QStringList { "snippetChanged", "itemInfoChanged" };
        QTest::newRow("description") << QByteArray("description") << "description"
                                     << QStringList { "descriptionChanged", "itemInfoChanged" };
        QTest::newRow("licenseInfo") << QByteArray("licenseInfo") << "licenseInfo"
                                     << QStringList { "itemInfoChanged", "licenseInfoChanged" };
        QTest::newRow("accessInformation") << QByteArray("accessInformation") << "accessInformation"
                                           << QStringList { "itemInfoChanged", "accessInformationChanged" };
    }

    void textSettersCompareFirst()
    {
        QFETCH(QByteArray, property);
        QFETCH(QString, itemKey);
        QFETCH(QStringList, signalNames);

        AppInfo info(makeApp("{}", "{}"));
        SignalRecorder recorder(&info);
        QVERIFY(info.setProperty(property.constData(), QStringLiteral("text")));
        // The second call sets an equal text and must stay silent; otherwise the counts below
        // would be 2 instead of 1.
        QVERIFY(info.setProperty(property.constData(), QStringLiteral("text")));
        QCOMPARE(recorder.emitted(), once(signalNames));
        QCOMPARE(info.itemInfo().value(itemKey).toString(), QStringLiteral("text"));
        QCOMPARE(info.property(property.constData()).toString(), QStringLiteral("text"));
    }

    void tagsAreTrimmed()
    {
        AppInfo info(makeApp("{}", "{}"));
        SignalRecorder recorder(&info);
        // Four tags go in and two remain: " maps " loses its spaces, and the blank and the null
        // one are dropped.
        info.setTags({ QStringLiteral(" maps "), QStringLiteral("  "), QString(), QStringLiteral("qml") });
        QCOMPARE(info.tags(), QStringList({ QStringLiteral("maps"), QStringLiteral("qml") }));
        QCOMPARE(recorder.emitted(), once({ "itemInfoChanged", "tagsChanged" }));
    }

    void scriptAndDateValuesStoredAsData()
    {
        QQmlEngine engine;
        AppInfo info(makeApp("{}", "{}"));
        // evaluate() returns a QJSValue, as a call from QML may pass. It has to be turned into a
        // plain list or map, because a wrapped script value could not be saved as JSON.
        info.setValue(
            QStringLiteral("list"), QVariant::fromValue(engine.evaluate(QStringLiteral("[1, 'a']"))));
        info.setValue(
            QStringLiteral("map"), QVariant::fromValue(engine.evaluate(QStringLiteral("({k: 'v'})"))));
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(1234567890123);
        info.setValue(QStringLiteral("itemInfo/created"), when);

        QCOMPARE(info.value(QStringLiteral("list")), QVariant(QVariantList { 1, QStringLiteral("a") }));
        QCOMPARE(info.value(QStringLiteral("map")).toMap(),
            (QVariantMap { { QStringLiteral("k"), QStringLiteral("v") } }));
        // Dates are kept as milliseconds since the epoch, which JSON can hold, and created() turns
        // the number back into the same date.
        QCOMPARE(info.itemInfo().value(QStringLiteral("created")), QVariant(qint64(1234567890123)));
        QCOMPARE(info.created(), when);
    }

    void dependencyEntries()
    {
        // Of the five entries two survive: a string becomes a map whose itemId and name are both
        // that string, and a map is kept as it is. The number, the null and the nested array are
        // dropped.
        AppInfo info(makeApp(R"({"dependencies": ["abc", {"itemId": "x"}, 5, null, ["nested"]]})", "{}"));
        const QVariantList expected {
            QVariantMap { { QStringLiteral("itemId"), QStringLiteral("abc") },
                { QStringLiteral("name"), QStringLiteral("abc") } },
            QVariantMap { { QStringLiteral("itemId"), QStringLiteral("x") } },
        };
        QCOMPARE(info.dependencies(), expected);

        QSignalSpy spy(&info, &AppInfo::dependenciesChanged);
        // The setter accepts the short string form too, and the getter still returns the map form
        // with the name filled in.
        info.setDependencies({ QStringLiteral("def") });
        QCOMPARE(spy.count(), 1);
        QCOMPARE(info.dependencies().size(), 1);
        QCOMPARE(info.dependencies().first().toMap().value(QStringLiteral("name")),
            QVariant(QStringLiteral("def")));
    }

    void portalOnlyDescription()
    {
        // An item known only from the portal has no folder. Its title, thumbnail and times come
        // from the map alone, with the modified time 1000 read as milliseconds.
        const QVariantMap item { { QStringLiteral("id"), QStringLiteral("p1") },
            { QStringLiteral("title"), QStringLiteral("Portal App") },
            { QStringLiteral("thumbnailUrl"), QStringLiteral("https://portal.invalid/thumb.png") },
            { QStringLiteral("modified"), 1000 } };
        AppInfo info(item);
        QVERIFY(info.path().isEmpty());
        QVERIFY(!info.isLocal());
        QVERIFY(!info.isValid());
        QVERIFY(info.isPublished());
        // The sort key is the title in lower case, so that sorting ignores letter case.
        QCOMPARE(info.sortKey(), QStringLiteral("portal app"));
        QCOMPARE(info.thumbnail(), QUrl(QStringLiteral("https://portal.invalid/thumb.png")));
        QCOMPARE(info.modified(), QDateTime::fromMSecsSinceEpoch(1000));
        QVERIFY(info.source().isEmpty());

        // Each ignoreMessage() covers one message, so the expectation is repeated for the second
        // write.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Not a local app")));
        QVERIFY(!info.writeAppInfo());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Not a local app")));
        QVERIFY(!info.writeItemInfo());

        AppInfo unnamed(QVariantMap {});
        QVERIFY(unnamed.sortKey().isEmpty());
    }

    void thumbnailSources()
    {
        const QString folder = makeApp("{}", "{\"thumbnailUrl\": \"https://portal.invalid/t.png\"}");
        AppInfo info(folder);
        QCOMPARE(info.thumbnail(), QUrl(QStringLiteral("https://portal.invalid/t.png")));

        // The file appears after the AppInfo was built and is still found, so thumbnail() looks at
        // the folder on each call instead of remembering the URL. A local file wins over the
        // address in the description.
        QVERIFY(writeText(folder + QStringLiteral("/thumbnail.png"), "png"));
        QCOMPARE(info.thumbnail(), QUrl::fromLocalFile(folder + QStringLiteral("/thumbnail.png")));

        info.setThumbnailPath(folder + QStringLiteral("/missing.png"));
        // With this switch on, the path that was set is returned as given, even though the file is
        // missing and thumbnail.png exists.
        info.setUseThumbnailPath(true);
        QCOMPARE(info.thumbnail(), QUrl::fromLocalFile(folder + QStringLiteral("/missing.png")));
    }

    // A path ending in .qml counts as existing without a look at the disk, in any letter case. A
    // folder has to contain a description, so the test data folder itself does not count although
    // it is there.
    void existsRules_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");

        QTest::newRow("app folder") << kApps + "/valid" << true;
        QTest::newRow("file in app folder") << kApps + "/valid/main.qml" << true;
        QTest::newRow("missing qml file") << "/nonexistent/page.qml" << true;
        QTest::newRow("missing qml file, upper case") << "/nonexistent/PAGE.QML" << true;
        QTest::newRow("folder without description") << TestPaths::testData() << false;
        QTest::newRow("missing folder") << "/nonexistent/folder" << false;
        QTest::newRow("resource folder") << ":/app" << true;
        QTest::newRow("resource url") << "qrc:/app" << true;
        QTest::newRow("empty") << "" << false;
    }

    void existsRules()
    {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        QCOMPARE(AppInfo::exists(path), exists);
    }

    void adjustPath()
    {
        QCOMPARE(AppInfo::adjustPath(QStringLiteral("qrc:/app")), QStringLiteral(":/app"));
        QCOMPARE(AppInfo::adjustPath(QStringLiteral(":/app")), QStringLiteral(":/app"));
        // Only the lower-case "qrc:" prefix is rewritten to ":"; other spellings and ordinary
        // paths pass through.
        QCOMPARE(AppInfo::adjustPath(QStringLiteral("QRC:/app")), QStringLiteral("QRC:/app"));
        QCOMPARE(AppInfo::adjustPath(QStringLiteral("/tmp/app")), QStringLiteral("/tmp/app"));
    }

    void modifiedIgnoresUserAndHiddenFiles()
    {
        const QString folder = makeApp("{}", "{}");
        // All times lie in the past and are set explicitly: base is ten days ago, main.qml is an
        // hour newer, and the two ignored files are five days newer than that.
        const QDateTime base = QDateTime::currentDateTime().addDays(-10);
        const QDateTime newest = base.addSecs(3600);
        QVERIFY(writeText(folder + QStringLiteral("/main.qml"), "import QtQuick 2.15\nItem {}\n"));
        QVERIFY(writeText(folder + QStringLiteral("/appinfo.user"), "{}"));
        QVERIFY(writeText(folder + QStringLiteral("/.info.json"), "{}"));
        // The subfolder keeps today's time, which is later than all the others, so the result
        // would be wrong if the scan counted folders.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
        setModified(folder + QStringLiteral("/appinfo.json"), base);
        setModified(folder + QStringLiteral("/iteminfo.json"), base);
        setModified(folder + QStringLiteral("/main.qml"), newest);
        setModified(folder + QStringLiteral("/appinfo.user"), newest.addDays(5));
        setModified(folder + QStringLiteral("/.info.json"), newest.addDays(5));

        AppInfo info(folder);
        // Compared in whole seconds, because a file system may store times more coarsely than
        // QDateTime does.
        QCOMPARE(info.modified(false).toSecsSinceEpoch(), newest.toSecsSinceEpoch());
        // With true the time comes from the item description. It holds none here, so the result is
        // the epoch.
        QCOMPARE(info.modified(true), QDateTime::fromMSecsSinceEpoch(0));

        QSignalSpy spy(&info, &AppInfo::modifiedChanged);
        // Copies the time found by the scan into the item description. This happens without
        // modifiedChanged, as the spy confirms.
        info.checkModified();
        QCOMPARE(
            info.itemInfo().value(QStringLiteral("modified")).toLongLong() / 1000, newest.toSecsSinceEpoch());
        QCOMPARE(spy.count(), 0);

        // A portal copy that is already newer is left alone.
        info.setValue(QStringLiteral("itemInfo/modified"), newest.addDays(1));
        info.checkModified();
        QCOMPARE(info.modified(true), newest.addDays(1));
    }

    // The fromItemInfo column selects where modified() takes its time from, and dialogs is the
    // number of permission requests expected. Only a folder scan on Android needs to ask.
    void modifiedAsksToRead_data()
    {
        QTest::addColumn<bool>("android");
        QTest::addColumn<bool>("fromItemInfo");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("android scan") << true << false << 1;
        QTest::newRow("android item info time") << true << true << 0;
        QTest::newRow("desktop scan") << false << false << 0;
    }

    // On Android the folder scan asks for the read permission; a refusal is reported and the scan goes on.
    void modifiedAsksToRead()
    {
        QFETCH(bool, android);
        QFETCH(bool, fromItemInfo);
        QFETCH(int, dialogs);
        const QString folder = makeApp("{}", "{\"modified\": 5000}");
        const QDateTime time = QDateTime::currentDateTime().addDays(-3);
        // Both files get the same time, so the scan has one possible answer, far from the 5000 ms
        // in the item description.
        setModified(folder + QStringLiteral("/appinfo.json"), time);
        setModified(folder + QStringLiteral("/iteminfo.json"), time);
        AppInfo info(folder);
        PalloraAndroid::TestHooks::setEmulated(android);
        PalloraAndroid::TestHooks::setPermission(
            PermissionUtility::READ_EXTERNAL_STORAGE, PalloraAndroid::PermissionResult::Denied);

        // Starts after the AppInfo was built, so that only messages from the call to modified()
        // are counted.
        LogCapture log;
        const QDateTime modified = info.modified(fromItemInfo);
        // Read before reset() and before the comparisons. A failing QCOMPARE leaves the function
        // at once, so the emulation has to be switched off first or it would carry over into later
        // tests.
        const int asked = PalloraAndroid::TestHooks::permissionRequests().size();
        PalloraAndroid::TestHooks::reset();

        QCOMPARE(modified.toSecsSinceEpoch(),
            fromItemInfo ? QDateTime::fromMSecsSinceEpoch(5000).toSecsSinceEpoch() : time.toSecsSinceEpoch());
        QCOMPARE(asked, dialogs);
        const QStringList messages = log.matching(QStringLiteral("PermissionUtility::"));
        // The one refused request must give one message, and rows without a request must give
        // none.
        QCOMPARE(messages.size(), dialogs);
        if (dialogs > 0) {
            QVERIFY2(messages.first().contains(QLatin1String("|info|"))
                    && messages.first().contains(QLatin1String("AppInfo::modified("))
                    && messages.first().endsWith(
                        QLatin1String("PermissionUtility::READ_EXTERNAL_STORAGE false")),
                qPrintable(messages.first()));
        }
    }

    // The offset is the portal time minus the local time: +60 means that the portal has an update,
    // -60 that the local copy was changed later, and 0 sets neither flag.
    void statusFromPortalEntry_data()
    {
        QTest::addColumn<qint64>("portalOffsetSecs");
        QTest::addColumn<bool>("updateAvailable");
        QTest::addColumn<bool>("updatedLocally");

        QTest::newRow("portal newer") << qint64(60) << true << false;
        QTest::newRow("local newer") << qint64(-60) << false << true;
        QTest::newRow("same time") << qint64(0) << false << false;
    }

    void statusFromPortalEntry()
    {
        QFETCH(qint64, portalOffsetSecs);
        QFETCH(bool, updateAvailable);
        QFETCH(bool, updatedLocally);

        const QString folder = makeApp("{}", "{}");
        // Built from whole seconds, so that the time survives being stored on a file and the row
        // with offset 0 compares as equal. The 86400 seconds put it one day back.
        const QDateTime local = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 86400);
        setModified(folder + QStringLiteral("/appinfo.json"), local);
        setModified(folder + QStringLiteral("/iteminfo.json"), local);
        AppInfo info(folder);

        QSignalSpy spy(&info, &AppInfo::statusChanged);
        const QVariantMap entry { { QStringLiteral("modified"),
            local.addSecs(portalOffsetSecs).toMSecsSinceEpoch() } };
        QVERIFY(info.statusUpdate(entry));
        QCOMPARE(info.isUpdateAvailable(), updateAvailable);
        QCOMPARE(info.isUpdatedLocally(), updatedLocally);
        // The status signal fires four times in every row, including the one where both flags stay
        // false.
        QCOMPARE(spy.count(), 4);

        // An empty entry is reported but still handled: the call returns true and clears both
        // flags, so no result of the earlier comparison remains.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cache entry empty")));
        QVERIFY(info.statusUpdate(QVariantMap()));
        QVERIFY(!info.isUpdateAvailable());
        QVERIFY(!info.isUpdatedLocally());
    }

    void pinnedIsStoredInHiddenFile()
    {
        const QString folder = makeApp("{}", "{}");
        AppInfo info(folder);
        QVERIFY(!info.pinned());
        QSignalSpy spy(&info, &AppInfo::pinnedChanged);
        info.setPinned(true);
        info.setPinned(true);
        QCOMPARE(spy.count(), 1);
        // The flag reaches the disk straight from setPinned(), with no write() in between.
        QCOMPARE(
            readJson(folder + QStringLiteral("/.info.json")).value(QStringLiteral("pinned")), QVariant(true));

        // A second object can know the flag only from the file.
        AppInfo again(folder);
        QVERIFY(again.pinned());
    }

    void writeRoundTrip()
    {
        // The nested deployment settings and urlScheme have no setter call in this test; they are
        // there to show that write() keeps members it was not asked to change.
        const QString folder = makeApp(R"({"deployment": {"android": {"minSdk": 21}}, "urlScheme": "demo"})",
            R"({"title": "Before", "tags": ["a"]})");
        AppInfo info(folder);
        info.setTitle(QStringLiteral("After"));
        info.setMajorVersion(3);
        info.setValue(QStringLiteral("display"),
            QVariantMap {
                { QStringLiteral("desktop"), QVariantMap { { QStringLiteral("minimumWidth"), 400 } } } });
        info.write();

        const QVariantMap appInfo = readJson(folder + QStringLiteral("/appinfo.json"));
        QCOMPARE(appInfo.value(QStringLiteral("urlScheme")), QVariant(QStringLiteral("demo")));
        QCOMPARE(appInfo.value(QStringLiteral("deployment"))
                     .toMap()
                     .value(QStringLiteral("android"))
                     .toMap()
                     .value(QStringLiteral("minSdk")),
            QVariant(21));
        // The original file declared neither main file nor type, so write() also saves the
        // defaults that were filled in while reading.
        QCOMPARE(appInfo.value(QStringLiteral("mainFile")), QVariant(QStringLiteral("main.qml")));
        QCOMPARE(appInfo.value(QStringLiteral("type")), QVariant(QStringLiteral("App")));
        QCOMPARE(readJson(folder + QStringLiteral("/iteminfo.json")).value(QStringLiteral("title")),
            QVariant(QStringLiteral("After")));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/.info.json")));

        AppInfo reread(folder);
        QCOMPARE(reread.title(), QStringLiteral("After"));
        // Only the major part was stored; minor 0 and micro 1 are again defaults.
        QCOMPARE(reread.version(), QStringLiteral("3.0.1"));
        QCOMPARE(reread.tags(), QStringList { QStringLiteral("a") });

        // Values set but not written are lost on the next read.
        reread.setTitle(QStringLiteral("Unsaved"));
        reread.refresh();
        QCOMPARE(reread.title(), QStringLiteral("After"));

        const QString copy = m_dir.filePath(QStringLiteral("copy.json"));
        QSignalSpy modifiedSpy(&reread, &AppInfo::itemInfoChanged);
        // The second argument puts the current time into the description as its modified time,
        // which emits itemInfoChanged once. The file goes to the given path instead of the app
        // folder.
        QVERIFY(reread.writeItemInfo(copy, true));
        QCOMPARE(modifiedSpy.count(), 1);
        // Allows a minute between the stamp and this check, so that a slow machine does not fail
        // the test.
        QVERIFY(qAbs(readJson(copy).value(QStringLiteral("modified")).toLongLong()
                    - QDateTime::currentMSecsSinceEpoch())
            < 60000);
    }

    // Crosses three description files with five contents, giving fifteen rows. The damaged column
    // tells whether the content must be saved as a backup before write() replaces it.
    void damagedDescriptionIsKeptOnWrite_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("damaged");

        // The single byte before the closing quote is not valid UTF-8, although the text around it
        // is a complete JSON object.
        const QByteArray invalidUtf8("{\"title\": \"caf\xe9\"}");
        for (const char *name : { "appinfo.json", "iteminfo.json", ".info.json" }) {
            QTest::addRow("%s: cut short", name) << name << QByteArray("{\"mainFile\": \"app.qml\",") << true;
            QTest::addRow("%s: an array", name) << name << QByteArray("[1, 2]") << true;
            QTest::addRow("%s: invalid UTF-8", name) << name << invalidUtf8 << true;
            // The length 3 keeps the bytes after the leading NUL, which would otherwise be cut off
            // and leave an empty file.
            QTest::addRow("%s: leading NUL", name) << name << QByteArray("\0{}", 3) << true;
            // A blank file holds nothing that could be lost, so no backup is expected.
            QTest::addRow("%s: blank", name) << name << QByteArray(" \n") << false;
        }
    }

    // The maps hold only what could be read, so a damaged file goes aside before it is replaced.
    void damagedDescriptionIsKeptOnWrite()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(bool, damaged);

        const QString folder = makeApp("{}", "{}");
        const QString path = folder + QLatin1Char('/') + fileName;
        // Replaces one of the two good files, or creates .info.json, which makeApp() does not
        // write. The other descriptions stay readable.
        QVERIFY(writeText(path, content));
        LogCapture log;
        AppInfo info(folder);
        info.setTitle(QStringLiteral("Written"));
        info.write();

        QCOMPARE(QFileInfo::exists(path + QStringLiteral(".bak")), damaged);
        if (damaged) {
            QFile backup(path + QStringLiteral(".bak"));
            QVERIFY(backup.open(QIODevice::ReadOnly));
            // The backup has to match byte for byte, including the bytes that could not be parsed.
            QCOMPARE(backup.readAll(), content);
            // Exactly one message may tell where the copy went, counted over reading and writing
            // together.
            QCOMPARE(
                log.matching(QStringLiteral("Terrik.Corvala.Core|warning|")).filter("kept as").size(), 1);
        }
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(QJsonDocument::fromJson(written.readAll()).isObject());
        // A new object reads the title from disk, which shows that the replaced file is in use
        // again.
        QCOMPARE(AppInfo(folder).title(), QStringLiteral("Written"));

        // A second damaged copy does not replace the first backup.
        if (damaged) {
            QVERIFY(writeText(path, content));
            // The first backup is still in place, so the next one gets a number: appinfo.json.bak
            // is followed by appinfo.json.2.bak.
            info.write();
            QVERIFY(QFileInfo::exists(path + QStringLiteral(".2.bak")));
        }
    }

    // The broken sample has a good description and QML that does not load, so it is valid as an
    // app while its component reports an error.
    void sampleApps_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("loads");

        QTest::newRow("valid") << "valid"
                               << "Valid App" << true;
        QTest::newRow("broken") << "broken"
                                << "Broken App" << false;
        QTest::newRow("options") << "options"
                                 << "Options App" << true;
    }

    void sampleApps()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(bool, loads);

        AppInfo info(kApps + QLatin1Char('/') + name);
        QVERIFY(info.isValid());
        QCOMPARE(info.title(), title);
        QCOMPARE(info.type(), AppInfo::App);

        QQmlEngine engine;
        QQmlComponent component(&engine, info.source());
        if (!loads) {
            // The error text has to name main.qml, which shows that the failure comes from the
            // sample's own file.
            QVERIFY(component.isError());
            QVERIFY2(component.errorString().contains(QLatin1String("main.qml")),
                qPrintable(component.errorString()));
            return;
        }
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        // inherits() compares class names, so the check needs no header for QQuickItem.
        QVERIFY(root->inherits("QQuickItem"));
    }

    void sampleOptionsDeclareFlagAndEnvironment()
    {
        AppInfo info(kApps + QStringLiteral("/options"));
        const QVariantList options = info.value(QStringLiteral("commandLineOptions")).toList();
        QCOMPARE(options.size(), 1);
        QCOMPARE(options.first().toMap().value(QStringLiteral("name")), QVariant(QStringLiteral("kiosk")));
        QVERIFY(!options.first().toMap().value(QStringLiteral("description")).toString().isEmpty());
        // The extra parentheses keep the commas of the initialiser from being taken as separate
        // macro arguments.
        QCOMPARE(info.value(QStringLiteral("environment")).toMap(),
            (QVariantMap { { QStringLiteral("FOO"), QStringLiteral("bar") } }));

        AppInfo valid(kApps + QStringLiteral("/valid"));
        QCOMPARE(valid.version(), QStringLiteral("2.1.3"));
        QCOMPARE(valid.propertyValue(QStringLiteral("greeting")), QVariant(QStringLiteral("Hello")));
        // The second argument is returned for a property that the app does not declare.
        QCOMPARE(valid.propertyValue(QStringLiteral("missing"), 7), QVariant(7));
    }
};

QTEST_MAIN(TestAppInfo)
#include "tst_appinfo.moc"
