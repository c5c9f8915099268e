/*
 * Exercises lookups in Qt's meta-enum system: enumerations by name, values by key or variant, and
 * key names by value. Most data-driven tests run the same row through a meta-enum, a meta-object
 * and an object, and expect one answer from all of them. A message handler installed around each
 * test run collects log output in a shared list, so a test can tell a quiet "not found" from a
 * logged misuse. Rows use a default outside the enumeration, which makes a fallback recognisable.
 */
#include "EnumUtility.h"

#include <QLocale>
#include <QTest>

namespace {

struct LoggedMessage
{
    QtMsgType type;
    QString category;
    QString text;
};

// Global because a Qt message handler is a plain function pointer and cannot carry an object with
// it.
QList<LoggedMessage> g_messages;

// Takes the text and category as QString, so the records stay usable after the logging call has
// returned.
void catchMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_messages.append({ type, QString::fromLatin1(context.category), text });
}

} // namespace

class Shapes : public QObject
{
    Q_OBJECT

public:
    // The values leave a gap at 3 and 4, which the tests use as integers that have no key.
    enum Shape { Circle = 1, Square = 2, Triangle = 5 };
    Q_ENUM(Shape)
    enum Colour { Red, Green };
    Q_ENUM(Colour)
};

// Declares no enumeration of its own, so a lookup through it succeeds only if the search includes
// the base class's meta-object.
class DerivedShapes : public Shapes
{
    Q_OBJECT
};

class TestEnumUtility : public QObject
{
    Q_OBJECT

    QtMessageHandler m_previous = nullptr;

private slots:
    // Qt Test calls this before each test function and again for each data row, so message counts
    // start at zero every time.
    void init()
    {
        g_messages.clear();
        m_previous = qInstallMessageHandler(catchMessage);
    }

    // Hands logging back to the handler that was active before init().
    void cleanup() { qInstallMessageHandler(m_previous); }

    void enumerator_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("valid");

