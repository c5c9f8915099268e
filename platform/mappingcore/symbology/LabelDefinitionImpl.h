#pragma once

#include "LabelExpression.h"
#include "List.h"
#include "ObjectImpl.h"
#include "TextStyle.h"

#include <QJsonObject>
#include <QString>

#include <memory>

namespace QGVImpl {

// How the features of a layer or the graphics of an overlay are labelled, in the label JSON services write.
// The JSON object is kept as it came, every member, and written back unchanged. A new one is the empty
// object. Drawing reads from it:
// - the text: "labelExpressionInfo": {"expression": <script form>}, else "labelExpression" (the classic
//   form; see LabelExpression); none or another form labels nothing;
// - "symbol": a text symbol, the core's form ("textSymbol") or the services' ("esriTS": colours as
//   [r, g, b, a], "font" {family, size in points, style, weight, decoration}, "haloColor", "haloSize",
//   "backgroundColor", "borderLineColor", "borderLineSize"); else black text of 13 DIPs;
// - "labelPlacement": the services' names ("esriServerPointLabelPlacementAboveRight", ...) or the short
//   ones ("above", "below", "left", "right", "center" and pairs such as "above-right");
// - "minScale" and "maxScale" (0: that side open), "where" (a where clause of the elements' attributes).
class LabelDefinitionImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // Where a label goes against its element: for points, the side of the point (-1, 0, 1 across and
    // down, 0 and 0 the point itself); for lines, the same against the line's middle, along it when
    // along is set; polygons take the centre.
    struct Placement
    {
        int across = 0;
        int down = -1;
        bool along = false;
        // Along a line: its start (-1), middle (0) or end (1).
        int atLine = 0;
    };

    LabelDefinitionImpl();
    ~LabelDefinitionImpl() override;

    // Null for unreadable text and for anything but a JSON object.
    static std::shared_ptr<LabelDefinitionImpl> fromJson(const QString &json);

    QString toJson() const;
    QJsonObject toJsonObject() const { return m_json; }
    // Nothing is read out of the object, so no member is unknown or unsupported to this core.
    QJsonObject unknownJson() const { return QJsonObject(); }
    QJsonObject unsupportedJson() const { return QJsonObject(); }

    LabelExpression expression() const { return m_expression; }
    TextStyle textStyle() const { return m_style; }
    Placement placement() const { return m_placement; }
    double minScale() const { return m_minScale; }
    double maxScale() const { return m_maxScale; }
    QString whereClause() const { return m_where; }
    // Whether the range holds the scale: 0 (or NaN) leaves a side open.
    bool isVisibleAtScale(double scale) const;
    // True the first time only: a definition that cannot label says so once.
    bool takeWarning() const;

    // Reads a placement name; unknown names give the default (above the point, along the line).
    static Placement placementOf(const QString &name);
    // A text symbol's JSON in either form as drawn; false for anything else.
    static bool readTextStyle(const QJsonObject &symbol, TextStyle *style);

private:
    void readDrawing();

    QJsonObject m_json;
    LabelExpression m_expression;
    TextStyle m_style;
    Placement m_placement;
    double m_minScale = 0.0;
    double m_maxScale = 0.0;
    QString m_where;
    mutable bool m_warned = false;
};

// The label definitions of a layer, a sublayer or an overlay, in order.
class LabelDefinitionListImpl : public ObjectImpl, public List<LabelDefinitionImpl>
{
    Q_OBJECT

public:
    LabelDefinitionListImpl();
    ~LabelDefinitionListImpl() override;

signals:
    void labelDefinitionAdded(int index);
    void labelDefinitionRemoved(int index);
    // After either, for what draws the labels.
    void labelDefinitionsChanged();

protected:
    void elementAdded(int index) override
    {
        emit labelDefinitionAdded(index);
        emit labelDefinitionsChanged();
    }
    void elementRemoved(int index) override
    {
        emit labelDefinitionRemoved(index);
        emit labelDefinitionsChanged();
    }
};

} // namespace QGVImpl
