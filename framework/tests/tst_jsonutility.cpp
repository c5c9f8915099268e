/*
 * Checks how JSON text and bytes turn into Qt variants and back, with most attention on JSON null.
 * A variant holding nullptr reaches QML as null, while an invalid QVariant reaches it as
 * undefined, so the null tests look at results through a script engine or by their type id. Other
 * tests cover refused input and its log lines, the exact output text, file round trips and
 * in-place conversion. Data functions fill tables that Qt Test feeds row by row to the test of the
 * same name.
 */
#include "JsonUtility.h"
#include "LogCapture.h"

#include <QDir>
#include <QJSEngine>
#include <QTemporaryDir>
#include <QTest>

namespace {

enum class Member { Null, Undefined, Absent };

// Walks a dotted path one segment at a time; a segment that parses as a number is used as an array
// index. For "list.2.b" it takes the property list, then index 2, then property b. Absent is also
// the answer for a member that exists with an ordinary value.
Member memberKind(const QVariantMap &map, const QString &path)
{
    // QML sees the value through a script engine, so ask one.
    QJSEngine engine;
    QJSValue value = engine.toScriptValue(map);
    const QStringList parts = path.split(QLatin1Char('.'));
    for (const QString &part : parts) {
        // Reading a missing property also yields undefined, so existence has to be tested first to
        // keep Absent apart from Undefined.
        if (!value.hasOwnProperty(part))
            return Member::Absent;
        bool isIndex = false;
        const int index = part.toInt(&isIndex);
        value = isIndex ? value.property(static_cast<quint32>(index)) : value.property(part);
    }
    return value.isNull() ? Member::Null : value.isUndefined() ? Member::Undefined : Member::Absent;
}

} // namespace

// Lets the enum travel in a QVariant, which the test table's column and QFETCH need. The macro has
// to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Member)

class TestJsonUtility : public QObject
{
    Q_OBJECT

private slots:
    void nulls_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fromText");
        QTest::addColumn<bool>("convertNulls");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Member>("expected");

