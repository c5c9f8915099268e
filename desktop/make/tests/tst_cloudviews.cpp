// The Cloud Make views in a real QML engine, offscreen, against a cloud build service this test runs on
// 127.0.0.1: the build request with its uploads, the status polling until every platform is done, the
// answers that fail, the cancel, the active builds, and the configuration kept in "appinfo.user".
#include "CloudService.h"
#include "ItemSearch.h"
#include "PallbuildTypes.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Each test puts a view into a window of its own and feeds it queued answers in the order the view
// will ask. Windows get the test object as parent and stay until the end, so tests sharing the
// temporary folder use different names in it.
class tst_CloudViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buildRequestAndPolling();
    void failedAnswers_data();
    void failedAnswers();
    void fewerPlatformsRemoveRecords();
    void untrustedCertificate();
    void activeBuildsAndCancel();
    void configurationKeptPerApp();
    void phoneAppLeavesDesktopTargetsOut();
    void serviceUrlSetting();

private:
    // A window holding `body`, created from the resources' folder so the tool's own types resolve.
    QObject *host(const QByteArray &body);
    // Returns the function's result already unwrapped by plain(). An invalid argument, the
    // default, means that the function is called with none.
    static QVariant call(QObject *object, const char *function, const QVariant &argument = QVariant());
    static QVariant plain(QVariant value);
    // Gives the view everything it needs to send a request; null when the service can't listen or
    // the window can't be created.
    QObject *analysisView(CloudService &service, const QVariantMap &signing, const QStringList &platforms);

    QQmlEngine m_engine;
    QTemporaryDir m_dir;
};

// The e-mail entry matters: an answer without it counts as a failed request, as the first row of
// failedAnswers shows.
static const char buildAnswer[]
    = R"({"appBuildId": 5, "email": "me@example.com", "statusInfo": {"android": {"status": "queued"}}})";

void tst_CloudViews::initTestCase()
{
    registerPallbuildTypes();
    QVERIFY(m_dir.isValid());
}

QObject *tst_CloudViews::host(const QByteArray &body)
{
    // The body goes in as QML text, so a line such as "property alias view: view" becomes a
    // property of the window, through which the tests reach the inner object. The file name in the
    // URL need not exist; it gives the base for resolving types.
    QQmlComponent component(&m_engine);
    component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Terrik.Corvala 1.0\n"
                      "Window { visible: true; width: 1000; height: 800\n"
            + body + "\n}\n",
        QUrl("qrc:/qml/TestHost.qml"));
    QObject *object = component.create();
    if (!object) {
        qWarning() << component.errorString();
        return nullptr;
    }
    object->setParent(this);
    return object;
}

QVariant tst_CloudViews::plain(QVariant value)
{
    // Objects and arrays from JavaScript may come as a QJSValue, and toMap() or toList() on that
    // would be empty. Other values pass through unchanged.
    if (value.userType() == qMetaTypeId<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    return value;
}

QVariant tst_CloudViews::call(QObject *object, const char *function, const QVariant &argument)
{
    QVariant result;
    // The invocation must match the QML function's number of parameters, so the case without an
    // argument needs a call of its own.
    if (argument.isValid())
        QMetaObject::invokeMethod(
            object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument));
    else
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result));
    return plain(result);
}

QObject *tst_CloudViews::analysisView(
    CloudService &service, const QVariantMap &signing, const QStringList &platforms)
{
    // The base URL further down contains the port, so the service has to be listening before the
    // view is set up. A test that started it already is left as it is.
    if (!service.isListening() && !service.listen(QHostAddress::LocalHost))
        return nullptr;
    QObject *window
        = host("property alias view: view\nCloudMakeAnalysisAndBuildView { id: view; anchors.fill: parent }");
    if (!window)
        return nullptr;
    auto view = window->property("view").value<QObject *>();
    view->setProperty("portal",
        QVariantMap { { "token", "to&ken" }, { "signedIn", true }, { "portalUrl", "https://portal.example" },
            { "user", QVariantMap { { "email", "me@example.com" }, { "username", "me" } } } });
    view->setProperty("appInfo",
        QVariantMap { { "itemId", "item1" },
            { "json",
                QVariantMap { { "deployment",
                    QVariantMap {
                        { "android", QVariantMap { { "packageName", "com.example.app" } } } } } } } });
    view->setProperty("baseUrl", service.baseUrl());
    view->setProperty("platforms", platforms);
    view->setProperty("signing", signing);
    // Polls follow each other after 20 ms, which keeps a build with several status queries far
    // below the test's time limit.
    view->setProperty("pollInterval", 20);
    return view;
}

