#include "TextSymbolImpl.h"

#include "JsonMembers.h"
#include "SwatchPainting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::FontDecoration;
using Qelvo::TerrikRuntime::FontStyle;
using Qelvo::TerrikRuntime::FontWeight;
using Qelvo::TerrikRuntime::HorizontalAlignment;
using Qelvo::TerrikRuntime::VerticalAlignment;

namespace {

const bool textKindRegistered = [] {
    SymbolImpl::registerKind(QStringLiteral("textSymbol"), [] { return std::make_shared<TextSymbolImpl>(); });
    return true;
}();

// Sizes beyond any sensible text are drawn at this size, so a symbol cannot make the painter allocate
// without bound.
constexpr qreal TextLargestSize = 1024;

qreal textLength(float value)
{
    return std::isfinite(value) && value > 0 ? qMin(qreal(value), TextLargestSize) : 0;
}

} // namespace

TextSymbolImpl::TextSymbolImpl()
{
    Q_UNUSED(textKindRegistered)
}

TextSymbolImpl::~TextSymbolImpl() = default;

QFont TextSymbolImpl::font() const
{
    QFont font;
    if (!m_fontFamily.isEmpty())
        font.setFamily(m_fontFamily);
    const qreal size = textLength(m_size);
    font.setPixelSize(qMax(1, qRound(size)));
    font.setBold(m_fontWeight == FontWeight::FontWeightBold);
    font.setStyle(m_fontStyle == FontStyle::FontStyleItalic
            ? QFont::StyleItalic
            : (m_fontStyle == FontStyle::FontStyleOblique ? QFont::StyleOblique : QFont::StyleNormal));
    font.setUnderline(m_fontDecoration == FontDecoration::FontDecorationUnderline);
    font.setStrikeOut(m_fontDecoration == FontDecoration::FontDecorationLineThrough);
    font.setKerning(m_kerningEnabled);
    return font;
}

QRectF TextSymbolImpl::textBox() const
{
    const QFontMetricsF metrics(font());
    const qreal width = metrics.horizontalAdvance(m_text);
    const qreal ascent = metrics.ascent();
    const qreal height = metrics.height();
    qreal left = -width / 2;
    switch (m_horizontalAlignment) {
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
    switch (m_verticalAlignment) {
    case VerticalAlignment::VerticalAlignmentBaseline:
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

qreal TextSymbolImpl::markerExtent() const
{
    if (m_text.isEmpty())
        return 0;
    const QRectF box = textBox();
    const qreal margin = 2 * (textLength(m_haloWidth) + textLength(m_outlineWidth));
    // The box may sit off the point; the extent covers it from the point in every direction.
    const qreal reach
        = qMax(qMax(qAbs(box.left()), qAbs(box.right())), qMax(qAbs(box.top()), qAbs(box.bottom())));
    return 2 * reach + margin;
}

void TextSymbolImpl::drawMarker(QPainter &painter) const
{
    if (m_text.isEmpty())
        return;
    const QFont textFont = font();
    const QRectF box = textBox();
    const QFontMetricsF metrics(textFont);
    if (m_backgroundColor.isValid())
        painter.fillRect(box, m_backgroundColor);

    QPainterPath glyphs;
    glyphs.addText(QPointF(box.left(), box.top() + metrics.ascent()), textFont, m_text);
    const qreal halo = textLength(m_haloWidth);
    if (halo > 0 && m_haloColor.isValid()) {
        QPainterPathStroker stroker;
        stroker.setWidth(2 * halo);
        stroker.setJoinStyle(Qt::RoundJoin);
        painter.fillPath(stroker.createStroke(glyphs).united(glyphs), m_haloColor);
    }
    if (m_color.isValid())
        painter.fillPath(glyphs, m_color);
    const qreal outline = textLength(m_outlineWidth);
    if (outline > 0 && m_outlineColor.isValid()) {
        painter.setPen(QPen(m_outlineColor, outline));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
}

QString TextSymbolImpl::typeName() const
{
    return QStringLiteral("textSymbol");
}

void TextSymbolImpl::readMembers(QJsonObject &json)
{
    MarkerSymbolImpl::readMembers(json);
    m_backgroundColor = JsonMembers::takeColor(json, QStringLiteral("backgroundColor"), m_backgroundColor);
    m_color = JsonMembers::takeColor(json, QStringLiteral("color"), m_color);
    m_fontDecoration = JsonMembers::takeEnum(json, QStringLiteral("fontDecoration"), m_fontDecoration, 3);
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
