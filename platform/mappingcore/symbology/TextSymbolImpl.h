#pragma once

#include "MarkerSymbolImpl.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace QGVImpl {

// A text drawn at a point. JSON type "textSymbol", members "backgroundColor", "color", "fontDecoration",
// "fontFamily", "fontStyle", "fontWeight", "horizontalAlignment", "size", "text", "verticalAlignment",
// "outlineColor", "outlineWidth", "haloColor", "haloWidth", "kerningEnabled" besides the marker's.
// Drawing: the text in the font (size in device-independent pixels), placed against the point by the two
// alignments (horizontal: the point is at the text's centre, left or right edge, justify counting as left;
// vertical: at the baseline, bottom, middle or top of the text box); first the background box (the text's
// box, when backgroundColor is valid), then the halo (a stroke of haloWidth around the glyphs' outline on
// each side, when haloWidth > 0), the glyphs filled with color, and an outline of outlineWidth around the
// background box. Angle and offsets are the marker's.
class TextSymbolImpl : public MarkerSymbolImpl
{
    Q_OBJECT

public:
    TextSymbolImpl();
    ~TextSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypeTextSymbol;
    }

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    Qelvo::TerrikRuntime::FontDecoration fontDecoration() const { return m_fontDecoration; }
    void setFontDecoration(Qelvo::TerrikRuntime::FontDecoration decoration) { m_fontDecoration = decoration; }
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &family) { m_fontFamily = family; }
    Qelvo::TerrikRuntime::FontStyle fontStyle() const { return m_fontStyle; }
    void setFontStyle(Qelvo::TerrikRuntime::FontStyle style) { m_fontStyle = style; }
    Qelvo::TerrikRuntime::FontWeight fontWeight() const { return m_fontWeight; }
    void setFontWeight(Qelvo::TerrikRuntime::FontWeight weight) { m_fontWeight = weight; }
    Qelvo::TerrikRuntime::HorizontalAlignment horizontalAlignment() const { return m_horizontalAlignment; }
    void setHorizontalAlignment(Qelvo::TerrikRuntime::HorizontalAlignment alignment)
    {
        m_horizontalAlignment = alignment;
    }
    float size() const { return m_size; }
    void setSize(float size) { m_size = size; }
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    Qelvo::TerrikRuntime::VerticalAlignment verticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(Qelvo::TerrikRuntime::VerticalAlignment alignment)
    {
        m_verticalAlignment = alignment;
    }
    QColor outlineColor() const { return m_outlineColor; }
    void setOutlineColor(const QColor &color) { m_outlineColor = color; }
    float outlineWidth() const { return m_outlineWidth; }
    void setOutlineWidth(float width) { m_outlineWidth = width; }
    QColor haloColor() const { return m_haloColor; }
    void setHaloColor(const QColor &color) { m_haloColor = color; }
    float haloWidth() const { return m_haloWidth; }
    void setHaloWidth(float width) { m_haloWidth = width; }
    bool kerningEnabled() const { return m_kerningEnabled; }
    void setKerningEnabled(bool enabled) { m_kerningEnabled = enabled; }

    // The font the text is drawn in.
    QFont font() const;

protected:
    void drawMarker(QPainter &painter) const override;
    qreal markerExtent() const override;
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    QColor m_backgroundColor;
    QColor m_color = Qt::black;
    Qelvo::TerrikRuntime::FontDecoration m_fontDecoration
        = Qelvo::TerrikRuntime::FontDecoration::FontDecorationNone;
    QString m_fontFamily;
    Qelvo::TerrikRuntime::FontStyle m_fontStyle = Qelvo::TerrikRuntime::FontStyle::FontStyleNormal;
    Qelvo::TerrikRuntime::FontWeight m_fontWeight = Qelvo::TerrikRuntime::FontWeight::FontWeightNormal;
    Qelvo::TerrikRuntime::HorizontalAlignment m_horizontalAlignment
        = Qelvo::TerrikRuntime::HorizontalAlignment::HorizontalAlignmentCenter;
    float m_size = 8.0f;
    QString m_text;
    Qelvo::TerrikRuntime::VerticalAlignment m_verticalAlignment
        = Qelvo::TerrikRuntime::VerticalAlignment::VerticalAlignmentMiddle;
    QColor m_outlineColor;
    float m_outlineWidth = 0.0f;
    QColor m_haloColor;
    float m_haloWidth = 0.0f;
    bool m_kerningEnabled = true;
};

} // namespace QGVImpl
