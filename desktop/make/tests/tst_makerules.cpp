// The build tool's rules library in a real QML engine, as its views import it from the resources.
#include "PallbuildTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>

// Checks the functions of MakeRules.js and the resource files that go with them. A small QML
// object made once in initTestCase() imports the library and calls a function by its name; call()
// passes C++ values to it, callJson() passes arguments written as JSON. Both turn script arrays
// and objects into Qt lists and maps, which the tests compare, mostly row by row from a _data
// function. Two tests use no script at all: they read makeinfo.json and the script texts from the
// resources, so they fail when a list and the files it names drift apart. The tests keep no state
// between them apart from the engine and that caller object.
class tst_MakeRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void identifiers_data();
    void identifiers();
    void toolLinks_data();
    void toolLinks();
    void importFlags();
    void buildsInProgress();
    void judging_data();
    void judging();
    void makeInfoListsFilesAndSets();
    void scriptTexts();
    void analysis_data();
    void analysis();
    void statusRecords_data();
    void statusRecords();
    void buildRequestFields_data();
    void buildRequestFields();
    void certificateAndNotifications();

private:
    // The function is named by its name in the library, and the list holds one entry for each of
    // its parameters.
    QVariant call(const QString &function, const QVariantList &arguments);
    // Arguments as the tool has them: parsed from JSON text into script arrays and objects.
    QVariant callJson(const QString &function, const QByteArray &arguments);
    // Declared before m_caller, so it is destroyed after it; the caller object must not outlive
    // the engine its functions run in.
    QQmlEngine m_engine;
    QScopedPointer<QObject> m_caller;
};

void tst_MakeRules::initTestCase()
{
    registerPallbuildTypes();
    QQmlComponent component(&m_engine);
    // A script library has no C++ interface of its own, so two one-line QML functions forward to
    // it. apply() spreads the array over the parameters: ["com.example.app"] becomes a call with
    // that one string.
    component.setData(
        "import QtQml 2.15\nimport \"qrc:/qml/MakeRules.js\" as Rules\n"
        "QtObject {\n"
        "    function call(name, args) { return Rules[name].apply(null, args) }\n"
        "    function callJson(name, json) { return Rules[name].apply(null, JSON.parse(json)) }\n"
        "}\n",
        QUrl("qrc:/tests/Caller.qml"));
    m_caller.reset(component.create());
    // An error in the library's own syntax also shows up here, as the import then fails and no
    // object is created.
    QVERIFY2(m_caller, qPrintable(component.errorString()));
}

QVariant tst_MakeRules::call(const QString &function, const QVariantList &arguments)
{
    QVariant result;
    // An unknown function name throws inside the script. The result then stays invalid and reads
    // as an empty string, map or list, so a wrong name shows as a failed comparison.
    QMetaObject::invokeMethod(m_caller.data(), "call", Q_RETURN_ARG(QVariant, result),
        Q_ARG(QVariant, function), Q_ARG(QVariant, arguments));
    // Plain strings and numbers arrive as they are, but arrays and objects come wrapped; without
    // this step toMap() and toList() would give empty results.
    if (result.userType() == qMetaTypeId<QJSValue>())
        result = result.value<QJSValue>().toVariant();
    return result;
}

// The outer JSON array is the argument list. "[[1, 2]]" therefore passes one array and "[null]"
// one null, while "[1, 2]" would pass two numbers.
QVariant tst_MakeRules::callJson(const QString &function, const QByteArray &arguments)
{
    QVariant result;
    QMetaObject::invokeMethod(m_caller.data(), "callJson", Q_RETURN_ARG(QVariant, result),
        Q_ARG(QVariant, function), Q_ARG(QVariant, QString::fromUtf8(arguments)));
    if (result.userType() == qMetaTypeId<QJSValue>())
        result = result.value<QJSValue>().toVariant();
    return result;
}

