/*
 * Checks the custom window frame through the messages a window receives and the pixels it paints,
 * using a testing layer that supplies native margins, images and redraw counts. TestWindow
 * prepares a window with known margins and installs PreviousProc before a frame attaches, so the
 * frame has a procedure to chain to and the tests can see which messages reach it. Expected
 * positions come from the margins and the caption button size, in window coordinates with the
 * origin at the outer top-left corner. The later tests cover letting go: on close, detach,
 * destruction of the frame and destruction of the window.
 */
#include "WinCustomFrame.h"
#include "WindowFrameApiTesting.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace PalloraWindows;

// Qt must know these types before they can serve as columns in the data tables and be read back
// with QFETCH.
Q_DECLARE_METATYPE(Qt::WindowFlags)
Q_DECLARE_METATYPE(WinCustomFrame::ColorRole)

namespace {

// Native frame put around the 400 by 300 client area of every test window.
constexpr int M = 8;
// The top margin holds the caption: rows 8 to 30 form the title area and row 31 is the first of
// the client area.
constexpr int T = 31;
// Comes to 416, so column 407 is the last inside the frame and 408 the first of the right border.
constexpr int W = 400 + 2 * M;
// Comes to 339: 300 rows of client area, 31 above and 8 below.
constexpr int H = 300 + T + M;

// Without CustomizeWindowHint the window gets the default set of boxes: system menu, minimise,
// maximise and close.
const Qt::WindowFlags AllBoxes = Qt::Window;
const Qt::WindowFlags NoMaximizeBox = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
// Asks for a title but no system menu and no buttons, not even close, though the tests still
// expect the close button to answer and be drawn.
const Qt::WindowFlags CaptionOnly = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
const Qt::WindowFlags NoCaption = Qt::Window | Qt::CustomizeWindowHint;

// The window procedure that was there before the frame: answers hit tests with a mark of its own.
struct PreviousProc
{
    // The hit tests take this value as proof that the frame passed the message on, so it must
    // differ from the Ht codes they expect.
    static constexpr LResult HitTestAnswer = 99;
    // Static because a window procedure is a plain function with no object behind it. It is shared
    // by all windows of the run, so TestWindow empties it.
    static inline QList<unsigned> messages;

    static LResult proc(WindowHandle, unsigned message, WParam, LParam)
    {
        messages.append(message);
        return message == WmNcHitTest ? HitTestAnswer : 0;
    }
};

// The order in the constructor matters: flags, title and geometry are set before the handle is
// taken, the margins need the handle, and the recording procedure goes in last, so that messages
// caused by the setup are not in the list.
struct TestWindow
{
    explicit TestWindow(Qt::WindowFlags flags = AllBoxes, const QString &title = QStringLiteral("Survey"),
        const QPoint &position = QPoint(300, 200), int clientWidth = 400)
    {
        window.setFlags(flags);
        window.setTitle(title);
        window.setGeometry(QRect(position, QSize(clientWidth, 300)));
        handle = windowHandle(&window);
        Testing::setFrameMargins(handle, QMargins(M, T, M, M));
        PreviousProc::messages.clear();
        setWindowProc(handle, &PreviousProc::proc);
    }

    QPoint toScreen(const QPoint &point) const
    {
        // Reads the rectangle on each call, so the result stays right after the window has moved.
        const Rect frame = windowRect(handle);
        return point + QPoint(frame.left, frame.top);
    }
    LResult hitTest(const QPoint &point) const
    {
        // Hit-test messages carry screen coordinates packed into one parameter, so the window
        // point is converted first.
        return sendMessage(handle, WmNcHitTest, 0, pointParam(toScreen(point)));
    }
    QImage image() const { return Testing::windowImage(handle); }

