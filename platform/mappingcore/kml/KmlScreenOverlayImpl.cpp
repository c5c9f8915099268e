/*
 * Works out where a screen overlay's image lands on a screen. The side lengths are settled first,
 * because a fractional anchor on the image is a share of the final size, not of the image's own.
 * The two anchor points are then laid over each other, and the y axis is flipped at the end.
 */
#include "KmlScreenOverlayImpl.h"

namespace QGVImpl {

KmlScreenOverlayImpl::KmlScreenOverlayImpl()
    : KmlNodeImpl(Qelvo::TerrikRuntime::KmlNodeType::KmlNodeTypeKmlScreenOverlay)
{ }

KmlScreenOverlayImpl::~KmlScreenOverlayImpl() = default;

QRectF KmlScreenOverlayImpl::placed(const Placement &placement, const QSizeF &image, const QSizeF &screen)
{
    // In pixels from the lower left of an extent.
    const auto along = [](double value, Vec2::Units units, double extent) {
        switch (units) {
        case Vec2::Fraction:
            return value * extent;
        case Vec2::InsetPixels:
            return extent - value;
        case Vec2::Pixels:
            break;
        }
        return value;
    };
    // A zero size comes back as -1, which marks a side still to be derived from the other one.
    const auto side = [&along](double value, Vec2::Units units, double own, double screen) {
        if (value < 0.0)
            return own;
        return value == 0.0 ? -1.0 : along(value, units, screen);
    };
    const Vec2 &size = placement.size;
    double width = side(size.x, size.xUnits, image.width(), screen.width());
    double height = side(size.y, size.yUnits, image.height(), screen.height());
    if (width < 0.0 && height < 0.0) {
        width = image.width();
        height = image.height();
    } else if (width < 0.0) {
        width = image.height() > 0.0 ? height * image.width() / image.height() : 0.0;
    } else if (height < 0.0) {
        // With a 200 by 100 image on an 800 wide screen, a size of x 0.5 (fraction) and y 0 gives
        // width 400 and height 400 * 100 / 200 = 200.
        height = image.width() > 0.0 ? width * image.height() / image.width() : 0.0;
    }
    const double screenX = along(placement.screenXY.x, placement.screenXY.xUnits, screen.width());
    const double screenY = along(placement.screenXY.y, placement.screenXY.yUnits, screen.height());
    const double anchorX = along(placement.overlayXY.x, placement.overlayXY.xUnits, width);
    const double anchorY = along(placement.overlayXY.y, placement.overlayXY.yUnits, height);
    const double left = screenX - anchorX;
    const double bottom = screenY - anchorY;
    return QRectF(left, screen.height() - bottom - height, width, height);
}

} // namespace QGVImpl