void tst_MakeRules::texts_data()
{
    // The arguments are a list because the functions take different numbers of them: versionCode
    // takes four, most of the others one.
    QTest::addColumn<QString>("function");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QVariant>("expected");
    // Letters move 13 places and keep their case, A to N and x to k, while digits and the hyphen
    // stay. The next row turns the result back, as two moves of 13 make the full 26.
    QTest::newRow("rot13") << "rot13" << QVariantList { "Abc-123xyZ" } << QVariant("Nop-123klM");
    QTest::newRow("rot13 twice") << "rot13" << QVariantList { "Nop-123klM" } << QVariant("Abc-123xyZ");
    // The time is in milliseconds. 90000 is 1.5 minutes and rounds up to 2, while the 70000
    // further down is about 1.17 and gives the singular "1 min".
    QTest::newRow("90 s") << "remainingTimeText" << QVariantList { 90000 } << QVariant("2 mins");
    QTest::newRow("1.4 s") << "remainingTimeText" << QVariantList { 1400 } << QVariant("1 sec");
    // -1 is what a build without an estimate carries, as the status records below show, and still
    // gives a text. A clearly negative time such as -5000 gives none.
    QTest::newRow("no estimate") << "remainingTimeText" << QVariantList { -1 } << QVariant("0 secs");
    QTest::newRow("negative") << "remainingTimeText" << QVariantList { -5000 } << QVariant("");
    QTest::newRow("30 s") << "remainingTimeText" << QVariantList { 30000 } << QVariant("30 secs");
    QTest::newRow("1 min") << "remainingTimeText" << QVariantList { 70000 } << QVariant("1 min");
    // Spaces, parentheses and the exclamation mark are dropped and the letters keep their case.
    QTest::newRow("install name") << "installName" << QVariantList { "My App (beta)!" }
                                  << QVariant("MyAppbeta");
    // Here nothing is left after dropping the signs, and "Default" steps in so that the name is
    // never empty.
    QTest::newRow("install name of signs")
        << "installName" << QVariantList { "`$-_ ." } << QVariant("Default");
    // All five characters with a meaning in XML are replaced, both kinds of quotes included, so
    // the text fits into attributes as well.
    QTest::newRow("xml") << "xmlDisplayName" << QVariantList { "A<b>&\"c'" }
                         << QVariant("A&lt;b&gt;&amp;&quot;c&apos;");
    QTest::newRow("xml empty") << "xmlDisplayName" << QVariantList { "" } << QVariant("Default");
    // Quotes get a backslash here, not an XML entity as in the rows above.
    QTest::newRow("android name") << "androidDisplayName" << QVariantList { "Tom's \"App\"" }
                                  << QVariant("Tom\\'s \\\"App\\\"");
    // The parts have fixed places: 2 * 10000000 + 5 * 10000 + 3 * 10 gives 20050030, and the last
    // digit, 1 for x86, makes it 20050031. So builds of one version for different processors have
    // different codes.
    QTest::newRow("version x86") << "versionCode" << QVariantList { 2, 5, 3, "androidx86" }
                                 << QVariant(20050031);
    // The same sum with 2 as the last digit: 1 * 10000000 + 2.
    QTest::newRow("version armv8") << "versionCode" << QVariantList { 1, 0, 0, "androidarmv8" }
                                   << QVariant(10000002);
    // Missing parts count as 0 instead of turning the sum into NaN, and a target outside Android
    // adds nothing.
    QTest::newRow("version missing parts")
        << "versionCode" << QVariantList { 3, QVariant(), QVariant(), "Linux" } << QVariant(30000000);
    QTest::newRow("display ubuntu") << "platformDisplayName" << QVariantList { "linux64" }
                                    << QVariant("Ubuntu");
    // The line break is part of the name and has to be kept, as the comparison is exact.
    QTest::newRow("display uwp arm") << "platformDisplayName" << QVariantList { "uwparm" }
                                     << QVariant("Windows \nUniversal ARM");
    // A target without a display name of its own is shown under its identifier.
    QTest::newRow("display other") << "platformDisplayName" << QVariantList { "iossim" }
                                   << QVariant("iossim");
    QTest::newRow("cpp") << "escapeCpp"
                         << QVariantList { "a\"b\\c\n?"
                                           "?=" }
                         << QVariant("a\\\"b\\\\c\\n?\\?=");
    QTest::newRow("js") << "escapeJs" << QVariantList { "it's \"x\"\\" } << QVariant("it\\'s \\\"x\\\"\\\\");
    // Backslashes are doubled and the line break is written as \n, since an entry in a desktop
    // file must stay on one line.
    QTest::newRow("desktop") << "escapeDesktop" << QVariantList { "a\\b\nc" } << QVariant("a\\\\b\\nc");
}

void tst_MakeRules::texts()
{
    QFETCH(QString, function);
    QFETCH(QVariantList, arguments);
    QFETCH(QVariant, expected);
    const QVariant result = call(function, arguments);
    // Script numbers may come back as int or as double, so rows with a number compare by value. As
    // text, a large double could be written in another form and differ.
    if (expected.type() == QVariant::Int)
        QCOMPARE(result.toLongLong(), expected.toLongLong());
    else
        QCOMPARE(result.toString(), expected.toString());
}

void tst_MakeRules::identifiers_data()
{
    // One name is tried against both rules, so a row shows where they part.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("android");
    QTest::addColumn<bool>("ios");
    // Both platforms want at least three parts.
    QTest::newRow("two parts") << "com.example" << false << false;
    QTest::newRow("three parts") << "com.example.app" << true << true;
    // The one row where the rules differ: iOS bundle ids may hold a hyphen, Android package names
    // may not, as they have to be valid Java names.
    QTest::newRow("hyphen") << "com.ex-ample.app" << false << true;
    // In ASCII the bracket, the caret and the backtick lie between Z and a. A pattern with the
    // range A-z would let them through, which this row and the next rule out.
    QTest::newRow("bracket") << "com.ex[ample.app" << false << false;
    QTest::newRow("caret and backtick") << "com.ex^am`ple.app" << false << false;
    QTest::newRow("digit first") << "1com.example.app" << false << false;
}

