/*
 * Exercises Clipboard from both sides: through its C++ methods and through QML expressions, with
 * the system QClipboard as the independent witness of what was stored. One Clipboard and one QML
 * scope object serve all tests, and init() empties the system clipboard before each so that no
 * content carries over. Copying an item is asynchronous, as the picture arrives after the event
 * loop has run; the other copies are checked right after the call. Warnings are part of the
 * expected behaviour and are announced before the call that causes them.
 */
#include "BinaryData.h"
#include "Clipboard.h"
#include "JsonUtility.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Runs on the offscreen platform, whose clipboard lives inside the process.
class TestClipboard : public QObject
{
    Q_OBJECT

private:
    QQmlEngine m_engine;
    Clipboard *m_clipboard = nullptr;
    QObject *m_scope = nullptr;

    // Names are looked up in m_scope first and then in the root context, so link and tint are
    // properties of the scope and clipboard is the context property. A script error becomes a
    // warning and an invalid QVariant, which then fails the caller's comparison with true or
    // false.
    QVariant evaluate(const QString &expression)
    {
        QQmlExpression script(m_engine.rootContext(), m_scope, expression);
        const QVariant result = script.evaluate();
        if (script.hasError())
            qWarning() << script.error();
        return result;
    }

    static QClipboard *system() { return QGuiApplication::clipboard(); }
    // mimeData() may return null, so it is tested before use. QTRY_VERIFY calls this repeatedly
    // while a grab is under way.
    static bool hasImage()
    {
        const QMimeData *mimeData = system()->mimeData();
        return mimeData && mimeData->hasImage();
    }

private slots:
    void initTestCase()
    {
        // The engine is the parent and deletes it, so there is no delete in cleanupTestCase().
        m_clipboard = new Clipboard(&m_engine);
        m_engine.rootContext()->setContextProperty(QStringLiteral("clipboard"), m_clipboard);
        QQmlComponent component(&m_engine);
        // Typed properties are needed to hand copy() a real url and a real color; plain literals
        // in an expression would arrive as strings.
        component.setData("import QtQuick 2.15\n"
                          "QtObject {\n"
                          "    property url link: \"http://example.com/a?b=1\"\n"
                          "    property color tint: \"#ff0000\"\n"
                          "}\n",
            QUrl());
        m_scope = component.create();
        QVERIFY2(m_scope, qPrintable(component.errorString()));
    }

    // The scope has no parent, so it is deleted by hand, while the engine that made it still
    // exists.
    void cleanupTestCase() { delete m_scope; }

    // Qt Test runs this before each test function and each data row, so a row can rely on an empty
    // clipboard.
    void init() { system()->clear(); }

    void supportsShare() { QVERIFY(m_clipboard->supportsShare()); }

