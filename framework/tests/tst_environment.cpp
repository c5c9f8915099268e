/*
 * Checks reading, setting and removing process environment variables through Environment, both
 * from C++ and from a script in a QQmlEngine. The environment is shared by the whole process, so
 * two test variables are unset before and after every test run. Several tests go around the class
 * with qputenv and qgetenv, to prepare a state or to see what was really stored.
 */
#include "Environment.h"

#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

class TestEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        qunsetenv("PALLORA_TEST_VAR");
        qunsetenv("PALLORA_TEST_B");
    }

    void cleanup() { init(); }

    void valueAndDefault()
    {
        Environment environment;
        QCOMPARE(environment.value(QStringLiteral("PALLORA_TEST_VAR")).toString(), QString());
        // An unset variable reads as an empty string, not as undefined, unless the caller passes a
        // default.
        QVERIFY(environment.value(QStringLiteral("PALLORA_TEST_VAR")).isString());
        QCOMPARE(environment.value(QStringLiteral("PALLORA_TEST_VAR"), QJSValue(5)).toInt(), 5);

        // Set but empty differs from unset: isSet() is true, and value() returns the empty string
        // instead of the default 5.
        qputenv("PALLORA_TEST_VAR", "");
        QVERIFY(environment.isSet(QStringLiteral("PALLORA_TEST_VAR")));
        QVERIFY(environment.isEmpty(QStringLiteral("PALLORA_TEST_VAR")));
        QCOMPARE(environment.value(QStringLiteral("PALLORA_TEST_VAR"), QJSValue(5)).toString(), QString());
    }

    void setValueRoundTripsUtf8()
    {
        Environment environment;
        QSignalSpy spy(&environment, &Environment::valueChanged);
        // The check mark lies outside Latin-1, so a conversion through an 8-bit local encoding
        // could lose it.
        const QString text = QStringLiteral("Grüße ✓");

        // setValue() returns the previous value, which is undefined when the variable was not set.
        QVERIFY(environment.setValue(QStringLiteral("PALLORA_TEST_VAR"), QJSValue(text)).isUndefined());
        QCOMPARE(qgetenv("PALLORA_TEST_VAR"), text.toUtf8());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(1).value<QJSValue>().toString(), text);

        // A number is stored as its text, so 42 reads back as "42".
        const QJSValue previous = environment.setValue(QStringLiteral("PALLORA_TEST_VAR"), QJSValue(42));
        QCOMPARE(previous.toString(), text);
        QCOMPARE(environment.value(QStringLiteral("PALLORA_TEST_VAR")).toString(), QStringLiteral("42"));
    }

    void setValueUnsets_data()
    {
        QTest::addColumn<QJSValue>("value");
        QTest::newRow("null") << QJSValue(QJSValue::NullValue);
        QTest::newRow("undefined") << QJSValue();
    }

    void setValueUnsets()
    {
        QFETCH(QJSValue, value);
        qputenv("PALLORA_TEST_VAR", "old");
        Environment environment;
        QSignalSpy spy(&environment, &Environment::valueChanged);

        QCOMPARE(environment.setValue(QStringLiteral("PALLORA_TEST_VAR"), value).toString(),
            QStringLiteral("old"));
        QVERIFY(!environment.isSet(QStringLiteral("PALLORA_TEST_VAR")));
        QVERIFY(environment.isEmpty(QStringLiteral("PALLORA_TEST_VAR")));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("PALLORA_TEST_VAR"));
        // The signal carries an empty string for both rows. Passing the argument on unchanged
        // would give "null" or "undefined" here.
        QCOMPARE(spy.at(0).at(1).value<QJSValue>().toString(), QString());
    }

    void removeGivesPreviousWithoutSignal()
    {
        Environment environment;
        QSignalSpy spy(&environment, &Environment::valueChanged);
        QVERIFY(environment.remove(QStringLiteral("PALLORA_TEST_VAR")).isUndefined());
        qputenv("PALLORA_TEST_VAR", "x");
        QCOMPARE(environment.remove(QStringLiteral("PALLORA_TEST_VAR")).toString(), QStringLiteral("x"));
        QVERIFY(!environment.isSet(QStringLiteral("PALLORA_TEST_VAR")));
        // Unlike setValue() with null, remove() unsets the variable without emitting valueChanged.
        QCOMPARE(spy.count(), 0);
    }

    void setValues_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("keep existing") << false << QByteArray("old");
        QTest::newRow("overwrite") << true << QByteArray("new");
    }

    void setValues()
    {
        QFETCH(bool, overwrite);
        QFETCH(QByteArray, expected);
        qputenv("PALLORA_TEST_VAR", "old");
        // The second variable was unset by init(), so it is written in both rows; overwrite
        // matters only for the one that already holds "old". The integer 7 is stored as "7".
        Environment::setValues({ { QStringLiteral("PALLORA_TEST_VAR"), QStringLiteral("new") },
                                   { QStringLiteral("PALLORA_TEST_B"), 7 } },
            overwrite);
        QCOMPARE(qgetenv("PALLORA_TEST_VAR"), expected);
        QCOMPARE(qgetenv("PALLORA_TEST_B"), QByteArray("7"));
    }

    void fromScript()
    {
        QQmlEngine engine;
        Environment environment;
        // Without this, the engine could take ownership of the parentless object and try to delete
        // it, although it lives on the stack.
        QQmlEngine::setObjectOwnership(&environment, QQmlEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("env"), engine.newQObject(&environment));
        // Array elements are evaluated from left to right, so the order matters: element 4 unsets
        // the variable and returns its old value "a", and only then does element 5 ask isSet() and
        // get false. Element 3 shows that a null default reaches the script as null, not as an
        // empty string.
        const QJSValue result = engine.evaluate(QStringLiteral(
            "var p = env.setValue('PALLORA_TEST_VAR', 'a');"
            "[p === undefined, env.value('PALLORA_TEST_VAR'), env.value('PALLORA_TEST_B'),"
            " env.value('PALLORA_TEST_B', null) === null, env.setValue('PALLORA_TEST_VAR', null),"
            " env.isSet('PALLORA_TEST_VAR')]"));
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        QCOMPARE(result.property(0).toBool(), true);
        QCOMPARE(result.property(1).toString(), QStringLiteral("a"));
        QCOMPARE(result.property(2).toString(), QString());
        QCOMPARE(result.property(3).toBool(), true);
        QCOMPARE(result.property(4).toString(), QStringLiteral("a"));
        QCOMPARE(result.property(5).toBool(), false);
    }
};

QTEST_MAIN(TestEnvironment)
#include "tst_environment.moc"
