// The Local Make configuration view in a real QML engine, offscreen: targets by host and device types,
// the qmake and installer framework indicators with the settings dialog, the signing read from
// "appinfo.user" and the main button's rules.
#include "ItemSearch.h"
#include "Pallbuild.h"
#include "PallbuildTypes.h"

#include <QDirIterator>
#include <QJSValue>
#include <QJsonDocument>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Drives the Local Make view from C++ through Qt's meta-object calls, since the rules under test
// live in QML. A test calls view(), which builds a window from QML text with the test's own
// property lines and app JSON spliced in, then sets properties, invokes the view's functions and
// reads back what its items show. The QML types must be registered before the first window is
// made, and init() deletes the windows of the previous test and clears stored tool paths. The
// temporary folder is shared by all tests, so they work in subfolders of their own. The last test
// goes furthest: it fills the project's variables, has the pipeline write a script set and checks
// the written files.
class tst_LocalMakeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void phoneAppTargets();
    void settingsDialogAndIndicators();
    void androidSigningNeedsBothPasswords();
    void runtimeKeepsUniversalOff();
    void networkSecurityConfiguration_data();
    void networkSecurityConfiguration();
    void scriptSetsFilled_data();
    void scriptSetsFilled();

private:
    // The app path is put into a QML string as it stands, so it must hold no quote or backslash.
    // The properties are lines of QML inside the LocalMake element, and the JSON is read there as
    // a script object. The result is null when the QML does not compile; otherwise it belongs to
    // its window, which m_windows keeps.
    QObject *view(const QString &app, const QByteArray &properties, const QByteArray &appJson = "{}");
    QQuickItem *row(QObject *view, const QString &value);

    QQmlEngine m_engine;
    // Removed with all it holds when the test object goes, so tests need not clean up their
    // folders.
    QTemporaryDir m_dir;
    // The windows view() made. Nothing else deletes them, so a window missing from this list would
    // live on into the next tests.
    QList<QObject *> m_windows;
};

void tst_LocalMakeView::initTestCase()
{
    // The import of Terrik.Corvala in init() and view() fails unless the types are registered by
    // then.
    registerPallbuildTypes();
    // A failure here ends the run before any test, as filePath() would have no folder to build on.
    QVERIFY(m_dir.isValid());
}

// Each test starts without stored tool paths.
void tst_LocalMakeView::init()
{
    // The old views go before the settings are cleared, so none of them is still bound to a path
    // while it disappears. Emptying the list afterwards keeps the next run from deleting the same
    // pointers twice.
    qDeleteAll(m_windows);
    m_windows.clear();
    QQmlComponent component(&m_engine);
    // The keys are removed through the module's own settings object, the one QML code uses, so C++
    // need not know where they are stored. The script runs in Component.onCompleted, that is,
    // during create() below. Without it the "/kit/bin/qmake" that the dialog test stores would
    // still be there for a later test.
    component.setData("import QtQml 2.15\nimport Terrik.Corvala 1.0\nQtObject { Component.onCompleted: {"
                      " var keys = [\"QMAKE/Android\", \"QMAKE/AndroidArmv8\", \"QMAKE/Androidx86\","
                      " \"QMAKE/Linux64\", \"IFW/installPath\"];"
                      " for (var i = 0; i < keys.length; ++i) Corvala.settings.remove(keys[i]); } }",
        QUrl("qrc:/qml/Clear.qml"));
    // The helper has done its work once it is created, and the scoped pointer deletes it at the
    // end of init().
    QScopedPointer<QObject> clear(component.create());
    QVERIFY2(clear, qPrintable(component.errorString()));
}

