#pragma once

#include "SwatchPainting.h"
#include "TextLabels.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>
#include <memory>

namespace QGVImpl {

class LabelDefinitionImpl;

// Makes the labels of one layer's elements for one view on the GUI thread, from the layer's label
// definitions: each definition in range of the view's scale labels each element it admits with the text
// of its expression, placed against the element's geometry (already in the view's DIPs) as the
// definition's placement says. A definition whose expression does not read labels nothing and warns once.
class LabelMaker
{
public:
    LabelMaker(const QList<std::shared_ptr<LabelDefinitionImpl>> &definitions, double scale);

    // No definition labels at this scale.
    bool isEmpty() const { return m_definitions.isEmpty(); }
    // The definitions that label, in order; indices of admits() count in this list.
    QList<std::shared_ptr<LabelDefinitionImpl>> definitions() const { return m_definitions; }

    using Value = std::function<QVariant(const QString &field)>;
    // Whether the definition at the index labels the element (its where clause); null: all do.
    using Admits = std::function<bool(int definition)>;
    // The element's labels: its geometry in DIPs, its attribute values by field name, the room a point's
    // marker takes (its side).
    void add(const SwatchPainting::FittedGeometry &parts, const Value &value, qreal markerSide,
        const Admits &admits = {});
    // A text that is always drawn, left-aligned and centred vertically on the anchor.
    void addText(const QString &text, const TextStyle &style, const QPointF &anchor);

    // Says once for the definition why it labels nothing (or less than it asks for).
    static void refuse(const LabelDefinitionImpl &definition, const QString &why);

    // The labels made so far; null when none.
    std::shared_ptr<const TextLabels> take();

private:
    enum Kind { PointKind, LineKind, AreaKind };
    int styleFor(int definition, Kind kind);

    QList<std::shared_ptr<LabelDefinitionImpl>> m_definitions;
    QHash<int, int> m_styles;
    std::shared_ptr<TextLabels> m_labels;
};

} // namespace QGVImpl