    QWindow window;
    WindowHandle handle = 0;
};

int buttonSize()
{
    return captionButtonSize();
}

QColor opaque(const QColor &color)
{
    // Gives the colour expected on screen: an invalid colour is painted black, and alpha is
    // dropped, so (0, 1, 2, 0) becomes a solid (0, 1, 2).
    return color.isValid() ? QColor(color.red(), color.green(), color.blue()) : QColor(Qt::black);
}

// Used where the exact pixels of a line or letter are not fixed. QRect's bottom and right are the
// last row and column inside it, hence the inclusive loops; the area must lie within the image.
bool anyPixel(const QImage &image, const QRect &area, const QColor &color)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

// Glyph areas for the standard layout, in window coordinates.
QRect closeGlyph()
{
    const int s = buttonSize();
    // The glyph is inset by 8 on each side of the button, then widened by one pixel for the line's
    // thickness. With a button size of 22 the inset square is 6 by 6 at (394, 16), and the
    // searched area 8 by 8 at (393, 15).
    return QRect(W - M - s + 8, M + 8, s - 16, s - 16).adjusted(-1, -1, 1, 1);
}
QPoint maximizeTopBar(int boxesFromClose)
{
    const int s = buttonSize();
    // Counts buttons leftwards from close, which is 0. With a size of 22, button 1 covers columns
    // 364 to 385, and the point is (375, 13), in the middle of the bar near the button's top.
    return QPoint(W - M - s * (boxesFromClose + 1) + s / 2, M + 4 + 1);
}
QPoint minimizeBottomBar(int boxesFromClose)
{
    const int s = buttonSize();
    // Same counting as maximizeTopBar, but near the lower edge: with a size of 22, button 2 gives
    // (353, 24).
    return QPoint(W - M - s * (boxesFromClose + 1) + s / 2, M + s - 4 - 2);
}

} // namespace

class TestWinCustomFrame : public QObject
{
    Q_OBJECT

private slots:
    // At 16 the inset in closeGlyph already leaves a square of size zero before the widening. A
    // failure here keeps the other test functions from running.
    void initTestCase() { QVERIFY2(buttonSize() >= 16, "caption buttons too small for their glyphs"); }

    // A version set by isSupported stays in force until it is reset, so this is done after each
    // row.
    void cleanup() { Testing::resetOsVersion(); }