QObject *tst_LocalMakeView::view(const QString &app, const QByteArray &properties, const QByteArray &appJson)
{
    // Succeeds too when the folder is there already, as in the signing test, which puts a file
    // into it first.
    QDir().mkpath(app);
    QQmlComponent component(&m_engine);
    // The spliced properties come last inside LocalMake, so "deviceDesktop: false" becomes a
    // binding of the view itself. They must not set appFolder, appInfo or anchors.fill again,
    // because QML refuses a property that is assigned twice. The base URL makes relative names
    // resolve as they do for the files in qrc:/qml.
    component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Terrik.Corvala 1.0\n"
                      "Window { visible: true; width: 1100; height: 800\nproperty alias view: view\n"
                      "FileFolder { id: folder; path: \""
            + app.toUtf8()
            + "\" }\nLocalMake { id: view; anchors.fill: parent; appFolder: folder\n"
              "appInfo: ({ isValid: true, title: \"T\", json: "
            + appJson + " })\n" + properties + "\n}\n}\n",
        QUrl("qrc:/qml/TestHost.qml"));
    // Null when the text has an error; the message then goes to the log and the caller's QVERIFY
    // stops the test.
    QObject *window = component.create();
    if (!window) {
        qWarning() << component.errorString();
        return nullptr;
    }
    m_windows << window;
    auto local = window->property("view").value<QObject *>();
    // The call runs directly, as both sides are on one thread, so its effects are in place before
    // a test reads anything.
    QMetaObject::invokeMethod(local, "applyCommandLine");
    return local;
}

QQuickItem *tst_LocalMakeView::row(QObject *view, const QString &value)
{
    // Null when there is no such row, which is why phoneAppTargets() checks the pointer before it
    // reads properties.
    return findNamed(view, "target_" + value);
}

// A phone app: no desktop target is chosen at start or can be chosen; Android targets can.
void tst_LocalMakeView::phoneAppTargets()
{
    QObject *local = view(m_dir.filePath("phone"), "deviceDesktop: false");
    QVERIFY(local);
    // Compare the desktop test, where the same view without deviceDesktop set to false starts with
    // "linux64".
    QCOMPARE(local->property("selectedTarget").toString(), QString());
    // The plain C string serves twice: it converts to the QString that row() takes, and QVERIFY2
    // prints it to name the target that failed.
    for (const char *value : { "linux64", "win32", "win64", "macos" }) {
        QQuickItem *target = row(local, value);
        QVERIFY2(target, value);
        QVERIFY2(!target->property("checked").toBool() && !target->property("buttonEnabled").toBool(), value);
    }
    QVERIFY(row(local, "android")->property("buttonEnabled").toBool());
    QVERIFY(row(local, "androidx86")->property("buttonEnabled").toBool());
    // Hosts other than Linux build these, and the two extra targets show only when asked for.
    QVERIFY(!row(local, "ios")->property("buttonEnabled").toBool());
    // The rows exist but are hidden, so the pointer is valid and visibility is what counts.
    QVERIFY(!row(local, "androidarmv8")->isVisible());
    QVERIFY(!row(local, "iossim")->isVisible());
    auto main = findNamed(local, "mainButton");
    QVERIFY(main);
    // With no target chosen there is nothing to build.
    QVERIFY(!main->isEnabled());
    QCOMPARE(main->property("text").toString(), QString("Build App"));
    // The label has to follow the property by itself; no refresh is called in between.
    local->setProperty("outputType", "create");
    QCOMPARE(main->property("text").toString(), QString("Create Project Files"));
}

