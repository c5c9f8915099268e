// The placing of a native view over its item: a view that records what it is told stands for the
// platform's view.
#include "QNativeViewController.h"
#include "QQuickViewController.h"

#include <QQmlParserStatus>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The last rectangle and the number of calls are kept apart, so a test can tell that nothing was
// placed from the same place being told again.
class RecordingView : public QNativeViewController
{
public:
    void setParentView(QObject *view) override { parent = view; }
    QObject *parentView() const override { return parent; }
    void setGeometry(const QRect &rect) override
    {
        geometry = rect;
        ++geometryCalls;
    }
    // Anything but Hidden counts as shown, a minimized window included.
    void setVisibility(QWindow::Visibility visibility) override { visible = visibility != QWindow::Hidden; }
    void setVisible(bool shown) override { visible = shown; }
    void init() override { ++inits; }

    QObject *parent = nullptr;
    QRect geometry;
    int geometryCalls = 0;
    bool visible = false;
    int inits = 0;
};

// A window with grandparent > parent > controller items, the controller showing a recording view.
struct Scene
{
    Scene()
    {
        window.resize(400, 300);
        // The constructor argument is both visual parent and QObject owner. The window therefore
        // deletes the whole chain, and a later setParentItem() changes only where an item is
        // shown.
        grandparent = new QQuickItem(window.contentItem());
        grandparent->setSize(QSizeF(400, 300));
        parent = new QQuickItem(grandparent);
        controller = new QQuickViewController(parent);
        controller->setView(&view);
    }

    // Renders one more frame, and with it every polish that was asked for.
    bool nextFrame()
    {
        // The spy stands before update() so that the frame cannot be missed; false means no frame
        // came within ten seconds.
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.update();
        return swapped.wait(10000);
    }

    // Declared before the window, so it is destroyed after it: the controller inside the window
    // still has a live view while it goes.
    RecordingView view;
    QQuickWindow window;
    QQuickItem *grandparent = nullptr;
    QQuickItem *parent = nullptr;
    QQuickViewController *controller = nullptr;
};

} // namespace

class TestViewController : public QObject
{
    Q_OBJECT

private slots:
    void placement_data()
    {
        QTest::addColumn<QRectF>("parentRect");
        QTest::addColumn<bool>("clip");
        QTest::addColumn<QRectF>("itemRect");
        QTest::addColumn<QRect>("expected");

        const QRectF parent(50, 40, 100, 60);
        // The item starts at 50+30, 40+20 in the window. It reaches past the parent's right edge,
        // but without clipping it keeps its full size.
        QTest::newRow("no clipping parent")
            << parent << false << QRectF(30, 20, 100, 50) << QRect(80, 60, 100, 50);
        QTest::newRow("inside the clipping parent")
            << parent << true << QRectF(10, 5, 50, 30) << QRect(60, 45, 50, 30);
        // The parent ends at 150, 100 in the window and the item starts at 80, 60, which leaves 70
        // by 40.
        QTest::newRow("cut on the right and at the bottom")
            << parent << true << QRectF(30, 20, 100, 50) << QRect(80, 60, 70, 40);
        // The item spans 30 to 130 across and 30 to 80 down; the part from the parent's corner 50,
        // 40 on is 80 by 40.
        QTest::newRow("cut on the left and at the top")
            << parent << true << QRectF(-20, -10, 100, 50) << QRect(50, 40, 80, 40);
        // The item starts at 250, beyond the parent's right edge at 150, so nothing is left and
        // the rectangle is empty.
        QTest::newRow("outside the clipping parent")
            << parent << true << QRectF(200, 0, 100, 50) << QRect(0, 0, 0, 0);
        // Positions are rounded, 60.25 to 60 and 45.75 to 46, while sizes are cut down, 100.9 to
        // 100 and 50.9 to 50.
        QTest::newRow("fractions") << parent << false << QRectF(10.25, 5.75, 100.9, 50.9)
                                   << QRect(60, 46, 100, 50);
    }

    void placement()
    {
        QFETCH(QRectF, parentRect);
        QFETCH(bool, clip);
        QFETCH(QRectF, itemRect);
        QFETCH(QRect, expected);

        Scene scene;
        scene.parent->setPosition(parentRect.topLeft());
        scene.parent->setSize(parentRect.size());
        scene.parent->setClip(clip);
        scene.controller->setPosition(itemRect.topLeft());
        scene.controller->setSize(itemRect.size());
        scene.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QCOMPARE(scene.view.parent, &scene.window);

        // The wait is for a call, not for the rectangle: the empty rectangle of the row outside
        // the parent equals the recorder's initial one and would pass without any placing.
        QTRY_VERIFY(scene.view.geometryCalls > 0);
        QCOMPARE(scene.view.geometry.topLeft(), expected.topLeft());
        QCOMPARE(scene.view.geometry.size(), expected.size());
        // Holds for the row outside the parent too: being clipped away empties the rectangle but
        // does not hide the view.
        QVERIFY(scene.view.visible);
    }

