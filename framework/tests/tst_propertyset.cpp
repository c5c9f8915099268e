/*
 * Checks the property map behind PropertySet: variable substitution, JSON import and export,
 * clearing, lookup by value and writes that are deferred during component creation. Each slot
 * ending in _data fills the rows for the slot of the same name, which fetches one row at a time
 * and builds a fresh set. Change notification is observed with a QSignalSpy on valueChanged,
 * created just before the tested calls so that the initial inserts cannot count.
 */
#include "PropertySet.h"

#include <QSignalSpy>
#include <QTest>

// A subclass that writes through the deferred interface, like the request headers do.
class DeferredSet : public PropertySet
{
    Q_OBJECT

public:
    // The base constructor receives this while DeferredSet is still being built, so it may use the
    // pointer's type but must not call into the subclass yet.
    explicit DeferredSet(QObject *parent = nullptr)
        : PropertySet(this, parent)
    { }

    using PropertySet::_getValue;
    using PropertySet::_setValue;
};

class TestPropertySet : public QObject
{
    Q_OBJECT

private slots:
    void replaceVariables_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");

        QTest::newRow("default format, any case") << "Hello @Name@" << false << QString() << "Hello World";
        // The stored name is "name", so "@Name@" matches when case is ignored and otherwise stays
        // as it is.
        QTest::newRow("default format, case-sensitive")
            << "Hello @Name@" << true << QString() << "Hello @Name@";
        QTest::newRow("exact case") << "Hello @name@" << true << QString() << "Hello World";
        QTest::newRow("every occurrence") << "@name@ @NAME@" << false << QString() << "World World";
        QTest::newRow("own format") << "{{name}} @name@" << false << "{{key}}"
                                    << "World @name@";
        // The key is put into the format to get the search text. Without a key the search text is
        // "x" whatever the name, so the first inserted name wins and leaves nothing for the later
        // ones.
        QTest::newRow("format without key") << "x" << false << "x"
                                            << "World";
        // Names are replaced one after another in insertion order: "@greeting@" becomes "Hi
        // @count@", and the later "count" turns that into "Hi 3".
        QTest::newRow("later key inside value") << "@greeting@" << false << QString() << "Hi 3";
        // "name" has had its turn before "tail" brings in a new "@name@", so that text stays.
        QTest::newRow("earlier key inside value") << "@tail@" << false << QString() << "@name@";
        QTest::newRow("regex characters are literal") << "@a.b@ @axb@" << false << QString() << "dot @axb@";
    }

    void replaceVariables()
    {
        QFETCH(QString, text);
        QFETCH(bool, caseSensitive);
        QFETCH(QString, format);
        QFETCH(QString, expected);

        PropertySet set;
        set.insert(QStringLiteral("name"), QStringLiteral("World"));
        set.insert(QStringLiteral("greeting"), QStringLiteral("Hi @count@"));
        set.insert(QStringLiteral("count"), 3);
        set.insert(QStringLiteral("tail"), QStringLiteral("@name@"));
        set.insert(QStringLiteral("a.b"), QStringLiteral("dot"));
        QCOMPARE(set.replaceVariables(text, caseSensitive, format), expected);
    }

    // One pass: values are never scanned again, unknown names stay, "@" signs between variables stay.
    void fillVariables_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("any case") << "Hello @NAME@"
                                  << "Hello World";
        QTest::newRow("value not rescanned") << "@greeting@ @tail@"
                                             << "Hi @count@ @name@";
        // "@b.c @" names nothing, and its closing sign must remain free to open "@name@".
        QTest::newRow("unknown name") << "a@b.c @name@"
                                      << "a@b.c World";
        QTest::newRow("mail then variable") << "x@y @name@@count@"
                                            << "x@y World3";
        QTest::newRow("lone sign") << "50@"
                                   << "50@";
    }

    void fillVariables()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        PropertySet set;
        set.insert(QStringLiteral("name"), QStringLiteral("World"));
        set.insert(QStringLiteral("greeting"), QStringLiteral("Hi @count@"));
        set.insert(QStringLiteral("count"), 3);
        set.insert(QStringLiteral("tail"), QStringLiteral("@name@"));
        QCOMPARE(set.fillVariables(text), expected);
    }

    void jsonMergesAndNests()
    {
        PropertySet inner;
        inner.insert(QStringLiteral("x"), 1);
        PropertySet set;
        set.insert(QStringLiteral("a"), 1);
        set.insert(QStringLiteral("b"), 2);
        set.insert(QStringLiteral("inner"), QVariant::fromValue<QObject *>(&inner));

        QSignalSpy spy(&set, &QQmlPropertyMap::valueChanged);
        set.setJson({ { QStringLiteral("b"), 2 }, { QStringLiteral("c"), 3 } });
        // "b" already holds 2, so just the new "c" is announced; "a" survives because setJson()
        // merges.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("c"));

        const QVariantMap json = set.json();
        QCOMPARE(json.value(QStringLiteral("a")).toInt(), 1);
        QCOMPARE(json.value(QStringLiteral("c")).toInt(), 3);
        QCOMPARE(json.value(QStringLiteral("inner")).toMap(), (QVariantMap { { QStringLiteral("x"), 1 } }));
    }

    void clearKeepsKeysAndDefaults()
    {
        PropertySet set;
        set.insert(QStringLiteral("a"), 1);
        set.insert(QStringLiteral("b"), QStringLiteral("t"));
        QSignalSpy spy(&set, &QQmlPropertyMap::valueChanged);
        set.clear();
        QCOMPARE(spy.count(), 2);
        QVERIFY(set.containsKey(QStringLiteral("a")));
        QVERIFY(!set.containsKey(QStringLiteral("z")));
        // A cleared key still exists but has no value, so the default 7 applies just as it does
        // for a key that was never inserted.
        QCOMPARE(set.value(QStringLiteral("a"), 7).toInt(), 7);
        QCOMPARE(set.value(QStringLiteral("z"), 8).toInt(), 8);
    }

    void containsValueInKeyOrder()
    {
        PropertySet set;
        set.insert(QStringLiteral("z"), 1);
        set.insert(QStringLiteral("a"), 2);
        set.insert(QStringLiteral("m"), 1);
        // Keys come in insertion order: "z" precedes "m", where a sorted list would turn them
        // round.
        QCOMPARE(set.containsValue(1), (QStringList { QStringLiteral("z"), QStringLiteral("m") }));
        QVERIFY(set.containsValue(5).isEmpty());
    }

    void deferredDuringCreation()
    {
        DeferredSet set;
        QSignalSpy spy(&set, &QQmlPropertyMap::valueChanged);
        set.classBegin();
        QVERIFY(set._setValue(QStringLiteral("k"), 1));
        // The result tells whether the write changed anything, judged here against the pending
        // value.
        QVERIFY(!set._setValue(QStringLiteral("k"), 1));
        QCOMPARE(set._getValue(QStringLiteral("k")).toInt(), 1);
        // Until componentComplete() the write is visible through _getValue() but not in the map
        // itself.
        QVERIFY(!set.value(QStringLiteral("k")).isValid());
        QCOMPARE(spy.count(), 0);

        set.componentComplete();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(set.value(QStringLiteral("k")).toInt(), 1);

        // Afterwards writes go straight in and the subclass announces its own changes.
        QVERIFY(set._setValue(QStringLiteral("k"), 2));
        QVERIFY(!set._setValue(QStringLiteral("k"), 2));
        QCOMPARE(set._getValue(QStringLiteral("k")).toInt(), 2);
        QCOMPARE(spy.count(), 1);
    }

    void pendingValueEqualToCurrentIsNotAnnounced()
    {
        DeferredSet set;
        set.insert(QStringLiteral("k"), 1);
        QSignalSpy spy(&set, &QQmlPropertyMap::valueChanged);
        set.classBegin();
        // Returns true although the map already holds 1, because nothing is pending for "k" yet;
        // the equal value is dropped on completion.
        QVERIFY(set._setValue(QStringLiteral("k"), 1));
        set.componentComplete();
        QCOMPARE(spy.count(), 0);
    }
};

QTEST_MAIN(TestPropertySet)
#include "tst_propertyset.moc"