// The dialog lists this host's targets; OK stores every row, and the indicators follow.
void tst_LocalMakeView::settingsDialogAndIndicators()
{
    QObject *local = view(m_dir.filePath("desktop"), "");
    QVERIFY(local);
    // This and the row checks below expect a Linux host; on another one the preselected target and
    // the dialog's rows would differ.
    QCOMPARE(local->property("selectedTarget").toString(), QString("linux64"));
    auto qmake = findNamed(local, "qmakeIndicator");
    auto ifw = findNamed(local, "ifwIndicator");
    QVERIFY(qmake && ifw);
    QVERIFY(qmake->isVisible() && ifw->isVisible());
    // Nothing stored: a Linux build takes the system's Qt 5 qmake, where there is one.
    const QString systemQmake = Pallbuild().defaultQmakePath();
    // The expected text depends on the machine: the system's qmake path where one is found, else
    // the words "path not set".
    QCOMPARE(findNamed<QObject>(qmake, "pathText")->property("text").toString(),
        systemQmake.isEmpty() ? QString("path not set") : systemQmake);
    QCOMPARE(qmake->property("label").toString(), QString("Linux qmake executable"));

    auto dialog = local->property("settingsDialog").value<QObject *>();
    QVERIFY(dialog);
    QMetaObject::invokeMethod(dialog, "refresh");
    // The rows may appear only after the event loop has run, so the first lookup is retried. Once
    // that row is there, the others are checked directly.
    QTRY_VERIFY(findNamed<QObject>(dialog, "qmake_Linux64"));
    QVERIFY(findNamed<QObject>(dialog, "qmake_Android"));
    QVERIFY(findNamed<QObject>(dialog, "qmake_Androidx86"));
    // iOS and Windows builds belong to other hosts, so their rows must be missing, not just
    // disabled.
    QVERIFY(!findNamed<QObject>(dialog, "qmake_IOS"));
    QVERIFY(!findNamed<QObject>(dialog, "qmake_Win64"));
    // An empty Linux row names the qmake the build takes then.
    QCOMPARE(
        findNamed<QObject>(dialog, "qmake_Linux64")->property("placeholderText").toString(), systemQmake);
    // The text is set on the fields as if typed; nothing is stored until accept is invoked.
    findNamed<QObject>(dialog, "qmake_Linux64")->setProperty("text", "/kit/bin/qmake");
    findNamed<QObject>(dialog, "ifwField")->setProperty("text", "/ifw");
    QMetaObject::invokeMethod(dialog, "accept");
    // No refreshIndicators call stands between accept and this check, so accepting the dialog must
    // itself bring the new paths to the indicators.
    QCOMPARE(findNamed<QObject>(qmake, "pathText")->property("text").toString(), QString("/kit/bin/qmake"));
    QCOMPARE(findNamed<QObject>(ifw, "pathText")->property("text").toString(), QString("/ifw"));

    // Choosing Android shows its label and its own (unset) path; the installer framework row hides.
    QMetaObject::invokeMethod(local, "chooseTarget", Q_ARG(QVariant, "android"));
    // The Linux path stored a moment ago must not show here, since Android has a setting of its
    // own.
    QCOMPARE(qmake->property("label").toString(), QString("Android ARMv7 qmake executable"));
    QCOMPARE(findNamed<QObject>(qmake, "pathText")->property("text").toString(), QString("path not set"));
    QVERIFY(!ifw->isVisible());

    // Cancel stores nothing.
    QMetaObject::invokeMethod(dialog, "refresh");
    // Looked up afresh, as a refresh may replace the rows and leave older pointers dangling.
    QTRY_VERIFY(findNamed<QObject>(dialog, "qmake_Android"));
    findNamed<QObject>(dialog, "qmake_Android")->setProperty("text", "/other/qmake");
    QMetaObject::invokeMethod(dialog, "reject");
    // Asked for explicitly, so that a path wrongly stored by reject would become visible and the
    // next check would fail. Without this call an outdated indicator could pass for a correct one.
    QMetaObject::invokeMethod(local, "refreshIndicators");
    QCOMPARE(findNamed<QObject>(qmake, "pathText")->property("text").toString(), QString("path not set"));
}