        // Places a null at four depths: top level, in a list, in an object within that list, and
        // in a nested object.
        const QByteArray nested = R"({"a": null, "list": [1, null, {"b": null}], "obj": {"c": null}})";
        QTest::newRow("text, top level") << nested << true << false << "a" << Member::Null;
        QTest::newRow("text, in a list") << nested << true << false << "list.1" << Member::Null;
        QTest::newRow("text, object in a list") << nested << true << false << "list.2.b" << Member::Null;
        QTest::newRow("text, nested object") << nested << true << false << "obj.c" << Member::Null;
        QTest::newRow("bytes, converted") << nested << false << true << "list.2.b" << Member::Null;
        // Without conversion a null stays an invalid QVariant, which the engine shows as
        // undefined.
        QTest::newRow("bytes, not converted") << nested << false << false << "a" << Member::Undefined;
        QTest::newRow("bytes, not converted, nested")
            << nested << false << false << "list.2.b" << Member::Undefined;
    }

    void nulls()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, fromText);
        QFETCH(bool, convertNulls);
        QFETCH(QString, path);
        QFETCH(Member, expected);

        // The text overload takes no flag. Its rows carry false for convertNulls and still expect
        // Null, so it must convert by itself.
        const QVariantMap map = fromText ? JsonUtility::toVariantMap(QString::fromUtf8(json))
                                         : JsonUtility::toVariantMap(json, convertNulls);
        QCOMPARE(memberKind(map, path), expected);
    }

    void toVariantMapRefusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");

        QTest::newRow("empty") << QString() << QString();
        // Valid JSON, so the parser reports error 0 at offset 0, yet it is refused because the top
        // level is not an object.
        QTest::newRow("top-level array") << "[1, 2]"
                                         << "Error 0 Offset 0";
        // The expected text stops before the offset's value, so the row does not depend on it.
        QTest::newRow("invalid") << "{\"a\": "
                                 << "Error 1 Offset";
        QTest::newRow("garbage") << "\x01\x02"
                                 << "Error";
    }

    void toVariantMapRefusals()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);

        LogCapture log;
        QCOMPARE(JsonUtility::toVariantMap(text), QVariantMap());
        QCOMPARE(JsonUtility::toVariantMap(text.toUtf8(), true), QVariantMap());
        if (message.isEmpty()) {
            QVERIFY(log.lines().isEmpty());
        } else {
            // Two calls, two messages. Both carry the signature of the QByteArray overload, so the
            // text call has to end up there as well.
            QCOMPARE(
                log.matching(QStringLiteral(
                                 "Terrik.Runtime.Utility|debug|static QVariantMap JsonUtility::toVariantMap(")
                       + QStringLiteral("const QByteArray&, bool) ") + message)
                    .size(),
                2);
        }
    }

    void toVariant()
    {
        // Empty input differs by overload: text gives an invalid variant, bytes give an empty map.
        QCOMPARE(JsonUtility::toVariant(QString()), QVariant());
        QCOMPARE(JsonUtility::toVariant(QByteArray(), false), QVariant(QVariantMap()));

        const QVariant list = JsonUtility::toVariant(QStringLiteral("[1, null, \"x\"]"));
        QCOMPARE(list.userType(), int(QMetaType::QVariantList));
        QCOMPARE(list.toList().size(), 3);
        // The list came from text, so its null is a typed nullptr; the object below is parsed with
        // false and keeps an invalid variant.
        QCOMPARE(list.toList().at(1).userType(), int(QMetaType::Nullptr));
        QCOMPARE(list.toList().at(2), QVariant(QStringLiteral("x")));

        const QVariant object = JsonUtility::toVariant(QByteArray(R"({"a": [null]})"), false);
        QCOMPARE(object.toMap().value("a").toList().at(0), QVariant());

        LogCapture log;
        QCOMPARE(JsonUtility::toVariant(QByteArray("{oops"), true), QVariant(QVariantMap()));
        QVERIFY(log.contains(QStringLiteral("Error:")));
        QVERIFY(log.lines().last().endsWith(QStringLiteral("json: \"{oops\"")));
    }

    void toText()
    {
        // QVariantMap orders its keys, so b, a, n come out as a, b, n. The invalid variant is
        // written as null.
        const QVariantMap map { { "b", QVariantList { 1, "two" } }, { "a", true }, { "n", QVariant() } };
        QCOMPARE(JsonUtility::toBytes(map), QByteArray(R"({"a":true,"b":[1,"two"],"n":null})"));
        QCOMPARE(JsonUtility::toString(map), QString::fromUtf8(JsonUtility::toBytes(map)));
        QCOMPARE(JsonUtility::toFormattedString(QVariantMap { { "a", 1 } }),
            QStringLiteral("{\n    \"a\": 1\n}\n"));
        QCOMPARE(JsonUtility::toFormattedBytes(QVariantMap()), QByteArray("{\n}\n"));
    }

    void files()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("a.json"));
        // The non-ASCII name would come back changed if writing and reading used different
        // encodings.
        const QVariantMap map { { "name", QStringLiteral("Ä ü") }, { "n", 3.5 },
            { "list", QVariantList { "x" } } };
        QVERIFY(JsonUtility::writeFile(path, map));
        QCOMPARE(JsonUtility::readFile(path), map);

        // A directory cannot be opened as a file for writing, so this fails whatever the user's
        // rights. Reading it, or a missing file, gives an empty map.
        QVERIFY(!JsonUtility::writeFile(dir.path(), map));
        QCOMPARE(JsonUtility::readFile(dir.path()), QVariantMap());
        QCOMPARE(JsonUtility::readFile(dir.filePath(QStringLiteral("missing.json"))), QVariantMap());
    }

    void convertNullValuesInPlace()
    {
        // The map element checks that the conversion reaches below the top level. The string list
        // and the number have to keep their contents.
        QVariantList list { QVariant(), QVariantMap { { "k", QVariant() } }, QStringList { "s" }, 1 };
        JsonUtility::convertNullValues(list);
        QCOMPARE(list.at(0).userType(), int(QMetaType::Nullptr));
        QCOMPARE(list.at(1).toMap().value("k").userType(), int(QMetaType::Nullptr));
        QCOMPARE(list.at(2).toList(), QVariantList { "s" });
        QCOMPARE(list.at(3), QVariant(1));
    }
};

QTEST_GUILESS_MAIN(TestJsonUtility)
#include "tst_jsonutility.moc"