// A signed Android request uploads the key store as a file part and scrambles the passwords; the build
// is then polled until every platform is done, and no further query goes out.
void tst_CloudViews::buildRequestAndPolling()
{
    // The space in the name shows that the path reaches the upload whole.
    const QString keyStore = m_dir.filePath("my store.keystore");
    QFile store(keyStore);
    QVERIFY(store.open(QIODevice::WriteOnly));
    store.write("KEYSTORE-BYTES");
    // Closing writes the bytes to disk; the view opens the file by its path later and must find
    // them there.
    store.close();
    CloudService service;
    // The first answer is for the build request, the next two for the polls: queued, then started
    // at 0.5, then success. The last one completes the build, so exactly three requests are
    // expected.
    service.answers << buildAnswer << R"({"appBuildId": 5, "email": "me@example.com",
                           "statusInfo": {"android": {"status": "started", "progress": 0.5}}})"
                    << R"({"appBuildId": 5, "email": "me@example.com",
                           "statusInfo": {"android": {"status": "success", "progress": 1}}})";
    QObject *view = analysisView(service,
        { { "androidSign", true }, { "androidKeyStore", keyStore }, { "androidKeyAlias", "al" },
            { "androidStorePassword", "Abc-123xyZ" }, { "androidKeyPassword", "Key-Pw" } },
        { "android" });
    QVERIFY(view);
    call(view, "analyse");
    // The analysis comes before the request, and here it must find nothing that forbids the build.
    QVERIFY(view->property("canProceedWithBuild").toBool());
    call(view, "sendBuildRequest");
    QVERIFY(view->property("showingBuild").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(view->property("buildComplete").toBool(), 20000);

    QCOMPARE(service.requests.size(), 3);
    const CloudService::Request request = service.requests.first();
    QCOMPARE(request.method, QString("POST"));
    QCOMPARE(request.url.path(), QString("/api/buildrequest"));
    // A form with a file needs the multipart type; on failure the head and the first 2000 bytes of
    // the body are printed.
    QVERIFY2(request.head.contains("multipart/form-data"),
        (request.head + "\n\n" + request.body.left(2000)).constData());
    QVERIFY(request.body.contains("name=\"androidKeyStore\"; filename="));
    QVERIFY(request.body.contains("KEYSTORE-BYTES"));
    // Letters move 13 places and everything else stays: in "Abc-123xyZ" A becomes N, b becomes o
    // and Z becomes M, giving "Nop-123klM". In the same way "Key-Pw" becomes "Xrl-Cj".
    QVERIFY(request.body.contains("Nop-123klM"));
    QVERIFY(request.body.contains("Xrl-Cj"));
    // Neither password may appear as typed anywhere in the body, in whatever field.
    QVERIFY(!request.body.contains("Abc-123xyZ") && !request.body.contains("Key-Pw"));
    // Both polls must carry the id 5 taken from the first answer, and the token again with its
    // ampersand intact.
    for (int i = 1; i < 3; ++i) {
        QCOMPARE(service.requests.at(i).url.path(), QString("/api/status"));
        QCOMPARE(service.requests.at(i).query("appBuildId"), QString("5"));
        QCOMPARE(service.requests.at(i).query("token"), QString("to&ken"));
        QCOMPARE(service.requests.at(i).query("f"), QString("json"));
    }
    QCOMPARE(view->property("polling").toBool(), false);
    QCOMPARE(view->property("errorNotice").toString(), QString());

    auto grid = findNamed<QObject>(view, "buildGrid");
    QVERIFY(grid);
    // The grid holds one record per platform, not one per answer, so three answers about android
    // still give one.
    QCOMPARE(grid->property("count").toInt(), 1);
    const QVariantList records = call(view, "analysisMessages").toList();
    QVERIFY(records.contains("Build request sent"));
    QVERIFY(records.contains(
        "You will be notified at <b> me@example.com</b> when your installation files are available."));
}

