/*
 * Checks where a callout draws its tail by loading a QML scene, moving the tail's origin through
 * properties and looking at single pixels of a grabbed image. Painting and grabbing are both
 * asynchronous, so the tests poll or wait for a signal before they judge a picture. One window is
 * loaded in initTestCase() and shared by all tests, which therefore set the properties they depend
 * on and put back what others expect to find unchanged.
 */
#include "TestPaths.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

// The callout's tail is drawn on a canvas, so it is checked on the pixels of a grab of the scene.
class TestCalloutRectangle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQmlEngine *engine = m_view.engine();
        engine->addImportPath(TestPaths::qmlDir());
        // The framework library is linked into this test, so its resource qmldir is already there; the
        // build's on-disk module, which names the plugin library, has to come first.
        const QString resources = QStringLiteral("qrc:/qt-project.org/imports");
        // addImportPath() has put the on-disk directory at the front. Taking the resource path out
        // and appending it makes it the last place searched; without the removal its earlier
        // position would still count.
        QStringList paths = engine->importPathList();
        paths.removeAll(resources);
        paths.append(resources);
        engine->setImportPathList(paths);

        m_view.setSource(QUrl::fromLocalFile(TestPaths::testData() + QStringLiteral("/CalloutScene.qml")));
        QCOMPARE(m_view.status(), QQuickView::Ready);
        m_view.show();
        // Grabbing needs a window that renders, so no test may start before it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&m_view));
    }

    void tail_data()
    {
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QVector<QPoint>>("tail");
        // Points in tail have to be red, points in clear must not be. The latter catch a tail that
        // leaves from the wrong edge or is too wide.
        QTest::addColumn<QVector<QPoint>>("clear");

        // The second point lies off the centre line, near the rectangle, where the tail is wide.
        // It checks the base and not just the tip.
        QTest::newRow("origin below: tail from the bottom edge")
            << QPointF(200, 300) << QVector<QPoint> { { 200, 250 }, { 186, 210 } }
            << QVector<QPoint> { { 200, 60 }, { 60, 150 }, { 340, 150 } };
        QTest::newRow("origin above: tail from the top edge")
            << QPointF(200, 20) << QVector<QPoint> { { 200, 60 }, { 186, 90 } }
            << QVector<QPoint> { { 200, 250 }, { 60, 150 } };
        QTest::newRow("origin left: tail from the left edge")
            << QPointF(20, 150) << QVector<QPoint> { { 60, 150 }, { 90, 136 } }
            << QVector<QPoint> { { 340, 150 }, { 200, 250 } };
        QTest::newRow("origin right: tail from the right edge")
            << QPointF(380, 150) << QVector<QPoint> { { 340, 150 }, { 310, 164 } }
            << QVector<QPoint> { { 60, 150 }, { 200, 60 } };
        // The base starts at the left edge plus the corner radius, not at the edge itself.
        QTest::newRow("origin far left below: base from the left edge plus the radius")
            << QPointF(0, 390) << QVector<QPoint> { { 120, 205 }, { 108, 203 } }
            << QVector<QPoint> { { 101, 202 }, { 150, 205 }, { 200, 250 } };
        QTest::newRow("origin far right above: base up to the right edge minus the radius")
            << QPointF(400, 10) << QVector<QPoint> { { 280, 95 }, { 292, 97 } }
            << QVector<QPoint> { { 301, 97 }, { 250, 95 }, { 200, 60 } };
        // Inside the rectangle the tail lies on the right edge, hidden below the rectangle.
        QTest::newRow("origin inside: nothing outside the rectangle")
            << QPointF(200, 150) << QVector<QPoint>()
            << QVector<QPoint> { { 200, 250 }, { 200, 60 }, { 60, 150 }, { 340, 150 }, { 250, 150 } };
    }

    void tail()
    {
        QFETCH(QPointF, origin);
        QFETCH(QVector<QPoint>, tail);
        QFETCH(QVector<QPoint>, clear);

        QQuickItem *callout = sceneCallout();
        QVERIFY(callout);
        callout->setProperty("originX", origin.x());
        callout->setProperty("originY", origin.y());

        QImage image;
        if (!tail.isEmpty()) {
            // The assignment inside the condition keeps the last grab, so the loops below examine
            // the very picture that passed. Waiting for the first point is enough, since the tail
            // is painted as a whole.
            QTRY_VERIFY_WITH_TIMEOUT(isTail((image = grab()), tail.constFirst()), 5000);
        } else {
            // No tail to wait for: a paint of the tail's canvas after the change shows the state.
            QQuickItem *canvas = nullptr;
            const auto children = callout->childItems();
            for (QQuickItem *child : children) {
                // Found by class name, because the canvas type is not in Qt's public headers. The
                // string form of SIGNAL below has the same reason.
                if (child->inherits("QQuickCanvasItem"))
                    canvas = child;
            }
            QVERIFY(canvas);
            // Created before the paint is requested, so the signal cannot be missed.
            QSignalSpy painted(canvas, SIGNAL(painted()));
            QVERIFY(QMetaObject::invokeMethod(canvas, "requestPaint"));
            QVERIFY(painted.wait(5000));
            image = grab();
        }
        for (const QPoint &point : qAsConst(tail))
            QVERIFY2(isTail(image, point), qPrintable(describe(image, point)));
        for (const QPoint &point : qAsConst(clear))
            QVERIFY2(!isTail(image, point), qPrintable(describe(image, point)));
        // The rectangle itself stays above its tail.
        QCOMPARE(image.pixel(200, 150), qRgb(255, 255, 255));
    }

    void repaintsWhenMovedOrResized()
    {
        QQuickItem *callout = sceneCallout();
        callout->setProperty("originX", 200);
        callout->setProperty("originY", 300);
        // Settles the starting picture first; otherwise a leftover from an earlier test could pass
        // for a repaint.
        QTRY_VERIFY_WITH_TIMEOUT(isTail(grab(), { 200, 250 }), 5000);

        callout->setY(50);
        callout->setProperty("originY", 350);
        QTRY_VERIFY_WITH_TIMEOUT(isTail(grab(), { 200, 300 }), 5000);

        // The point must be clear at the present width, or turning red at width 40 would prove
        // nothing.
        QVERIFY(!isTail(grab(), { 170, 155 }));
        callout->setProperty("tailWidth", 40);
        QTRY_VERIFY_WITH_TIMEOUT(isTail(grab(), { 170, 155 }), 5000);

        // Restores the position and width that the rows of tail() take for granted.
        callout->setY(100);
        callout->setProperty("tailWidth", 20);
    }

