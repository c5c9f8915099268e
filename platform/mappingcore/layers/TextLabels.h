#pragma once

#include "TextStyle.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>

class QPainter;

namespace QGVImpl {

// The texts one layer puts on one view (labels, a dictionary renderer's texts), placed in the view's DIPs on
// the GUI thread and laid out and painted on the render thread above every layer: the one place text is
// drawn on a map. Nothing in it changes once made.
class TextLabels
{
public:
    struct Label
    {
        QString text;
        // Into styles; the style's alignments put the text against the anchor.
        int style = 0;
        QPointF anchor;
        // Degrees, clockwise on the screen, about the anchor.
        qreal angle = 0;
        // Drawn even where it meets another text (a symbol's own text); others still keep clear of it.
        bool always = false;
    };

    // The labels of one layer with its opacity.
    struct Layer
    {
        std::shared_ptr<const TextLabels> labels;
        float opacity = 1.0f;
    };

    QVector<TextStyle> styles;
    QVector<Label> labels;

    bool isEmpty() const { return labels.isEmpty(); }
    // The sets' labels in one, in order; null when none has any.
    static std::shared_ptr<const TextLabels> joined(const QVector<std::shared_ptr<const TextLabels>> &sets);

    // Paints the layers' labels, each of a whole (its box with halo and outline) or not at all: the texts
    // that are always drawn first, then the others in order, each left out when its box meets one already
    // drawn (a greedy test in screen space) or lies wholly outside the bounds (DIPs). The painter's
    // transform maps DIPs to the device.
    static void paint(QPainter &painter, const QVector<Layer> &layers, const QRectF &bounds);
};

} // namespace QGVImpl
