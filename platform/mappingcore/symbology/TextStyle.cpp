/*
 * Turns a text symbol's settings into a plain value, then measures and paints text with it. The
 * symbol's widths are bounded once, when the value is made from it; a caller that fills the fields
 * itself gets no bounding here. Measuring and painting both start from the same box around the
 * origin, so the drawn glyphs land where the measured rectangle says. Nothing is kept between
 * calls.
 */
#include "TextStyle.h"

#include "TextSymbolImpl.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::HorizontalAlignment;
using Qelvo::TerrikRuntime::VerticalAlignment;

namespace {

constexpr qreal TextLargestSize = 1024;

} // namespace

qreal TextStyle::boundedLength(qreal value)
{
    return std::isfinite(value) && value > 0 ? qMin(value, TextLargestSize) : 0;
}

TextStyle TextStyle::of(const TextSymbolImpl &symbol)
{
    TextStyle style;
    style.font = symbol.font();
    style.color = symbol.color();
    style.backgroundColor = symbol.backgroundColor();
    style.haloColor = symbol.haloColor();
    style.haloWidth = boundedLength(symbol.haloWidth());
    style.outlineColor = symbol.outlineColor();
    style.outlineWidth = boundedLength(symbol.outlineWidth());
    style.horizontalAlignment = symbol.horizontalAlignment();
    style.verticalAlignment = symbol.verticalAlignment();
    return style;
}

bool TextStyle::operator==(const TextStyle &other) const
{
    return font == other.font && color == other.color && backgroundColor == other.backgroundColor
        && haloColor == other.haloColor && haloWidth == other.haloWidth && outlineColor == other.outlineColor
        && outlineWidth == other.outlineWidth && horizontalAlignment == other.horizontalAlignment
        && verticalAlignment == other.verticalAlignment;
}

QRectF TextStyle::box(const QString &text) const
{
    return box(text, QFontMetricsF(font));
}

// With width 40, height 12 and ascent 9, centre and middle give a box from (-20, -6), left and
// baseline one from (0, -9).
QRectF TextStyle::box(const QString &text, const QFontMetricsF &metrics) const
{
    const qreal width = metrics.horizontalAdvance(text);
    const qreal ascent = metrics.ascent();
    const qreal height = metrics.height();
    // Centre is the starting value, so an alignment that meets no case stays centred; top works
    // the same way.
    qreal left = -width / 2;
    switch (horizontalAlignment) {
    case HorizontalAlignment::HorizontalAlignmentLeft:
    case HorizontalAlignment::HorizontalAlignmentJustify:
        left = 0;
        break;
    case HorizontalAlignment::HorizontalAlignmentRight:
        left = -width;
        break;
    case HorizontalAlignment::HorizontalAlignmentCenter:
        break;
    }
    qreal top = -height / 2;
    switch (verticalAlignment) {
    case VerticalAlignment::VerticalAlignmentBaseline:
        // Y grows downwards, so this puts the baseline at y = 0 and leaves the descent below it.
        top = -ascent;
        break;
    case VerticalAlignment::VerticalAlignmentBottom:
        top = -height;
        break;
    case VerticalAlignment::VerticalAlignmentTop:
        top = 0;
        break;
    case VerticalAlignment::VerticalAlignmentMiddle:
        break;
    }
    return QRectF(left, top, width, height);
}

QRectF TextStyle::inkBox(const QString &text) const
{
    // A width counts only when its colour is valid, as in paint(). Halo 2 and outline 1 widen the
    // box by 3 on each side.
    const qreal margin = (haloColor.isValid() ? haloWidth : 0) + (outlineColor.isValid() ? outlineWidth : 0);
    return box(text).adjusted(-margin, -margin, margin, margin);
}

void TextStyle::paint(QPainter &painter, const QString &text) const
{
    if (text.isEmpty())
        return;
    const QRectF textBox = box(text);
    const QFontMetricsF metrics(font);
    if (backgroundColor.isValid())
        painter.fillRect(textBox, backgroundColor);

    QPainterPath glyphs;
    // addText() wants the start of the baseline, not the top left corner, hence the added ascent.
    glyphs.addText(QPointF(textBox.left(), textBox.top() + metrics.ascent()), font, text);
    if (haloWidth > 0 && haloColor.isValid()) {
        QPainterPathStroker stroker;
        // A stroke is centred on the glyph outline, so only half its width falls outside: a halo
        // of 2 needs a stroke of 4.
        stroker.setWidth(2 * haloWidth);
        stroker.setJoinStyle(Qt::RoundJoin);
        // The union fills the glyphs' inside too, so no gap is left between the halo and the
        // letters painted over it.
        painter.fillPath(stroker.createStroke(glyphs).united(glyphs), haloColor);
    }
    if (color.isValid())
        painter.fillPath(glyphs, color);
    if (outlineWidth > 0 && outlineColor.isValid()) {
        painter.setPen(QPen(outlineColor, outlineWidth));
        // Without this drawRect() would fill the box with the painter's current brush and cover
        // the glyphs.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(textBox);
    }
}

} // namespace QGVImpl