// The texts are compared from their start. In the dropped row the notice ends after "Error ",
// because the code and message that follow come from the network layer.
void tst_CloudViews::failedAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("notice");
    QTest::newRow("no e-mail") << R"({"appBuildId": 5, "statusInfo": {}})"
                               << "Build request failed for an unknown reason.";
    QTest::newRow("service error") << R"({"code": 498, "message": "Invalid token"})"
                                   << "Build request failed - Error 498 - Invalid token";
    QTest::newRow("dropped") << "drop"
                             << "Build request failed - Error ";
}

void tst_CloudViews::failedAnswers()
{
    QFETCH(QString, answer);
    QFETCH(QString, notice);
    CloudService service;
    service.answers << answer;
    // Unsigned: no key store, alias or password goes out.
    QObject *view = analysisView(
        service, { { "androidKeyStore", "/nowhere.keystore" }, { "androidKeyAlias", "al" } }, { "android" });
    QVERIFY(view);
    call(view, "sendBuildRequest");
    QTRY_VERIFY_WITH_TIMEOUT(!view->property("errorNotice").toString().isEmpty(), 20000);
    QVERIFY2(view->property("errorNotice").toString().startsWith(notice),
        qPrintable(view->property("errorNotice").toString()));
    // "No id" can show up as a null variant, an invalid one or a wrapped JavaScript null, and each
    // of them is accepted.
    QVERIFY(view->property("buildId").isNull() || !view->property("buildId").isValid()
        || plain(view->property("buildId")).isNull());
    const CloudService::Request request = service.requests.first();
    // With no file to send, the request is an ordinary form.
    QVERIFY(request.head.contains("application/x-www-form-urlencoded"));
    // The key store and alias are given but signing isn't switched on, so neither may leave the
    // machine; the path doesn't even exist.
    QVERIFY(!request.body.contains("androidKeyStore") && !request.body.contains("androidKeyAlias"));
    QVERIFY(request.body.contains("platforms=android"));
}

void tst_CloudViews::fewerPlatformsRemoveRecords()
{
    CloudService service;
    QObject *view = analysisView(service, {}, { "win32", "win64" });
    QVERIFY(view);
    // No request is sent in this test, so the build page is switched on by hand and the progress
    // is passed in directly.
    view->setProperty("showingBuild", true);
    auto grid = findNamed<QObject>(view, "buildGrid");
    QVERIFY(grid);
    call(view, "notifyBuildProgress",
        QVariantMap { { "win32", QVariantMap { { "status", "started" } } },
            { "win64", QVariantMap { { "status", "queued" } } } });
    // Two platforms give two records. The next status names only win32, so the record of win64 has
    // to go and one remains.
    QCOMPARE(grid->property("count").toInt(), 2);
    call(view, "notifyBuildProgress",
        QVariantMap { { "win32", QVariantMap { { "status", "failed" }, { "reason", "cancelled" } } } });
    QCOMPARE(grid->property("count").toInt(), 1);
    // A cancelled build shows "Cancelled", keeps its progress bar and shows no reason.
    QTRY_VERIFY(findNamed(view, "statusText"));
    // The grid creates its delegates some time after the record is added, hence the wait before
    // this lookup. The status is "failed", and the reason "cancelled" is what turns the text into
    // "Cancelled".
    auto record = findNamed(view, "statusText");
    QCOMPARE(record->property("text").toString(), QString("Cancelled"));
    QVERIFY(findNamed(view, "progressBar")->isVisible());
    QVERIFY(!findNamed(view, "reasonText")->isVisible());
}

