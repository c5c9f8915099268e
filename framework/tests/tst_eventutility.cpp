/*
 * Checks that EventUtility::sendKey turns a key, a character, a description map, a sequence or a
 * standard key into key press and release events. A recording object receives the events and
 * copies their fields, and a shared helper then compares one press and release pair at a time.
 * Delivery has to be finished when sendKey returns, because the tests read the records straight
 * away without running an event loop.
 */
#include "EventUtility.h"
#include "LogCapture.h"

#include <QKeyEvent>
#include <QTest>

namespace {

// Holds copies of the event's fields, since the event itself need not outlive its delivery.
struct KeyRecord
{
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool autoRepeat;
    int count;
};

class KeyRecorder : public QObject
{
public:
    // In order of arrival. Each stroke adds a press and then a release, so stroke i is found at 2
    // * i and 2 * i + 1.
    QList<KeyRecord> records;

    bool event(QEvent *event) override
    {
        // Only key events are recorded and accepted. Everything else goes to QObject, so it cannot
        // disturb the record counts.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto keyEvent = static_cast<QKeyEvent *>(event);
            records.append({ event->type(), keyEvent->key(), keyEvent->modifiers(), keyEvent->text(),
                keyEvent->isAutoRepeat(), keyEvent->count() });
            return true;
        }
        return QObject::event(event);
    }
};

} // namespace

using KeyList = QList<QPair<int, int>>; // key, modifiers

class TestEventUtility : public QObject
{
    Q_OBJECT

    static void verifyPressRelease(
        const KeyRecorder &recorder, int index, int key, Qt::KeyboardModifiers modifiers, const QString &text)
    {
        // Guards the two at() calls below: index 1 reads records 2 and 3 and so needs at least
        // four. A failed check returns from this helper only, so callers compare the total count
        // first.
        QVERIFY(recorder.records.size() >= 2 * index + 2);
        const KeyRecord &press = recorder.records.at(2 * index);
        const KeyRecord &release = recorder.records.at(2 * index + 1);
        QCOMPARE(press.type, QEvent::KeyPress);
        QCOMPARE(press.key, key);
        QCOMPARE(press.modifiers, modifiers);
        QCOMPARE(press.text, text);
        QCOMPARE(press.autoRepeat, false);
        QCOMPARE(press.count, 1);
        QCOMPARE(release.type, QEvent::KeyRelease);
        QCOMPARE(release.key, key);
        QCOMPARE(release.modifiers, modifiers);
        // The release carries no text, whatever text the press had.
        QVERIFY(release.text.isEmpty());
    }

private slots:
    void explicitKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expectedText");