private:
    QQuickItem *sceneCallout()
    {
        if (!m_view.rootObject())
            return nullptr;
        return m_view.rootObject()->property("callout").value<QQuickItem *>();
    }

    // Returns a null image if the grab cannot start or takes more than five seconds. The local
    // shared pointer keeps the result alive while the spy waits. RGB32 makes every pixel opaque,
    // so it can be compared with qRgb().
    QImage grab()
    {
        QSharedPointer<QQuickItemGrabResult> result = m_view.rootObject()->grabToImage();
        if (!result)
            return QImage();
        QSignalSpy ready(result.data(), &QQuickItemGrabResult::ready);
        if (!ready.wait(5000))
            return QImage();
        return result->image().convertToFormat(QImage::Format_RGB32);
    }

    // A null image contains no point and so counts as no tail, which lets the polling callers try
    // again. The margins, red above 200 and the others below 60, leave room for smoothed edges.
    static bool isTail(const QImage &image, const QPoint &point)
    {
        if (!image.rect().contains(point))
            return false;
        const QRgb pixel = image.pixel(point);
        return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
    }

    static QString describe(const QImage &image, const QPoint &point)
    {
        // The mask drops the alpha byte, leaving six hex digits padded with zeros, such as
        // #ff0000.
        return QStringLiteral("pixel (%1, %2) is #%3")
            .arg(point.x())
            .arg(point.y())
            .arg(image.pixel(point) & 0xffffff, 6, 16, QLatin1Char('0'));
    }

    QQuickView m_view;
};

QTEST_MAIN(TestCalloutRectangle)
#include "tst_calloutrectangle.moc"
