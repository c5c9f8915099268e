#include "TestPaths.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

const char *const kSources[] = { "Cancel", "OK", "Open in ", "Select from options", "Share Via",
    "Unsupported data type", "Unsupported operation", "Unsupported platform" };

const QStringList kLocales { "ar", "bs", "ca", "cs", "da", "de", "el", "en", "es", "et", "fi", "fr", "he",
    "hi", "hr", "hu", "id", "it", "ja", "ko", "lt", "lv", "nb_NO", "nl", "pl", "pt_BR", "pt_PT", "ro", "ru",
    "sl", "sr", "sv", "th", "tr", "vi", "zh_CN", "zh_HK", "zh_TW" };

// Child process: an engine that imports the module with the environment's UI language, reporting
// what a script then reads for "Cancel".
int runEngineChild(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(TestPaths::qmlDir());
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nimport Terrik.Corvala 1.0\n"
                      "QtObject { property string text: qsTranslate(\"QObject\", \"Cancel\") }",
        QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    const QStringList languages = QLocale::system().uiLanguages();
    std::printf("%s\n%s\n", qPrintable(languages.value(0)), qPrintable(object->property("text").toString()));
    return 0;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The catalogues live in the framework library's resources.
        Q_INIT_RESOURCE(languages_translations);
    }

    void catalogues()
    {
        QStringList expected;
        for (const QString &locale : kLocales)
            expected.append(QStringLiteral("CorvalaPlugin_%1.qm").arg(locale));
        QCOMPARE(expected.size(), 38);

        QStringList found = QDir(QStringLiteral(":/languages")).entryList(QDir::Files, QDir::Name);
        expected.sort();
        QCOMPARE(found, expected);
    }

    void everyCatalogueTranslates_data()
    {
        QTest::addColumn<QString>("locale");
        for (const QString &locale : kLocales)
            QTest::newRow(qPrintable(locale)) << locale;
    }

    void everyCatalogueTranslates()
    {
        QFETCH(QString, locale);

        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/languages/CorvalaPlugin_%1.qm").arg(locale)));

        const bool empty = locale == QLatin1String("en") || locale == QLatin1String("hi");
        QCOMPARE(translator.isEmpty(), empty);
        for (const char *source : kSources) {
            const QString text = translator.translate("QObject", source);
            if (empty) {
                QVERIFY2(text.isEmpty(), source);
                continue;
            }
            QVERIFY2(!text.trimmed().isEmpty(), source);
            // The text is followed by an app name, so the blank must stay.
            QCOMPARE(text.endsWith(QLatin1Char(' ')), qstrcmp(source, "Open in ") == 0);
            // Only the context the framework translates in.
            QVERIFY(translator.translate("Other", source).isEmpty());
        }
    }

    void loadByLocaleName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("shareVia");

        QTest::newRow("exact catalogue") << QStringLiteral("CorvalaPlugin_pt_BR")
                                         << QStringLiteral("Cancelar") << QStringLiteral("Compartilhar via");
        QTest::newRow("other Portuguese") << QStringLiteral("CorvalaPlugin_pt_PT")
                                          << QStringLiteral("Cancelar") << QStringLiteral("Partilhar via");
        QTest::newRow("shortened to language") << QStringLiteral("CorvalaPlugin_fr_CA")
                                               << QStringLiteral("Annuler") << QStringLiteral("Partager via");
        QTest::newRow("script and country dropped")
            << QStringLiteral("CorvalaPlugin_de_Latn_AT") << QStringLiteral("Abbrechen")
            << QStringLiteral("Teilen über");
    }

    void loadByLocaleName()
    {
        QFETCH(QString, name);
        QFETCH(QString, cancel);
        QFETCH(QString, shareVia);

        QTranslator translator;
        QVERIFY(translator.load(name, QStringLiteral(":/languages"), QString(), QStringLiteral(".qm")));
        QCOMPARE(translator.translate("QObject", "Cancel"), cancel);
        QCOMPARE(translator.translate("QObject", "Share Via"), shareVia);
    }

    void noCatalogue()
    {
        QTranslator translator;
        QVERIFY(!translator.load(QStringLiteral("CorvalaPlugin_xx_YY"), QStringLiteral(":/languages"),
            QString(), QStringLiteral(".qm")));
    }

    void engineInstallsTranslator_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<bool>("emptyCatalogue");

        QTest::newRow("Portuguese (Brazil)")
            << QStringLiteral("pt_BR") << QStringLiteral("Cancelar") << false;
        QTest::newRow("French (Canada) through French")
            << QStringLiteral("fr_CA") << QStringLiteral("Annuler") << false;
        QTest::newRow("Traditional Chinese (Taiwan)")
            << QStringLiteral("zh_TW") << QStringLiteral("取消") << false;
        QTest::newRow("first of several languages")
            << QStringLiteral("de_DE:fr_FR") << QStringLiteral("Abbrechen") << false;
        QTest::newRow("English: empty catalogue")
            << QStringLiteral("en_GB") << QStringLiteral("Cancel") << true;
        QTest::newRow("Hindi: empty catalogue")
            << QStringLiteral("hi_IN") << QStringLiteral("Cancel") << true;
        QTest::newRow("no catalogue") << QStringLiteral("kk_KZ") << QStringLiteral("Cancel") << false;
    }

    void engineInstallsTranslator()
    {
        QFETCH(QString, language);
        QFETCH(QString, cancel);
        QFETCH(bool, emptyCatalogue);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PALLORA_ENGINE_CHILD"), QStringLiteral("1"));
        environment.insert(QStringLiteral("LANGUAGE"), language);
        environment.insert(
            QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("Terrik.Corvala.Plugin.debug=true"));

        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(30000));
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(errors));

        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
        // The child really ran with the first language as its UI language.
        QCOMPARE(QString(lines.value(0)).replace(QLatin1Char('-'), QLatin1Char('_')),
            language.section(QLatin1Char(':'), 0, 0));
        QCOMPARE(lines.value(1), cancel);
        // An empty catalogue loads, but Qt reports installing it as a failure.
        QCOMPARE(errors.contains(QLatin1String("installTranslator() Failed")), emptyCatalogue);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("PALLORA_ENGINE_CHILD"))
        return runEngineChild(argc, argv);

    QGuiApplication app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
