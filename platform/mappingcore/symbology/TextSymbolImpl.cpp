/*
 * Draws a text as a marker symbol and carries its settings to and from JSON. Drawing and measuring
 * each take a fresh TextStyle from the members, so both use the same font, alignments and bounded
 * widths, and a changed member shows at the next call. The members themselves keep the values as
 * they were set or read; bounding happens only on the way to drawing.
 */
#include "TextSymbolImpl.h"

#include "JsonMembers.h"
#include "SwatchPainting.h"
#include "TextStyle.h"

#include <QPainter>

namespace QGVImpl {

using Qelvo::TerrikRuntime::FontDecoration;
using Qelvo::TerrikRuntime::FontStyle;
using Qelvo::TerrikRuntime::FontWeight;

namespace {

// The lambda is called at once, while the constant is initialised, and hands SymbolImpl a factory
// for this type. The name has to stay equal to the one typeName() returns.
const bool textKindRegistered = [] {
    SymbolImpl::registerKind(QStringLiteral("textSymbol"), [] { return std::make_shared<TextSymbolImpl>(); });
    return true;
}();

} // namespace

TextSymbolImpl::TextSymbolImpl()
{
    // This only counts as a use of the constant; it does not run the registration.
    Q_UNUSED(textKindRegistered)
}

TextSymbolImpl::~TextSymbolImpl() = default;

QFont TextSymbolImpl::font() const
{
    QFont font;
    // An empty family leaves QFont's default one in place.
    if (!m_fontFamily.isEmpty())
        font.setFamily(m_fontFamily);
    const qreal size = TextStyle::boundedLength(m_size);
    // A pixel size must be above zero, so a size of 0, a negative one or NaN ends as 1; 8.4 rounds
    // to 8 and 5000 is held at 1024.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setBold(m_fontWeight == FontWeight::FontWeightBold);
    // A style that is neither italic nor oblique is drawn as normal.
    font.setStyle(m_fontStyle == FontStyle::FontStyleItalic
            ? QFont::StyleItalic
            : (m_fontStyle == FontStyle::FontStyleOblique ? QFont::StyleOblique : QFont::StyleNormal));
    // One enum value drives both flags, so a text is underlined or struck through, not both.
    font.setUnderline(m_fontDecoration == FontDecoration::FontDecorationUnderline);
    font.setStrikeOut(m_fontDecoration == FontDecoration::FontDecorationLineThrough);
    font.setKerning(m_kerningEnabled);
    return font;
}

// The full width of a square centred on the point that holds the text. A left-aligned, vertically
// centred box 40 wide and 12 high reaches 40 from the point, giving 80; halo 2 and outline 1 add
// 6, so the result is 86.
qreal TextSymbolImpl::markerExtent() const
{
    // An empty text paints nothing, but its box would still have the font's height.
    if (m_text.isEmpty())
        return 0;
    const TextStyle style = TextStyle::of(*this);
    const QRectF box = style.box(m_text);
    // Both widths count here even when their colours are invalid, so the extent can be larger than
    // what is painted.
    const qreal margin = 2 * (style.haloWidth + style.outlineWidth);
    // The box may sit off the point; the extent covers it from the point in every direction.
    const qreal reach
        = qMax(qMax(qAbs(box.left()), qAbs(box.right())), qMax(qAbs(box.top()), qAbs(box.bottom())));
    return 2 * reach + margin;
}

void TextSymbolImpl::drawMarker(QPainter &painter) const
{
    TextStyle::of(*this).paint(painter, m_text);
}

QString TextSymbolImpl::typeName() const
{
    return QStringLiteral("textSymbol");
}

// The current value goes in as the last argument or, for enums, the one before it, so members are
// read over the symbol's present state.
void TextSymbolImpl::readMembers(QJsonObject &json)
{
    MarkerSymbolImpl::readMembers(json);
    m_backgroundColor = JsonMembers::takeColor(json, QStringLiteral("backgroundColor"), m_backgroundColor);
    m_color = JsonMembers::takeColor(json, QStringLiteral("color"), m_color);
    m_fontDecoration = JsonMembers::takeEnum(json, QStringLiteral("fontDecoration"), m_fontDecoration, 3);
    // takeString() gets no current value to fall back on, so this test is what keeps the family
    // when the member is absent. The text below is read the same way.
    if (json.contains(QStringLiteral("fontFamily")))
        m_fontFamily = JsonMembers::takeString(json, QStringLiteral("fontFamily"));
    m_fontStyle = JsonMembers::takeEnum(json, QStringLiteral("fontStyle"), m_fontStyle, 3);
    m_fontWeight = JsonMembers::takeEnum(json, QStringLiteral("fontWeight"), m_fontWeight, 2);
    m_horizontalAlignment
        = JsonMembers::takeEnum(json, QStringLiteral("horizontalAlignment"), m_horizontalAlignment, 4);
    m_size = JsonMembers::takeNumber(json, QStringLiteral("size"), m_size);
    if (json.contains(QStringLiteral("text")))
        m_text = JsonMembers::takeString(json, QStringLiteral("text"));
    m_verticalAlignment
        = JsonMembers::takeEnum(json, QStringLiteral("verticalAlignment"), m_verticalAlignment, 4);
    m_outlineColor = JsonMembers::takeColor(json, QStringLiteral("outlineColor"), m_outlineColor);
    m_outlineWidth = JsonMembers::takeNumber(json, QStringLiteral("outlineWidth"), m_outlineWidth);
    m_haloColor = JsonMembers::takeColor(json, QStringLiteral("haloColor"), m_haloColor);
    m_haloWidth = JsonMembers::takeNumber(json, QStringLiteral("haloWidth"), m_haloWidth);
    m_kerningEnabled = JsonMembers::takeBool(json, QStringLiteral("kerningEnabled"), m_kerningEnabled);
}

// Uses the same names as readMembers(); a member added to one has to be added to the other or a
// round trip loses it. An empty family or text is still written, so the contains() tests find it
// on reading.
void TextSymbolImpl::writeMembers(QJsonObject &json) const
{
    MarkerSymbolImpl::writeMembers(json);
    JsonMembers::putColor(json, QStringLiteral("backgroundColor"), m_backgroundColor);
    JsonMembers::putColor(json, QStringLiteral("color"), m_color);
    JsonMembers::putEnum(json, QStringLiteral("fontDecoration"), m_fontDecoration);
    json.insert(QStringLiteral("fontFamily"), m_fontFamily);
    JsonMembers::putEnum(json, QStringLiteral("fontStyle"), m_fontStyle);
    JsonMembers::putEnum(json, QStringLiteral("fontWeight"), m_fontWeight);
    JsonMembers::putEnum(json, QStringLiteral("horizontalAlignment"), m_horizontalAlignment);
    JsonMembers::putNumber(json, QStringLiteral("size"), m_size);
    json.insert(QStringLiteral("text"), m_text);
    JsonMembers::putEnum(json, QStringLiteral("verticalAlignment"), m_verticalAlignment);
    JsonMembers::putColor(json, QStringLiteral("outlineColor"), m_outlineColor);
    JsonMembers::putNumber(json, QStringLiteral("outlineWidth"), m_outlineWidth);
    JsonMembers::putColor(json, QStringLiteral("haloColor"), m_haloColor);
    JsonMembers::putNumber(json, QStringLiteral("haloWidth"), m_haloWidth);
    JsonMembers::putBool(json, QStringLiteral("kerningEnabled"), m_kerningEnabled);
}

} // namespace QGVImpl