    void textRoundTrip()
    {
        // Attached after init() has cleared the clipboard, so the clearing is not counted.
        QSignalSpy spy(m_clipboard, &Clipboard::dataChanged);
        m_clipboard->setText(QStringLiteral("hello"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(m_clipboard->text(), QStringLiteral("hello"));
        QCOMPARE(system()->text(), QStringLiteral("hello"));
        QVERIFY(m_clipboard->dataAvailable());
        QVERIFY(m_clipboard->dataTypes().contains(QStringLiteral("text/plain")));

        // Equal text is not written again, so the count stays at 1.
        m_clipboard->setText(QStringLiteral("hello"));
        QCOMPARE(spy.count(), 1);

        // Changes made by others reach QML too.
        system()->setText(QStringLiteral("other"));
        // The write went past Clipboard straight to the system, and the signal still came.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(m_clipboard->html(), QString());
        QVERIFY(!m_clipboard->color().isValid());
    }

    void htmlAndColor()
    {
        m_clipboard->setHtml(QStringLiteral("<b>bold</b>"));
        QCOMPARE(m_clipboard->html(), QStringLiteral("<b>bold</b>"));
        // Setting HTML does not add a plain text version, hence a single type and an empty text().
        QCOMPARE(m_clipboard->dataTypes(), QStringList { QStringLiteral("text/html") });
        QCOMPARE(m_clipboard->text(), QString());

        QSignalSpy spy(m_clipboard, &Clipboard::dataChanged);
        // Each setter replaces the whole content: the HTML is gone afterwards and the colour is
        // the one type left.
        m_clipboard->setColor(QColor(10, 20, 30));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(m_clipboard->color(), QColor(10, 20, 30));
        QCOMPARE(m_clipboard->dataTypes(), QStringList { QStringLiteral("application/x-color") });
        QCOMPARE(m_clipboard->html(), QString());
    }

    void colorStoredAsText()
    {
        auto mimeData = new QMimeData;
        // Stores a string where a QColor is usual, as another program might, so color() has to
        // convert it. The clipboard takes ownership of the mime data, which is why nothing deletes
        // it here.
        mimeData->setColorData(QStringLiteral("#00ff00"));
        system()->setMimeData(mimeData);
        QCOMPARE(m_clipboard->color(), QColor(Qt::green));
    }

    void clearEmpties()
    {
        m_clipboard->setText(QStringLiteral("x"));
        m_clipboard->clear();
        QVERIFY(!m_clipboard->dataAvailable());
        QCOMPARE(m_clipboard->dataTypes(), QStringList());
        QCOMPARE(m_clipboard->text(), QString());
    }

    void copyText_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("text");

        QTest::newRow("integer") << "42"
                                 << "42";
        QTest::newRow("fraction") << "1.5"
                                  << "1.5";
        QTest::newRow("string") << "'abc'"
                                << "abc";
        QTest::newRow("bool") << "true"
                              << "true";
        // JavaScript counts months from 0 and QDate from 1, so month 0 and month 1 are both
        // January. Both sides use local time.
        QTest::newRow("date in ISO 8601")
            << "new Date(2020, 0, 2, 3, 4, 5)"
            << QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)).toString(Qt::ISODate);
        // The expectation comes from JsonUtility itself, so this row checks which formatter is
        // used; the indentation is checked by copyMapIsIndented(). Keys are in the order
        // QVariantMap sorts them.
        QTest::newRow("map as indented JSON")
            << "({a: 1, b: [true, 'x']})"
            << JsonUtility::toFormattedString(QVariantMap { { QStringLiteral("a"), 1 },
                   { QStringLiteral("b"), QVariantList { true, QStringLiteral("x") } } });
    }

    void copyText()
    {
        QFETCH(QString, expression);
        QFETCH(QString, text);

        QSignalSpy spy(m_clipboard, &Clipboard::dataChanged);
        QCOMPARE(evaluate(QStringLiteral("clipboard.copy(%1)").arg(expression)), QVariant(true));
        QCOMPARE(m_clipboard->text(), text);
        // A single change, so the old content is not cleared in a separate, visible step.
        QCOMPARE(spy.count(), 1);
    }

    void copyMapIsIndented()
    {
        QCOMPARE(evaluate(QStringLiteral("clipboard.copy({a: 1})")), QVariant(true));
        // Looks for a line break and four spaces before the key, which compact JSON would not
        // have.
        QVERIFY2(
            m_clipboard->text().contains(QLatin1String("\n    \"a\": 1")), qPrintable(m_clipboard->text()));
    }

    void copyUrlAndColor()
    {
        QCOMPARE(evaluate(QStringLiteral("clipboard.copy(link)")), QVariant(true));
        // The url has to be stored as a url, not merely as text.
        QVERIFY(system()->mimeData()->hasUrls());
        QCOMPARE(
            system()->mimeData()->urls(), QList<QUrl> { QUrl(QStringLiteral("http://example.com/a?b=1")) });

        QCOMPARE(evaluate(QStringLiteral("clipboard.copy(tint)")), QVariant(true));
        QCOMPARE(m_clipboard->color(), QColor(Qt::red));
        // Reads the colour back through QML: a green part of 0.0 is possible only if the property
        // arrives there as a colour with channels.
        QCOMPARE(evaluate(QStringLiteral("clipboard.color.g")), QVariant(0.0));
    }

    void copyEmptiesOnNothing_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("undefined") << "undefined";
        QTest::newRow("null") << "null";
    }

    void copyEmptiesOnNothing()
    {
        QFETCH(QString, expression);
        // Something has to be there first, or an empty clipboard afterwards would prove nothing.
        // Copying undefined or null counts as success and returns true.
        m_clipboard->setText(QStringLiteral("x"));
        QCOMPARE(evaluate(QStringLiteral("clipboard.copy(%1)").arg(expression)), QVariant(true));
        QVERIFY(!m_clipboard->dataAvailable());
    }

    void copyRefusals_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("warning");

        QTest::newRow("array") << "[1, 2]"
                               << "object not supported:";
        QTest::newRow("point") << "Qt.point(1, 2)"
                               << "object not supported:";
        // The clipboard object is a QObject but no item, so there is nothing to grab and the
        // warning differs from that for plain values.
        QTest::newRow("non-item object") << "clipboard"
                                         << "qobject not supported:";
    }

    void copyRefusals()
    {
        QFETCH(QString, expression);
        QFETCH(QString, warning);

        m_clipboard->setText(QStringLiteral("kept"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        QCOMPARE(evaluate(QStringLiteral("clipboard.copy(%1)").arg(expression)), QVariant(false));
        // A refusal returns false and leaves the earlier content alone.
        QCOMPARE(m_clipboard->text(), QStringLiteral("kept"));
    }

    void dataOfMimeType()
    {
        // With an empty clipboard the result is a null pointer. Further down, a clipboard that
        // holds something but not the type asked for gives an empty object instead, so callers
        // have to handle both.
        QVERIFY(!m_clipboard->data(QStringLiteral("text/plain")));

        m_clipboard->setText(QStringLiteral("grüß"));
        // The returned object has no parent and no script holds it here, so the scoped pointer
        // frees it.
        QScopedPointer<BinaryData> text(m_clipboard->data(QStringLiteral("text/plain")));
        QVERIFY(text);
        QCOMPARE(text->byteArray(), QStringLiteral("grüß").toUtf8());
        QVERIFY(!text->parent());
        QCOMPARE(QQmlEngine::objectOwnership(text.data()), QQmlEngine::JavaScriptOwnership);

        QScopedPointer<BinaryData> absent(m_clipboard->data(QStringLiteral("image/png")));
        QVERIFY(absent);
        QVERIFY(absent->isEmpty());
    }

    void setDataOfMimeType()
    {
        // The zero and the bytes above 7f show that the data is carried as bytes and is not passed
        // through text.
        BinaryData bytes(QByteArray::fromHex("00ff10"));
        QVERIFY(m_clipboard->setData(QStringLiteral("application/x-pallora"), &bytes));
        QCOMPARE(m_clipboard->dataTypes(), QStringList { QStringLiteral("application/x-pallora") });
        QScopedPointer<BinaryData> back(m_clipboard->data(QStringLiteral("application/x-pallora")));
        QCOMPARE(back->byteArray(), QByteArray::fromHex("00ff10"));

        // A null object empties the clipboard and still reports success.
        QVERIFY(m_clipboard->setData(QStringLiteral("application/x-pallora"), nullptr));
        QVERIFY(!m_clipboard->dataAvailable());
    }

    void copyItemAsImage()
    {
        QQuickView view;
        QQmlComponent component(view.engine());
        component.setData(
            "import QtQuick 2.15\n"
            "Rectangle { width: 40; height: 30; color: \"#0000ff\"\n"
            "    Rectangle { objectName: \"inner\"; width: 10; height: 10; color: \"#00ff00\" } }\n",
            QUrl());
        // Declared after the view and the component, so the item is destroyed before them.
        QScopedPointer<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(item, qPrintable(component.errorString()));
        // An item can be grabbed only while it belongs to a window, and the window has to be
        // exposed for it to be rendered.
        item->setParentItem(view.contentItem());
        view.resize(100, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QJSEngine *js = view.engine();
        // Returns true as soon as the grab has started; the clipboard gets the picture later. The
        // next call follows before the event loop has run, finds the grab pending and is refused.
        QCOMPARE(m_clipboard->copy(js->newQObject(item.data())), true);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("item grabber busy:"));
        QCOMPARE(m_clipboard->copy(js->newQObject(item.data())), false);

        // Runs the event loop until the grab has finished and stored its image.
        QTRY_VERIFY(hasImage());
        const QImage image = system()->image();
        QCOMPARE(image.size(), QSize(40, 30));
        // (30, 20) lies outside the 10 by 10 inner rectangle and shows the blue parent; (5, 5)
        // lies inside it. So children are part of the picture.
        QCOMPARE(QColor(image.pixel(30, 20)), QColor(Qt::blue));
        QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::green));

        // The grabber is free again.
        QCOMPARE(m_clipboard->copy(js->newQObject(item.data())), true);
        QTRY_VERIFY(hasImage());
    }

    void itemGoneBeforeGrabFreesGrabber()
    {
        QQuickView view;
        QQmlComponent component(view.engine());
        component.setData("import QtQuick 2.15\nRectangle { width: 8; height: 8; color: \"red\" }\n", QUrl());
        // A raw pointer, since the test deletes this item itself in the middle of the grab.
        auto first = qobject_cast<QQuickItem *>(component.create());
        QScopedPointer<QQuickItem> second(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY(first && second);
        first->setParentItem(view.contentItem());
        second->setParentItem(view.contentItem());
        view.resize(20, 20);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QJSEngine *js = view.engine();
        QVERIFY(m_clipboard->copy(js->newQObject(first)));
        // Happens before the event loop runs again, so the grab is still pending. If the grabber
        // stayed busy, the copy of the second item below would return false.
        delete first;
        // Takes any image off the clipboard, so the one found at the end must come from a copy
        // made after this point.
        m_clipboard->setText(QStringLiteral("copied since"));
        QVERIFY(m_clipboard->copy(js->newQObject(second.data())));
        QTRY_VERIFY(hasImage());
        QCOMPARE(system()->image().size(), QSize(8, 8));
    }

    void shareWarnings_data()
    {
        // An optional expression run first to fill the clipboard; an empty string leaves it as
        // init() left it.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("warning");

        QTest::newRow("nothing on the clipboard") << ""
                                                  << "clipboard.share()"
                                                  << "Nothing to share";
        // Empty text differs from an empty clipboard: there is a text entry, but nothing in it to
        // share, so the warning is another one.
        QTest::newRow("empty text on the clipboard") << "clipboard.copy('')"
                                                     << "clipboard.share()"
                                                     << "Invalid text data";
        QTest::newRow("only a colour on the clipboard") << "clipboard.copy(tint)"
                                                        << "clipboard.share()"
                                                        << "Unsupported data type";
        QTest::newRow("empty text") << ""
                                    << "clipboard.share('')"
                                    << "Invalid text data";
        QTest::newRow("number") << ""
                                << "clipboard.share(123)"
                                << "Unsupported data type";
    }

    void shareWarnings()
    {
        QFETCH(QString, setup);
        QFETCH(QString, call);
        QFETCH(QString, warning);

        if (!setup.isEmpty())
            evaluate(setup);
        const QStringList typesBefore = m_clipboard->dataTypes();
        // The added $ ties the text to the end of the message, so nothing may follow it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning) + "$"));
        evaluate(call);
        // A share that fails must not alter what the clipboard offers.
        QCOMPARE(m_clipboard->dataTypes(), typesBefore);
    }

    // The desktop has no share sheet: sharing leaves the text or link on the clipboard.
    void shareOnTheDesktop()
    {
        evaluate(QStringLiteral("clipboard.share('shared text')"));
        QCOMPARE(m_clipboard->text(), QStringLiteral("shared text"));

        evaluate(QStringLiteral("clipboard.share(link)"));
        QCOMPARE(
            system()->mimeData()->urls(), QList<QUrl> { QUrl(QStringLiteral("http://example.com/a?b=1")) });
        // A shared link can also be pasted as plain text, so both forms are checked.
        QCOMPARE(m_clipboard->text(), QStringLiteral("http://example.com/a?b=1"));

        m_clipboard->setText(QStringLiteral("from the clipboard"));
        evaluate(QStringLiteral("clipboard.share()"));
        QCOMPARE(m_clipboard->text(), QStringLiteral("from the clipboard"));

        // Sharing what the clipboard holds leaves it whole.
        auto mimeData = new QMimeData;
        // Two formats at once: if share() wrote the text back on its own, the HTML would be lost
        // and the check below would fail.
        mimeData->setText(QStringLiteral("plain"));
        mimeData->setHtml(QStringLiteral("<i>plain</i>"));
        system()->setMimeData(mimeData);
        evaluate(QStringLiteral("clipboard.share()"));
        QCOMPARE(m_clipboard->html(), QStringLiteral("<i>plain</i>"));

        // A new object is needed, because the previous one now belongs to the clipboard and may
        // not be changed or reused.
        mimeData = new QMimeData;
        mimeData->setUrls({ QUrl(QStringLiteral("file:///tmp/a")), QUrl(QStringLiteral("file:///tmp/b")) });
        system()->setMimeData(mimeData);
        evaluate(QStringLiteral("clipboard.share()"));
        // Both urls are still there; writing back just the first would leave one.
        QCOMPARE(system()->mimeData()->urls().size(), 2);
        // Puts known text in place of the urls, so the last check can tell whether the ignored
        // object changed anything.
        m_clipboard->setText(QStringLiteral("from the clipboard"));

        // Objects of other kinds are ignored.
        evaluate(QStringLiteral("clipboard.share({})"));
        QCOMPARE(m_clipboard->text(), QStringLiteral("from the clipboard"));
    }
};

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