    void ancestorsMoveTheView()
    {
        Scene scene;
        scene.controller->setSize(QSizeF(100, 50));
        scene.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QTRY_COMPARE(scene.view.geometry, QRect(0, 0, 100, 50));

        // The controller's own position stays 0, 0 within its parent; only an item two levels up
        // moves.
        scene.grandparent->setPosition(QPointF(30, 40));
        QTRY_COMPARE(scene.view.geometry, QRect(30, 40, 100, 50));

        // A new ancestor chain is followed, the old one no longer.
        auto other = new QQuickItem(scene.window.contentItem());
        other->setPosition(QPointF(5, 5));
        scene.parent->setParentItem(other);
        QTRY_COMPARE(scene.view.geometry, QRect(5, 5, 100, 50));
        other->setPosition(QPointF(7, 9));
        QTRY_COMPARE(scene.view.geometry, QRect(7, 9, 100, 50));
        // The old grandparent's move must cause no placing at all, so the calls are counted. The
        // frame in between gives a placing that was asked for the chance to run.
        const int placed = scene.view.geometryCalls;
        scene.grandparent->setPosition(QPointF(60, 60));
        QVERIFY(scene.nextFrame());
        QCOMPARE(scene.view.geometryCalls, placed);
    }

    void zeroSizeKeepsThePlace()
    {
        Scene scene;
        scene.controller->setSize(QSizeF(100, 50));
        scene.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QTRY_COMPARE(scene.view.geometry, QRect(0, 0, 100, 50));

        // With no width there is nothing to show, and the view is expected to keep its last
        // rectangle until the item has a size again.
        scene.controller->setWidth(0);
        QVERIFY(scene.nextFrame());
        QCOMPARE(scene.view.geometry, QRect(0, 0, 100, 50));
        scene.controller->setWidth(60);
        QTRY_COMPARE(scene.view.geometry, QRect(0, 0, 60, 50));
    }

    void visibility()
    {
        Scene scene;
        scene.controller->setSize(QSizeF(100, 50));
        scene.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QTRY_VERIFY(scene.view.visible);

        // From here on the checks do not wait: visibility must be passed to the view within the
        // call that changes it, unlike geometry, which comes with a frame.
        scene.window.hide();
        QVERIFY(!scene.view.visible);
        scene.window.show();
        QVERIFY(scene.view.visible);

        scene.controller->setVisible(false);
        QVERIFY(!scene.view.visible);
        // The window coming back does not show the view of a hidden item.
        scene.window.hide();
        scene.window.show();
        QVERIFY(!scene.view.visible);
        scene.parent->setVisible(true);
        scene.controller->setVisible(true);
        QVERIFY(scene.view.visible);

        // Hiding an ancestor hides the item and its view.
        scene.grandparent->setVisible(false);
        QVERIFY(!scene.view.visible);
    }

    void completionShowsTheView()
    {
        RecordingView view;
        QQuickViewController controller;
        controller.setView(&view);
        // As QML makes it.
        QQmlParserStatus &status = controller;
        // QQuickItem declares these two functions protected, so they are called through the
        // interface, where they are public. init() must wait for the second one.
        status.classBegin();
        QCOMPARE(view.inits, 0);
        status.componentComplete();
        QCOMPARE(view.inits, 1);
        QVERIFY(view.visible);
    }

    void anotherWindow()
    {
        Scene scene;
        scene.controller->setSize(QSizeF(100, 50));
        scene.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QTRY_VERIFY(scene.view.geometryCalls > 0);

        QQuickWindow second;
        second.resize(200, 200);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        // The scene still owns the controller; only its window changes, and the view must learn of
        // the new one at once.
        scene.controller->setParentItem(second.contentItem());
        QCOMPARE(scene.view.parent, &second);
        scene.controller->setPosition(QPointF(15, 25));
        QTRY_COMPARE(scene.view.geometry, QRect(15, 25, 100, 50));

        // The first window no longer concerns the view, so resizing it must not place the view
        // again.
        const int placed = scene.view.geometryCalls;
        scene.window.resize(350, 250);
        QVERIFY(scene.nextFrame());
        QCOMPARE(scene.view.geometryCalls, placed);

        // Without a parent item the controller is in no window, and the view's parent becomes
        // null.
        scene.controller->setParentItem(nullptr);
        QCOMPARE(scene.view.parent, nullptr);
    }
};

QTEST_MAIN(TestViewController)

#include "tst_viewcontroller.moc"