        // Null text asks for the key's name, while empty text is taken literally. This row passes
        // a null QString and expects "A"; the "empty text stays empty" row passes a non-null empty
        // string and expects no text.
        QTest::newRow("null text becomes key name")
            << int(Qt::Key_A) << 0 << QString() << QStringLiteral("A");
        QTest::newRow("return key name") << int(Qt::Key_Return) << 0 << QString() << QStringLiteral("Return");
        // The name is that of the key alone: "B", not "Ctrl+B".
        QTest::newRow("name ignores modifiers")
            << int(Qt::Key_B) << int(Qt::ControlModifier) << QString() << QStringLiteral("B");
        QTest::newRow("empty text stays empty") << int(Qt::Key_A) << 0 << QStringLiteral("") << QString();
        QTest::newRow("given text") << int(Qt::Key_A) << int(Qt::ShiftModifier) << QStringLiteral("x")
                                    << QStringLiteral("x");
    }

    void explicitKey()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, expectedText);

        KeyRecorder recorder;
        EventUtility::sendKey(&recorder, key, Qt::KeyboardModifiers(modifiers), text);
        QCOMPARE(recorder.records.size(), 2);
        verifyPressRelease(recorder, 0, key, Qt::KeyboardModifiers(modifiers), expectedText);
    }

    void character()
    {
        KeyRecorder recorder;
        EventUtility::sendKey(&recorder, QChar(QLatin1Char('a')));
        QCOMPARE(recorder.records.size(), 2);
        // The key code is that of the letter, with no modifier, while the text keeps the lower
        // case of the character.
        verifyPressRelease(recorder, 0, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    }

    void description_data()
    {
        QTest::addColumn<QVariantMap>("description");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");

        // Without a key entry the event has Key_unknown and carries just the text.
        QTest::newRow("only text") << QVariantMap { { QStringLiteral("text"), QStringLiteral("q") } }
                                   << int(Qt::Key_unknown) << 0 << QStringLiteral("q");
        // With no text entry, the key's name is used, as for null text in explicitKey().
        QTest::newRow("key and modifiers")
            << QVariantMap { { QStringLiteral("key"), int(Qt::Key_Tab) },
                   { QStringLiteral("modifiers"), int(Qt::ShiftModifier) } }
            << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << QStringLiteral("Tab");
        QTest::newRow("all three") << QVariantMap { { QStringLiteral("key"), int(Qt::Key_Z) },
            { QStringLiteral("modifiers"), int(Qt::AltModifier) },
            { QStringLiteral("text"), QStringLiteral("z") } }
                                   << int(Qt::Key_Z) << int(Qt::AltModifier) << QStringLiteral("z");
    }

    void description()
    {
        QFETCH(QVariantMap, description);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);

        KeyRecorder recorder;
        EventUtility::sendKey(&recorder, description);
        QCOMPARE(recorder.records.size(), 2);
        verifyPressRelease(recorder, 0, key, Qt::KeyboardModifiers(modifiers), text);
    }

    void sequences_data()
    {
        QTest::addColumn<QString>("sequenceText");
        // The KeyList alias keeps the comma of QPair<int, int> out of the QFETCH macro, where the
        // preprocessor would take it as an argument separator.
        QTest::addColumn<KeyList>("expected");

        QTest::newRow("empty") << QString() << KeyList();
        QTest::newRow("single key") << QStringLiteral("F5") << KeyList { { int(Qt::Key_F5), 0 } };
        QTest::newRow("with modifiers") << QStringLiteral(
            "Ctrl+Shift+S") << KeyList { { int(Qt::Key_S), int(Qt::ControlModifier | Qt::ShiftModifier) } };
        // Each chord is a full stroke of its own: four records, with K at 0 and 1 and D at 2 and
        // 3.
        QTest::newRow("two chords") << QStringLiteral("Ctrl+K, Ctrl+D")
                                    << KeyList { { int(Qt::Key_K), int(Qt::ControlModifier) },
                                           { int(Qt::Key_D), int(Qt::ControlModifier) } };
    }

    void sequences()
    {
        QFETCH(QString, sequenceText);
        QFETCH(KeyList, expected);

        KeyRecorder fromText;
        // The same text goes in once as a string and once as a parsed QKeySequence, and both must
        // produce identical strokes.
        EventUtility::sendKey(&fromText, sequenceText);
        KeyRecorder fromSequence;
        EventUtility::sendKey(&fromSequence, QKeySequence(sequenceText));

        // Iterates over pointers because QObject cannot be copied.
        for (const KeyRecorder *recorder : { &fromText, &fromSequence }) {
            QCOMPARE(recorder->records.size(), 2 * expected.size());
            for (int i = 0; i < expected.size(); ++i)
                verifyPressRelease(*recorder, i, expected.at(i).first,
                    Qt::KeyboardModifiers(expected.at(i).second), QString());
        }
    }

    void standardKey_data()
    {
        QTest::addColumn<int>("standardKey");

        QTest::newRow("copy") << int(QKeySequence::Copy);
        QTest::newRow("select all") << int(QKeySequence::SelectAll);
        QTest::newRow("undo") << int(QKeySequence::Undo);
    }

    void standardKey()
    {
        QFETCH(int, standardKey);

        // Standard keys differ between platforms, so the expected strokes are taken from Qt at run
        // time, not written into the table.
        const QKeySequence platform(static_cast<QKeySequence::StandardKey>(standardKey));
        // An empty binding would leave platform[0] without a chord to compare.
        QVERIFY(!platform.isEmpty());

        KeyRecorder recorder;
        EventUtility::sendKey(&recorder, static_cast<QKeySequence::StandardKey>(standardKey));
        QCOMPARE(recorder.records.size(), 2 * platform.count());
        // The int combines key and modifiers, and the mask separates them: Ctrl+C is 0x04000043,
        // which splits into key 0x43 and modifier 0x04000000. Only the first chord is compared in
        // detail; the record count covers the others.
        const int combined = platform[0];
        verifyPressRelease(recorder, 0, combined & ~Qt::KeyboardModifierMask,
            Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask), QString());
    }

    void nullTarget()
    {
        // Nothing to deliver to; must not crash or warn.
        LogCapture log;
        EventUtility::sendKey(nullptr, Qt::Key_A, Qt::NoModifier, QString());
        // The text parses to a real chord, so this call has a stroke to send and still no
        // receiver.
        EventUtility::sendKey(nullptr, QStringLiteral("Ctrl+A"));
        QCOMPARE(log.matching(QStringLiteral("|warning|")), QStringList());
        QCOMPARE(log.matching(QStringLiteral("|critical|")), QStringList());
    }
};

QTEST_MAIN(TestEventUtility)
#include "tst_eventutility.moc"
