#pragma once

#include <QColor>

// Static colour helpers for QML scripts and the framework's own objects.
class ColorUtility
{
public:
    ColorUtility() = delete;

    // Black or white, whichever reads better on `color`, optionally blended with `tintColor`.
    static QColor contrastColor(const QColor &color, const QColor &tintColor = QColor());
    // `color` with its alpha channel set to `alpha` (0 to 1).
    static QColor alphaColor(const QColor &color, qreal alpha);
    // A random SVG named colour other than black and white.
    static QColor randomColor();
    // The text a settings store keeps for a colour: "#rrggbb" when opaque, else "#aarrggbb".
    static QString settingsText(const QColor &color);
};