// TLS errors open the certificate dialog with the certificate's names; "Proceed" asks the service's
// version (TLS errors ignored for that request only), "Back to safety" leaves the view.
void tst_CloudViews::untrustedCertificate()
{
    CloudService service;
    service.answers << R"({"ostrel": true})";
    QObject *view = analysisView(service, {}, { "linux64" });
    QVERIFY(view);
    // Built in the shape the dialog reads: a list of errors, each with a certificate whose subject
    // maps CN to a list of names. The name must then appear in the dialog's text.
    const QVariantList errors { QVariantMap { { "certificate",
        QVariantMap { { "subject", QVariantMap { { "CN", QStringList { "build.example" } } } } } } } };
    QMetaObject::invokeMethod(view, "showCertificateDialog", Q_ARG(QVariant, QVariant(errors)));
    // Searched as a plain QObject, because the default type would turn the result into null for a
    // dialog that isn't a visual item.
    auto dialog = findNamed<QObject>(view, "certificateDialog");
    QVERIFY(dialog);
    QTRY_VERIFY(view->property("certificateDialogOpen").toBool());
    QVERIFY(dialog->property("text").toString().contains("(<I>build.example</I>)"));
    QCOMPARE(dialog->property("title").toString(), QString("Untrusted certificate"));
    // Accepting sends one version query. It must succeed before serviceChecked is set, and no
    // build request may go out with it.
    QMetaObject::invokeMethod(dialog, "accept");
    QTRY_VERIFY_WITH_TIMEOUT(view->property("serviceChecked").toBool(), 20000);
    QCOMPARE(service.requests.size(), 1);
    QCOMPARE(service.requests.first().url.path(), QString("/api/version"));

    // The spy is created after the first dialog was accepted, so the count of 1 belongs to the
    // rejection alone.
    QSignalSpy back(view, SIGNAL(goBack()));
    QMetaObject::invokeMethod(view, "showCertificateDialog", Q_ARG(QVariant, QVariant(errors)));
    QTRY_VERIFY(view->property("certificateDialogOpen").toBool());
    QMetaObject::invokeMethod(dialog, "reject");
    QCOMPARE(back.count(), 1);
}

// The item's builds as records titled with the build id; Cancel asks the service and drops the record.
void tst_CloudViews::activeBuildsAndCancel()
{
    CloudService service;
    // This test doesn't use analysisView(), so it has to start the service itself before asking
    // for the base URL.
    QVERIFY(service.listen(QHostAddress::LocalHost));
    // Build 9 has ios still running and android finished; the second answer is the reply to the
    // cancel request.
    service.answers << R"([{"appBuildId": 9, "statusInfo": {"ios": {"status": "started", "progress": 0.2},
                          "android": {"status": "success"}}}])"
                    << R"({})";
    QObject *window = host("property alias view: view\n"
                           "CloudMakeActiveBuildsManagerView { id: view; anchors.fill: parent }");
    QVERIFY(window);
    auto view = window->property("view").value<QObject *>();
    view->setProperty("portal", QVariantMap { { "token", "tk" }, { "portalUrl", "https://portal.example" } });
    view->setProperty("appInfo", QVariantMap { { "itemId", "item9" } });
    view->setProperty("baseUrl", service.baseUrl());
    // Checks the default of five seconds between queries, which this test leaves in place.
    QCOMPARE(view->property("requeryInterval").toInt(), 5000);
    call(view, "refresh");
    auto grid = findNamed<QObject>(view, "activeBuildsGrid");
    QVERIFY(grid);
    // Two platforms of the same build make one record, unlike the build grid with its record per
    // platform.
    QTRY_COMPARE_WITH_TIMEOUT(grid->property("count").toInt(), 1, 20000);
    QTRY_VERIFY(findNamed(view, "cancelButton"));
    auto cancel = findNamed(view, "cancelButton");
    // The button's signal is raised directly, so the test doesn't depend on where the button lies
    // or whether a mouse event would reach it.
    QMetaObject::invokeMethod(cancel, "clicked");
    QTRY_COMPARE_WITH_TIMEOUT(service.requests.size(), 2, 20000);
    const CloudService::Request request = service.requests.last();
    QCOMPARE(request.url.path(), QString("/api/cancel"));
    QCOMPARE(request.query("appBuildId"), QString("9"));
    // Only ios is named, since android has already finished and has nothing left to cancel.
    QCOMPARE(request.query("platforms"), QString("ios"));
    QCOMPARE(request.query("token"), QString("tk"));
    QCOMPARE(request.query("portalUrl"), QString("https://portal.example"));
    QCOMPARE(grid->property("count").toInt(), 0);
}