void tst_MakeRules::identifiers()
{
    QFETCH(QString, name);
    QFETCH(bool, android);
    QFETCH(bool, ios);
    QCOMPARE(call("isValidAndroidPackageName", { name }).toBool(), android);
    QCOMPARE(call("isValidIOSBundleId", { name }).toBool(), ios);
}

void tst_MakeRules::toolLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("long option") << "tool://Pallconf?commandline=android"
                                 << "/tools/Pallconf" << QStringList { "/apps/my app", "--android" };
    QTest::newRow("short option") << "tool://Pallconf?commandline=x"
                                  << "/tools/Pallconf" << QStringList { "/apps/my app", "-x" };
    QTest::newRow("no option") << "tool://Pallconf"
                               << "/tools/Pallconf" << QStringList { "/apps/my app" };
    // Links whose name holds a path separator give no program at all, so a link cannot reach
    // outside the tool folder.
    QTest::newRow("parent") << "tool://../x" << QString() << QStringList();
    QTest::newRow("slash") << "tool://bin/sh" << QString() << QStringList();
    QTest::newRow("backslash") << "tool://a\\b" << QString() << QStringList();
    // Other schemes are no tool links and give the same empty answer.
    QTest::newRow("web") << "https://example.com" << QString() << QStringList();
}

void tst_MakeRules::toolLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    // The app folder contains a space and must still arrive as one argument, so the list is not
    // joined into a command line.
    const QVariantMap result = call("toolLink", { link, "/apps/my app", "/tools" }).toMap();
    // A key that is missing reads as an empty string or list, so refusing a link may give an empty
    // map as well as empty fields.
    QCOMPARE(result.value("program").toString(), program);
    QCOMPARE(result.value("arguments").toStringList(), arguments);
}

// Flags as the table gives them for a scanner answer shaped like Debian's qmlimportscanner's.
void tst_MakeRules::importFlags()
{
    // The list mixes what a scanner may return: modules with and without a version, a module
    // nested below a known one, and a directory entry that has no name.
    const QVariantMap flags = callJson("importFlags", R"([[
        {"name": "QtQuick.Controls", "type": "module", "version": "1.4"},
        {"name": "qelvo.terrikruntime.toolkit.dialogs", "type": "module", "version": "100.0"},
        {"name": "Terrik.Corvala.WebView", "type": "module", "version": "1.0"},
        {"path": "/app/views", "type": "directory"},
        {"name": "QtCharts", "type": "module"}
    ]])")
                                  .toMap();
    // All flags are present whether on or off. The number is exact and has to change with the
    // table.
    QCOMPARE(flags.size(), 19);
    QStringList set;
    for (auto it = flags.cbegin(); it != flags.cend(); ++it)
        if (it.value().toBool())
            set << it.key();
    set.sort();
    // QtQuick.Controls 1.4 adds no flag for the second generation of controls, and the directory
    // adds none either. The map is exact, so a flag switched on by mistake fails here too.
    QCOMPARE(set,
        QStringList({ "usesChartsPlugin", "usesCorvalaWebViewPlugin", "usesVelmoraRuntimeToolkitPlugin",
            "usesWebViewPlugin" }));

    // Both versions are imported, the old one first. A lookup that stopped at the first entry of
    // that name would miss version 2.2.
    QVERIFY(callJson("importFlags",
        R"([[{"name": "QtQuick.Controls", "version": "1.4"}, {"name": "QtQuick.Controls", "version": "2.2"}]])")
                .toMap()
                .value("usesQtQuick2ControlsPlugin")
                .toBool());
    // Input that is no list still gives the flags, switched off. Comparing with QVariant(false)
    // tells this from a missing key, which would be an invalid value.
    QCOMPARE(call("importFlags", { "not a list" }).toMap().value("usesCorvalaPlugin"), QVariant(false));
}

void tst_MakeRules::buildsInProgress()
{
    // One entry holds several platforms, and the result has one record for each platform still
    // started or queued. Of the four here android and linux64 remain; the finished ios build and
    // the cancelled win64 build drop out.
    const QVariantList builds = callJson("buildsInProgress", R"([[
        {"appBuildId": 42, "statusInfo": {
            "android": {"status": "started", "progress": 0.4},
            "ios": {"status": "success"},
            "linux64": {"status": "queued"}}},
        {"appBuildId": 43, "statusInfo": {"win64": {"status": "failed", "reason": "cancelled"}}}
    ]])")
                                    .toList();
    QCOMPARE(builds.size(), 2);
    QCOMPARE(builds.at(0).toMap().value("platform").toString(), QString("android"));
    // The id stands once on the outer entry and has to be copied to each record.
    QCOMPARE(builds.at(0).toMap().value("buildId").toInt(), 42);
    QCOMPARE(builds.at(1).toMap().value("status").toString(), QString("queued"));
    // No builds give an empty list, not an error.
    QVERIFY(callJson("buildsInProgress", "[[]]").toList().isEmpty());
}

