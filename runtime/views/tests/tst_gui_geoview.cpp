/*
 * Shows a map view in a real window and checks its pixels, its size, its pause and resume calls,
 * and its mouse, wheel and key signals. Each test builds its window through show, waits for
 * drawStatus to read 1 where it needs a finished drawing, and then looks at grabbed images,
 * properties or the calls TestHooks recorded. Those recorded calls and the attribution text live
 * outside the test object, so init resets both. Many checks poll, because the view reacts to
 * changes some time after they are made.
 */
#include "QmlGeoView.h"
#include "TestHooks.h"
#include "TestPaths.h"
#include "TestProbe.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

#include <memory>

using QGVImpl::TestHooks;
using QGVImpl::TestProbe;

namespace {
// Static because a Qt message handler is a plain function and has no object to keep its results
// in.
QStringList s_warnings;

// While installed, this replaces the normal output: nothing is printed, and the kept messages show
// up only if the test that reads them fails.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The anchored rectangle's binding loses its parent with the view; that warning is not the point here.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.contains(QLatin1String("attributionTop")))
        s_warnings.append(message);
}

// Both greys have equal red, green and blue, and so has a blend of them, which is how the pixel
// checks tell the grid from the blue window behind it.
const QRgb fill = 0xffe0e0e0;
const QRgb line = 0xff909090;
} // namespace

// A map view drawn in a real window, in the render loop and scale the environment picks.
class tst_GeoViewDrawing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void drawsTheGrid();
    void attributionBar();
    void sizeInPixels();
    void moveResizesNothing();
    void applicationState();
    void windowGone();
    void viewDeletedUnderLiveWindow();
    void input();
    void mousePositionWiredWhileListened();

private:
    // The returned view belongs to the window, so the pointer is dead once m_window is reset. It
    // is null when the QML fails to load or the window is not exposed in time.
    QQuickItem *show(const QByteArray &body = {});
    QImage grab();

    // Declared before the window so that the engine outlives the window's QML objects.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

void tst_GeoViewDrawing::init()
{
    TestProbe::setAttributionText(QString());
    TestHooks::clearViewCalls();
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(TestPaths::qmlDir());
}

void tst_GeoViewDrawing::cleanup()
{
    // The window goes first, since its QML objects still need the engine while they are destroyed.
    m_window.reset();
    m_engine.reset();
    TestProbe::setAttributionText(QString());
}

QQuickItem *tst_GeoViewDrawing::show(const QByteArray &body)
{
    QQmlComponent component(m_engine.get());
    // The body lands inside the MapView, so it can add properties and signal handlers to it. The
    // view has a fractional position and size, which brings rounding into the tests. The anchored
    // rectangle rests on attributionTop, so its lower edge shows where the view puts that line.
    component.setData(
        "import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
        "Window { width: 320; height: 240; visible: true; color: 'blue'\n"
        "property alias view: view\n"
        "MapView { id: view; x: 0.5; width: 300.7; height: 200.2\n"
        "Rectangle { objectName: 'anchored'; anchors.bottom: parent.attributionTop; width: 10; height: 10 }\n"
            + body + "\n}}",
        QUrl());
    auto *window = qobject_cast<QQuickWindow *>(component.create());
    if (!window)
        qWarning() << component.errors();
    // Stored before the wait for exposure, so that cleanup frees the window on the failing path
    // too.
    m_window.reset(window);
    if (!window)
        return nullptr;
    auto *view = window->property("view").value<QQuickItem *>();
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    return view;
}

QImage tst_GeoViewDrawing::grab()
{
    return m_window->grabWindow();
}