// Targets, notifications and signing come from "appinfo.user"; every change of a box is written back.
void tst_CloudViews::configurationKeptPerApp()
{
    const QString app = m_dir.filePath("app");
    QDir().mkpath(app);
    {
        // The inner block ends the life of this settings object, which writes the file before the
        // view is created and reads it.
        QSettings user(app + "/appinfo.user", QSettings::IniFormat);
        user.setValue("Windows/signApp", true);
        user.setValue("Windows/certificate", "/c.pfx");
        user.setValue("CloudMake/targetWin64", true);
        user.setValue("CloudMake/targetAndroid", true);
        // An unknown value on purpose: the view must fall back to "verbose", which is checked
        // below.
        user.setValue("CloudMake/notifications", "Loud");
    }
    // The app counts as not made for mobile devices, so the stored Android target must not take
    // effect, while the Windows and Linux targets may.
    QObject *window = host("property alias view: view\nFileFolder { id: folder; path: \"" + app.toUtf8()
        + "\" }\nCloudMake { id: view; anchors.fill: parent; appFolder: folder; deviceInfoAvailable: true;"
          " deviceMobile: false }");
    QVERIFY(window);
    auto view = window->property("view").value<QObject *>();
    QCOMPARE(view->property("notifications").toString(), QString("verbose"));
    auto win64 = findNamed(view, "cloud_win64");
    auto android = findNamed(view, "cloud_android");
    auto linux64 = findNamed(view, "cloud_linux64");
    QVERIFY(win64 && android && linux64);
    QVERIFY(win64->property("checked").toBool());
    // Android needs a mobile app: off although its key says on.
    QVERIFY(!android->property("checked").toBool());
    QVERIFY(!android->property("boxEnabled").toBool());
    auto analyze = findNamed(view, "analyzeButton");
    QVERIFY(analyze);
    // Windows signing is on and a Windows target is chosen, but no password has been entered in
    // this session, so the analysis can't start yet. Giving the password is the one change that
    // enables the button.
    QVERIFY(!analyze->isEnabled());
    QCOMPARE(findNamed(findNamed(view, "cloud_win64"), "keyButton")->isVisible(), true);
    QMetaObject::invokeMethod(
        view, "setPassword", Q_ARG(QVariant, "windows"), Q_ARG(QVariant, 0), Q_ARG(QVariant, "pw"));
    QVERIFY(analyze->isEnabled());

    auto box = findNamed(linux64, "box");
    QMetaObject::invokeMethod(box, "toggle");
    // The signal is raised by hand, because toggle() changes the state without the signal that a
    // user's click would give, and the view writes its settings on that signal.
    QMetaObject::invokeMethod(box, "toggled");
    QVERIFY(linux64->property("checked").toBool());
    QSignalSpy analyse(view, SIGNAL(analyseAndBuild(QVariant)));
    QMetaObject::invokeMethod(analyze, "clicked");
    QCOMPARE(analyse.count(), 1);
    const QVariantMap values = plain(analyse.first().first()).toMap();
    // The list has the stored win64 and the newly ticked linux64. Android is missing although its
    // key is true, because its box is off.
    QCOMPARE(values.value("platforms").toStringList(), QStringList({ "win64", "linux64" }));
    // Signing data comes from two places: the password from memory and the certificate path from
    // the settings file.
    QCOMPARE(values.value("signing").toMap().value("windowsPassword").toString(), QString("pw"));
    QCOMPARE(values.value("signing").toMap().value("windowsCertificate").toString(), QString("/c.pfx"));

    auto none = findNamed(view, "notify_none");
    QVERIFY(none);
    QMetaObject::invokeMethod(none, "toggle");
    QMetaObject::invokeMethod(none, "toggled");
    QCOMPARE(view->property("notifications").toString(), QString("none"));
    // Pending changes must reach the file first, since a separate settings object reads it next.
    QMetaObject::invokeMethod(view->property("userSettings").value<QObject *>(), "synchronize");
    QSettings user(app + "/appinfo.user", QSettings::IniFormat);
    // An ini file keeps a boolean as text, so the value is compared with the word.
    QCOMPARE(user.value("CloudMake/targetLinux64").toString(), QString("true"));
    QCOMPARE(user.value("CloudMake/notifications").toString(), QString("none"));
    // The second check leaves out the first letter, so it finds keys with "Password" as well as
    // "password" in any group.
    QVERIFY(!user.contains("Windows/password") && !user.allKeys().join(",").contains("assword"));
}

