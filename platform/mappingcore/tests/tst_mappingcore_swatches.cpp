/*
 * Renders marker, line and fill symbols to small images and checks their sizes, pixel ratios and a
 * few chosen pixels. A test builds a symbol, directly or with circle and line, and hands it to
 * swatchOf, which requests the swatch and waits for the completion signal; naturalSwatch does the
 * same but lets the symbol choose the size. Pixel positions count from the top left with y
 * downwards, as QImage does. Colours are compared exactly, so a probed pixel has to lie fully
 * inside or fully outside a shape, clear of blended edges.
 */
#include "PointImpl.h"
#include "PolylineImpl.h"
#include "SimpleFillSymbolImpl.h"
#include "SimpleLineSymbolImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "TestHooks.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace QGVImpl;
using namespace Qelvo::TerrikRuntime;

namespace {

// Waits for the symbol's next swatch; a null image when none arrives.
QImage swatchOf(SymbolImpl &symbol, const std::function<void(SymbolImpl &)> &request)
{
    // The spy has to be connected before the request, or an early completion could be missed.
    // wait() returns true only for a signal that arrives while it is waiting, so the symbol has to
    // complete after request has returned and control is back in the event loop.
    QSignalSpy spy(&symbol, &SymbolImpl::createSwatchCompleted);
    request(symbol);
    if (!spy.wait(5000))
        return QImage();
    // The image is the signal's second argument; at(0) takes the first completion recorded.
    return spy.at(0).at(1).value<QImage>();
}

// An invalid colour, the default here, asks for no background, and the pixels the symbol does not
// cover then stay transparent.
QImage naturalSwatch(SymbolImpl &symbol, const QColor &background = QColor())
{
    return swatchOf(symbol, [&](SymbolImpl &s) { s.createSwatch(background); });
}

// A new marker is a circle, so colour and size suffice. Tests of other shapes start from this
// marker and change its style.
std::shared_ptr<SimpleMarkerSymbolImpl> circle(const QColor &color, float size)
{
    auto marker = std::make_shared<SimpleMarkerSymbolImpl>();
    marker->setColor(color);
    marker->setSize(size);
    return marker;
}

std::shared_ptr<SimpleLineSymbolImpl> line(const QColor &color, float width)
{
    auto outline = std::make_shared<SimpleLineSymbolImpl>();
    outline->setColor(color);
    outline->setWidth(width);
    return outline;
}

// For an even width the centre falls between two pixels, and this takes the right and lower one: a
// 20 x 20 image gives pixel (10, 10).
QColor middle(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

// A slot with a _data twin runs once per row. QFETCH finds a column by name, and its type has to
// be the one given to addColumn.
class tst_MappingCoreSwatches : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so every case starts with
    // the hooks reset.
    void init() { TestHooks::reset(); }

    void redCircle_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("corner");
        QTest::newRow("no background") << QColor() << QColor(Qt::transparent);
        QTest::newRow("white background") << QColor(Qt::white) << QColor(Qt::white);
    }