void tst_GeoViewDrawing::drawsTheGrid()
{
    QQuickItem *view = show();
    QVERIFY(view);
    // On whole pixels, so that the texture shows unblended.
    view->setX(0);
    // Grabbing earlier could catch the window before the map has finished drawing.
    QTRY_COMPARE_WITH_TIMEOUT(view->property("drawStatus").toInt(), 1, 10000);
    const QImage image = grab();
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    // Grabbed images are in device pixels, hence the ratio. QRect's bottom and right are the last
    // row and column inside it, so at ratio 1 the loops read rows 0 to 198 and columns 0 to 298.
    const QRect area(0, 0, int(300 * ratio), int(200 * ratio));
    QSet<QRgb> colours;
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x)
            colours.insert(image.pixel(x, y));
    QStringList seen;
    for (QRgb colour : qAsConst(colours))
        seen.append(QString::number(colour, 16));
    // Lines and fill, blended where the texture is scaled to the item's fractional size; no backdrop.
    QVERIFY2(colours.contains(fill) && colours.contains(line), qPrintable(seen.join(' ')));
    // Any blue showing through would break the equality. The anchored rectangle is inside the area
    // too, but its default white passes.
    for (QRgb colour : qAsConst(colours))
        QVERIFY2(
            qRed(colour) == qBlue(colour) && qGreen(colour) == qBlue(colour), qPrintable(seen.join(' ')));
    QVERIFY(TestHooks::drawCount() > 0);
}

void tst_GeoViewDrawing::attributionBar()
{
    QQuickItem *view = show();
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->property("drawStatus").toInt(), 1, 10000);
    const QImage before = grab();
    auto *anchored = view->findChild<QQuickItem *>(QStringLiteral("anchored"));
    QVERIFY(anchored);
    // With no attribution text the line is the view's own lower edge, 200.2.
    QCOMPARE(anchored->y() + anchored->height(), 200.2);

    // The text is set behind the view's back, so the view needs time to notice it; hence the
    // polling for a bar with some height.
    TestProbe::setAttributionText(QStringLiteral("© Test data"));
    QTRY_VERIFY(view->property("attributionRect").toRectF().height() > 0);
    QCOMPARE(view->property("attributionText").toString(), QStringLiteral("© Test data"));
    const QRectF bar = view->property("attributionRect").toRectF();
    QCOMPARE(bar.x(), 0.0);
    QCOMPARE(bar.width(), 300.7);
    QCOMPARE(bar.y() + bar.height(), 200.2);
    QCOMPARE(anchored->y() + anchored->height(), bar.y());

    QTRY_COMPARE_WITH_TIMEOUT(view->property("drawStatus").toInt(), 1, 10000);
    QImage after = grab();
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    // Rounded down, so the row that the bar's top edge cuts through counts as the bar's. The
    // comparison of the unchanged part then stops one row short of it.
    const int barTop = qFloor(bar.y() * ratio);
    // The bar changes only rows from its top down.
    QTRY_VERIFY_WITH_TIMEOUT(
        (after = grab()).copy(0, barTop, after.width(), 4) != before.copy(0, barTop, before.width(), 4),
        10000);
    // Right of the anchored rectangle, which moves up with the bar.
    const int left = qCeil(12 * ratio);
    QCOMPARE(after.copy(left, 0, after.width() - left, barTop - 1),
        before.copy(left, 0, before.width() - left, barTop - 1));

    // Hiding the text must empty the bar's rectangle and let the anchored item drop back to the
    // lower edge.
    view->setProperty("attributionTextVisible", false);
    QTRY_VERIFY(view->property("attributionRect").toRectF().isEmpty());
    QCOMPARE(anchored->y() + anchored->height(), 200.2);
}

void tst_GeoViewDrawing::sizeInPixels()
{
    QQuickItem *view = show();
    QVERIFY(view);
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    // The size is cut to whole units before scaling: at ratio 1.5 the width is 300 × 1.5 = 450,
    // not the 451 that 300.7 would give.
    const int w = int(300 * ratio), h = int(200 * ratio);
    QTRY_VERIFY(TestHooks::viewCalls().contains(QStringLiteral("resize(%1,%2)").arg(w).arg(h)));
    QCOMPARE(view->property("widthInPixels").toInt(), w);
    QCOMPARE(view->property("heightInPixels").toInt(), h);
    QTRY_COMPARE_WITH_TIMEOUT(view->property("drawStatus").toInt(), 1, 10000);
    // Drawn up to the last row and column of the view.
    const QImage image = grab();
    view->setX(0);
    QTRY_COMPARE_WITH_TIMEOUT(view->property("drawStatus").toInt(), 1, 10000);
    // Away from the anchored rectangle at the bottom left.
    for (int y : { 1, h - 2 })
        for (int x : { w / 2, w - 2 })
            QVERIFY2(qRed(image.pixel(x, y)) == qBlue(image.pixel(x, y)),
                qPrintable(QString::number(image.pixel(x, y), 16)));
}