void tst_CloudViews::phoneAppLeavesDesktopTargetsOut()
{
    // A folder of its own, so the settings written by the previous test can't mix with these.
    const QString app = m_dir.filePath("phoneapp");
    QDir().mkpath(app);
    {
        QSettings user(app + "/appinfo.user", QSettings::IniFormat);
        // One desktop and one phone target are stored as on. With an app that isn't for desktops,
        // the first has to show as off and the second must stay on.
        user.setValue("CloudMake/targetWin32", true);
        user.setValue("CloudMake/targetiOS", true);
        user.setValue("CloudMake/notifications", "verbose");
    }
    QObject *window = host("property alias view: view\nFileFolder { id: folder; path: \"" + app.toUtf8()
        + "\" }\nCloudMake { id: view; anchors.fill: parent; appFolder: folder; deviceInfoAvailable: true;"
          " deviceDesktop: false; appUsesRuntime: true }");
    QVERIFY(window);
    auto view = window->property("view").value<QObject *>();
    QCOMPARE(view->property("notifications").toString(), QString("verbose"));
    // Every desktop box must be both unticked and disabled; the name is passed as the message so a
    // failure tells which box it was.
    for (const char *name : { "cloud_win32", "cloud_win64", "cloud_macos", "cloud_linux64" }) {
        auto box = findNamed(view, name);
        QVERIFY2(box && !box->property("checked").toBool() && !box->property("boxEnabled").toBool(), name);
    }
    QVERIFY(findNamed(view, "cloud_ios")->property("checked").toBool());
    // The runtime keeps the Universal targets off until the tool's setting allows them.
    QVERIFY(!findNamed(view, "cloud_uwparm")->property("boxEnabled").toBool());
    // The setting is changed while the view exists, and the box must follow at once without the
    // view being created again.
    view->setProperty("enableUWP", true);
    QVERIFY(findNamed(view, "cloud_uwparm")->property("boxEnabled").toBool());
    // The simulator is hidden unless the tool's setting shows it.
    QVERIFY(!findNamed(view, "cloud_iossim")->isVisible());
}

// OK with a URL stores it; OK with an empty field removes the setting, so the default applies again.
void tst_CloudViews::serviceUrlSetting()
{
    // The default URL is handed in from outside and must appear as the field's placeholder, not as
    // its text, so that an untouched field still counts as empty.
    QObject *window
        = host("property alias dialog: dialog\n"
               "CloudMakeSettingsDialog { id: dialog; defaultBaseUrl: \"https://d.example/3.2.79/api\" }");
    QVERIFY(window);
    auto dialog = window->property("dialog").value<QObject *>();
    auto field = findNamed<QObject>(dialog, "serviceUrlField");
    QVERIFY(field);
    QCOMPARE(field->property("placeholderText").toString(), QString("https://d.example/3.2.79/api"));
    QSignalSpy stored(dialog, SIGNAL(serviceUrlStored()));
    field->setProperty("text", "http://127.0.0.1:9/api");
    QMetaObject::invokeMethod(dialog, "accept");
    QCOMPARE(stored.count(), 1);
    // A new window reads the setting as it is created. The fallback "none" makes a missing key
    // visible, which an empty string would not.
    QObject *check = host("property var stored: Corvala.settings.value(\"CloudMake/serviceUrl\", \"none\")");
    QCOMPARE(check->property("stored").toString(), QString("http://127.0.0.1:9/api"));
    // The field is filled again from the store, which shows that the dialog would open with the
    // saved URL.
    call(dialog, "refresh");
    QCOMPARE(field->property("text").toString(), QString("http://127.0.0.1:9/api"));
    field->setProperty("text", "");
    QMetaObject::invokeMethod(dialog, "accept");
    // The value in the first window was read before the removal, so a second one is created to
    // read the store again. The key must be gone and not just empty.
    QObject *after = host("property var stored: Corvala.settings.value(\"CloudMake/serviceUrl\", \"none\")");
    QCOMPARE(after->property("stored").toString(), QString("none"));
}

QTEST_MAIN(tst_CloudViews)
#include "tst_cloudviews.moc"