void tst_MakeRules::judging_data()
{
    // The answer is the service's JSON and the code is that of the transfer, 0 when it went
    // through. An empty message means that the row does not check it.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");
    // A request counts as sent when the answer has both the build id and the e-mail address; the
    // next row lacks the address and is judged "unknown".
    QTest::newRow("sent") << QByteArray(R"({"appBuildId": 7, "email": "a@b.c", "statusInfo": {}})") << 0
                          << "sent" << QString();
    QTest::newRow("no email") << QByteArray(R"({"appBuildId": 7, "statusInfo": {}})") << 0 << "unknown"
                              << "Build request failed for an unknown reason.";
    // The transfer worked and the service itself reports the error, so number and text come from
    // the answer.
    QTest::newRow("service error") << QByteArray(R"({"code": 498, "message": "Invalid token"})") << 0
                                   << "error"
                                   << "Build request failed - Error 498 - Invalid token";
    // Here the answer is empty, and the transfer's own code and text fill the same sentence.
    QTest::newRow("transfer error") << QByteArray("{}") << 99 << "error"
                                    << "Build request failed - Error 99 - Connection closed";
}

void tst_MakeRules::judging()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, errorCode);
    QFETCH(QString, result);
    QFETCH(QString, message);
    // The error text is passed along with a code and is empty otherwise, as it is for a transfer
    // without an error.
    const QVariantMap judged = call("judgeBuildAnswer",
        { QJsonDocument::fromJson(answer).object().toVariantMap(), errorCode,
            errorCode ? "Connection closed" : "" })
                                   .toMap();
    QCOMPARE(judged.value("result").toString(), result);
    // Skipped for the row "sent", which expects no message.
    if (!message.isEmpty())
        QCOMPARE(judged.value("message").toString(), message);
}