    void isSupported_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("supported");
        // The -1 pair means that no version is set, so the row tests the answer of the system
        // itself.
        QTest::newRow("this system, not Windows") << -1 << -1 << false;
        QTest::newRow("6.1") << 6 << 1 << false;
        QTest::newRow("6.2") << 6 << 2 << true;
        QTest::newRow("6.3") << 6 << 3 << true;
        QTest::newRow("5.2") << 5 << 2 << false;
        QTest::newRow("10.0, beyond what the manifest lets through") << 10 << 0 << false;
    }

    void isSupported()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, supported);
        if (major >= 0)
            Testing::setOsVersion(major, minor);
        QCOMPARE(WinCustomFrame::isSupported(), supported);
    }

    void colours_data()
    {
        QTest::addColumn<WinCustomFrame::ColorRole>("role");
        QTest::addColumn<QColor>("initial");
        QTest::addColumn<QColor>("changed");
        QTest::newRow("caption") << WinCustomFrame::ColorRole::Caption << QColor(255, 255, 255)
                                 << QColor(Qt::red);
        QTest::newRow("border") << WinCustomFrame::ColorRole::Border << QColor(208, 208, 208)
                                << QColor(Qt::red);
        // The text roles start as invalid colours, meaning none chosen; painting shows that they
        // are then drawn in black.
        QTest::newRow("active text") << WinCustomFrame::ColorRole::ActiveText << QColor()
                                     << QColor(Qt::white);
        QTest::newRow("inactive text")
            << WinCustomFrame::ColorRole::InactiveText << QColor() << QColor(Qt::gray);
    }

    void colours()
    {
        QFETCH(WinCustomFrame::ColorRole, role);
        QFETCH(QColor, initial);
        QFETCH(QColor, changed);

        TestWindow test;
        WinCustomFrame frame;
        QCOMPARE(frame.color(role), initial);
        frame.setColor(role, changed); // detached: stored, nothing to repaint
        QCOMPARE(frame.color(role), changed);
        QCOMPARE(Testing::frameRedraws(test.handle), 0);

        // Attaching repaints once. From there the counter must stay at 1 when the same colour is
        // set again and reach 2 when it really changes.
        frame.attach(&test.window);
        QCOMPARE(Testing::frameRedraws(test.handle), 1);
        frame.setColor(role, changed);
        QCOMPARE(Testing::frameRedraws(test.handle), 1);
        frame.setColor(role, initial);
        QCOMPARE(Testing::frameRedraws(test.handle), 2);
        QCOMPARE(frame.color(role), initial);
    }

    void hitTest_data()
    {
        QTest::addColumn<Qt::WindowFlags>("flags");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("expected");

        const int s = buttonSize();
        // With a button size of 22 the close button starts at column 386 and buttonY is 19;
        // maximise and minimise follow to the left in steps of 22.
        const int closeLeft = W - M - s;
        const int buttonY = M + s / 2;
        const int previous = int(PreviousProc::HitTestAnswer);
        const QPoint onScreen(300, 200);
        // Puts the tested points at negative screen coordinates. The packed 16-bit halves must be
        // read as signed: -520 taken as unsigned would be 65016 and miss every button.
        const QPoint leftOfScreen(-900, -300);

        QTest::newRow("close") << AllBoxes << onScreen << QPoint(closeLeft + s / 2, buttonY) << int(HtClose);
        QTest::newRow("close, top-left pixel")
            << AllBoxes << onScreen << QPoint(closeLeft, M) << int(HtClose);
        QTest::newRow("close, off the screen's left")
            << AllBoxes << leftOfScreen << QPoint(closeLeft + 2, buttonY) << int(HtClose);
        // W - M is the first column past the close button, so this row fixes the button's right
        // edge.
        QTest::newRow("right of close, in the border")
            << AllBoxes << onScreen << QPoint(W - M, buttonY) << previous;
        QTest::newRow("maximise") << AllBoxes << onScreen << QPoint(closeLeft - s / 2, buttonY)
                                  << int(HtMaxButton);
        QTest::newRow("minimise") << AllBoxes << onScreen << QPoint(closeLeft - s - s / 2, buttonY)
                                  << int(HtMinButton);
        QTest::newRow("minimise, off the screen's left")
            << AllBoxes << leftOfScreen << QPoint(closeLeft - s - 1, M) << int(HtMinButton);
        QTest::newRow("system menu") << AllBoxes << onScreen << QPoint(M + s / 2, buttonY) << int(HtSysMenu);
        // The system menu's area does not reach the left edge of the title area: column M itself
        // counts as caption.
        QTest::newRow("system menu's shrunk edge")
            << AllBoxes << onScreen << QPoint(M, buttonY) << int(HtCaption);
        QTest::newRow("caption") << AllBoxes << onScreen << QPoint(W / 2, buttonY) << int(HtCaption);
        // T - 1 is the last row of the caption, below the buttons' lower edge; row T, tested
        // further down, belongs to the client area and goes to the previous procedure.
        QTest::newRow("caption, below the buttons")
            << AllBoxes << onScreen << QPoint(closeLeft + 1, T - 1) << int(HtCaption);
        QTest::newRow("caption, off the screen's left")
            << AllBoxes << leftOfScreen << QPoint(W / 2, T - 1) << int(HtCaption);
        QTest::newRow("border left of the title area")
            << AllBoxes << onScreen << QPoint(M - 1, buttonY) << previous;
        QTest::newRow("border above the title area")
            << AllBoxes << onScreen << QPoint(W / 2, M - 1) << previous;
        QTest::newRow("client area") << AllBoxes << onScreen << QPoint(W / 2, T) << previous;
        // Without a maximise box the minimise button moves into the place next to close, and its
        // usual place becomes caption.
        QTest::newRow("no maximise box: minimise next to close")
            << NoMaximizeBox << onScreen << QPoint(closeLeft - s / 2, buttonY) << int(HtMinButton);
        QTest::newRow("no maximise box: further left is caption")
            << NoMaximizeBox << onScreen << QPoint(closeLeft - s - s / 2, buttonY) << int(HtCaption);
        // The flags leave out the close button hint, yet the frame must still answer for close.
        QTest::newRow("caption only: close still answers")
            << CaptionOnly << onScreen << QPoint(closeLeft + s / 2, buttonY) << int(HtClose);
        QTest::newRow("caption only: no maximise")
            << CaptionOnly << onScreen << QPoint(closeLeft - s / 2, buttonY) << int(HtCaption);
        QTest::newRow("caption only: no system menu")
            << CaptionOnly << onScreen << QPoint(M + s / 2, buttonY) << int(HtCaption);
    }

    void hitTest()
    {
        QFETCH(Qt::WindowFlags, flags);
        QFETCH(QPoint, position);
        QFETCH(QPoint, point);
        QFETCH(int, expected);

        TestWindow test(flags, QStringLiteral("Survey"), position);
        WinCustomFrame frame;
        frame.attach(&test.window);
        QCOMPARE(int(test.hitTest(point)), expected);
        // Looks at the route as well as the answer: a hit the frame decides itself must not reach
        // the previous procedure, and one it leaves alone must reach it exactly once.
        QCOMPARE(PreviousProc::messages.count(WmNcHitTest), expected == PreviousProc::HitTestAnswer ? 1 : 0);
    }

    void hitTestFollowsAMovedWindow()
    {
        TestWindow test;
        WinCustomFrame frame;
        frame.attach(&test.window);
        const QPoint close(W - M - buttonSize() / 2, M + buttonSize() / 2);
        const QPoint oldScreenPoint = test.toScreen(close);

        // A move by 400 and 300 puts the old screen point outside the window: with a button size
        // of 22 the close centre (397, 19) would now lie at (-3, -281). A frame that kept its old
        // position would still answer close there.
        test.window.setGeometry(QRect(QPoint(700, 500), test.window.size()));
        QVERIFY(test.toScreen(close) != oldScreenPoint);
        QCOMPARE(int(test.hitTest(close)), int(HtClose));
        QVERIFY(sendMessage(test.handle, WmNcHitTest, 0, pointParam(oldScreenPoint)) != HtClose);
    }

    void painting_data()
    {
        QTest::addColumn<QColor>("caption");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QColor>("activeText");
        QTest::addColumn<QColor>("inactiveText");
        QTest::newRow("defaults") << QColor(255, 255, 255) << QColor(208, 208, 208) << QColor() << QColor();
        QTest::newRow("app colours") << QColor(30, 60, 90) << QColor(15, 30, 45) << QColor(255, 255, 255)
                                     << QColor(127, 127, 127);
        // Alpha 0 must not show through: the expected caption pixel is the solid (0, 1, 2) that
        // opaque() returns.
        QTest::newRow("transparent caption paints opaque")
            << QColor(0, 1, 2, 0) << QColor(128, 128, 128) << QColor(255, 255, 255) << QColor(127, 127, 127);
    }

    void painting()
    {
        QFETCH(QColor, caption);
        QFETCH(QColor, border);
        QFETCH(QColor, activeText);
        QFETCH(QColor, inactiveText);

        TestWindow test;
        WinCustomFrame frame;
        frame.setColor(WinCustomFrame::ColorRole::Caption, caption);
        frame.setColor(WinCustomFrame::ColorRole::Border, border);
        frame.setColor(WinCustomFrame::ColorRole::ActiveText, activeText);
        frame.setColor(WinCustomFrame::ColorRole::InactiveText, inactiveText);
        frame.attach(&test.window);

        QImage image = test.image();
        QCOMPARE(image.size(), QSize(W, H));
        // The border colour is used for a one-pixel outline only, sampled at corners and edge
        // middles.
        for (const QPoint &outline :
            { QPoint(0, 0), QPoint(W - 1, H / 2), QPoint(W / 2, H - 1), QPoint(0, H - 1) })
            QCOMPARE(image.pixelColor(outline), opaque(border));
        // The rest of the native margin takes the caption colour: just inside the side and bottom
        // borders, right behind the outline at (1, 1), and in the title area between the system
        // menu and the title.
        for (const QPoint &edge : { QPoint(M - 1, H / 2), QPoint(W - M, H / 2), QPoint(W / 2, H - M),
                 QPoint(1, 1), QPoint(M + buttonSize() + 4, M + 2) })
            QCOMPARE(image.pixelColor(edge), opaque(caption));
        QCOMPARE(image.pixelColor(M, T).alpha(), 0); // the client area is not the frame's

        // A strip 80 pixels wide around the middle of the window, from the top of the title area
        // to the client area; the title is expected to be centred, so some of its pixels fall
        // here.
        const QRect titleMiddle(W / 2 - 40, M, 80, T - M);
        // Takes a new image on each call, because the activation messages below change what is
        // painted. The glyph bars are checked at fixed points, while the close cross and the title
        // are searched for within an area.
        const auto checkGlyphs = [&](const QColor &text) {
            image = test.image();
            QVERIFY(anyPixel(image, closeGlyph(), opaque(text)));
            QCOMPARE(image.pixelColor(maximizeTopBar(1)), opaque(text));
            QCOMPARE(image.pixelColor(minimizeBottomBar(2)), opaque(text));
            QVERIFY(anyPixel(image, titleMiddle, opaque(text)));
        };
        checkGlyphs(activeText);
        QCOMPARE(Testing::lastDrawnText(test.handle), QStringLiteral("Survey"));

        // A zero parameter marks the frame as inactive and 1 as active again, so the glyphs and
        // title must change to the inactive colour and back.
        sendMessage(test.handle, WmNcActivate, 0, 0);
        checkGlyphs(inactiveText);
        sendMessage(test.handle, WmNcActivate, 1, 0);
        checkGlyphs(activeText);
        // Activation is handled and also passed on, once per message, whereas no paint message may
        // reach the previous procedure, whose drawing would compete with the frame's.
        QCOMPARE(PreviousProc::messages.count(WmNcActivate), 2);
        QCOMPARE(PreviousProc::messages.count(WmNcPaint), 0);
    }

    void glyphsFollowTheStyle_data()
    {
        QTest::addColumn<Qt::WindowFlags>("flags");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("textColoured");
        QTest::newRow("maximise top bar") << AllBoxes << maximizeTopBar(1) << true;
        // Here the minimise button occupies this place, and its glyph has a bar only at the
        // bottom, so the upper point keeps the caption colour.
        QTest::newRow("no maximise box: no top bar") << NoMaximizeBox << maximizeTopBar(1) << false;
        QTest::newRow("no maximise box: minimise next to close")
            << NoMaximizeBox << minimizeBottomBar(1) << true;
        QTest::newRow("no maximise box: nothing further left")
            << NoMaximizeBox << minimizeBottomBar(2) << false;
        QTest::newRow("caption only: no minimise") << CaptionOnly << minimizeBottomBar(2) << false;
    }

    void glyphsFollowTheStyle()
    {
        QFETCH(Qt::WindowFlags, flags);
        QFETCH(QPoint, point);
        QFETCH(bool, textColoured);

        TestWindow test(flags);
        WinCustomFrame frame;
        // Two strong, opaque colours make the sampled point either background or glyph, with
        // nothing in between to interpret.
        frame.setColor(WinCustomFrame::ColorRole::Caption, Qt::blue);
        frame.setColor(WinCustomFrame::ColorRole::ActiveText, Qt::yellow);
        frame.attach(&test.window);
        QCOMPARE(test.image().pixelColor(point), textColoured ? QColor(Qt::yellow) : QColor(Qt::blue));
        // The close glyph is expected in each of the styles tested, even where the flags do not
        // ask for a close button.
        QVERIFY(anyPixel(test.image(), closeGlyph(), QColor(Qt::yellow)));
    }

    void titleText_data()
    {
        QTest::addColumn<Qt::WindowFlags>("flags");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<QString>("drawn");
        const QString ellipsis(QChar(0x2026));
        // Narrow letters and a client area 4000 wide let the text fit, so a cut at 260 characters
        // comes from the reading limit and not from shortening. The title has 264 characters and
        // the last four must be missing.
        const QString long260 = QString(260, QLatin1Char('i'));
        QTest::newRow("fits") << AllBoxes << QStringLiteral("Survey") << 400 << QStringLiteral("Survey");
        // The single ellipsis is a marker for titleText, not the expected text: how many letters
        // fit depends on the font.
        QTest::newRow("too long for the window")
            << AllBoxes << QString(200, QLatin1Char('W')) << 400 << ellipsis;
        QTest::newRow("only 260 characters are read")
            << AllBoxes << long260 + QStringLiteral("TAIL") << 4000 << long260;
        QTest::newRow("no caption, no text") << NoCaption << QStringLiteral("Survey") << 400 << QString();
    }

    void titleText()
    {
        QFETCH(Qt::WindowFlags, flags);
        QFETCH(QString, title);
        QFETCH(int, clientWidth);
        QFETCH(QString, drawn);

        TestWindow test(flags, title, QPoint(0, 0), clientWidth);
        WinCustomFrame frame;
        frame.attach(&test.window);
        const QString text = Testing::lastDrawnText(test.handle);
        if (drawn == QString(QChar(0x2026))) {
            // The shortened text may end in the ellipsis character or in three dots, so both are
            // accepted.
            QVERIFY2(text.endsWith(drawn) || text.endsWith(QStringLiteral("...")), qPrintable(text));
            QVERIFY(text.size() > 1 && text.size() < title.size());
            QVERIFY(title.startsWith(text.left(text.size() - 3).remove(QChar(0x2026))));
        } else {
            QCOMPARE(text, drawn);
        }
    }

    void closeLetsGoOfTheWindow()
    {
        TestWindow test;
        auto frame = std::make_unique<WinCustomFrame>();
        frame->attach(&test.window);
        const QPoint caption(W / 2, M + 2);
        QCOMPARE(int(test.hitTest(caption)), int(HtCaption));

        sendMessage(test.handle, WmClose, 0, 0);
        // The list holds the close message alone, so it was passed on once, and the hit test
        // before it was answered by the frame without involving the previous procedure.
        QCOMPARE(PreviousProc::messages, QList<unsigned>({ WmClose }));
        QCOMPARE(PalloraWindows::userData(test.handle), quintptr(0));
        // The window's own procedure is back, so a window whose close was refused keeps working.
        QVERIFY(windowProc(test.handle) == &PreviousProc::proc);
        QCOMPARE(int(test.hitTest(caption)), int(PreviousProc::HitTestAnswer));

        const int redraws = Testing::frameRedraws(test.handle);
        // The frame object is still alive but no longer tied to the window, so a new colour must
        // not cause a repaint.
        frame->setColor(WinCustomFrame::ColorRole::Caption, Qt::red);
        QCOMPARE(Testing::frameRedraws(test.handle), redraws);
        // Destroying a frame that has already let go must leave the window's procedure as it is.
        frame.reset();
        QVERIFY(windowProc(test.handle) == &PreviousProc::proc);
    }

    void detach_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("detach") << false;
        QTest::newRow("frame destroyed") << true;
    }

    // Calling detach() and destroying the frame must have the same effect on the window: the user
    // data is cleared, the earlier procedure is back and hit tests go to it.
    void detach()
    {
        QFETCH(bool, destroy);
        TestWindow test;
        auto frame = std::make_unique<WinCustomFrame>();
        frame->attach(&test.window);
        QVERIFY(windowProc(test.handle) != &PreviousProc::proc);
        QVERIFY(PalloraWindows::userData(test.handle) != 0);

        if (destroy)
            frame.reset();
        else
            frame->detach();
        QCOMPARE(PalloraWindows::userData(test.handle), quintptr(0));
        QVERIFY(windowProc(test.handle) == &PreviousProc::proc);
        QCOMPARE(int(test.hitTest(QPoint(W / 2, M + 2))), int(PreviousProc::HitTestAnswer));
        // The remaining steps need a living frame, so they run only for the detach row.
        if (destroy)
            return;

        frame->detach(); // detached already: nothing
        // A detached frame can be attached to the same window again and takes over hit testing as
        // before.
        frame->attach(&test.window);
        QCOMPARE(int(test.hitTest(QPoint(W / 2, M + 2))), int(HtCaption));
    }

    void attachingAgainDoesNotChainToItself()
    {
        TestWindow test;
        WinCustomFrame frame;
        frame.attach(&test.window);
        frame.attach(&test.window);
        sendMessage(test.handle, WmSetText, 0, 0);
        // If the second attach saved the frame's own procedure as the previous one, messages would
        // run in a circle and detach could not restore the original. A single entry shows that the
        // chain still leads to PreviousProc.
        QCOMPARE(PreviousProc::messages, QList<unsigned>({ WmSetText }));
        frame.detach();
        QVERIFY(windowProc(test.handle) == &PreviousProc::proc);
    }

    void windowGoesBeforeTheFrame()
    {
        auto test = std::make_unique<TestWindow>();
        // The window is the frame's parent and deletes it, so the pointer is deliberately not held
        // by a smart pointer.
        auto *frame = new WinCustomFrame(&test->window);
        frame->attach(&test->window);
        const WindowHandle handle = test->handle;
        // Children are deleted in the QObject destructor, after the QWindow part has run, so the
        // frame's destructor has to cope with a native window that is already gone.
        test.reset(); // deletes the frame as the window's child
        QVERIFY(!isWindow(handle));
    }

    void travelsInADynamicProperty()
    {
        QObject view;
        auto *frame = new WinCustomFrame(&view);
        view.setProperty("customFrame", QVariant::fromValue(frame));
        QCOMPARE(view.property("customFrame").value<WinCustomFrame *>(), frame);
        // Also covers a variant that holds a plain QObject pointer: reading it as the derived type
        // works through the meta-object and must give the same address.
        QCOMPARE(QVariant::fromValue(static_cast<QObject *>(frame)).value<WinCustomFrame *>(), frame);
    }
};

// Windows need a running GUI application, which this main creates before the test functions start.
QTEST_MAIN(TestWinCustomFrame)
#include "tst_wincustomframe.moc"
