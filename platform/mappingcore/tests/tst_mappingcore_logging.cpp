/*
 * Exercises the switch that turns whole groups of logging categories on or off by name prefix, and
 * the rules that turn single ones back on. A test sets the environment it needs, calls
 * setAllEnabled, loads rules where they matter, and then compares the state of three categories as
 * a short text such as "di-c". That text has one place each for debug, info, warning and critical,
 * with a dash where the type is off. Category state belongs to the whole process, so a test sets
 * the prefix to a known state before it checks.
 */
#include "QGVImplDebugUtility.h"
#include "TestLogging.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using QGVImpl::DebugUtility;

namespace {

// ALPHA and BETA lie under the prefix that the tests switch. OTHER shares only "Test." with them,
// so it shows whether a switch or rule reaches too far.
Q_LOGGING_CATEGORY(ALPHA, "Test.Switch.Alpha")
Q_LOGGING_CATEGORY(BETA, "Test.Switch.Beta")
Q_LOGGING_CATEGORY(OTHER, "Test.Other")

using TestLogging::enabledTypes;

} // namespace

class TestMappingCoreLogging : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so rules set by one row can't
    // leak into the next.
    void init()
    {
        qunsetenv("QT_LOGGING_RULES");
        qunsetenv("QT_LOGGING_CONF");
    }

    void switchesOnlyThePrefix()
    {
        DebugUtility::setAllEnabled(QStringLiteral("Test.Switch"), false);
        QCOMPARE(enabledTypes(ALPHA()), QStringLiteral("----"));
        QCOMPARE(enabledTypes(BETA()), QStringLiteral("----"));
        QCOMPARE(enabledTypes(OTHER()), QStringLiteral("diwc"));

        // Categories made after the switch follow it too.
        QLoggingCategory later("Test.Switch.Later");
        QCOMPARE(enabledTypes(later), QStringLiteral("----"));

        DebugUtility::setAllEnabled(QStringLiteral("Test.Switch"), true);
        QCOMPARE(enabledTypes(ALPHA()), QStringLiteral("diwc"));
    }

    void rulesTurnCategoriesBackOn_data()
    {
        QTest::addColumn<QString>("environmentRules");
        QTest::addColumn<QString>("fileRules");
        QTest::addColumn<QString>("alpha");
        QTest::addColumn<QString>("beta");

        QTest::newRow("no rules") << QString() << QString() << "----"
                                  << "----";
        QTest::newRow("one type of one category") << "Test.Switch.Beta.debug=true" << QString() << "----"
                                                  << "d---";
        QTest::newRow("wildcard") << "Test.Switch.*=true" << QString() << "diwc"
                                  << "diwc";
        // Rules apply from left to right: the first turns all four types on for both categories,
        // then the second takes warning from Alpha, which leaves "di-c" there and "diwc" for Beta.
        QTest::newRow("later rule wins")
            << "Test.Switch.*=true;Test.Switch.Alpha.warning=false" << QString() << "di-c"
            << "diwc";
        QTest::newRow("suffix wildcard") << "*.Beta.critical=true" << QString() << "----"
                                         << "---c";
        QTest::newRow("rules file") << QString() << "[Rules]\nTest.Switch.Alpha=true\n"
                                    << "diwc"
                                    << "----";
        // The file turns Alpha fully on and the environment then takes info away, giving "d-wc".
        // In the opposite order the file would win and the result would be "diwc".
        QTest::newRow("environment after file") << "Test.Switch.Alpha.info=false"
                                                << "[Rules]\nTest.Switch.Alpha=true\n"
                                                << "d-wc"
                                                << "----";
        QTest::newRow("other sections ignored") << QString() << "[Other]\nTest.Switch.Alpha=true\n"
                                                << "----"
                                                << "----";
        // "yes" is not a boolean value and a wildcard may stand only at an end of the pattern, so
        // neither rule has an effect.
        QTest::newRow("malformed ignored") << "Test.Switch.Alpha=yes;Test.*.Beta=true" << QString() << "----"
                                           << "----";
    }

    void rulesTurnCategoriesBackOn()
    {
        QFETCH(QString, environmentRules);
        QFETCH(QString, fileRules);
        QFETCH(QString, alpha);
        QFETCH(QString, beta);

        // The directory is deleted with this object, so it has to live until the rules have been
        // loaded from the file in it.
        QTemporaryDir dir;
        if (!fileRules.isEmpty()) {
            const QString path = dir.filePath(QStringLiteral("qtlogging.ini"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fileRules.toUtf8());
            // Closing flushes the text to disk before the loader opens the file by its path.
            file.close();
            qputenv("QT_LOGGING_CONF", path.toLocal8Bit());
        }
        if (!environmentRules.isEmpty())
            qputenv("QT_LOGGING_RULES", environmentRules.toUtf8());

        // The order matters: a switch discards loaded rules, as switchForgetsLoadedRules shows, so
        // loading must come second.
        DebugUtility::setAllEnabled(QStringLiteral("Test.Switch"), false);
        DebugUtility::loadLoggingFilterRules(QStringLiteral("Test.Switch"));
        QCOMPARE(enabledTypes(ALPHA()), alpha);
        QCOMPARE(enabledTypes(BETA()), beta);
        QCOMPARE(enabledTypes(OTHER()), QStringLiteral("diwc"));
    }

    void switchForgetsLoadedRules()
    {
        qputenv("QT_LOGGING_RULES", "Test.Switch.Alpha=true");
        DebugUtility::setAllEnabled(QStringLiteral("Test.Switch"), false);
        DebugUtility::loadLoggingFilterRules(QStringLiteral("Test.Switch"));
        QCOMPARE(enabledTypes(ALPHA()), QStringLiteral("diwc"));
        // The environment variable is still set here, yet Alpha goes dark: a switch alone does not
        // bring the rules back.
        DebugUtility::setAllEnabled(QStringLiteral("Test.Switch"), false);
        QCOMPARE(enabledTypes(ALPHA()), QStringLiteral("----"));
    }

    void keepsFiltersInstalledAfterIt()
    {
        // The framework or an app may install a filter of its own later; switching again must not drop it.
        static QLoggingCategory::CategoryFilter previous = nullptr;
        // A category filter is a plain function pointer, so the lambda can't capture anything and
        // has to reach the earlier filter through a static variable. The filter stays installed,
        // so tests that expect "diwc" from OTHER must run before this one.
        previous = QLoggingCategory::installFilter([](QLoggingCategory *category) {
            // installFilter runs the new filter over the registered categories before it returns,
            // so on that first pass previous is still null.
            if (previous)
                previous(category);
            if (qstrcmp(category->categoryName(), "Test.Other") == 0)
                category->setEnabled(QtDebugMsg, false);
        });
        DebugUtility::setAllEnabled(QStringLiteral("Test.Switch"), true);
        QCOMPARE(enabledTypes(OTHER()), QStringLiteral("-iwc"));
        QCOMPARE(enabledTypes(ALPHA()), QStringLiteral("diwc"));
    }
};

QTEST_GUILESS_MAIN(TestMappingCoreLogging)
#include "tst_mappingcore_logging.moc"