void tst_MakeRules::makeInfoListsFilesAndSets()
{
    QFile file(":/qml/makeinfo.json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject info = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray files = info.value("templateInfo").toObject().value("files").toArray();
    // An exact number, so a template file added to or taken from the list has to be counted here
    // as well.
    QCOMPARE(files.size(), 27);
    for (const QJsonValue &entry : files) {
        const QString source = entry.toObject().value("source").toString();
        // Sources are written relative to the resource root. An entry whose file was renamed or
        // left out of the resources fails here, and not later in the middle of a build.
        QVERIFY2(QFile::exists(":/" + source), qPrintable(source));
    }
    const QStringList sets { "win32", "win64", "android_windows", "androidarmv8_windows",
        "androidx86_windows", "macosx", "android_osx", "androidarmv8_osx", "androidx86_osx", "android_linux",
        "androidarmv8_linux", "androidx86_linux", "ios", "linux64", "create_ios_project",
        "create_osx_project", "uwp" };
    // The 17 sets and "templateInfo" make 18 keys. As the loop below requires each listed set to
    // have scripts, an equal count also rules out a set that is not listed here.
    QCOMPARE(info.keys().size(), sets.size() + 1);
    for (const QString &set : sets) {
        const QJsonArray scripts = info.value(set).toObject().value("scripts").toArray();
        QVERIFY2(!scripts.isEmpty(), qPrintable(set));
        for (const QJsonValue &entry : scripts) {
            const QString source = entry.toObject().value("source").toString();
            // The set's name is in the message because several sets may use the same script.
            QVERIFY2(QFile::exists(":/" + source), qPrintable(set + ": " + source));
        }
    }
}

// The script texts the runners copy: the Windows build scripts switch to UTF-8 and find Visual Studio
// and qmake; no Android script removes anything, so the kit is never touched.
void tst_MakeRules::scriptTexts()
{
    // A file that cannot be opened reads as empty text, so the checks for text that must be
    // present fail for a missing script too.
    const auto text = [](const QString &name) {
        QFile file(":/Scripts/Scripts/" + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    for (const QString &name : QStringList { "build-win32.bat", "build-win64.bat" }) {
        const QString script = text(name);
        QVERIFY2(script.contains("chcp 65001"), qPrintable(name));
        // These are options of vswhere. "-products *" widens its search beyond the usual editions
        // to the Build Tools, and "-requires" skips installations without MSBuild.
        QVERIFY(script.contains(
            "-latest -products * -requires Microsoft.Component.MSBuild -property installationPath"));
        QVERIFY(script.contains("ERROR: QMAKE execuatble"));
        // A variable of this name would be replaced by the password when the script is copied and
        // would leave it readable in the file.
        QVERIFY(!script.contains("@windowsCertificatePassword@"));
    }
    const QStringList android { "build-android-armv7-linux.sh", "build-android-x86-linux.sh",
        "build-android-armv7-osx.sh", "build-android-x86-osx.sh", "build-android-armv8.sh" };
    for (const QString &name : android) {
        const QString script = text(name);
        // Comes first, because the next check looks for text that must be absent and would pass on
        // an empty string.
        QVERIFY2(!script.isEmpty(), qPrintable(name));
        QVERIFY2(!script.contains(QRegularExpression("\\brm -rf \"\\$KIT")), qPrintable(name));
        // Read together with the next line: there is exactly one recursive removal, and it is that
        // of the deploy folder.
        QCOMPARE(script.count("rm -rf"), 1);
        QVERIFY(script.contains("rm -rf \"$DEPLOY_DIR\""));
        // The variable follows --verbose without a space, so the sign options must bring their own
        // leading space. When there are none, nothing is left behind.
        QVERIFY(script.contains("--verbose@androidSignOptions@"));
    }
    // The Linux installer script traces its commands and reports a missing installer without failing the
    // build, which made the program already; binarycreator gets the installer translations as on macOS.
    const QString linuxInstaller = text("build-installer-linux64.sh");
    // "set -e" would end the script at the first command that fails, against the rule above that a
    // missing installer does not fail the build.
    QVERIFY(linuxInstaller.contains("\nset -x\n") && !linuxInstaller.contains("set -e"));
    // The message is directly followed by the end of the branch, so the script carries on from
    // there.
    QVERIFY(linuxInstaller.contains("echo \"Installer create failed\"\nfi\n"));
    QVERIFY(!linuxInstaller.contains("exit 1"));
    QVERIFY(linuxInstaller.contains("-r \"$PALLORA_SDK_DIR/installer/translations/translations.qrc\""));
    for (const QString &name : QStringList { "build-android-armv7.bat", "build-android-armv8.bat",
             "build-android-x86.bat", "build-uwp.bat" }) {
        const QString script = text(name);
        // rmdir /S /Q removes a whole tree without asking, so it must not be applied to a path
        // that begins with the kit's variable.
        QVERIFY2(!script.contains("rmdir /S /Q \"%KIT"), qPrintable(name));
        QVERIFY2(!script.contains("\"%KIT_BIN%..\\qml"), qPrintable(name));
    }
    // The kit-integration scripts are carried but never run by the tool.
    for (const QString &name : QStringList { "post-install-win32.bat", "post-install-win64.bat",
             "post-install-mac.sh", "post-install-linux.sh" })
        QVERIFY2(text(name).contains("%sdk%"), qPrintable(name));
}

// The analysis before a cloud build: which records show (first messages, in order) and whether any
// blocks the request. The context is the view's: portal, app description, targets, signing.
void tst_MakeRules::analysis_data()
{
    // The context is one JSON object, the messages are the first lines of the records in their
    // order, and the last column says whether the build may be requested.
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("canProceed");
    // The part common to most rows, without braces: a row puts "{" before it and goes on with a
    // comma. It describes a signed-in user with a deployed app, so that what blocks in a row comes
    // from the platform's own settings.
    const QByteArray signedIn
        = R"("token": "t", "email": "me@example.com", "itemId": "i1", "notifications": "normal")";
    const QString notified = "Build notifications will be sent to <b>me@example.com</b>";
    // All three records are shown together and the first does not hide the others. No record about
    // notifications appears, as there is no address to send them to.
    QTest::newRow("not signed in, no e-mail, not deployed")
        << QByteArray(R"({"platforms": ["linux64"], "appJson": {}})")
        << QStringList { "<b>You need to be signed in to Terrik Online</b>",
               "<b>Your Terrik Online profile is missing a valid email</b>",
               "<b>App must be deployed to Terrik Online</b>" }
        << false;
    // Both records inform without blocking: mail can be switched off, and an old runtime still
    // builds.
    QTest::newRow("no notifications, old runtime")
        << QByteArray(R"({"token": "t", "email": "e@x.org", "itemId": "i", "notifications": "none",
                         "platforms": ["linux64"], "appJson": {"terrikRuntime": 2}})")
        << QStringList { "No build notifications will be sent via email.",
               "<b>Terrik Runtime 10.2.6 is deprecated.</b>" }
        << true;
    // The name is checked by the rule that identifiers() tests. The unsigned build is reported as
    // a debug build and would not block alone.
    QTest::newRow("package name of two parts")
        << "{" + signedIn + R"(, "platforms": ["android"],
               "appJson": {"deployment": {"android": {"packageName": "com.example"}}}})"
        << QStringList { notified, "<b>Invalid Android package name:</b> com.example",
               "<b>Android Debug Build Requested.</b>" }
        << false;
    QTest::newRow("package name with a hyphen")
        << "{" + signedIn + R"(, "platforms": ["androidx86"],
               "appJson": {"deployment": {"android": {"packageName": "com.ex-ample.app"}}}})"
        << QStringList { notified, "<b>Invalid Android package name:</b> com.ex-ample.app",
               "<b>Android Debug Build Requested.</b>" }
        << false;
    // The counterpart to the two rows before: a valid name and signing on, so the build is a
    // release build and may proceed.
    QTest::newRow("package name of three parts, signed")
        << "{" + signedIn + R"(, "platforms": ["android"], "androidSign": true,
               "appJson": {"deployment": {"android": {"packageName": "com.example.app"}}}})"
        << QStringList { notified, "<b>Android package name:</b> com.example.app",
               "<b>Android Release Build Requested</b>" }
        << true;
    // A name that was never set blocks just like an invalid one, but has its own message.
    QTest::newRow("no package name") << "{" + signedIn + R"(, "platforms": ["android"], "appJson": {}})"
                                     << QStringList { notified, "<b>Package name has not been set.</b>",
                                            "<b>Android Debug Build Requested.</b>" }
                                     << false;
    // The bundle id is valid, as iOS allows the hyphen, so what blocks here is the missing
    // certificate.
    QTest::newRow("iOS bundle id with a hyphen, no certificate")
        << "{" + signedIn + R"(, "platforms": ["ios"], "iosProvisioningProfile": "/p.mobileprovision",
               "appJson": {"deployment": {"ios": {"bundleId": "com.ex-ample.app"}}}})"
        << QStringList { notified, "<b>iOS bundle id:</b> com.ex-ample.app", "<b>No iOS Certificate </b>" }
        << false;
    // The other way round: the certificate is given and the bracket in the bundle id blocks. The
    // two rows together show that either fault is enough.
    QTest::newRow("iOS signed, bad bundle id")
        << "{" + signedIn
            + R"(, "platforms": ["ios"], "iosProvisioningProfile": "/p", "iosCertificate": "/c.p12",
               "appJson": {"deployment": {"ios": {"bundleId": "com.ex[ample.app"}}}})"
        << QStringList { notified, "<b>Invalid iOS bundle id:</b> com.ex[ample.app",
               "<b>iOS Certificate </b>" }
        << false;
    // Ends with </b> because the messages it is added to open that tag and leave it open.
    const QString beta = "<a href=\"https://doc.pallora.example/make/preview-features\">(beta)</a></b>";
    // The publisher id is missing and the package is unsigned, which gives two records. Neither
    // blocks: for the Universal targets both are warnings.
    QTest::newRow("Universal without publisher id, unsigned")
        << "{" + signedIn + R"(, "platforms": ["uwp64"],
               "appJson": {"deployment": {"publisherName": "P", "uwp": {"productID": "9X"}}}})"
        << QStringList { notified, "<b>Universal Windows Platform: Required information missing " + beta,
               "<b>Universal Windows Platform: Unsigned package will not be distributable to Enterprise "
               "users "
               "directly. "
                   + beta }
        << true;
    // Signing is switched on but no certificate is given. Unlike the missing iOS certificate, this
    // leaves the request possible.
    QTest::newRow("Universal complete, signing incomplete")
        << "{" + signedIn + R"(, "platforms": ["uwparm"], "uwpPublisherId": "CN=me", "uwpSign": true,
               "appJson": {"deployment": {"publisherName": "P", "uwp": {"productID": "9X"}}}})"
        << QStringList { notified, "<b>Universal Windows Platform: Package signing incomplete " + beta }
        << true;
}

