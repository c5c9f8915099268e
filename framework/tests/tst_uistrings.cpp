#include "UIStrings.h"

#include <QTest>
#include <QTranslator>

// The texts are looked up when used, so a translator installed after the library was loaded applies.
class TestUIStrings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The catalogues live in the framework library's resources.
        Q_INIT_RESOURCE(languages_translations);
    }

    void englishTexts()
    {
        QCOMPARE(UIStrings::SHARE_VIA.toString(), QStringLiteral("Share Via"));
        QCOMPARE(QString(UIStrings::OPEN_IN), QStringLiteral("Open in "));
        QCOMPARE(UIStrings::UNSUPPORTED_PLATFORM.toString(), QStringLiteral("Unsupported platform"));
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