        QTest::newRow("exact name") << QByteArray("Shape") << true;
        QTest::newRow("second enum") << QByteArray("Colour") << true;
        // Enumeration names match by exact case, unlike the keys in enumValueByKey_data().
        QTest::newRow("other case") << QByteArray("shape") << false;
        QTest::newRow("unknown") << QByteArray("Size") << false;
    }

    void enumerator()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, valid);

        Shapes shapes;
        const QMetaEnum byMeta = EnumUtility::enumerator(&Shapes::staticMetaObject, name.constData());
        QCOMPARE(byMeta.isValid(), valid);
        if (valid)
            QCOMPARE(QByteArray(byMeta.name()), name);

        const QMetaEnum byObject = EnumUtility::enumerator(&shapes, name.constData());
        QCOMPARE(byObject.isValid(), valid);

        DerivedShapes derived;
        // The derived object must give the same result as the base, for unknown names too.
        QCOMPARE(EnumUtility::enumerator(&derived, name.constData()).isValid(), valid);
        // An unknown name is an ordinary answer and logs nothing; only null arguments and invalid
        // enumerations are reported.
        QVERIFY(g_messages.isEmpty());
    }

    void nullArguments()
    {
        QVERIFY(!EnumUtility::enumerator(&Shapes::staticMetaObject, nullptr).isValid());
        QCOMPARE(g_messages.size(), 1);
        QCOMPARE(g_messages.at(0).type, QtCriticalMsg);
        QCOMPARE(g_messages.at(0).category, QStringLiteral("Terrik.Corvala.Utility"));
        // Only the start and end of the text are compared, which leaves the parameter list in the
        // logged signature unchecked.
        QVERIFY(g_messages.at(0).text.startsWith(QLatin1String("static QMetaEnum EnumUtility::enumerator(")));
        QVERIFY(g_messages.at(0).text.endsWith(QLatin1String("Null enum name")));

        g_messages.clear();
        // The cast selects the object overload; a bare nullptr would fit the meta-object overload
        // equally well.
        QVERIFY(!EnumUtility::enumerator(static_cast<const QObject *>(nullptr), "Shape").isValid());
        QCOMPARE(g_messages.size(), 1);
        QCOMPARE(g_messages.at(0).type, QtCriticalMsg);
        QVERIFY(g_messages.at(0).text.endsWith(QLatin1String("Null object Shape")));

        g_messages.clear();
        // The null object yields an invalid enumeration, which is then used for the key lookup, so
        // one call logs twice. The result -7 is no Shape value and can only be the default.
        QCOMPARE(EnumUtility::enumValue(
                     static_cast<const QObject *>(nullptr), "Shape", QStringLiteral("Circle"), -7),
            -7);
        QCOMPARE(g_messages.size(), 2); // "Null object", then "Invalid metaEnum" with the key
        QVERIFY(g_messages.at(1).text.endsWith(QLatin1String("Invalid metaEnum \"Circle\"")));
    }

    void enumValueByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expected");

        QTest::newRow("exact key") << QStringLiteral("Square") << 2;
        // Keys match in any case: "triangle" finds Triangle and gives 5.
        QTest::newRow("lower case") << QStringLiteral("triangle") << 5;
        QTest::newRow("upper case") << QStringLiteral("CIRCLE") << 1;
        QTest::newRow("unknown key") << QStringLiteral("Hexagon") << -1;
        QTest::newRow("empty key") << QString() << -1;
    }

    void enumValueByKey()
    {
        QFETCH(QString, key);
        QFETCH(int, expected);

        Shapes shapes;
        const QMetaEnum metaEnum = QMetaEnum::fromType<Shapes::Shape>();
        QCOMPARE(EnumUtility::enumValue(metaEnum, key, -1), expected);
        QCOMPARE(EnumUtility::enumValue(&Shapes::staticMetaObject, "Shape", key, -1), expected);
        QCOMPARE(EnumUtility::enumValue(&shapes, "Shape", key, -1), expected);
        QVERIFY(g_messages.isEmpty());
    }

    void enumValueByVariant_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected");

        // An integer counts only if some key has that value: 5 is Triangle and comes back as 5,
        // while 3 has no key and gives the default 99.
        QTest::newRow("integer with key") << QVariant(5) << 5;
        QTest::newRow("integer without key") << QVariant(3) << 99;
        QTest::newRow("numeric text with key") << QVariant(QStringLiteral("2")) << 2;
        // Text is tried as a number as well as a key, and the number must still belong to a key:
        // "2" gives 2, but "4" falls back to 99.
        QTest::newRow("numeric text without key") << QVariant(QStringLiteral("4")) << 99;
        QTest::newRow("double with key") << QVariant(1.0) << 1;
        QTest::newRow("key text any case") << QVariant(QStringLiteral("sQuArE")) << 2;
        QTest::newRow("unknown text") << QVariant(QStringLiteral("Oval")) << 99;
        QTest::newRow("invalid variant") << QVariant() << 99;
    }

    void enumValueByVariant()
    {
        QFETCH(QVariant, value);
        QFETCH(int, expected);

        Shapes shapes;
        QCOMPARE(EnumUtility::enumValue(QMetaEnum::fromType<Shapes::Shape>(), value, 99), expected);
        QCOMPARE(EnumUtility::enumValue(&Shapes::staticMetaObject, "Shape", value, 99), expected);
        QCOMPARE(EnumUtility::enumValue(&shapes, "Shape", value, 99), expected);
        QVERIFY(g_messages.isEmpty());
    }

    void enumValueName_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");

        QTest::newRow("first") << 1 << QStringLiteral("Circle");
        QTest::newRow("last") << 5 << QStringLiteral("Triangle");
        QTest::newRow("no key") << 3 << QString();
    }

    void enumValueName()
    {
        QFETCH(int, value);
        QFETCH(QString, expected);

        Shapes shapes;
        const QString name = EnumUtility::enumValueName(QMetaEnum::fromType<Shapes::Shape>(), value);
        QCOMPARE(name, expected);
        // QCOMPARE treats null and empty strings as equal, so this separate check is what insists
        // on a null string for a value without a key.
        QCOMPARE(name.isNull(), expected.isNull());
        QCOMPARE(EnumUtility::enumValueName(&Shapes::staticMetaObject, "Shape", value), expected);
        QCOMPARE(EnumUtility::enumValueName(&shapes, "Shape", value), expected);
        // A value without a key is an answer, not an error.
        QVERIFY(g_messages.isEmpty());
    }

    void invalidEnumeration_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("logged");

        QTest::newRow("key") << 0 << QStringLiteral("Invalid metaEnum \"Circle\"");
        // The variant is logged in its debug form, with type and value, so this row can be told
        // apart from the plain 1 of the next.
        QTest::newRow("variant") << 1 << QStringLiteral("Invalid metaEnum QVariant(int, 1)");
        QTest::newRow("value name") << 2 << QStringLiteral("Invalid metaEnum 1");
    }

    void invalidEnumeration()
    {
        QFETCH(int, form);
        QFETCH(QString, logged);

        // A default-constructed QMetaEnum is invalid, which is the condition each form has to
        // report.
        const QMetaEnum invalid;
        switch (form) {
        case 0:
            QCOMPARE(EnumUtility::enumValue(invalid, QStringLiteral("Circle"), 42), 42);
            break;
        case 1:
            QCOMPARE(EnumUtility::enumValue(invalid, QVariant(1), 42), 42);
            break;
        default: {
            const QString name = EnumUtility::enumValueName(invalid, 1);
            QVERIFY(name.isNull());
        }
        }
        QCOMPARE(g_messages.size(), 1);
        QCOMPARE(g_messages.at(0).type, QtCriticalMsg);
        QCOMPARE(g_messages.at(0).category, QStringLiteral("Terrik.Corvala.Utility"));
        QVERIFY2(g_messages.at(0).text.endsWith(logged), qPrintable(g_messages.at(0).text));
        // This text is also the beginning of "EnumUtility::enumValueName", so one check covers all
        // three forms.
        QVERIFY(g_messages.at(0).text.contains(QLatin1String("EnumUtility::enumValue")));
    }

    void qtEnumerations()
    {
        // The locale information looks up Qt's own enumerations this way.
        QCOMPARE(
            EnumUtility::enumValue(QMetaEnum::fromType<QLocale::Language>(), QStringLiteral("german"), 0),
            int(QLocale::German));
        QCOMPARE(EnumUtility::enumValueName(QMetaEnum::fromType<QLocale::Country>(), QLocale::Brazil),
            QStringLiteral("Brazil"));
    }
};

// The moc output included below supplies the meta-objects for the Q_OBJECT classes defined in this
// source file.
QTEST_MAIN(TestEnumUtility)
#include "tst_enumutility.moc"