    // The disc has radius 10 around (10, 10). The centre of pixel (0, 0) is about 13.4 away, so it
    // shows the background alone, while pixel (1, 10) lies just inside the left rim.
    void redCircle()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, corner);
        auto marker = circle(Qt::red, 20);
        const QImage image = naturalSwatch(*marker, background);
        QCOMPARE(image.size(), QSize(20, 20));
        QCOMPARE(middle(image), QColor(Qt::red));
        QCOMPARE(image.pixelColor(0, 0), corner);
        // The disc reaches the edges at their middles.
        QCOMPARE(image.pixelColor(1, 10), QColor(Qt::red));
    }

    void markerStyles_data()
    {
        // Pixels inside the 20 x 20 square: in the shape or not.
        QTest::addColumn<int>("style");
        // Both points are pixel indices. For the circle, the centre of pixel (1, 1) is about 12
        // from the middle and so outside radius 10; pixel (10, 1) is about 8.5 away and inside.
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QPoint>("outside");
        QTest::newRow("circle") << 0 << QPoint(10, 1) << QPoint(1, 1);
        QTest::newRow("cross") << 1 << QPoint(10, 1) << QPoint(3, 3);
        QTest::newRow("diamond") << 2 << QPoint(10, 2) << QPoint(2, 2);
        // A square fills its whole swatch and has no pixel outside it. (-1, -1) marks that, and
        // the test then skips the outside check.
        QTest::newRow("square") << 3 << QPoint(1, 1) << QPoint(-1, -1);
        QTest::newRow("triangle") << 4 << QPoint(2, 18) << QPoint(2, 2);
        QTest::newRow("x") << 5 << QPoint(3, 3) << QPoint(10, 1);
    }

    void markerStyles()
    {
        QFETCH(int, style);
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        auto marker = circle(Qt::blue, 20);
        marker->setStyle(SimpleMarkerSymbolStyle(style));
        // Reading the style back shows that the setter took the number, since a refused one would
        // leave the circle and blur the meaning of the pixel checks.
        QCOMPARE(int(marker->style()), style);
        const QImage image = naturalSwatch(*marker);
        QCOMPARE(image.size(), QSize(20, 20));
        QCOMPARE(image.pixelColor(inside), QColor(Qt::blue));
        if (image.valid(outside))
            QCOMPARE(image.pixelColor(outside).alpha(), 0);
    }

    void markerOutlineAngleAndOffset()
    {
        auto marker = circle(Qt::red, 20);
        marker->setStyle(SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleSquare);
        // The outline is centred on the square's edge, so 2 of its 4 units lie outside on each
        // side: 20 + 2 + 2 = 24. It covers x from 0 to 4 on the left, and pixel (1, 12) is in that
        // band.
        marker->setOutline(line(Qt::green, 4));
        // Its size plus its outline.
        QImage image = naturalSwatch(*marker);
        QCOMPARE(image.size(), QSize(24, 24));
        QCOMPARE(image.pixelColor(1, 12), QColor(Qt::green));
        QCOMPARE(middle(image), QColor(Qt::red));

        // A square turned by 45 degrees leaves its corners' places empty.
        marker->setOutline(nullptr);
        // The natural size does not grow with the angle. The turned square reaches about 14.1 from
        // the middle along each axis, and its slanted sides cut off the swatch's corners, so pixel
        // (1, 1) is empty.
        marker->setAngle(45);
        image = naturalSwatch(*marker);
        QCOMPARE(image.size(), QSize(20, 20));
        QCOMPARE(image.pixelColor(1, 1).alpha(), 0);
        QCOMPARE(middle(image), QColor(Qt::red));

        // Offsets move it right and up.
        marker->setAngle(0);
        // The square of 10 would sit in the middle of the 20 x 20 swatch. Moved by 5 each way, its
        // centre is at x = 15 and, as image rows count downwards, y = 5. With both signs reversed
        // it would cover (5, 15) instead.
        marker->setSize(10);
        marker->setOffsetX(5);
        marker->setOffsetY(5);
        image = swatchOf(*marker, [](SymbolImpl &s) { s.createSwatch(20, 20, 1, QColor()); });
        QCOMPARE(image.pixelColor(15, 5), QColor(Qt::red));
        QCOMPARE(image.pixelColor(5, 15).alpha(), 0);
    }

    void fills_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("filled");
        QTest::newRow("solid") << int(SimpleFillSymbolStyle::SimpleFillSymbolStyleSolid) << true;
        QTest::newRow("null") << int(SimpleFillSymbolStyle::SimpleFillSymbolStyleNull) << false;
    }

    // The null style leaves out the interior but not the outline, so the middle of the left edge
    // is black in both rows.
    void fills()
    {
        QFETCH(int, style);
        QFETCH(bool, filled);
        auto fill = std::make_shared<SimpleFillSymbolImpl>();
        fill->setColor(QColor(0, 128, 255));
        fill->setStyle(SimpleFillSymbolStyle(style));
        fill->setOutline(line(Qt::black, 2));
        const QImage image = naturalSwatch(*fill);
        QCOMPARE(middle(image), filled ? QColor(0, 128, 255) : QColor(Qt::transparent));
        QCOMPARE(image.pixelColor(0, image.height() / 2), QColor(Qt::black));
    }

    // Walking down one column crosses the horizontal hatch lines. Some pixels have to be painted
    // and some not, which leaves the spacing of the lines free to change.
    void patternsLeaveGaps()
    {
        auto fill = std::make_shared<SimpleFillSymbolImpl>();
        fill->setColor(Qt::black);
        fill->setStyle(SimpleFillSymbolStyle::SimpleFillSymbolStyleHorizontal);
        const QImage image = swatchOf(*fill, [](SymbolImpl &s) { s.createSwatch(32, 32, 1, QColor()); });
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            painted += image.pixelColor(16, y).alpha() > 0 ? 1 : 0;
        QVERIFY(painted > 0);
        QVERIFY(painted < image.height());
    }

    void sizesAndScales_data()
    {
        // The number selects one createSwatch overload in the test's switch, so rows and cases
        // have to stay in step.
        QTest::addColumn<int>("call");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<qreal>("ratio");
        // A marker of 20 with an outline of 2 measures 22. Pixels are the logical size times the
        // scale: 22 x 2 = 44, 64 x 32 at 2 gives 128 x 64, and 30 x 1.5 = 45.
        QTest::newRow("natural") << 0 << QSize(22, 22) << 1.0;
        QTest::newRow("natural at scale 2") << 1 << QSize(44, 44) << 2.0;
        QTest::newRow("64 x 32 at scale 2") << 2 << QSize(128, 64) << 2.0;
        QTest::newRow("point geometry, 64 x 64") << 3 << QSize(64, 64) << 1.0;
        QTest::newRow("point geometry, 30 x 30 at 1.5") << 4 << QSize(45, 45) << 1.5;
    }

    void sizesAndScales()
    {
        QFETCH(int, call);
        QFETCH(QSize, pixels);
        QFETCH(qreal, ratio);
        auto marker = circle(Qt::red, 20);
        marker->setOutline(line(Qt::red, 2));
        // The point's coordinates must not move the marker: the middle is expected to be red with
        // a point geometry too, although (3, 4) is far from the centre of a 64 x 64 swatch.
        const auto point = std::make_shared<PointImpl>(3.0, 4.0);
        const QImage image = swatchOf(*marker, [&](SymbolImpl &s) {
            switch (call) {
            case 0:
                s.createSwatch(QColor());
                break;
            case 1:
                s.createSwatch(2, QColor());
                break;
            case 2:
                s.createSwatch(64, 32, 2, QColor());
                break;
            case 3:
                s.createSwatch(point, 64, 64, QColor());
                break;
            default:
                s.createSwatch(point, 30, 30, 1.5, QColor());
            }
        });
        QCOMPARE(image.size(), pixels);
        QCOMPARE(image.devicePixelRatio(), ratio);
        QCOMPARE(middle(image), QColor(Qt::red));
    }

    void lineAlongGeometry()
    {
        // A vertical run is drawn down the middle, top to bottom, and nowhere else.
        auto symbol = line(Qt::blue, 2);
        // The run has x = 5 throughout, so its extent has no width, and fitting it to the swatch
        // has to cope with that. Drawn 2 wide around x = 20, it covers columns 19 and 20; pixel
        // (5, 20) would be painted if x were used unscaled.
        const auto run = std::dynamic_pointer_cast<PolylineImpl>(
            GeometryImpl::fromJson(QStringLiteral("{\"type\":\"polyline\",\"parts\":[[[5,0],[5,100]]]}")));
        QVERIFY(run);
        const QImage image = swatchOf(*symbol, [&](SymbolImpl &s) { s.createSwatch(run, 40, 40, QColor()); });
        QCOMPARE(image.size(), QSize(40, 40));
        QCOMPARE(image.pixelColor(19, 2), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(20, 37), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(5, 20).alpha(), 0);

        // Without a geometry: across the middle.
        const QImage plain = naturalSwatch(*symbol);
        QCOMPARE(plain.pixelColor(0, plain.height() / 2), QColor(Qt::blue));
        // The natural swatch of a line is taller than its stroke, so the corner stays empty.
        QCOMPARE(plain.pixelColor(0, 0).alpha(), 0);
    }

    void lineStylesAndArrows()
    {
        auto symbol = line(Qt::blue, 2);
        symbol->setStyle(SimpleLineSymbolStyle::SimpleLineSymbolStyleDot);
        QImage image = swatchOf(*symbol, [](SymbolImpl &s) { s.createSwatch(64, 16, 1, QColor()); });
        int painted = 0;
        for (int x = 0; x < image.width(); ++x)
            painted += image.pixelColor(x, 8).alpha() > 0 ? 1 : 0;
        // The bounds are loose on purpose of the dots: of 64 pixels in the row, more than 8 and
        // fewer than 56 have to be painted, so neither an empty nor a solid line passes.
        QVERIFY(painted > 8);
        QVERIFY(painted < 56);

        symbol->setStyle(SimpleLineSymbolStyle::SimpleLineSymbolStyleNull);
        image = naturalSwatch(*symbol);
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 0);

        // An arrow head at the end widens the line there, not at its beginning.
        symbol->setStyle(SimpleLineSymbolStyle::SimpleLineSymbolStyleSolid);
        symbol->setMarkerStyle(SimpleLineSymbolMarkerStyle::SimpleLineSymbolMarkerStyleArrow);
        image = swatchOf(*symbol, [](SymbolImpl &s) { s.createSwatch(64, 16, 1, QColor()); });
        QCOMPARE(image.pixelColor(59, 9), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(4, 9).alpha(), 0);
    }

    void hugeSymbolsStayBounded()
    {
        // 1e30 is a finite float but far beyond the range of int, so the size has to be limited
        // before it is turned into pixel counts.
        auto marker = circle(Qt::red, 1e30f);
        const QImage image = naturalSwatch(*marker);
        QVERIFY(image.width() <= 4096 && image.height() <= 4096);
        QVERIFY(!image.isNull());
    }
};

// The test class is defined in this source, so moc's output for it has to be included here, after
// the class.
QTEST_MAIN(tst_MappingCoreSwatches)
#include "tst_mappingcore_swatches.moc"
