/*
 * Checks the names and codes derived from a locale, the choice of system locale on Android, the
 * lookup of enumeration keys and the listing of locale names. Android is simulated through
 * TestHooks, whose state is shared by the whole process, so it is reset before a test or data row
 * runs and once more at the end. Table rows hold the input with the expected results, and a null
 * QString in the system locale table means "not set". The last test takes its cases from Qt's own
 * locale list instead of a table.
 */
#include "LocaleInfo.h"

#include "AndroidTestHooks.h"

#include <QSignalSpy>
#include <QTest>

namespace TestHooks = PalloraAndroid::TestHooks;

class TestLocaleInfo : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row too, so an SDK version or locale list set by one row
    // cannot leak into the next.
    void init() { TestHooks::reset(); }
    void cleanupTestCase() { TestHooks::reset(); }

    void properties_data()
    {
        QTest::addColumn<QString>("input");
        // The nine entries are matched by position with the list built in properties(), so both
        // have to change together.
        QTest::addColumn<QStringList>("expected"); // name, qelvoName, ietfName, language, country, script,
                                                   // languageCode, countryCode, scriptCode

        QTest::newRow("pt_BR") << QStringLiteral("pt_BR")
                               << QStringList { "pt_BR", "pt-BR", "pt", "Portuguese", "Brazil", "Latin", "pt",
                                      "BR", "Latn" };
        // The IETF name drops what the language already implies: pt stands for Brazil, so Portugal
        // has to keep its country.
        QTest::newRow("pt_PT") << QStringLiteral("pt_PT")
                               << QStringList { "pt_PT", "pt-PT", "pt-PT", "Portuguese", "Portugal", "Latin",
                                      "pt", "PT", "Latn" };
        // There is no entry for de_AT, so qelvoName is the bare language, while ietfName keeps the
        // country.
        QTest::newRow("de_AT falls back to language")
            << QStringLiteral("de_AT")
            << QStringList { "de_AT", "de", "de-AT", "German", "Austria", "Latin", "de", "AT", "Latn" };
        // When neither the full name nor the language is known, qelvoName ends at "en".
        QTest::newRow("language not in table")
            << QStringLiteral("sw_KE")
            << QStringList { "sw_KE", "en", "sw-KE", "Swahili", "Kenya", "Latin", "sw", "KE", "Latn" };
        // Qt's name leaves out the script, so both Serbian rows give sr_RS. The script code tells
        // them apart, as does the IETF name, where only Latin is spelled out.
        QTest::newRow("Serbian Cyrillic")
            << QStringLiteral("sr_Cyrl_RS")
            << QStringList { "sr_RS", "sr", "sr", "Serbian", "Serbia", "Cyrillic", "sr", "RS", "Cyrl" };
        QTest::newRow("Serbian Latin")
            << QStringLiteral("sr_Latn_RS")
            << QStringList { "sr_RS", "sr", "sr-Latn", "Serbian", "Serbia", "Latin", "sr", "RS", "Latn" };
        // The input names no script; Qt derives it from the country, Hant for TW and Hans for CN.
        QTest::newRow("zh_TW") << QStringLiteral("zh_TW")
                               << QStringList { "zh_TW", "zh-TW", "zh-TW", "Chinese", "Taiwan",
                                      "Traditional Han", "zh", "TW", "Hant" };
        QTest::newRow("zh_CN") << QStringLiteral("zh_CN")
                               << QStringList { "zh_CN", "zh-CN", "zh", "Chinese", "China", "Simplified Han",
                                      "zh", "CN", "Hans" };
        // Chinese has no fallback to the bare language: zh_SG gives "en", although zh_CN and zh_TW
        // have names of their own.
        QTest::newRow("Chinese outside the table") << QStringLiteral("zh_SG")
                                                   << QStringList { "zh_SG", "en", "zh-SG", "Chinese",
                                                          "Singapore", "Simplified Han", "zh", "SG", "Hans" };
        QTest::newRow("Norwegian Bokmal")
            << QStringLiteral("nb_NO")
            << QStringList { "nb_NO", "nb", "nb", "Norwegian Bokmal", "Norway", "Latin", "nb", "NO", "Latn" };
        // Qt maps the old code iw to he, so the results show only the new one.
        QTest::newRow("Hebrew under its old code") << QStringLiteral(
            "iw_IL") << QStringList { "he_IL", "he", "he", "Hebrew", "Israel", "Hebrew", "he", "IL", "Hebr" };
        QTest::newRow("Japanese") << QStringLiteral("ja_JP")
                                  << QStringList { "ja_JP", "ja", "ja", "Japanese", "Japan", "Japanese", "ja",
                                         "JP", "Jpan" };
        QTest::newRow("BCP 47 input")
            << QStringLiteral("en-US")
            << QStringList { "en_US", "en", "en", "English", "United States", "Latin", "en", "US", "Latn" };
        // The C locale has no country or script, so those codes are empty, while both tag names
        // become "en".
        QTest::newRow("C locale") << QStringLiteral("C")
                                  << QStringList { "C", "en", "en", "C", "Default", "Default", "C", "", "" };
    }

    void properties()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, expected);

        const LocaleInfo info(input);
        const QStringList actual { info.name(), info.qelvoName(), info.ietfName(), info.languageName(),
            info.countryName(), info.scriptName(), info.languageCode(), info.countryCode(),
            info.scriptCode() };
        QCOMPARE(actual, expected);
        // Cached, and still the same on the second read.
        QCOMPARE(info.qelvoName(), expected.at(1));

        // The braces matter: with parentheses, this line would declare a function taking a QLocale
        // parameter called input.
        const LocaleInfo fromLocale { QLocale(input) };
        QCOMPARE(fromLocale.name(), expected.at(0));
    }

    void unknownNameGivesQtsFallback()
    {
        const LocaleInfo info(QStringLiteral("xx_YY"));
        // Compared with what Qt makes of the same text, so the test does not fix which locale Qt
        // falls back to. The qelvoName is fixed as "en".
        QCOMPARE(info.locale(), QLocale(QStringLiteral("xx_YY")));
        QCOMPARE(info.qelvoName(), QStringLiteral("en"));
    }

    void setName_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("emitted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("qelvoName");

        // A cache left over from fr_FR would answer "fr" here instead of "zh-TW".
        QTest::newRow("other locale empties the cache")
            << QStringLiteral("fr_FR") << QStringLiteral("zh_TW") << 1 << QStringLiteral("zh_TW")
            << QStringLiteral("zh-TW");
        QTest::newRow("same name") << QStringLiteral("fr_FR") << QStringLiteral("fr_FR") << 0
                                   << QStringLiteral("fr_FR") << QStringLiteral("fr");
        // en_US and en-US are the same locale, yet the signal is expected: a different spelling
        // counts as a change, even though name() reads the same afterwards.
        QTest::newRow("other text for the same locale")
            << QStringLiteral("en_US") << QStringLiteral("en-US") << 1 << QStringLiteral("en_US")
            << QStringLiteral("en");
    }

    void setName()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, emitted);
        QFETCH(QString, name);
        QFETCH(QString, qelvoName);

        LocaleInfo info(from);
        info.qelvoName(); // fill the cache
        // Attached after construction, so it counts only what setName() emits.
        QSignalSpy spy(&info, &LocaleInfo::localeChanged);
        info.setName(to);
        QCOMPARE(spy.count(), emitted);
        QCOMPARE(info.name(), name);
        QCOMPARE(info.qelvoName(), qelvoName);
    }

    void systemLocale_data()
    {
        QTest::addColumn<int>("sdkVersion");
        QTest::addColumn<QString>("localeList"); // null: no LocaleList class
        QTest::addColumn<bool>("nullList");
        QTest::addColumn<QString>("expected"); // null: Qt's system locale

        QTest::newRow("desktop") << 0 << QString() << false << QString();
        // The first entry of the list wins.
        QTest::newRow("Android list")
            << 24 << QStringLiteral("[de_DE,en_US]") << false << QStringLiteral("de_DE");
        QTest::newRow("single entry") << 30 << QStringLiteral("[ja_JP]") << false << QStringLiteral("ja_JP");
        // The vertical bars around the entry are stripped: |pt_BR| becomes pt_BR.
        QTest::newRow("separators removed")
            << 29 << QStringLiteral("[|pt_BR|,en_US]") << false << QStringLiteral("pt_BR");
        // LocaleList came with SDK 24. A list is set here, but at 23 it must be ignored in favour
        // of Qt's locale.
        QTest::newRow("SDK 23 has no list") << 23 << QStringLiteral("[de_DE,en_US]") << false << QString();
        QTest::newRow("no list class") << 24 << QString() << false << QString();
        // Unlike the row above, the method exists but returns nothing.
        QTest::newRow("null list") << 24 << QString() << true << QString();
        // The brackets hold no entry, so there is nothing to pick and Qt's locale is used.
        QTest::newRow("empty list") << 24 << QStringLiteral("[]") << false << QString();
    }

    void systemLocale()
    {
        QFETCH(int, sdkVersion);
        QFETCH(QString, localeList);
        QFETCH(bool, nullList);
        QFETCH(QString, expected);

        TestHooks::setSdkVersion(sdkVersion);
        // Tests for null, not empty, because a null text leaves the class undefined.
        if (!localeList.isNull())
            TestHooks::setLocaleList(localeList);
        // Replaces getDefault() with one that returns an invalid variant in place of a list. The
        // signature string says that it takes no arguments and returns a LocaleList.
        if (nullList)
            TestHooks::defineStaticMethod("android/os/LocaleList", "getDefault", "()Landroid/os/LocaleList;",
                [](const PalloraAndroid::JniObject &, const QVariantList &) { return QVariant(); });

        // The fallback name is read from the running machine, so these rows hold under any system
        // locale.
        const QString name = expected.isNull() ? QLocale::system().name() : expected;
        QCOMPARE(LocaleInfo::systemLocale().name(), name);
        // The default constructor has to choose the same locale as systemLocale().
        QCOMPARE(LocaleInfo().name(), name);
    }

    void enumerationLookups_data()
    {
        QTest::addColumn<int>("kind"); // 0 language, 1 country, 2 script
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expected");

        QTest::newRow("language") << 0 << QStringLiteral("German") << int(QLocale::German);
        QTest::newRow("language any case") << 0 << QStringLiteral("portuguese") << int(QLocale::Portuguese);
        // Unknown and empty keys give 0, which is the value of Qt's AnyLanguage, AnyCountry and
        // AnyScript.
        QTest::newRow("unknown language") << 0 << QStringLiteral("Klingon") << 0;
        QTest::newRow("empty language") << 0 << QString() << 0;
        // Keys are enumerator names, not display names: "UnitedStates" has no space, and a script
        // needs its "Script" suffix, as the last two rows show.
        QTest::newRow("country") << 1 << QStringLiteral("UnitedStates") << int(QLocale::UnitedStates);
        QTest::newRow("country by number is no key") << 1 << QStringLiteral("30") << 0;
        QTest::newRow("script") << 2 << QStringLiteral("CyrillicScript") << int(QLocale::CyrillicScript);
        QTest::newRow("script without suffix") << 2 << QStringLiteral("Cyrillic") << 0;
    }

    void enumerationLookups()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(int, expected);

        // Kinds other than 0 and 1 go to the script lookup.
        const int value = kind == 0 ? LocaleInfo::language(key)
            : kind == 1             ? LocaleInfo::country(key)
                                    : LocaleInfo::script(key);
        QCOMPARE(value, expected);
    }

    void localeNames_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("contains");
        QTest::addColumn<QString>("prefix");

        // Three empty names mean no filter, and the empty prefix matches any name.
        QTest::newRow("everything") << QString() << QString() << QString()
                                    << QStringList { "C", "en_US", "pt_BR", "sr_RS", "zh_TW" } << QString();
        QTest::newRow("one language") << QStringLiteral("Portuguese") << QString() << QString()
                                      << QStringList { "pt_BR", "pt_PT" } << QStringLiteral("pt_");
        QTest::newRow("language and country")
            << QStringLiteral("German") << QStringLiteral("Austria") << QString() << QStringList { "de_AT" }
            << QStringLiteral("de_AT");
        // The script filter uses the enumerator name. The resulting names do not show the script,
        // so only the prefix sr_ can be checked.
        QTest::newRow("language and script")
            << QStringLiteral("Serbian") << QString() << QStringLiteral("LatinScript")
            << QStringList { "sr_RS", "sr_BA" } << QStringLiteral("sr_");
        // Names that are not known do not give an empty result; they are expected to act like no
        // filter at all.
        QTest::newRow("unknown names match any")
            << QStringLiteral("Klingon") << QStringLiteral("Atlantis") << QString()
            << QStringList { "en_US", "de_DE" } << QString();
    }

    void localeNames()
    {
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(QString, script);
        QFETCH(QStringList, contains);
        QFETCH(QString, prefix);

        const QStringList names = LocaleInfo::localeNames(language, country, script);
        // The expected names are a sample and not the full list, which varies with Qt's locale
        // data.
        for (const QString &name : contains)
            QVERIFY2(names.contains(name), qPrintable(name));
        for (const QString &name : names) {
            QVERIFY2(name.startsWith(prefix), qPrintable(name));
            // Serbian in two scripts is one Qt name: listed once.
            QCOMPARE(names.count(name), 1);
        }
        // Sorting a copy and comparing shows that the list already arrives in order. The sort is
        // case sensitive, so "C" comes before "en_US".
        QStringList sorted = names;
        sorted.sort(Qt::CaseSensitive);
        QCOMPARE(names, sorted);
    }

    void scriptCodesRoundTrip()
    {
        // Qt reads a script code inside a locale name: every locale rebuilt with our code for its
        // script must come back in that script.
        const QList<QLocale> locales
            = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
        // Counts the locales that reach the round trip, so that the test cannot pass by skipping
        // them all.
        int checked = 0;
        for (const QLocale &locale : locales) {
            const LocaleInfo info(locale);
            // Codes are expected for script numbers 1 to 127; no script, or a number from 128 up,
            // must give an empty code.
            if (locale.script() == QLocale::AnyScript || locale.script() >= 128) {
                // Outside the table of codes.
                QVERIFY(info.scriptCode().isEmpty());
                continue;
            }
            QCOMPARE(info.scriptCode().size(), 4);
            // The script goes between language and country, as in sr_Latn_RS. A wrong code would
            // make Qt come back with another script.
            const QString rebuilt = info.languageCode() + QLatin1Char('_') + info.scriptCode()
                + QLatin1Char('_') + info.countryCode();
            QCOMPARE(QLocale(rebuilt).script(), locale.script());
            ++checked;
        }
        // A loose lower bound, since the exact number of locales depends on Qt's data.
        QVERIFY(checked > 500);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLocaleInfo)
#include "tst_localeinfo.moc"
