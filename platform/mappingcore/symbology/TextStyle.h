#pragma once

#include "CoreEnums.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QFontMetricsF;
class QPainter;

namespace QGVImpl {

class TextSymbolImpl;

// How a text is drawn, as a plain value the render thread may hold: what text symbols draw and what labels
// and a dictionary renderer's texts are drawn with. The box is the text's in the font, placed against the
// origin by the two alignments (horizontal: the origin at the text's centre, left or right edge, justify
// counting as left; vertical: at the baseline, bottom, middle or top of the box).
struct TextStyle
{
    QFont font;
    QColor color = Qt::black;
    QColor backgroundColor;
    QColor haloColor;
    qreal haloWidth = 0;
    QColor outlineColor;
    qreal outlineWidth = 0;
    Qelvo::TerrikRuntime::HorizontalAlignment horizontalAlignment
        = Qelvo::TerrikRuntime::HorizontalAlignment::HorizontalAlignmentCenter;
    Qelvo::TerrikRuntime::VerticalAlignment verticalAlignment
        = Qelvo::TerrikRuntime::VerticalAlignment::VerticalAlignmentMiddle;

    // The symbol's font, colours and alignments.
    static TextStyle of(const TextSymbolImpl &symbol);
    // Sizes beyond any sensible text give this one, so no input makes the painter allocate without bound;
    // NaN and negatives give 0.
    static qreal boundedLength(qreal value);

    bool operator==(const TextStyle &other) const;
    bool operator!=(const TextStyle &other) const { return !(*this == other); }

    QRectF box(const QString &text) const;
    // The same with the font's metrics at hand, for many texts in one style.
    QRectF box(const QString &text, const QFontMetricsF &metrics) const;
    // The box with the halo and outline around it.
    QRectF inkBox(const QString &text) const;
    // The background box, the halo (a stroke of haloWidth around the glyphs on each side), the glyphs and
    // the box's outline, with the origin where the alignments put it.
    void paint(QPainter &painter, const QString &text) const;
};

} // namespace QGVImpl
