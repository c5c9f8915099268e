/*
 * Turns label JSON into the values that drawing needs. The object is stored untouched, and one
 * pass over it derives the expression, text style, placement, scale range and where clause, so
 * that pass has to follow whenever the stored object is replaced. A symbol is read in one of two
 * forms: the services' form is mapped member by member, the core's own goes through the symbol
 * reader. Members that are absent or unreadable leave defaults instead of failing the definition;
 * parsing fails only when the text is not a JSON object.
 */
#include "LabelDefinitionImpl.h"

#include "SymbolImpl.h"
#include "TextSymbolImpl.h"
#include "Utility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::HorizontalAlignment;
using Qelvo::TerrikRuntime::VerticalAlignment;

namespace {

constexpr qreal DefaultLabelSize = 13;

// [r, g, b] or [r, g, b, a], 0 to 255 each; anything else is no colour.
QColor serviceColor(const QJsonValue &value)
{
    // A value that is no array reads as an empty one, so a missing or null member also ends as the
    // invalid colour.
    const QJsonArray array = value.toArray();
    if (array.size() < 3 || array.size() > 4)
        return QColor();
    // Alpha starts opaque, for arrays of three.
    int channels[4] = { 0, 0, 0, 255 };
    for (int i = 0; i < array.size(); ++i) {
        if (!array.at(i).isDouble())
            return QColor();
        // Bounded as a double before rounding, since a huge number would not fit the integer, and
        // again afterwards to 0-255: 300 becomes 256, then 255, and 127.6 becomes 128.
        channels[i]
            = qBound(0, static_cast<int>(std::lround(qBound(-1.0, array.at(i).toDouble(), 256.0))), 255);
    }
    return QColor(channels[0], channels[1], channels[2], channels[3]);
}

// Points to DIPs.
qreal fromPoints(const QJsonValue &value, qreal fallback)
{
    // At 96 DIPs and 72 points to the inch, 12 points give 16 DIPs.
    return value.isDouble() ? TextStyle::boundedLength(value.toDouble() * 96.0 / 72.0) : fallback;
}

bool readServiceTextStyle(const QJsonObject &symbol, TextStyle *style)
{
    // Filled aside and assigned in one go, so nothing of the caller's earlier style shows through.
    TextStyle read;
    read.font.setPixelSize(qRound(DefaultLabelSize));
    // Without the member the TextStyle default colour stays; a member that is present but
    // malformed gives the invalid colour instead.
    if (symbol.contains(QStringLiteral("color")))
        read.color = serviceColor(symbol.value(QStringLiteral("color")));
    read.backgroundColor = serviceColor(symbol.value(QStringLiteral("backgroundColor")));
    read.haloColor = serviceColor(symbol.value(QStringLiteral("haloColor")));
    read.haloWidth = fromPoints(symbol.value(QStringLiteral("haloSize")), 0);
    read.outlineColor = serviceColor(symbol.value(QStringLiteral("borderLineColor")));
    read.outlineWidth = fromPoints(symbol.value(QStringLiteral("borderLineSize")), 0);
    const QJsonObject font = symbol.value(QStringLiteral("font")).toObject();
    const QString family = font.value(QStringLiteral("family")).toString();
    if (!family.isEmpty())
        read.font.setFamily(family);
    // QFont takes only pixel sizes above zero, so a size of 0 is raised to 1. A 10 point font is
    // 13.33 DIPs and rounds to 13.
    read.font.setPixelSize(qMax(1, qRound(fromPoints(font.value(QStringLiteral("size")), DefaultLabelSize))));
    const QString weight = font.value(QStringLiteral("weight")).toString().toLower();
    read.font.setBold(weight == QLatin1String("bold") || weight == QLatin1String("bolder"));
    const QString fontStyle = font.value(QStringLiteral("style")).toString().toLower();
    read.font.setStyle(fontStyle == QLatin1String("italic")
            ? QFont::StyleItalic
            : (fontStyle == QLatin1String("oblique") ? QFont::StyleOblique : QFont::StyleNormal));
    const QString decoration = font.value(QStringLiteral("decoration")).toString().toLower();
    read.font.setUnderline(decoration == QLatin1String("underline"));
    read.font.setStrikeOut(decoration == QLatin1String("line-through"));
    *style = read;
    return true;
}

} // namespace

LabelDefinitionImpl::LabelDefinitionImpl()
{
    // Run on the empty object, this gives a new definition the same defaults as JSON without
    // members.
    readDrawing();
}

LabelDefinitionImpl::~LabelDefinitionImpl() = default;

std::shared_ptr<LabelDefinitionImpl> LabelDefinitionImpl::fromJson(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return nullptr;
    auto definition = std::make_shared<LabelDefinitionImpl>();
    definition->m_json = document.object();
    // The constructor derived its values from the empty object, so they are read again from the
    // parsed one.
    definition->readDrawing();
    return definition;
}

