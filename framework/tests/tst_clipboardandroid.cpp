/*
 * Checks what Clipboard::share() passes to an emulated Android activity. The emulation is switched
 * on before the Clipboard that both tests use is created. The hooks then record a share as a pair
 * of text and sheet title, and the tests compare the part of that record which their own calls
 * added.
 */
#include "AndroidTestHooks.h"
#include "Clipboard.h"
#include "UIStrings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>
#include <QMimeData>
#include <QTest>
#include <QTranslator>

using namespace PalloraAndroid;

// Sharing on Android goes through the app template's activity, which opens the system share sheet.
// The process pretends to be Android before its first share, so the clipboard picks that back-end.
class TestClipboardAndroid : public QObject
{
    Q_OBJECT

private:
    QJSEngine m_engine;
    Clipboard *m_clipboard = nullptr;

private slots:
    void initTestCase()
    {
        TestHooks::reset();
        TestHooks::setEmulated(true);
        TestHooks::installApplicationActivity({});
        m_clipboard = new Clipboard(&m_engine);
    }

    void cleanupTestCase() { TestHooks::reset(); }

    // The system clipboard is shared by the whole process, so it is emptied before each test;
    // otherwise a share() without argument could pick up an earlier test's content.
    void init() { QGuiApplication::clipboard()->clear(); }

    void shareTextAndUrls()
    {
        // The record may already hold entries from another test. Its size beforehand lets
        // mid(before) cut out the shares made here.
        const int before = TestHooks::sharedTexts().size();
        m_clipboard->share(m_engine.toScriptValue(QStringLiteral("hello")));
        m_clipboard->share(
            m_engine.toScriptValue(QVariant(QUrl(QStringLiteral("https://example.com/x?y=1")))));

        auto mimeData = new QMimeData;
        // Two URLs and no explicit text are set, and the expected list holds one entry for them:
        // share() without argument passes on the first URL, a.txt.
        mimeData->setUrls(
            { QUrl(QStringLiteral("file:///tmp/a.txt")), QUrl(QStringLiteral("file:///tmp/b.txt")) });
        QGuiApplication::clipboard()->setMimeData(mimeData);
        m_clipboard->share();

        m_clipboard->setText(QStringLiteral("clipboard text"));
        m_clipboard->share();

        const QList<QPair<QString, QString>> shared = TestHooks::sharedTexts().mid(before);
        const QString title = QStringLiteral("Share Via");
        QCOMPARE(shared,
            (QList<QPair<QString, QString>> { { QStringLiteral("hello"), title },
                { QStringLiteral("https://example.com/x?y=1"), title },
                { QStringLiteral("file:///tmp/a.txt"), title },
                { QStringLiteral("clipboard text"), title } }));
        // Sharing does not touch the clipboard.
        QCOMPARE(m_clipboard->text(), QStringLiteral("clipboard text"));
    }

    // The share sheet's title follows a translator installed after the library was loaded.
    void titleIsTranslatedWhenShared()
    {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/languages/CorvalaPlugin_de.qm")));
        QVERIFY(QCoreApplication::installTranslator(&german));
        const int before = TestHooks::sharedTexts().size();
        m_clipboard->share(m_engine.toScriptValue(QStringLiteral("hallo")));
        // The title is looked up while share() runs, so the translator can go before the checks:
        // the recorded title stays German.
        QCoreApplication::removeTranslator(&german);

        const QList<QPair<QString, QString>> shared = TestHooks::sharedTexts().mid(before);
        QCOMPARE(shared.size(), 1);
        QCOMPARE(shared.first().second, QStringLiteral("Teilen über"));
    }
};

QTEST_MAIN(TestClipboardAndroid)
#include "tst_clipboardandroid.moc"
