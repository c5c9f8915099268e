// Draws the browser panel's icons: white shapes on a transparent background (the panel tints them, so
// only their alpha matters). Run once; the PNGs are committed.
//   webview_icon_generator <folder>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// Renders each icon of a fixed table into its own image and saves it under the folder given on the
// command line. main passes a size and a shape function to draw, which prepares a painter scaled
// to the 24-unit grid and hands it over. Shapes start with no pen and a white brush, and may
// change both freely because the painter is not reused. One unit is 4 pixels in a 96-pixel icon
// and 2 in a 48-pixel one.
QImage draw(int size, const std::function<void(QPainter &)> &shape)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every shape is drawn on a 24 by 24 grid, as icons of this kind are.
    painter.scale(size / 24.0, size / 24.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    shape(painter);
    return image;
}

// The width is in grid units, so the painter's scale applies to it. Square caps lengthen each open
// end by half the width, which the coordinates below have to allow for.
QPen stroke(qreal width)
{
    QPen pen(Qt::white, width);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void arrow(QPainter &painter, bool pointsLeft)
{
    QPainterPath path;
    if (pointsLeft) {
        path.moveTo(20, 11);
        path.lineTo(7.83, 11);
        path.lineTo(13.42, 5.41);
        path.lineTo(12, 4);
        path.lineTo(4, 12);
        path.lineTo(12, 20);
        path.lineTo(13.41, 18.59);
        path.lineTo(7.83, 13);
        path.lineTo(20, 13);
    } else {
        path.moveTo(4, 11);
        path.lineTo(16.17, 11);
        path.lineTo(10.58, 5.41);
        path.lineTo(12, 4);
        path.lineTo(20, 12);
        path.lineTo(12, 20);
        path.lineTo(10.59, 18.59);
        path.lineTo(16.17, 13);
        path.lineTo(4, 13);
    }
    path.closeSubpath();
    painter.drawPath(path);
}

void refresh(QPainter &painter)
{
    painter.setPen(stroke(2));
    painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counterclockwise from three o'clock. The arc runs from
    // 45 to 345 degrees, leaving a 60-degree gap on the right; its start, near (16.95, 7.05), lies
    // on the slanted edge of the arrowhead.
    painter.drawArc(QRectF(5, 5, 14, 14), 45 * 16, 300 * 16);
    // Without this the head would be outlined too and grow by one unit on each side.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    QPainterPath head;
    head.moveTo(20, 4);
    head.lineTo(20, 11);
    head.lineTo(13, 11);
    head.closeSubpath();
    painter.drawPath(head);
}

void close(QPainter &painter)
{
    painter.setPen(stroke(2));
    painter.drawLine(QPointF(6, 6), QPointF(18, 18));
    painter.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void share(QPainter &painter)
{
    // A box open at the top, with an arrow leaving it upwards.
    painter.setPen(stroke(2));
    // drawPath fills even an open path as if it were closed, so a brush left on would turn the box
    // solid.
    painter.setBrush(Qt::NoBrush);
    QPainterPath box;
    box.moveTo(9, 9);
    box.lineTo(5, 9);
    box.lineTo(5, 20);
    box.lineTo(19, 20);
    box.lineTo(19, 9);
    // The path stays open from x = 9 to x = 15. Caps narrow that to 10 to 14, leaving one unit
    // clear on either side of the two-unit shaft.
    box.lineTo(15, 9);
    painter.drawPath(box);
    painter.drawLine(QPointF(12, 4), QPointF(12, 15));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    QPainterPath head;
    head.moveTo(12, 2);
    head.lineTo(16.5, 7);
    head.lineTo(7.5, 7);
    head.closeSubpath();
    painter.drawPath(head);
}

void lock(QPainter &painter)
{
    // The body uses the pen and brush set by draw, so it has to come before the stroke settings.
    painter.drawRoundedRect(QRectF(5, 10, 14, 11), 1.5, 1.5);
    painter.setPen(stroke(2));
    painter.setBrush(Qt::NoBrush);
    // The upper half of an ellipse ends at y = 8; the two lines carry it down to the body at y =
    // 10.
    painter.drawArc(QRectF(8, 3, 8, 10), 0, 180 * 16);
    painter.drawLine(QPointF(8, 8), QPointF(8, 10));
    painter.drawLine(QPointF(16, 8), QPointF(16, 10));
}

void copy(QPainter &painter)
{
    painter.setPen(stroke(2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(4, 4, 11, 13));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The filled sheet covers the lower right corner of the outlined one, and both are white, so
    // they merge there.
    painter.drawRect(QRectF(9, 8, 11, 13));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // Raster painting on images needs no application object.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Names and sizes must agree with the rows of icons_data in the module test.
    const struct
    {
        const char *name;
        int size;
        std::function<void(QPainter &)> shape;
    } icons[] = {
        { "back.png", 96, [](QPainter &p) { arrow(p, true); } },
        { "next.png", 96, [](QPainter &p) { arrow(p, false); } },
        { "refresh.png", 96, refresh },
        { "close.png", 96, close },
        { "share.png", 96, share },
        { "lock.png", 96, lock },
        { "copy.png", 48, copy },
    };
    for (const auto &icon : icons) {
        const QString path = folder.filePath(QLatin1String(icon.name));
        // The suffix selects the PNG format. The folder must already exist, and the first failure
        // stops the run with the earlier icons already written.
        if (!draw(icon.size, icon.shape).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
