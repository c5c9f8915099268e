// Milliseconds per frame for one graphics overlay of 100,000 point graphics (simple circle markers of
// 10 DIPs in three colours) drawn by the view's routine into a 1024 x 768 image, against a plain QPainter
// loop drawing the same antialiased circles at the same places; also the time to build the overlay's
// picture (the snapshot the render thread paints). Each side draws FRAMES frames; the best one counts.
// Aim: the view's routine within 1.5 x the plain loop.
//   bench_graphics_draw [FRAMES]      (default 5)
#include "GraphicImpl.h"
#include "GraphicsOverlayImpl.h"
#include "LayerPicture.h"
#include "PointImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SpatialReferenceImpl.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <cstdio>
#include <functional>

namespace {

constexpr int count = 100000;
constexpr int width = 1024;
constexpr int height = 768;
constexpr double markerSize = 10.0;

double best(int frames, const std::function<void()> &work)
{
    double fastest = 0;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (i == 0 || ms < fastest)
            fastest = ms;
    }
    return fastest;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    using namespace QGVImpl;

    // One DIP is one map unit, the map's origin at the image's top left.
    ViewState view;
    view.center = QPointF(width / 2.0, -height / 2.0);
    view.resolution = 1.0;
    view.pixelSize = QSize(width, height);
    view.ratio = 1.0;
    view.spatialReference = SpatialReferenceImpl::webMercator();

    const QColor colours[3] = { QColor(Qt::red), QColor(Qt::darkGreen), QColor(Qt::blue) };
    std::shared_ptr<SimpleMarkerSymbolImpl> symbols[3];
    for (int c = 0; c < 3; ++c) {
        symbols[c] = std::make_shared<SimpleMarkerSymbolImpl>();
        symbols[c]->setColor(colours[c]);
        symbols[c]->setSize(markerSize);
        symbols[c]->setStyle(Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleCircle);
    }

    QRandomGenerator random(7);
    QVector<QPointF> places(count);
    const auto overlay = GraphicsOverlayImpl::create();
    for (int i = 0; i < count; ++i) {
        const double x = random.bounded(double(width));
        const double y = random.bounded(double(height));
        places[i] = QPointF(x, y);
        auto graphic = std::make_shared<GraphicImpl>();
        graphic->setGeometry(std::make_shared<PointImpl>(x, -y, view.spatialReference));
        graphic->setSymbol(symbols[i % 3]);
        overlay->graphics()->append(graphic);
    }

    std::shared_ptr<const LayerPicture> picture;
    const double buildMs = best(frames, [&] { picture = overlay->picture(view, QColor()); });
    if (!picture) {
        std::fprintf(stderr, "the overlay made no picture\n");
        return 1;
    }

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const double viewMs = best(frames, [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        picture->paint(painter, view);
    });
    const QImage viewImage = image.copy();

    // What a hand-written loop does: the same circles, antialiased, one fill each.
    const double half = markerSize / 2.0;
    const double plainMs = best(frames, [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < count; ++i) {
            painter.setBrush(colours[i % 3]);
            painter.drawEllipse(places[i], half, half);
        }
    });

    // Both must have drawn the same thing: compare a coarse share of differing pixels.
    int differing = 0;
    for (int y = 0; y < height; y += 4) {
        const auto *a = reinterpret_cast<const QRgb *>(viewImage.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; x += 4) {
            if (qAbs(qRed(a[x]) - qRed(b[x])) > 48 || qAbs(qGreen(a[x]) - qGreen(b[x])) > 48
                || qAbs(qBlue(a[x]) - qBlue(b[x])) > 48)
                ++differing;
        }
    }
    const double differingShare = differing / double((width / 4) * (height / 4));

    std::printf(
        "graphics: %d point graphics, %d x %d image, best of %d frames\n", count, width, height, frames);
    std::printf("snapshot build: %.1f ms\n", buildMs);
    std::printf("view routine:   %.1f ms per frame\n", viewMs);
    std::printf("plain QPainter: %.1f ms per frame\n", plainMs);
    std::printf("ratio view/plain: %.2f (aim <= 1.5)\n", viewMs / plainMs);
    std::printf("pixels that differ between the two: %.2f %%\n", differingShare * 100.0);
    return differingShare < 0.05 ? 0 : 1;
}
