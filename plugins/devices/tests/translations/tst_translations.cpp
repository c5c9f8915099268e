/*
 * Tests the module's translation catalogues and the moment at which they take effect. The
 * executable plays two parts: main() runs the test cases, or, when PALLORA_DEVICES_CHILD is set,
 * runChild(), which loads the module and prints three lines. runChildWith() starts that child with
 * a chosen language and an optional early catalogue, and the cases compare what it printed. Each
 * case needs a process of its own because the module translates its texts once, as it is loaded.
 */
#include "TestPaths.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

// Looked up by exact text in the context "QObject", so the leading space of " is not a valid
// UUID." is part of the key.
const char *const kSources[] = { "No Error", "Coarse/Fine location permission is not enabled",
    "Bluetooth not available", "Bluetooth is turned off",
    "Missing Location permission. Search is not possible", " is not a valid UUID.",
    "Cannot start region monitoring", "Cannot stop region monitoring", "Cannot start region ranging",
    "Cannot stop region ranging", "Unsupported combination of major and minor parameters",
    "Creating session failed", "This platform is currently unsupported for beacon monitoring and ranging",
    "LowEnergy controller disconnected", "Bluetooth unavailable or powered off",
    "Device discovery is currently running. Please try after it completes",
    "The Bluetooth adaptor is powered off, power it on before doing discovery",
    "Writing or reading from the device resulted in an error", "An unknown error has occurred",
    "Unsupported platform" };

// The suffixes of the catalogue file names. catalogues() compares the whole resource directory
// with this list, so adding or removing a catalogue means a change here too.
const QStringList kLocales { "ar", "bs", "ca", "cs", "da", "de", "el", "en", "es", "et", "fi", "fr", "he",
    "hi", "hr", "hu", "id", "it", "ja", "ko", "lt", "lv", "nb_NO", "nl", "pl", "pt_BR", "pt_PT", "ro", "ru",
    "sl", "sr", "sv", "th", "tr", "vi", "zh_CN", "zh_HK", "zh_TW" };

const char kUnavailable[] = "Bluetooth unavailable or powered off";
// The child's exit code when no error arrives in time, which the cases take as a working adapter
// and skip. It differs from 0 for success and 1 for a failed setup.
const int kHasAdapter = 3;

// The import in the inline QML is what loads the plugin. The extra property gives the text a
// script sees through qsTranslate(), as opposed to the agent's own error text. Returns null, with
// the QML errors on stderr, when the object cannot be made.
std::unique_ptr<QObject> createAgent(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    component.setData(
        QByteArray("import QtQml 2.15\nimport Terrik.Corvala.Devices 1.0\n"
                   "DeviceDiscoveryAgent { property string translated: qsTranslate(\"QObject\", \"")
            + kUnavailable + "\") }",
        QUrl());
    std::unique_ptr<QObject> agent(component.create());
    if (!agent)
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return agent;
}

// Child process: optionally installs the given catalogue before the module is loaded, then imports
// the module in an engine with the environment's UI language and reports the UI language, what a
// script reads for the unavailable-Bluetooth text, and the error text of a started agent.
int runChild(int argc, char **argv)
{
    // The application object has to exist before installTranslator(), and the early translator has
    // to be in place before createAgent() loads the module.
    QGuiApplication app(argc, argv);
    QTranslator early;
    const QString catalogue = qEnvironmentVariable("PALLORA_EARLY_CATALOGUE");
    if (!catalogue.isEmpty() && (!early.load(catalogue) || !QCoreApplication::installTranslator(&early))) {
        std::fprintf(stderr, "Cannot install %s\n", qPrintable(catalogue));
        return 1;
    }
    QQmlEngine engine;
    engine.addImportPath(TestPaths::qmlDir());
    std::unique_ptr<QObject> agent = createAgent(engine);
    if (!agent)
        return 1;
    QSignalSpy error(agent.get(), SIGNAL(errorChanged()));
    QMetaObject::invokeMethod(agent.get(), "start");
    // wait() counts only signals that arrive while it runs, so this relies on start() reporting
    // its error later, through the event loop.
    if (!error.wait(10000))
        return kHasAdapter;
    // The order of these lines is what the parent indexes: 0 is the UI language, 1 the script's
    // text, 2 the agent's error. qPrintable() uses the local encoding and the parent decodes
    // UTF-8, so the accented texts need a UTF-8 locale.
    std::printf("%s\n%s\n%s\n", qPrintable(QLocale::system().uiLanguages().value(0)),
        qPrintable(agent->property("translated").toString()),
        qPrintable(agent->property("error").toString()));
    QMetaObject::invokeMethod(agent.get(), "stop");
    return 0;
}

