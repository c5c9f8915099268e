/*
 * Computes colours from their channels and turns them into text for the settings stores, without
 * keeping any state.
 */
#include "ColorUtility.h"

#include <QStringList>

#include <cstdlib>

QColor ColorUtility::contrastColor(const QColor &color, const QColor &tintColor)
{
    // 4128 is 129 times the weight total 32: a weighted mean of 129 or more is light.
    const int weighted = 11 * color.red() + 16 * color.green() + 5 * color.blue();
    // Pure green gives 16 * 255 = 4080, below 4128, so white is chosen; yellow gives 27 * 255 =
    // 6885 and gets black.
    const QColor contrast = weighted < 4128 ? QColor(Qt::white) : QColor(Qt::black);

    if (!tintColor.isValid())
        return contrast;
    if (tintColor.alpha() == 255)
        return tintColor;
    if (tintColor.alpha() == 0)
        return contrast;

    // Black and white are opaque, so the resulting alpha is a + (1 - a) = 1. A red tint at half
    // alpha over white gives about (1, 0.5, 0.5).
    const qreal a = tintColor.alphaF();
    return QColor::fromRgbF(tintColor.redF() * a + contrast.redF() * (1 - a),
        tintColor.greenF() * a + contrast.greenF() * (1 - a),
        tintColor.blueF() * a + contrast.blueF() * (1 - a), a + (1 - a) * contrast.alphaF());
}

QColor ColorUtility::alphaColor(const QColor &color, qreal alpha)
{
    QColor result(color);
    result.setAlphaF(alpha);
    return result;
}

QColor ColorUtility::randomColor()
{
    const QStringList names = QColor::colorNames();
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    QColor color;
    do {
        color = QColor(names.at(static_cast<int>(lrand48() % names.size())));
    } while (color == black || color == white);
    return color;
}

QString ColorUtility::settingsText(const QColor &color)
{
    // Only alpha 255 counts as opaque: red at alpha 128 becomes "#80ff0000", opaque red "#ff0000".
    return color.alpha() > 254 ? color.name(QColor::HexRgb) : color.name(QColor::HexArgb);
}