void tst_GeoViewDrawing::moveResizesNothing()
{
    QQuickItem *view = show();
    QVERIFY(view);
    // Showing the view makes calls of its own. They must have begun before the list is cleared, or
    // a late one would be blamed on the move.
    QTRY_VERIFY(!TestHooks::viewCalls().isEmpty());
    TestHooks::clearViewCalls();
    view->setX(7);
    view->setY(3);
    // Delivers anything the move has posted, so a deferred resize would be recorded before the
    // check.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(TestHooks::viewCalls(), QStringList());
}

void tst_GeoViewDrawing::applicationState()
{
    QQuickItem *view = show();
    QVERIFY(view);
    TestHooks::clearViewCalls();
    // Emitting the signals by hand runs the view's handlers without the platform really changing
    // the application's state.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    // Inactive and Suspended each record a pause, while the two Active signals record a single
    // resume between them.
    QCOMPARE(TestHooks::viewCalls(), (QStringList { "pause(1)", "pause(1)", "resume()" }));
}

void tst_GeoViewDrawing::windowGone()
{
    QQuickItem *view = show();
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->property("drawStatus").toInt(), 1, 10000);
    // Clearing first makes sure that the pause found below comes from the window's destruction.
    TestHooks::clearViewCalls();
    // This destroys the view as well, so only the recorded calls can be examined from here on.
    m_window.reset();
    QTRY_VERIFY(TestHooks::viewCalls().contains(QStringLiteral("pause(0)")));
}

void tst_GeoViewDrawing::viewDeletedUnderLiveWindow()
{
    QQuickItem *view = show();
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->property("drawStatus").toInt(), 1, 10000);
    TestHooks::clearViewCalls();
    s_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    // A press starts the hold timer, which must not outlive the view on the render thread.
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(50, 50));
    // Deletes the view directly while its window goes on rendering, unlike windowGone, where both
    // go together.
    delete view;
    // Waiting for a swapped frame proves that the window can still render once the view is gone.
    QSignalSpy swapped(m_window.get(), &QQuickWindow::frameSwapped);
    m_window->update();
    QVERIFY(swapped.wait(10000));
    QTRY_VERIFY(TestHooks::viewCalls().contains(QStringLiteral("pause(0)")));
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(50, 50));
    // The handler is put back before the check, so that a failure is reported through the normal
    // output.
    qInstallMessageHandler(previous);
    QVERIFY2(s_warnings.isEmpty(), qPrintable(s_warnings.join('\n')));
}