void tst_MakeRules::analysis()
{
    QFETCH(QByteArray, context);
    QFETCH(QStringList, messages);
    QFETCH(bool, canProceed);
    // The brackets make the context object the single argument of the function.
    const QVariantList records = callJson("analysisRecords", "[" + context + "]").toList();
    QStringList shown;
    // Worked out here from the records, so that the test compares the records' own flags as well
    // as the library's canProceed() with the expected answer.
    bool blocks = false;
    for (const QVariant &record : records) {
        shown << record.toMap().value("message1").toString();
        blocks = blocks || record.toMap().value("blocks").toBool();
    }
    QCOMPARE(shown, messages);
    QCOMPARE(!blocks, canProceed);
    // The inner QVariant keeps the records together as one argument; without it each record could
    // be taken as an argument of its own.
    QCOMPARE(call("canProceed", QVariantList { QVariant(records) }).toBool(), canProceed);
}

void tst_MakeRules::statusRecords_data()
{
    // The columns follow the fields of a record. A remaining time of -1 stands for no estimate.
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("message1");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("message2");
    QTest::addColumn<double>("remaining");
    QTest::newRow("queued") << QByteArray(R"({"status": "queued"})") << "Windows \n64 bit <b>Queued</b>"
                            << "process1"
                            << "foreground"
                            << "" << -1.0;
    // This row and the next mark the border: a progress of 0.049 still shows as started, 0.05 as
    // in progress. The icon changes with the text.
    QTest::newRow("started") << QByteArray(R"({"status": "started", "progress": 0.049})")
                             << "Windows \n64 bit <b>Started</b>"
                             << "process2"
                             << "foreground"
                             << "" << -1.0;
    QTest::newRow("in progress") << QByteArray(
        R"({"status": "started", "progress": 0.05, "estimatedTimeRemaining": 90000})")
                                 << "Windows \n64 bit <b>In Progress</b>"
                                 << "process3"
                                 << "foreground"
                                 << "" << 90000.0;
    // The estimate stays at -1, as a finished build has no time left to show.
    QTest::newRow("success") << QByteArray(R"({"status": "success", "progress": 1})")
                             << "Windows \n64 bit <b>Completed</b>"
                             << "check"
                             << "green"
                             << "" << -1.0;
    // The service reports a cancelled build as failed, and the reason alone tells it apart. Colour
    // and icon are those of a failure; the title differs.
    QTest::newRow("cancelled") << QByteArray(R"({"status": "failed", "reason": "cancelled"})")
                               << "Windows \n64 bit <b>Cancelled</b>"
                               << "close"
                               << "#FF6D3B"
                               << "cancelled" << -1.0;
    QTest::newRow("failed") << QByteArray(R"({"status": "failed", "reason": "Compiler error"})")
                            << "Windows \n64 bit <b>Failed</b>"
                            << "close"
                            << "#FF6D3B"
                            << "Compiler error" << -1.0;
}