// Follows the main button through the password states: none, the first alone, both, then the
// second emptied again. It is enabled with both, or as soon as the output is a project instead of
// a build.
void tst_LocalMakeView::androidSigningNeedsBothPasswords()
{
    const QString app = m_dir.filePath("signed");
    QDir().mkpath(app);
    {
        // The block ends the life of the QSettings object, whose destructor writes pending values
        // to disk. Without it the view could look for the file before it was written.
        QSettings user(app + "/appinfo.user", QSettings::IniFormat);
        user.setValue("Android/signApk", true);
        user.setValue("IOS/teamId", "TEAM1");
    }
    // An output folder is given so that the passwords are what is left to decide the button.
    QObject *local = view(app, "targetFolder: \"/tmp/out\"");
    QVERIFY(local);
    QVERIFY(local->property("androidSignOn").toBool());
    QMetaObject::invokeMethod(local, "chooseTarget", Q_ARG(QVariant, "android"));
    auto main = findNamed(local, "mainButton");
    QVERIFY(!main->isEnabled());
    // QVERIFY tests the pointer before visibility, so a row without the button fails cleanly
    // instead of crashing.
    auto key = findNamed(row(local, "android"), "keyButton");
    QVERIFY(key && key->isVisible());
    QCOMPARE(key->property("missing").toBool(), true);
    // The number tells the two Android passwords apart: 0 and 1 must both be given. With just the
    // first, the button stays disabled.
    QMetaObject::invokeMethod(
        local, "setPassword", Q_ARG(QVariant, "android"), Q_ARG(QVariant, 0), Q_ARG(QVariant, "store"));
    QVERIFY(!main->isEnabled());
    QMetaObject::invokeMethod(
        local, "setPassword", Q_ARG(QVariant, "android"), Q_ARG(QVariant, 1), Q_ARG(QVariant, "key"));
    QVERIFY(main->isEnabled());
    QCOMPARE(key->property("missing").toBool(), false);
    // Creating a project needs no password.
    QMetaObject::invokeMethod(
        local, "setPassword", Q_ARG(QVariant, "android"), Q_ARG(QVariant, 1), Q_ARG(QVariant, ""));
    // An empty password counts as missing, so clearing a field disables the button again.
    QVERIFY(!main->isEnabled());
    local->setProperty("outputType", "create");
    QVERIFY(main->isEnabled());
    // Values of the file that the build reads later.
    QVariant signing = local->property("signing");
    // A QML var property can arrive wrapped in a QJSValue, on which toMap() would give an empty
    // map; unwrapping it first handles both forms.
    if (signing.userType() == qMetaTypeId<QJSValue>())
        signing = signing.value<QJSValue>().toVariant();
    QCOMPARE(signing.toMap().value("iosteamid").toString(), QString("TEAM1"));
    QFile user(app + "/appinfo.user");
    QVERIFY(user.open(QIODevice::ReadOnly));
    // "store" is the password set above under index 0. It may live in the view but must not be
    // written to the user file.
    QVERIFY(!user.readAll().contains("store"));
}

void tst_LocalMakeView::runtimeKeepsUniversalOff()
{
    QObject *local = view(m_dir.filePath("runtime"), "appUsesRuntime: true");
    QVERIFY(local);
    // Not a Windows host: never enabled here, with or without the setting.
    for (const char *value : { "uwp32", "uwp64", "uwparm" }) {
        // The pointer is used unchecked, so these three rows have to exist on every host even
        // though they are disabled.
        QVERIFY2(!row(local, value)->property("buttonEnabled").toBool(), value);
    }
    QVariant allowed;
    // A made-up row that combines the Universal signing kind with the need for "android", which
    // this host can meet. The host check then passes, and what remains is the rule for apps that
    // use the runtime.
    const QVariant uwpLikeRow
        = QVariantMap { { "needs", "android" }, { "mobile", true }, { "signing", "uwp" } };
    // Functions written in QML take and return QVariant, so the argument and return types must be
    // named as such or the call is not found.
    QMetaObject::invokeMethod(
        local, "rowEnabled", Q_RETURN_ARG(QVariant, allowed), Q_ARG(QVariant, uwpLikeRow));
    QCOMPARE(allowed.toBool(), false);
    // Nothing else changes between the two calls, so the answer's turn from false to true comes
    // from this setting.
    local->setProperty("enableUWP", true);
    QMetaObject::invokeMethod(
        local, "rowEnabled", Q_RETURN_ARG(QVariant, allowed), Q_ARG(QVariant, uwpLikeRow));
    QCOMPARE(allowed.toBool(), true);
}

// The app's own network security file replaces the template's and turns the manifest attribute on;
// without one (and without trusting user certificates) the template's file goes.
void tst_LocalMakeView::networkSecurityConfiguration_data()
{
    // The first column is the JSON put under "deployment.android". The second is the text the
    // resource file must hold afterwards, where an empty one means that the file must be gone. The
    // third says whether the manifest attribute is expected.
    QTest::addColumn<QByteArray>("android");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("attribute");
    QTest::newRow("own file") << QByteArray(R"({"networkSecurityConfig": "net.xml"})") << "APP" << true;
    // Naming a file that does not exist works like naming none: the template's file goes and the
    // attribute stays off.
    QTest::newRow("missing own file")
        << QByteArray(R"({"networkSecurityConfig": "gone.xml"})") << "" << false;
    // Trusting user certificates keeps the template's file, yet leaves this attribute value unset.
    QTest::newRow("trusted user certificates")
        << QByteArray(R"({"trustUserCertificates": true})") << "TEMPLATE" << false;
    QTest::newRow("none") << QByteArray("{}") << "" << false;
}

