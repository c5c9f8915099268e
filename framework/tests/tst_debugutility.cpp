/*
 * Checks switching log categories by name prefix, loading filter rules from Qt's logging
 * configuration file, and writing an object's properties to the log. Two pieces of state are
 * shared by the whole process: Qt's filter rules, and the switches kept as dynamic properties on
 * the application object. init() clears both before each test, because a rule left behind would
 * change what the next one sees. The switching and loading tests ask fresh categories whether they
 * are enabled, while the dump tests collect the logged lines through LogCapture.
 */
#include "Debug.h"
#include "DebugUtility.h"
#include "LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a new category on each call, which takes on the filter rules in force at that moment. For
// the names used here debug output is on unless a rule turns it off, so true can also mean that no
// rule matched.
bool debugOn(const char *category)
{
    return QLoggingCategory(category).isDebugEnabled();
}

} // namespace

class TestDebugUtility : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test. Setting a dynamic property to an invalid QVariant removes it, so both
    // switches count as never set.
    void init()
    {
        QLoggingCategory::setFilterRules(QString());
        QCoreApplication::instance()->setProperty("Terrik.Runtime.loggingEnabled", QVariant());
        QCoreApplication::instance()->setProperty("Terrik.Extras.loggingEnabled", QVariant());
    }

    void cleanupTestCase() { QLoggingCategory::setFilterRules(QString()); }

    void frameworkSwitch()
    {
        Debug::setAllEnabled(false);
        QVERIFY(!debugOn("Terrik.Corvala.File"));
        // This switch turns off even critical messages, unlike DebugUtility::setAllEnabled, which
        // leaves them on in the tests below.
        QVERIFY(!QLoggingCategory("Terrik.Corvala.File").isCriticalEnabled());
        // A category outside the framework's own prefix must not be affected.
        QVERIFY(debugOn("Terrik.Runtime.Utility"));

        Debug::setAllEnabled(true);
        QVERIFY(debugOn("Terrik.Corvala.File"));
    }

    void switchesByPrefix()
    {
        // A rule planted only to see it disappear: the last check of this test finds the area
        // enabled again.
        QLoggingCategory::setFilterRules(QStringLiteral("Other.area=false"));
        QVERIFY(!debugOn("Other.area"));

        DebugUtility::setAllEnabled(QStringLiteral("Terrik.Runtime"), true);
        DebugUtility::setAllEnabled(QStringLiteral("Terrik.Extras"), false);

        QCOMPARE(QCoreApplication::instance()->property("Terrik.Runtime.loggingEnabled"), QVariant(true));
        QCOMPARE(QCoreApplication::instance()->property("Terrik.Extras.loggingEnabled"), QVariant(false));

        // "Terrik.Runtime*=true": a plain prefix, so a name that merely continues it matches too.
        QVERIFY(debugOn("Terrik.Runtime.Utility"));
        QVERIFY(debugOn("Terrik.RuntimeExtra"));
        // "Terrik.Extras*=false", then "*.critical=true".
        const QLoggingCategory extras("Terrik.Extras.Widgets");
        QVERIFY(!extras.isDebugEnabled());
        QVERIFY(!extras.isWarningEnabled());
        QVERIFY(extras.isCriticalEnabled());
        // The earlier rules were replaced.
        QVERIFY(debugOn("Other.area"));
    }

    void otherPrefixReappliesSwitches()
    {
        DebugUtility::setAllEnabled(QStringLiteral("Terrik.Runtime"), false);
        QVERIFY(!debugOn("Terrik.Runtime.Utility"));

        // Another module of the process turned the extras on through the shared property.
        QCoreApplication::instance()->setProperty("Terrik.Extras.loggingEnabled", true);
        // This rule contradicts the stored switch, which is still off for Terrik.Runtime. The call
        // for another prefix below must build the rules anew from the stored switches, so
        // Terrik.Runtime ends up off and Terrik.Extras on.
        QLoggingCategory::setFilterRules(QStringLiteral("Terrik.Runtime.*=true"));

        DebugUtility::setAllEnabled(QStringLiteral("Other"), true);
        QVERIFY(!debugOn("Terrik.Runtime.Utility"));
        QVERIFY(debugOn("Terrik.Extras.Widgets"));
        QVERIFY(QLoggingCategory("Terrik.Runtime.Utility").isCriticalEnabled());
        // A prefix other than the two modules gets no stored switch of its own.
        QVERIFY(!QCoreApplication::instance()->property("Other.loggingEnabled").isValid());
    }

    void loadLoggingFilterRules()
    {
        QTemporaryDir config;
        QTemporaryDir emptyDirs;
        QVERIFY(config.isValid() && emptyDirs.isValid());
        // On Linux Qt looks for its configuration under these two variables. Pointing both at
        // temporary directories keeps the settings of the machine running the test out of the
        // result.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(emptyDirs.path()));

        // No configuration file: nothing changes.
        QLoggingCategory::setFilterRules(QStringLiteral("Kept.area=false"));
        DebugUtility::loadLoggingFilterRules(QStringLiteral("Terrik.Runtime"));
        QVERIFY(!debugOn("Kept.area"));

        QVERIFY(QDir(config.path()).mkpath(QStringLiteral("QtProject")));
        QFile ini(config.filePath(QStringLiteral("QtProject/qtlogging.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Two keys contain the prefix in different letter case, and the third does not contain it
        // at all. The second names only the debug level, so warnings of that category must stay
        // on.
        ini.write("[rules]\n"
                  "Terrik.Runtime.Alpha=false\n"
                  "terrik.runtime.beta.debug=false\n"
                  "Other.Gamma=false\n");
        ini.close();

        // No key contains the prefix: the rules stay.
        DebugUtility::loadLoggingFilterRules(QStringLiteral("Nothing.Matches"));
        QVERIFY(!debugOn("Kept.area"));

        // Both matching keys (letter case ignored) come into force together and replace the old rules.
        DebugUtility::loadLoggingFilterRules(QStringLiteral("Terrik.Runtime"));
        QVERIFY(!debugOn("Terrik.Runtime.Alpha"));
        QVERIFY(!debugOn("terrik.runtime.beta"));
        QVERIFY(QLoggingCategory("terrik.runtime.beta").isWarningEnabled());
        // The file turns this area off, but its key lacks the prefix, so the rule is not taken
        // over.
        QVERIFY(debugOn("Other.Gamma"));
        QVERIFY(debugOn("Kept.area"));

        // The rules keep the file's order, so a later, wider rule overrides an earlier, narrower one.
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Opening for writing has emptied the file, so only these rules count. The last matching
        // rule wins: Utility is turned on and then off by the wildcard, while Alpha comes after
        // the wildcard and stays on. The spaces around the last equals sign must not matter.
        ini.write("[rules]\n"
                  "Terrik.Runtime.Utility.debug=true\n"
                  "Terrik.Runtime.*.debug=false\n"
                  "Terrik.Runtime.Alpha.debug = true\n");
        ini.close();
        DebugUtility::loadLoggingFilterRules(QStringLiteral("Terrik.Runtime"));
        QVERIFY(!debugOn("Terrik.Runtime.Utility"));
        QVERIFY(debugOn("Terrik.Runtime.Alpha"));

        // The environment belongs to the process, and the temporary directories vanish when this
        // test ends, so later lookups must not be sent there.
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CONFIG_DIRS");
    }

    void dumpObject_data()
    {
        QTest::addColumn<bool>("null");
        QTest::addColumn<bool>("withParent");
        QTest::addColumn<bool>("withDynamic");
        // Expected texts must equal a whole logged line after the category and level; absent texts
        // must not turn up in the log.
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");

        QTest::newRow("null object") << true << false << false << QStringList { "Dump: NULL object" }
                                     << QStringList { "Properties:", "className:" };
        QTest::newRow("with parent and dynamic properties")
            << false << true << true
            << QStringList { "Dump: objectName: \"child\"", "Dump: className: QObject",
                   "Dump: parent->objectName: \"owner\"", "Dump: parent->className: QObject",
                   "Properties: QObject", "  objectName = QVariant(QString, \"child\")",
                   "Dynamic properties: \"child\" QObject", "  \"extra\" = QVariant(int, 5)" }
            << QStringList { "NULL parent object" };
        QTest::newRow("orphan without dynamic properties")
            << false << false << false
            << QStringList { "Dump: className: QObject", "Dump: NULL parent object", "Properties: QObject",
                   "  objectName = QVariant(QString, \"child\")" }
            << QStringList { "parent->", "Dynamic properties:" };
    }

    void dumpObject()
    {
        QFETCH(bool, null);
        QFETCH(bool, withParent);
        QFETCH(bool, withDynamic);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);

        QObject owner;
        owner.setObjectName(QStringLiteral("owner"));
        // The child is declared after its parent and so is destroyed first, which takes it off the
        // parent's list. In the other order the parent would try to delete an object on the stack.
        QObject child(withParent ? &owner : nullptr);
        child.setObjectName(QStringLiteral("child"));
        if (withDynamic)
            child.setProperty("extra", 5);

        LogCapture log;
        DebugUtility::dumpObject(QStringLiteral("Dump:"), null ? nullptr : &child);

        const QStringList lines = log.lines();
        for (const QString &line : lines)
            QVERIFY2(line.startsWith(QLatin1String("Terrik.Runtime.Utility|debug|")), qPrintable(line));
        for (const QString &text : expected)
            QVERIFY2(
                lines.contains(QStringLiteral("Terrik.Runtime.Utility|debug|") + text), qPrintable(text));
        for (const QString &text : absent)
            QVERIFY2(!log.contains(text), qPrintable(text));
        // A null object is reported in a single line, and nothing is read from it afterwards.
        if (null)
            QCOMPARE(lines.size(), 1);
    }

    void disabledCategorySilencesDumps()
    {
        QObject object;
        object.setProperty("extra", 1);
        QLoggingCategory::setFilterRules(QStringLiteral("Terrik.Runtime.Utility.debug=false"));
        LogCapture log;
        DebugUtility::dumpObject(QStringLiteral("Dump:"), &object);
        // The message for a null object has to obey the category switch as well.
        DebugUtility::dumpObject(QStringLiteral("Dump:"), nullptr);
        QVERIFY(log.lines().isEmpty());
    }
};

// No GUI is needed, but an application object is, since the switches are stored as its properties.
QTEST_GUILESS_MAIN(TestDebugUtility)
#include "tst_debugutility.moc"