void tst_MakeRules::statusRecords()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, message1);
    QFETCH(QString, icon);
    QFETCH(QString, color);
    QFETCH(QString, message2);
    QFETCH(double, remaining);
    // The row's entry is put under win64 with a queued linux64 build after it, and 7 is the build
    // id passed as second argument. Script objects keep the order of their keys, so the first
    // record is the one the row describes.
    const QVariantList records
        = callJson("statusRecords", R"([{"win64": )" + entry + R"(, "linux64": {"status": "queued"}}, 7])")
              .toList();
    QCOMPARE(records.size(), 2);
    const QVariantMap record = records.first().toMap();
    QCOMPARE(record.value("message1").toString(), message1);
    QCOMPARE(record.value("icon").toString(), icon);
    QCOMPARE(record.value("color").toString(), color);
    QCOMPARE(record.value("message2").toString(), message2);
    QCOMPARE(record.value("estimatedTimeRemaining").toDouble(), remaining);
    // The id is not part of the entry, so it must come from the second argument.
    QCOMPARE(record.value("buildId").toInt(), 7);
    QCOMPARE(records.last().toMap().value("platformName").toString(), QString("Ubuntu"));
    // Anything but an object holds no records.
    QCOMPARE(callJson("statusRecords", "[[1, 2]]").toList().size(), 0);
    // In a script null has the type "object" too, so it needs a check of its own beside the one
    // for arrays.
    QCOMPARE(callJson("statusRecords", "[null]").toList().size(), 0);
}

// The build request's fields: what each target sends with and without its signing.
void tst_MakeRules::buildRequestFields_data()
{
    // Expected fields are compared one by one and other fields are allowed beside them. Those in
    // the last column must not be in the request at all, not even empty.
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QVariantMap>("expected");
    QTest::addColumn<QStringList>("absent");
    const QByteArray base
        = R"("itemId": "i1", "portalUrl": "https://p.example", "token": "t", "username": "u",
        "email": "e@x.org", "buildNum": "3.2.79", "uploadPrefix": "file://")";
    // The key store and its password are in the context but signing is off, so neither is sent.
    // The version parts 2, 5 and 3 are joined to "2.5.3", and with no choice made the
    // notifications are "normal".
    QTest::newRow("android unsigned")
        << "{" + base + R"(, "platforms": ["android", "linux64"], "androidKeyStore": "/k/s.keystore",
               "androidStorePassword": "Pw1-x", "appJson": {"version": {"major": 2, "minor": 5, "micro": 3},
               "deployment": {"android": {"packageName": "com.example.app"}}}})"
        << QVariantMap { { "platforms", "android,linux64" }, { "emailNotifications", "normal" },
               { "clientType", "desktop" }, { "desktop_appVersion", "2.5.3" },
               { "frameworkVersion", "3.2.79" }, { "desktop_android_packageName", "com.example.app" },
               { "f", "json" } }
        << QStringList { "androidKeyStore", "androidKeyAlias", "androidKeyPassword",
               "androidKeyStorePassword", "desktop_ios_bundleId", "uwpSignPackage" };
    // The passwords are sent in the form rot13 gives them, "Abc-123xyZ" as "Nop-123klM". The two
    // are each other's counterpart, so a password sent unchanged or under the other's name would
    // fail. The space in the path is kept as it is.
    QTest::newRow("android signed") << "{" + base
            + R"(, "platforms": ["androidx86"], "androidSign": true, "androidKeyStore": "/k/my s.keystore",
               "androidKeyAlias": "al", "androidStorePassword": "Abc-123xyZ", "androidKeyPassword": "Nop-123klM",
               "notifications": "verbose", "appJson": {}})"
                                    << QVariantMap { { "androidKeyStore", "file:///k/my s.keystore" },
                                           { "androidKeyAlias", "al" },
                                           { "androidKeyStorePassword", "Nop-123klM" },
                                           { "androidKeyPassword", "Abc-123xyZ" },
                                           { "emailNotifications", "verbose" } }
                                    << QStringList { "windowsCertificate" };
    // Without a certificate there is nothing to sign with, so the password is left out as well.
    QTest::newRow("windows signed without certificate")
        << "{" + base
            + R"(, "platforms": ["win64"], "windowsSign": true, "windowsPassword": "pw", "appJson": {}})"
        << QVariantMap { { "platforms", "win64" } }
        << QStringList { "windowsCertificate", "windowsCertificatePassword" };
    // The reverse case: the certificate is sent, and an absent password adds no empty field.
    QTest::newRow("windows signed") << "{" + base
            + R"(, "platforms": ["win32"], "windowsSign": true, "windowsCertificate": "/c.pfx", "appJson": {}})"
                                    << QVariantMap { { "windowsCertificate", "file:///c.pfx" } }
                                    << QStringList { "windowsCertificatePassword" };
    // Two platforms in one request keep their signing apart: the iOS fields are sent, while the
    // macOS certificate is held back because signing is off there. "abc" becomes "nop".
    QTest::newRow("ios and macos") << "{" + base
            + R"(, "platforms": ["ios", "macos"], "iosProvisioningProfile": "/p", "iosCertificate": "/c",
               "iosPassword": "abc", "iosDistributionMethod": "ad-hoc", "macSign": false, "macCertificate": "/m",
               "appJson": {"deployment": {"ios": {"bundleId": "com.ex-ample.app"}}}})"
                                   << QVariantMap { { "iOSProvisioningProfile", "file:///p" },
                                          { "iOSCertificate", "file:///c" },
                                          { "iOSCertificatePassword", "nop" },
                                          { "iOSDistributionMethod", "ad-hoc" },
                                          { "desktop_ios_bundleId", "com.ex-ample.app" } }
                                   << QStringList { "macOSCertificate", "macOSCertificatePassword" };
    // The publisher's name comes from the context, "Me", before the app's "App Co"; the id is
    // missing there and is taken from the app description. That signing is off is sent as an
    // explicit "false".
    QTest::newRow("universal") << "{" + base
            + R"(, "platforms": ["uwp32"], "uwpSign": false, "uwpPublisherName": "Me",
               "appJson": {"deployment": {"publisherName": "App Co", "uwp": {"publisherID": "CN=app"}}}})"
                               << QVariantMap { { "uwpSignPackage", "false" }, { "uwpPublisherName", "Me" },
                                      { "uwpPublisherID", "CN=app" } }
                               << QStringList { "uwpCertificate", "uwpCertificatePassword" };
}