void tst_LocalMakeView::networkSecurityConfiguration()
{
    QFETCH(QByteArray, android);
    QFETCH(QString, expected);
    QFETCH(bool, attribute);
    // The row's name is part of both folders, so rows do not see each other's files. The names
    // contain spaces, which tries paths with spaces as well.
    const QString app = m_dir.filePath(QString("net app %1").arg(QTest::currentDataTag()));
    const QString out = m_dir.filePath(QString("net out %1").arg(QTest::currentDataTag()));
    const QString relative = "/Project/Android/res/xml/network_security_config.xml";
    QDir().mkpath(app);
    QDir().mkpath(QFileInfo(out + relative).path());
    // Both files are written for every row. So net.xml is present even where the JSON names
    // "gone.xml", and TEMPLATE is there to be replaced, kept or removed.
    for (const auto &file : { qMakePair(app + "/net.xml", QByteArray("APP")),
             qMakePair(out + relative, QByteArray("TEMPLATE")) }) {
        // The file object ends with the loop pass and closes there, so the bytes are on disk
        // before the view is made.
        QFile f(file.first);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file.second);
    }
    // For the row "own file" the description becomes {"deployment": {"android":
    // {"networkSecurityConfig": "net.xml"}}}.
    QObject *local = view(
        app, "targetFolder: \"" + out.toUtf8() + "\"", R"({"deployment": {"android": )" + android + "}}");
    QVERIFY(local);
    auto pipeline = local->property("pipeline").value<QObject *>();
    // This single step of the pipeline is run alone, on the folders prepared above, with no build
    // around it.
    QMetaObject::invokeMethod(pipeline, "applyNetworkSecurity");
    QFile result(out + relative);
    if (expected.isEmpty()) {
        QVERIFY(!result.exists());
    } else {
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(result.readAll()), expected);
    }
    auto properties = pipeline->property("projectProperties").value<QObject *>();
    QVariant value;
    QMetaObject::invokeMethod(properties, "value", Q_RETURN_ARG(QVariant, value),
        Q_ARG(QVariant, "androidNetworkConfig"), Q_ARG(QVariant, ""));
    // The comparison itself gives a bool, so an empty value or any other text counts as the
    // attribute being off.
    QCOMPARE(value.toString() == "android:networkSecurityConfig=\"@xml/network_security_config\"", attribute);
}

// Every script set as a runner copies it: every variable filled, no password in any text, the shell
// scripts valid for bash (and shellcheck where installed), the batch scripts as their hosts need them.
void tst_LocalMakeView::scriptSetsFilled_data()
{
    // The set is a key of makeinfo.json and the target is what the view must have selected for it.
    // They differ where several sets serve one target: "android_linux" and "android_osx" both go
    // with "android", "create_ios_project" with "ios".
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("target");
    // The list is written out by hand, so a set added to makeinfo.json is not tried here until it
    // gets its pair.
    const QList<QPair<const char *, const char *>> sets { { "win32", "win32" }, { "win64", "win64" },
        { "android_windows", "android" }, { "androidarmv8_windows", "androidarmv8" },
        { "androidx86_windows", "androidx86" }, { "macosx", "macos" }, { "android_osx", "android" },
        { "androidarmv8_osx", "androidarmv8" }, { "androidx86_osx", "androidx86" },
        { "android_linux", "android" }, { "androidarmv8_linux", "androidarmv8" },
        { "androidx86_linux", "androidx86" }, { "ios", "ios" }, { "linux64", "linux64" },
        { "create_ios_project", "ios" }, { "create_osx_project", "macos" }, { "uwp", "uwparm" } };
    for (const auto &entry : sets)
        QTest::newRow(entry.first) << entry.first << entry.second;
}

