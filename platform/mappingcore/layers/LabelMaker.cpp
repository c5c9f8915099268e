/*
 * Collects text labels for drawn elements, each with an anchor, an angle and an index into a
 * shared list of styles. The constructor keeps the definitions that apply at the scale, add places
 * one label per definition and element, addText adds ready-made text, and take hands over the
 * result. m_labels is created on first need, and m_styles remembers indices into its style list,
 * so the two must be reset together.
 */
#include "LabelMaker.h"

#include "LabelDefinitionImpl.h"

#include <QLineF>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(CATEGORY_LABELS, "Qelvo.TerrikRuntime.Core.Labels")

namespace QGVImpl {

using Qelvo::TerrikRuntime::HorizontalAlignment;
using Qelvo::TerrikRuntime::VerticalAlignment;

namespace {

// Between a marker's edge or a line and its label.
constexpr qreal LabelGap = 2.0;

// The point at a share (0 to 1) of the line's length and the direction there, in degrees clockwise.
QPointF alongLine(const QPolygonF &line, qreal share, qreal *angle)
{
    qreal length = 0;
    for (int i = 1; i < line.size(); ++i)
        length += QLineF(line.at(i - 1), line.at(i)).length();
    qreal wanted = length * share;
    for (int i = 1; i < line.size(); ++i) {
        const QLineF segment(line.at(i - 1), line.at(i));
        const qreal piece = segment.length();
        // Repeated points have no direction and would make the division below 0 / 0.
        if (piece <= 0)
            continue;
        // The last segment takes whatever is left, since rounding can leave slightly more than its
        // length; the clamp then holds the point at its end.
        if (wanted <= piece || i == line.size() - 1) {
            *angle = std::atan2(segment.dy(), segment.dx()) * 180.0 / M_PI;
            return segment.pointAt(qBound(0.0, wanted / piece, 1.0));
        }
        wanted -= piece;
    }
    *angle = 0;
    return line.first();
}

// The centre of a ring's area, or of its box where that falls outside it (a crescent).
QPointF areaCentre(const QPolygonF &ring)
{
    qreal twiceArea = 0;
    QPointF sum;
    for (int i = 0; i < ring.size(); ++i) {
        const QPointF a = ring.at(i);
        // The modulo closes the ring; if the first point is already repeated at the end, the extra
        // edge adds nothing.
        const QPointF b = ring.at((i + 1) % ring.size());
        const qreal cross = a.x() * b.y() - b.x() * a.y();
        twiceArea += cross;
        sum += (a + b) * cross;
    }
    if (std::abs(twiceArea) > 1e-9) {
        // Area and sum change sign together, so either winding works. The square from (0,0) to
        // (2,2) has twiceArea 8 and sum (24, 24), giving (1, 1).
        const QPointF centre = sum / (3.0 * twiceArea);
        if (ring.containsPoint(centre, Qt::OddEvenFill))
            return centre;
    }
    return ring.boundingRect().center();
}

} // namespace

LabelMaker::LabelMaker(const QList<std::shared_ptr<LabelDefinitionImpl>> &definitions, double scale)
{
    for (const auto &definition : definitions) {
        if (!definition)
            continue;
        if (!definition->expression().isValid()) {
            // Comes before the scale test, so a broken expression is reported even at scales where
            // the definition would not show.
            refuse(*definition, definition->expression().error());
            continue;
        }
        if (definition->isVisibleAtScale(scale))
            m_definitions.append(definition);
    }
}

void LabelMaker::refuse(const LabelDefinitionImpl &definition, const QString &why)
{
    if (definition.takeWarning())
        qCWarning(CATEGORY_LABELS).noquote() << "A label definition labels nothing:" << why;
}

int LabelMaker::styleFor(int definition, Kind kind)
{
    // Packs definition and kind into one number, which stays unique only while kinds are numbered
    // 0 to 2.
    const int key = definition * 3 + kind;
    const auto found = m_styles.constFind(key);
    if (found != m_styles.constEnd())
        return *found;
    if (!m_labels)
        m_labels = std::make_shared<TextLabels>();
    const LabelDefinitionImpl::Placement placement = m_definitions.at(definition)->placement();
    TextStyle style = m_definitions.at(definition)->textStyle();
    // The text on the far side of the anchor from the element.
    style.horizontalAlignment = placement.across < 0
        ? HorizontalAlignment::HorizontalAlignmentRight
        : (placement.across > 0 ? HorizontalAlignment::HorizontalAlignmentLeft
                                : HorizontalAlignment::HorizontalAlignmentCenter);
    style.verticalAlignment = placement.down < 0
        ? VerticalAlignment::VerticalAlignmentBottom
        : (placement.down > 0 ? VerticalAlignment::VerticalAlignmentTop
                              : VerticalAlignment::VerticalAlignmentMiddle);
    // Along a line the alignment follows the position instead: at the start the text begins at the
    // anchor, at the end it finishes there.
    if (kind == LineKind && placement.along) {
        style.horizontalAlignment = placement.atLine < 0
            ? HorizontalAlignment::HorizontalAlignmentLeft
            : (placement.atLine > 0 ? HorizontalAlignment::HorizontalAlignmentRight
                                    : HorizontalAlignment::HorizontalAlignmentCenter);
    } else if (kind == AreaKind) {
        style.horizontalAlignment = HorizontalAlignment::HorizontalAlignmentCenter;
        style.verticalAlignment = VerticalAlignment::VerticalAlignmentMiddle;
    }
    const int index = m_labels->styles.size();
    m_labels->styles.append(style);
    m_styles.insert(key, index);
    return index;
}

void LabelMaker::add(
    const SwatchPainting::FittedGeometry &parts, const Value &value, qreal markerSide, const Admits &admits)
{
    if (parts.parts.isEmpty() || parts.parts.first().isEmpty())
        return;
    const Kind kind = parts.points ? PointKind : (parts.closed ? AreaKind : LineKind);
    // A multipart element is labelled once, on its largest part.
    int largest = 0;
    // Starts below zero so that a part of no extent, such as a single point, can still be chosen.
    qreal largestSize = -1;
    for (int i = 0; i < parts.parts.size(); ++i) {
        const QRectF box = parts.parts.at(i).boundingRect();
        // Lines are measured by width plus height, because a level or upright line has a box of no
        // area.
        const qreal size = kind == AreaKind ? box.width() * box.height() : box.width() + box.height();
        if (!parts.parts.at(i).isEmpty() && size > largestSize) {
            largest = i;
            largestSize = size;
        }
    }
    const QPolygonF &part = parts.parts.at(largest);
    for (int d = 0; d < m_definitions.size(); ++d) {
        if (admits && !admits(d))
            continue;
        const QString text = m_definitions.at(d)->expression().text(value);
        if (text.isEmpty())
            continue;
        const LabelDefinitionImpl::Placement placement = m_definitions.at(d)->placement();
        TextLabels::Label label;
        label.text = text;
        label.style = styleFor(d, kind);
        if (kind == PointKind) {
            // Half the marker plus the gap: a side of 20 puts the anchor 12 from the point. A
            // negative or non-finite side counts as 0 and leaves only the gap.
            const qreal away = (std::isfinite(markerSide) ? qMax(0.0, markerSide) / 2.0 : 0.0) + LabelGap;
            label.anchor = part.first() + QPointF(placement.across * away, placement.down * away);
        } else if (kind == LineKind) {
            qreal angle = 0;
            const qreal share
                = placement.along ? (placement.atLine < 0 ? 0.0 : (placement.atLine > 0 ? 1.0 : 0.5)) : 0.5;
            const QPointF at = alongLine(part, share, &angle);
            if (!placement.along)
                angle = 0;
            // Upright: never upside down.
            if (angle > 90)
                angle -= 180;
            else if (angle <= -90)
                angle += 180;
            label.angle = angle;
            const qreal radians = angle * M_PI / 180.0;
            // Unit vector pointing down as seen from the turned text, (0, 1) at angle 0, so the
            // gap stays square to the line.
            const QPointF down(-std::sin(radians), std::cos(radians));
            label.anchor = at + down * (placement.down * LabelGap);
        } else {
            label.anchor = areaCentre(part);
        }
        // m_labels exists by now because styleFor creates it, so styleFor has to run before this.
        m_labels->labels.append(label);
    }
}

void LabelMaker::addText(const QString &text, const TextStyle &style, const QPointF &anchor)
{
    if (text.isEmpty())
        return;
    if (!m_labels)
        m_labels = std::make_shared<TextLabels>();
    TextStyle placed = style;
    placed.horizontalAlignment = HorizontalAlignment::HorizontalAlignmentLeft;
    placed.verticalAlignment = VerticalAlignment::VerticalAlignmentMiddle;
    // Looks through the list itself, since this style belongs to no definition and so has no key
    // in m_styles; equal styles share one entry.
    const auto same = std::find(m_labels->styles.cbegin(), m_labels->styles.cend(), placed);
    TextLabels::Label label;
    label.text = text;
    label.anchor = anchor;
    label.always = true;
    if (same != m_labels->styles.cend()) {
        label.style = int(same - m_labels->styles.cbegin());
    } else {
        label.style = m_labels->styles.size();
        m_labels->styles.append(placed);
    }
    m_labels->labels.append(label);
}

std::shared_ptr<const TextLabels> LabelMaker::take()
{
    // The remembered indices point into the list being given away; kept, they would refer to
    // styles that the next list lacks. The definitions stay, so the maker can go on collecting.
    m_styles.clear();
    if (!m_labels || m_labels->isEmpty()) {
        m_labels.reset();
        return nullptr;
    }
    return std::exchange(m_labels, nullptr);
}

} // namespace QGVImpl