void tst_GeoViewDrawing::input()
{
    // The handlers append to log in the order the signals arrive, so the tests can compare
    // sequences. The press handler also keeps its event object, and accepts the press when
    // takePress is set.
    QQuickItem *view = show("property var log: []\n"
                            "function note(text) { log = log.concat([text]) }\n"
                            "property var kept: null\n"
                            "property bool takePress: false\n"
                            "property var navigation: []\n"
                            "onNavigatingChanged: navigation = navigation.concat([navigating])\n"
                            "onMousePressed: { note('pressed ' + mouse.x + ' ' + mouse.mapX + ' ' + "
                            "mouse.mapPoint); kept = mouse;"
                            " if (takePress) mouse.accepted = true }\n"
                            "onMouseReleased: note('released')\n"
                            "onMouseClicked: note('clicked')\n"
                            "onMousePressedAndHeld: note('held')\n"
                            "onMouseDoubleClicked: note('double')\n"
                            "onMouseWheelChanged: note('wheel ' + wheel.x)\n"
                            "onKeyPressed: note('key ' + key.key + ' ' + key.text)\n");
    QVERIFY(view);
    QQuickWindow *window = m_window.get();

    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(10, 10));
    // The view starts at 0.5, so window position 10 is 9.5 inside it and is reported as 10.
    QCOMPARE(
        view->property("log").toStringList(), (QStringList { "pressed 10 0 null", "released", "clicked" }));
    // The event object does not outlive its signal: a reference kept by QML reads as null
    // afterwards.
    QCOMPARE(view->property("kept").value<QObject *>(), nullptr);

    view->setProperty("log", QStringList());
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(20, 20));
    // The button stays down while this polls, which is what lets the hold be recognised.
    QTRY_VERIFY_WITH_TIMEOUT(view->property("log").toStringList().contains("held"), 5000);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(20, 20));
    // A press that was held ends without a click.
    QCOMPARE(view->property("log").toStringList(), (QStringList { "pressed 20 0 null", "held", "released" }));

    view->setProperty("log", QStringList());
    QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(30, 30));
    // Only the presence is checked, because a double click also logs its presses and releases.
    QVERIFY(view->property("log").toStringList().contains("double"));

    view->setProperty("log", QStringList());
    // Sent straight to the view, so the position is not shifted by the view's own offset. The
    // expected 10 shows that 10.9 is cut, not rounded.
    QWheelEvent wheel(QPointF(10.9, 10), QPointF(10.9, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
    QCOMPARE(view->property("log").toStringList(), QStringList { "wheel 10" });

    view->setProperty("log", QStringList());
    // Key events go to the item with active focus, so the view must have it first.
    view->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_A);
    QCOMPARE(view->property("log").toStringList().value(0), QStringLiteral("key 65 a"));

    // A drag pans and navigates, unless the press was the application's.
    for (bool take : { false, true }) {
        view->setProperty("navigation", QVariantList());
        view->setProperty("takePress", take);
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(window, QPoint(150, 120));
        QTest::mouseMove(window, QPoint(200, 140));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(200, 140));
        // An ordinary drag switches navigating on and off once. When the handler accepts the
        // press, navigating must not change at all.
        QCOMPARE(
            view->property("navigation").toList(), take ? QVariantList() : (QVariantList { true, false }));
    }
}

void tst_GeoViewDrawing::mousePositionWiredWhileListened()
{
    QQuickItem *view = show(
        "property int first: 0\nproperty int second: 0\nproperty int third: 0\n"
        "property Component listener: Component { Connections { target: view; property string counter\n"
        "function onMousePositionChanged() { view[counter]++ } } }\n");
    QVERIFY(view);
    auto *listener = view->property("listener").value<QQmlComponent *>();
    QVERIFY(listener);
    // Each call creates one Connections object that counts in the view property named by counter.
    // The context of the view lets the id view resolve, and destroying the returned object
    // disconnects it.
    const auto listen = [listener, view](const char *counter) {
        return std::unique_ptr<QObject>(
            listener->createWithInitialProperties({ { "counter", counter } }, qmlContext(view)));
    };
    QQuickWindow *window = m_window.get();
    // One move between press and release, so each live listener should count exactly one change
    // per drag.
    const auto drag = [window] {
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(60, 60));
        QTest::mouseMove(window, QPoint(61, 60));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(61, 60));
    };
    auto first = listen("first");
    auto second = listen("second");
    drag();
    QCOMPARE(view->property("first").toInt(), 1);
    QCOMPARE(view->property("second").toInt(), 1);

    first.reset();
    drag();
    QCOMPARE(view->property("second").toInt(), 2);
    // One listener is left, so the view must still take hover events.
    QVERIFY(view->acceptHoverEvents());

    // The view lets the mouse go once the disconnection is over.
    second.reset();
    QTRY_VERIFY(!view->acceptHoverEvents());
    auto third = listen("third");
    // Checked without polling: a new listener must turn hover events back on at once.
    QVERIFY(view->acceptHoverEvents());
    drag();
    QCOMPARE(view->property("third").toInt(), 1);
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Declared after the application, so the test object and anything it still holds are destroyed
    // first.
    tst_GeoViewDrawing test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_geoview.moc"