struct ChildResult
{
    // Stays -1 when the child crashes or does not finish in time, a value runChild() does not
    // return.
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

ChildResult runChildWith(const QString &language, const QString &earlyCatalogue)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // main() checks only that the variable is set, not what it holds.
    environment.insert(QStringLiteral("PALLORA_DEVICES_CHILD"), QStringLiteral("1"));
    // Qt reads the UI languages from this colon-separated list, so "pt_BR:de_DE" asks for
    // Brazilian Portuguese first.
    environment.insert(QStringLiteral("LANGUAGE"), language);
    environment.insert(QStringLiteral("PALLORA_EARLY_CATALOGUE"), earlyCatalogue);
    environment.insert(
        QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("Terrik.Corvala.Devices.debug=true"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    ChildResult result;
    // The limit leaves ample room for the child's own wait of 10 seconds. On a timeout the result
    // keeps its defaults, and the destructor of QProcess kills the child.
    if (!child.waitForFinished(60000))
        return result;
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    result.lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    result.errors = QString::fromUtf8(child.readAllStandardError());
    return result;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Every catalogue translates every text of the message table, but en and hi, which are empty.
    void catalogues()
    {
        // Loading the module brings its catalogues into the resources.
        QQmlEngine engine;
        engine.addImportPath(TestPaths::qmlDir());
        QVERIFY(createAgent(engine));

        QStringList expected;
        for (const QString &locale : kLocales)
            expected.append(QStringLiteral("CorvalaDevicesPlugin_%1.qm").arg(locale));
        // The list comparison depends on order, and entryList() returns the names sorted.
        expected.sort();
        QCOMPARE(QDir(QStringLiteral(":/languages"))
                     .entryList({ QStringLiteral("CorvalaDevicesPlugin_*") }, QDir::Files, QDir::Name),
            expected);

        for (const QString &locale : kLocales) {
            QTranslator translator;
            QVERIFY(translator.load(QStringLiteral(":/languages/CorvalaDevicesPlugin_%1.qm").arg(locale)));
            // An empty catalogue still loads; isEmpty() then holds and translate() returns a null
            // string, not the source text.
            const bool empty = locale == QLatin1String("en") || locale == QLatin1String("hi");
            QVERIFY2(translator.isEmpty() == empty, qPrintable(locale));
            for (const char *source : kSources) {
                const QString text = translator.translate("QObject", source);
                QVERIFY2(
                    text.isEmpty() == empty, qPrintable(locale + QLatin1Char(':') + QLatin1String(source)));
            }
            // A text that is present could still be the English one, so one message is also
            // checked to differ from its source.
            if (!empty)
                QVERIFY2(translator.translate("QObject", kUnavailable) != QLatin1String(kUnavailable),
                    qPrintable(locale));
        }
    }

    // The engine installs the catalogue of the first UI language; an empty or missing one is left
    // out without a word. The module's texts were translated at load, before that.
    void engineInstallsTranslator_data()
    {
        // The second column is what qsTranslate() must return. kLocales has no fr_CA, so that row
        // can succeed only through fr; for kk_KZ there is neither form, and the source text stays.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("translated");

        QTest::newRow("German") << "de_DE"
                                << "Bluetooth nicht verfügbar oder ausgeschaltet";
        QTest::newRow("French (Canada) through French") << "fr_CA"
                                                        << "Bluetooth non disponible ou désactivé";
        QTest::newRow("Traditional Chinese (Hong Kong)") << "zh_HK"
                                                         << "藍牙無法使用或已關閉";
        QTest::newRow("first of several languages") << "pt_BR:de_DE"
                                                    << "Bluetooth indisponível ou desligado";
        QTest::newRow("English: empty catalogue") << "en_GB" << kUnavailable;
        QTest::newRow("Hindi: empty catalogue") << "hi_IN" << kUnavailable;
        QTest::newRow("no catalogue") << "kk_KZ" << kUnavailable;
    }

    void engineInstallsTranslator()
    {
        QFETCH(QString, language);
        QFETCH(QString, translated);

        const ChildResult child = runChildWith(language, QString());
        if (child.exitCode == kHasAdapter)
            QSKIP("This machine has a Bluetooth adapter");
        QVERIFY2(child.exitCode == 0, qPrintable(child.errors));
        // uiLanguages() writes "de-DE" where LANGUAGE has "de_DE". The check shows that the child
        // really took up the language before its texts are judged.
        QCOMPARE(QString(child.lines.value(0)).replace(QLatin1Char('-'), QLatin1Char('_')),
            language.section(QLatin1Char(':'), 0, 0));
        QCOMPARE(child.lines.value(1), translated);
        // Stays English even in the German row, where the script's text on the line before is
        // translated.
        QCOMPARE(child.lines.value(2), QString::fromLatin1(kUnavailable));
        QVERIFY2(
            !child.errors.contains(QLatin1String("installTranslator() Failed")), qPrintable(child.errors));
    }

    // A translator that the application installed before the module was loaded translates its texts.
    void applicationTranslatorBeforeLoading()
    {
        // With English as the UI language, German can come only from the early catalogue.
        const ChildResult child = runChildWith(
            QStringLiteral("en_US"), QStringLiteral(PALLORA_DEVICES_QM_DIR "/CorvalaDevicesPlugin_de.qm"));
        if (child.exitCode == kHasAdapter)
            QSKIP("This machine has a Bluetooth adapter");
        QVERIFY2(child.exitCode == 0, qPrintable(child.errors));
        QCOMPARE(child.lines.value(2), QStringLiteral("Bluetooth nicht verfügbar oder ausgeschaltet"));
    }
};

int main(int argc, char **argv)
{
    // Decided before the application object is made, since runChild() makes its own and a process
    // may have only one.
    if (qEnvironmentVariableIsSet("PALLORA_DEVICES_CHILD"))
        return runChild(argc, argv);
    QGuiApplication app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