// Takes the steps of a real run in order: load the set list, give passwords and signing values,
// select the target, fill the variables, copy the scripts. Then it reads the written files, first
// with checks for all sets and afterwards with checks for single ones.
void tst_LocalMakeView::scriptSetsFilled()
{
    QFETCH(QString, set);
    QFETCH(QString, target);
    const QString app = m_dir.filePath("scripts app");
    QDir().mkpath(app);
    const QByteArray appJson
        = R"({"title": "Quote \" and $HOME", "capabilities": {"beacon": true, "camera": true},
        "usageDescriptionKeys": {"cameraUsageDescription": "Snap ' \\ ` $x"},
        "deployment": {"ios": {"bundleId": "com.example.app"}}})";
    QObject *local
        = view(app, "targetFolder: \"" + m_dir.filePath("scripts out " + set).toUtf8() + "\"", appJson);
    QVERIFY(local);
    QFile makeInfo(":/qml/makeinfo.json");
    QVERIFY(makeInfo.open(QIODevice::ReadOnly));
    auto pipeline = local->property("pipeline").value<QObject *>();
    // Handed over directly from the resource, so copyFiles can look up the set without a build
    // being started.
    pipeline->setProperty("makeInfo", QJsonDocument::fromJson(makeInfo.readAll()).toVariant());
    // Both passwords begin with "Secret-", so a single search over the written files finds either
    // of them.
    QMetaObject::invokeMethod(
        local, "setPassword", Q_ARG(QVariant, "windows"), Q_ARG(QVariant, 0), Q_ARG(QVariant, "Secret-Win1"));
    QMetaObject::invokeMethod(
        local, "setPassword", Q_ARG(QVariant, "uwp"), Q_ARG(QVariant, 0), Q_ARG(QVariant, "Secret-Uwp1"));
    // Signing is switched on for all sets, so the signing commands are present in the scripts that
    // have them.
    local->setProperty("windowsSignOn", true);
    local->setProperty("uwpSignOn", true);
    // Signing paths that would end their quotes or expand in a script were they written as they are.
    local->setProperty("signing",
        QVariantMap { { "iosprovisioningprofile", "/p/$(touch pwned)\"; rm -rf x; \"`id`\\.mobileprovision" },
            { "wincertpath", "C:\\certs\\100%PATH% \"&calc&\".pfx" },
            { "uwpcertpath", "C:\\u\\%OS%\"|calc.pfx" } });
    // Written straight to the property, because many of these targets have no enabled row on a
    // Linux host; iOS is one of them.
    local->setProperty("selectedTarget", target);
    QMetaObject::invokeMethod(pipeline, "selectedPlatform");
    auto properties = pipeline->property("projectProperties").value<QObject *>();
    QVERIFY(properties);
    // The import scanner sets the plugin keys first; this app imports nothing.
    QMetaObject::invokeMethod(properties, "setPluginKeys", Q_ARG(QVariant, QVariantMap()));
    QMetaObject::invokeMethod(properties, "fill");
    QVariant keys;
    // The iOS property list keys are asked from the runners and set for every set alike; scripts
    // that do not mention them are not affected.
    QMetaObject::invokeMethod(
        pipeline->property("runners").value<QObject *>(), "iOSPlistKeys", Q_RETURN_ARG(QVariant, keys));
    QVariantMap plistKeys = keys.userType() == qMetaTypeId<QJSValue>()
        ? keys.value<QJSValue>().toVariant().toMap()
        : keys.toMap();
    plistKeys.insert("qmakePath", "/kit/bin/qmake");
    // These values must be in place before copyFiles writes the scripts. A variable without a
    // value by then would stay in the text as @name@ and fail the search below.
    for (auto it = plistKeys.cbegin(); it != plistKeys.cend(); ++it)
        QMetaObject::invokeMethod(
            properties, "setValue", Q_ARG(QVariant, it.key()), Q_ARG(QVariant, it.value()));
    // A folder for each set, so that the file count below sees the scripts of this set alone.
    const QString folder = m_dir.filePath("scripts of " + set);
    QVariant scripts = pipeline->property("makeInfo").toMap().value(set).toMap().value("scripts");
    QMetaObject::invokeMethod(pipeline, "copyFiles", Q_ARG(QVariant, scripts), Q_ARG(QVariant, folder));

    const QStringList files = QDir(folder).entryList(QDir::Files);
    // Differs if a script was not written or if two entries of the set end up under one file name.
    QCOMPARE(files.size(), scripts.toList().size());
    // Matches a name between two signs, such as @qmakePath@. A batch line "@echo off" does not
    // match, as no second sign closes the name.
    const QRegularExpression variable("@[A-Za-z_0-9]+@");
    for (const QString &name : files) {
        QFile file(folder + "/" + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch left = variable.match(text);
        QVERIFY2(!left.hasMatch(), qPrintable(name + ": " + left.captured()));
        QVERIFY2(!text.contains("Secret-"), qPrintable(name));
        if (name.endsWith(".sh")) {
            // The runner starts the scripts as programs, so copying must give them the executable
            // bit.
            QVERIFY(QFileInfo(file).isExecutable());
            QProcess bash;
            // With -n bash parses the script without running any of it.
            bash.start("bash", { "-n", file.fileName() });
            QVERIFY(bash.waitForFinished(30000));
            QVERIFY2(bash.exitCode() == 0, bash.readAllStandardError().constData());
            // Optional, so the test also passes on machines without the tool. The level "warning"
            // leaves out its notes on style.
            if (!QStandardPaths::findExecutable("shellcheck").isEmpty()) {
                QProcess shellcheck;
                shellcheck.start("shellcheck", { "-S", "warning", file.fileName() });
                QVERIFY(shellcheck.waitForFinished(60000));
                QVERIFY2(shellcheck.exitCode() == 0, shellcheck.readAll().constData());
            }
        } else if (name.startsWith("build-android")) {
            QVERIFY2(!text.contains("chcp"), qPrintable(name));
            // The script names an environment variable and so gets the password when it runs, not
            // as text in the file. A script that does not sign needs no such variable.
            QVERIFY2(text.contains("\"%PALLORA_KEYSTORE_PASSWORD%\"") || !text.contains("--sign"),
                qPrintable(name));
        } else {
            // Applies to every file that is neither a shell script nor an Android one. Code page
            // 65001 is UTF-8, which paths and titles outside ASCII need.
            QVERIFY2(text.contains("chcp 65001"), qPrintable(name));
        }
    }
    // The signing paths reach the scripts escaped as the other signing values are: a shell script reads
    // the profile as one word with nothing run, a batch script the certificates with no variable named.
    if (set == "ios") {
        QFile ios(folder + "/build-ios.sh");
        QVERIFY(ios.open(QIODevice::ReadOnly));
        // value(0) gives an empty string when no line matches, so a missing line fails the
        // comparison instead of reading past the list.
        const QString line
            = QString::fromUtf8(ios.readAll()).split('\n').filter(QRegularExpression("^PROFILE=")).value(0);
        // From the path given above the dollar sign, both double quotes, both backticks and the
        // backslash are dropped. The parentheses and semicolons stay, as they mean nothing special
        // inside double quotes.
        QCOMPARE(line, QString("PROFILE=\"/p/(touch pwned); rm -rf x; id.mobileprovision\""));
        QProcess bash;
        bash.setWorkingDirectory(folder);
        // Runs the very line from the script and prints the variable, which shows how bash reads
        // it and not just how it looks.
        bash.start("bash", { "-c", line + "; printf %s \"$PROFILE\"" });
        QVERIFY(bash.waitForFinished(30000));
        QCOMPARE(bash.readAllStandardOutput(), QByteArray("/p/(touch pwned); rm -rf x; id.mobileprovision"));
        // Had the command inside the path been run, it would have created this file in the working
        // directory.
        QVERIFY(!QFileInfo::exists(folder + "/pwned"));
    }
    if (set == "win32" || set == "win64") {
        QFile bat(folder + "/build-" + set + ".bat");
        QVERIFY(bat.open(QIODevice::ReadOnly));
        // Each percent sign is doubled, which a batch file reads as one plain sign, so %PATH% is
        // not replaced. The inner quotes are gone, and the ampersands stay inside the outer pair.
        QVERIFY(bat.readAll().contains(" /f \"C:\\certs\\100%%PATH%% &calc&.pfx\" /p "));
    }
    if (set == "uwp") {
        QFile bat(folder + "/build-uwp.bat");
        QVERIFY(bat.open(QIODevice::ReadOnly));
        // The same rule for the other certificate: %OS% becomes %%OS%% and the quote before the
        // bar is dropped.
        QVERIFY(bat.readAll().contains(" /f \"C:\\u\\%%OS%%|calc.pfx\" /p "));
    }
    if (set == "uwp") {
        QFile uwp(folder + "/build-uwp.bat");
        QVERIFY(uwp.open(QIODevice::ReadOnly));
        const QByteArray text = uwp.readAll();
        QVERIFY(text.contains("-qmlimport \"%SDK_QML%\""));
        // The line end is part of the search, so a longer name beginning with "arm" would not
        // match; both kinds of line end are accepted.
        QVERIFY(text.contains("set UWP_ARCH=arm\r\n") || text.contains("set UWP_ARCH=arm\n"));
        QVERIFY(text.contains("set COPY_RUNTIME=false"));
        QVERIFY(text.contains("\"%PALLORA_UWP_CERT_PASSWORD%\""));
        // With signing on, the jump is a remark, so the script goes on to the lines between it and
        // the label.
        QVERIFY(text.contains("\nrem goto :signed"));
    }
    if (set == "win64") {
        // The rendering engine's switches and the signing keys reach the Windows scripts' project.
        QVariant value;
        // "unset" differs from the expected empty text, so an absent key that falls back to it is
        // not mistaken for an empty value.
        QMetaObject::invokeMethod(properties, "value", Q_RETURN_ARG(QVariant, value),
            Q_ARG(QVariant, "winDefaultRendering"), Q_ARG(QVariant, "unset"));
        QCOMPARE(value.toString(), QString(""));
        QMetaObject::invokeMethod(properties, "value", Q_RETURN_ARG(QVariant, value),
            Q_ARG(QVariant, "winAngle"), Q_ARG(QVariant, "unset"));
        // In a qmake project a # begins a comment.
        QCOMPARE(value.toString(), QString("#"));
    }
    if (set == "uwp") {
        QVariant value;
        QMetaObject::invokeMethod(properties, "value", Q_RETURN_ARG(QVariant, value),
            Q_ARG(QVariant, "uwpSplashScreenBackground"), Q_ARG(QVariant, "unset"));
        // A bare # would begin a comment in a qmake file, so the colour #ffffff is written with
        // LITERAL_HASH in its place.
        QCOMPARE(value.toString(), QString("$$$${LITERAL_HASH}ffffff"));
        QMetaObject::invokeMethod(properties, "value", Q_RETURN_ARG(QVariant, value),
            Q_ARG(QVariant, "uwpTargetDeviceFamily"), Q_ARG(QVariant, "unset"));
        // The ARM target stands for the mobile device family.
        QCOMPARE(value.toString(), QString("Windows.Mobile"));
    }
    if (set == "create_ios_project") {
        QFile plist(folder + "/update-ios-plist.sh");
        QVERIFY(plist.open(QIODevice::ReadOnly));
        const QByteArray text = plist.readAll();
        // Usage texts reach the script with their quotes, backslashes, backticks and dollars escaped.
        QVERIFY2(text.contains("NSCameraUsageDescription string 'Snap \\' \\\\ \\` \\$x'"), text.constData());
        // Present because the app JSON sets "beacon". The leading line break proves that the
        // command is active and not preceded by a #.
        QVERIFY(text.contains("\nbuddy \"Add :NSBluetoothPeripheralUsageDescription"));
        QVERIFY(text.contains(
            "\nbuddy \"Add :UISupportedInterfaceOrientations: string UIInterfaceOrientationPortrait\""));
        // The app has no custom URL scheme, so here the command must be commented out.
        QVERIFY(text.contains("\n#buddy \"Add CFBundleURLTypes array\""));
    }
    if (set == "create_osx_project") {
        QFile plist(folder + "/update-osx-plist.sh");
        QVERIFY(plist.open(QIODevice::ReadOnly));
        // No custom URL scheme: every command stays off.
        QCOMPARE(plist.readAll().count("\n#/usr/libexec/PlistBuddy"), 4);
    }
}

// Makes a GUI application object, which the windows of view() need, unlike the rules test, which
// does without one.
QTEST_MAIN(tst_LocalMakeView)
#include "tst_localmakeview.moc"