QString LabelDefinitionImpl::toJson() const
{
    return QString::fromUtf8(QJsonDocument(m_json).toJson(QJsonDocument::Compact));
}

void LabelDefinitionImpl::readDrawing()
{
    const QJsonValue info = m_json.value(QStringLiteral("labelExpressionInfo"));
    const QJsonValue script = info.toObject().value(QStringLiteral("expression"));
    const QJsonValue classic = m_json.value(QStringLiteral("labelExpression"));
    // The script form wins whenever it is a string, even one that does not parse; the classic form
    // is then not tried.
    if (script.isString())
        m_expression = LabelExpression::fromScript(script.toString());
    else if (classic.isString())
        m_expression = LabelExpression::fromClassic(classic.toString());
    else
        m_expression = LabelExpression();

    // Reset first because readTextStyle leaves the style untouched when it returns false, and its
    // result is not checked here: the default text is then what remains.
    m_style = TextStyle();
    m_style.font.setPixelSize(qRound(DefaultLabelSize));
    readTextStyle(m_json.value(QStringLiteral("symbol")).toObject(), &m_style);
    m_placement = placementOf(m_json.value(QStringLiteral("labelPlacement")).toString());
    m_minScale = m_json.value(QStringLiteral("minScale")).toDouble(0.0);
    m_maxScale = m_json.value(QStringLiteral("maxScale")).toDouble(0.0);
    m_where = m_json.value(QStringLiteral("where")).toString();
}

bool LabelDefinitionImpl::readTextStyle(const QJsonObject &symbol, TextStyle *style)
{
    const QString type = symbol.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("esriTS"))
        return readServiceTextStyle(symbol, style);
    if (type != QLatin1String("textSymbol"))
        return false;
    // The cast gives null both for a symbol that did not parse and for one of another class, so
    // one test covers the two.
    const auto text = std::dynamic_pointer_cast<TextSymbolImpl>(
        SymbolImpl::fromJson(QString::fromUtf8(QJsonDocument(symbol).toJson(QJsonDocument::Compact))));
    if (!text)
        return false;
    *style = TextStyle::of(*text);
    return true;
}

LabelDefinitionImpl::Placement LabelDefinitionImpl::placementOf(const QString &name)
{
    Placement placement;
    QString rest = name.toLower();
    for (const char *prefix :
        { "esriserverpointlabelplacement", "esriserverlineplacement", "esriserverpolygonplacement" }) {
        // At most one prefix goes, and before the separators do:
        // "esriServerPointLabelPlacementAboveRight" leaves "aboveright", the same as the short
        // "above-right".
        if (rest.startsWith(QLatin1String(prefix))) {
            rest = rest.mid(int(qstrlen(prefix)));
            break;
        }
    }
    rest.remove(QLatin1Char('-'));
    rest.remove(QLatin1Char('_'));
    // The vertical word first, then the horizontal one: "abovecenter", "centerright", "belowalong".
    if (rest.startsWith(QLatin1String("above"))) {
        placement.down = -1;
        rest = rest.mid(5);
    } else if (rest.startsWith(QLatin1String("below"))) {
        placement.down = 1;
        rest = rest.mid(5);
    } else if (rest.startsWith(QLatin1String("center"))) {
        placement.down = 0;
        rest = rest.mid(6);
    } else if (rest == QLatin1String("left") || rest == QLatin1String("right")) {
        // A side named alone sits level with the point, not above it as the default would. The
        // word stays in rest for the horizontal step below.
        placement.down = 0;
    }
    // Works on what the vertical word left: "aboveright" is now "right" and gives across 1, down
    // -1, while "center" is now empty and stays on the point. The last branch tests the whole
    // name, so "above" alone does not turn into a label along the line.
    if (rest == QLatin1String("left"))
        placement.across = -1;
    else if (rest == QLatin1String("right"))
        placement.across = 1;
    else if (rest == QLatin1String("along"))
        placement.along = true;
    else if (rest == QLatin1String("start") || rest == QLatin1String("before"))
        placement = Placement { placement.across, placement.down, true, -1 };
    else if (rest == QLatin1String("end") || rest == QLatin1String("after"))
        placement = Placement { placement.across, placement.down, true, 1 };
    else if (name.isEmpty())
        placement.along = true;
    return placement;
}

bool LabelDefinitionImpl::isVisibleAtScale(double scale) const
{
    return Utility::scaleInRange(scale, m_minScale, m_maxScale);
}

bool LabelDefinitionImpl::takeWarning() const
{
    // The flag is mutable so that const drawing code can use it up; later calls on this definition
    // return false.
    if (m_warned)
        return false;
    m_warned = true;
    return true;
}

LabelDefinitionListImpl::LabelDefinitionListImpl() = default;

LabelDefinitionListImpl::~LabelDefinitionListImpl() = default;

} // namespace QGVImpl
