/*
 * Runs Clipboard in a process that has just a core application and checks the results of its calls
 * together with the critical message they log. QTest fails a test whose announced message never
 * arrives, so the ignoreMessage() line before a call is itself a check and has to come first.
 */
#include "BinaryData.h"
#include "Clipboard.h"

#include <QJSEngine>
#include <QRegularExpression>
#include <QTest>

// A process without a GUI application has no system clipboard: reads are empty, writes refused.
class TestClipboardWithoutGui : public QObject
{
    Q_OBJECT

private slots:
    // This announces the message logged by the Clipboard constructor, which is why construction()
    // tests something without a check of its own.
    void init() { QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Null clipboard")); }

    void construction() { Clipboard clipboard; }

    void reads()
    {
        Clipboard clipboard;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Null clipboard"));
        QVERIFY(!clipboard.dataAvailable());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Null clipboard"));
        QCOMPARE(clipboard.text(), QString());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Null clipboard"));
        QVERIFY(!clipboard.color().isValid());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Null clipboard"));
        QVERIFY(!clipboard.data(QStringLiteral("text/plain")));
    }

    void writes()
    {
        Clipboard clipboard;
        QJSEngine engine;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Null clipboard"));
        QVERIFY(!clipboard.copy(engine.toScriptValue(42)));
        BinaryData bytes(QByteArray("x"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Null clipboard"));
        QVERIFY(!clipboard.setData(QStringLiteral("text/plain"), &bytes));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Null clipboard"));
        // No result is compared here; the announced message alone shows that the write was
        // refused.
        clipboard.setText(QStringLiteral("ignored"));
    }
};

QTEST_GUILESS_MAIN(TestClipboardWithoutGui)
#include "tst_clipboardwithoutgui.moc"
