/*
 * Turns a fill style into one of Qt's brush patterns and stores the style in JSON as a number. A
 * static initializer registers the factory under the same name that typeName returns; the two must
 * stay equal, or written symbols would not find their way back to this class. Reading and writing
 * run the base fill's part first, then add the style.
 */
#include "SimpleFillSymbolImpl.h"

#include "JsonMembers.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::SimpleFillSymbolStyle;

namespace {

constexpr int FillStyleCount = 8;

// Runs during static initialization, before any symbol is made here; the returned true only gives
// the constant a value.
const bool fillKindRegistered = [] {
    SymbolImpl::registerKind(
        QStringLiteral("simpleFillSymbol"), [] { return std::make_shared<SimpleFillSymbolImpl>(); });
    return true;
}();

} // namespace

SimpleFillSymbolImpl::SimpleFillSymbolImpl()
{
    Q_UNUSED(fillKindRegistered)
}

SimpleFillSymbolImpl::~SimpleFillSymbolImpl() = default;

void SimpleFillSymbolImpl::setStyle(SimpleFillSymbolStyle style)
{
    // Styles 0 to 7 are stored; for anything else the symbol keeps its current style.
    if (int(style) >= 0 && int(style) < FillStyleCount)
        m_style = style;
}

Qt::BrushStyle SimpleFillSymbolImpl::brushStyle() const
{
    switch (m_style) {
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleBackwardDiagonal:
        return Qt::BDiagPattern;
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleCross:
        return Qt::CrossPattern;
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleDiagonalCross:
        return Qt::DiagCrossPattern;
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleForwardDiagonal:
        return Qt::FDiagPattern;
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleHorizontal:
        return Qt::HorPattern;
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleNull:
        return Qt::NoBrush;
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleVertical:
        return Qt::VerPattern;
    // Solid leaves the switch and shares the final return. There is no default label, so a
    // compiler can warn when a new style has no case.
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleSolid:
        break;
    }
    return Qt::SolidPattern;
}

QString SimpleFillSymbolImpl::typeName() const
{
    return QStringLiteral("simpleFillSymbol");
}

void SimpleFillSymbolImpl::readMembers(QJsonObject &json)
{
    FillSymbolImpl::readMembers(json);
    // The current style is the fallback, which for a newly made symbol is solid.
    m_style = SimpleFillSymbolStyle(
        JsonMembers::takeEnum(json, QStringLiteral("style"), int(m_style), FillStyleCount));
}

void SimpleFillSymbolImpl::writeMembers(QJsonObject &json) const
{
    FillSymbolImpl::writeMembers(json);
    JsonMembers::putEnum(json, QStringLiteral("style"), int(m_style));
}

} // namespace QGVImpl
