#include "BinaryData.h"
#include "UIStrings.h"

#include <QDir>
#include <QTest>
#include <QTranslator>

namespace {

const QList<UIStrings::Text> allTexts = { UIStrings::CANCEL, UIStrings::OK, UIStrings::OPEN_IN,
    UIStrings::SELECT_FROM_OPTIONS, UIStrings::SHARE_VIA, UIStrings::UNSUPPORTED_DATA_TYPE,
    UIStrings::UNSUPPORTED_OPERATION, UIStrings::UNSUPPORTED_PLATFORM };

const QStringList locales = { "ar", "bs", "ca", "cs", "da", "de", "el", "en", "es", "et", "fi", "fr", "he",
    "hi", "hr", "hu", "id", "it", "ja", "ko", "lt", "lv", "nb_NO", "nl", "pl", "pt_BR", "pt_PT", "ro", "ru",
    "sl", "sr", "sv", "th", "tr", "vi", "zh_CN", "zh_HK", "zh_TW" };

} // namespace

class TestUIStrings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The catalogues live in the framework library's resources.
        BinaryData keepsTheLibraryLinked;
        Q_UNUSED(keepsTheLibraryLinked)
    }

    void englishTexts()
    {
        QCOMPARE(UIStrings::SHARE_VIA.toString(), QStringLiteral("Share Via"));
        QCOMPARE(QString(UIStrings::OPEN_IN), QStringLiteral("Open in "));
        QCOMPARE(UIStrings::UNSUPPORTED_PLATFORM.toString(), QStringLiteral("Unsupported platform"));
    }

    void oneCataloguePerLocale()
    {
        QStringList expected;
        for (const QString &locale : locales)
            expected << QStringLiteral("CorvalaPlugin_%1.qm").arg(locale);
        QStringList present = QDir(QStringLiteral(":/languages")).entryList(QDir::Files);
        present.sort();
        expected.sort();
        QCOMPARE(present, expected);
    }

    void catalogues_data()
    {
        QTest::addColumn<QString>("locale");
        for (const QString &locale : locales)
            QTest::newRow(qPrintable(locale)) << locale;
    }

    void catalogues()
    {
        QFETCH(QString, locale);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral("CorvalaPlugin_") + locale, QStringLiteral(":/languages")));
        const bool empty = locale == QLatin1String("en") || locale == QLatin1String("hi");
        QCOMPARE(translator.isEmpty(), empty);
        for (const UIStrings::Text &text : allTexts) {
            const QString translated = translator.translate("QObject", text.source());
            QVERIFY2(translated.isEmpty() == empty, text.source());
            if (text.source() == QByteArray("Open in ") && !empty)
                QVERIFY2(translated.endsWith(QLatin1Char(' ')), qPrintable(translated));
        }
    }

    void followsTheInstalledTranslator()
    {
        QTranslator french;
        QVERIFY(french.load(QStringLiteral(":/languages/CorvalaPlugin_fr.qm")));
        QCoreApplication::installTranslator(&french);
        QCOMPARE(UIStrings::CANCEL.toString(), QStringLiteral("Annuler"));
        QCOMPARE(UIStrings::OPEN_IN.toString(), QStringLiteral("Ouvrir dans "));
        QCoreApplication::removeTranslator(&french);
        QCOMPARE(UIStrings::CANCEL.toString(), QStringLiteral("Cancel"));
    }
};

QTEST_GUILESS_MAIN(TestUIStrings)
#include "tst_uistrings.moc"