void tst_MakeRules::buildRequestFields()
{
    QFETCH(QByteArray, context);
    QFETCH(QVariantMap, expected);
    QFETCH(QStringList, absent);
    const QVariantMap fields = callJson("buildRequestFields", "[" + context + "]").toMap();
    // Both sides are compared as text, so a field may be a bool or a string; false and "false"
    // count as equal.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(fields.value(it.key()).toString(), it.value().toString());
    // contains() is needed here, as value() would give the same empty text for a missing field and
    // an empty one.
    for (const QString &key : absent)
        QVERIFY2(!fields.contains(key), qPrintable(key));
    QCOMPARE(fields.value("token").toString(), QString("t"));
    QCOMPARE(fields.value("itemId").toString(), QString("i1"));
}

void tst_MakeRules::certificateAndNotifications()
{
    // The certificate's common name may be a list, and its entries are joined with a comma. The
    // second one holds markup, which must come out escaped because the text is shown as HTML.
    const QString text = callJson(
        "certificateText", R"([[{"certificate": {"subject": {"CN": ["build.example", "<b>x</b>"]}}}]])")
                             .toString();
    QVERIFY(text.startsWith(
        "<P>The security certificate presented by this website (<I>build.example, "
        "&lt;b&gt;x&lt;/b&gt;</I>) was not issued by a trusted certificate authority.</P>\n"));
    QVERIFY(text.endsWith("<P><B>You must either press 'Proceed' or 'Back to safety'.</B></P>"));
    // An empty list still gives the whole text, with nothing between the tags for the name.
    QVERIFY(callJson("certificateText", "[[]]").toString().contains("(<I></I>)"));
    QCOMPARE(call("notificationType", { "none" }).toString(), QString("none"));
    QCOMPARE(call("notificationType", { "normal" }).toString(), QString("normal"));
    // Case and punctuation are ignored, so "Verbose!" is understood as "verbose".
    QCOMPARE(call("notificationType", { "Verbose!" }).toString(), QString("verbose"));
    // An empty choice falls back to "normal", not to "none", so mail is sent unless it was
    // switched off.
    QCOMPARE(call("notificationType", { "" }).toString(), QString("normal"));
    // 0.456 is 45.6 percent, which is rounded and not cut off.
    QCOMPARE(call("percentText", { 0.456 }).toString(), QString("46%"));
}

// A core application is enough here, as the caller is a plain QtObject and no window is opened;
// the test runs without a display.
QTEST_GUILESS_MAIN(tst_MakeRules)
#include "tst_makerules.moc"
