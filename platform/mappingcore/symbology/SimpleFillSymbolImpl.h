#pragma once

#include "FillSymbolImpl.h"

namespace QGVImpl {

// An area filled with one of Qt's brush patterns. JSON type "simpleFillSymbol", member "style"
// besides the fill's.
class SimpleFillSymbolImpl : public FillSymbolImpl
{
    Q_OBJECT

public:
    SimpleFillSymbolImpl();
    ~SimpleFillSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypeSimpleFillSymbol;
    }

    Qelvo::TerrikRuntime::SimpleFillSymbolStyle style() const { return m_style; }
    // A value the enumeration does not have is refused.
    void setStyle(Qelvo::TerrikRuntime::SimpleFillSymbolStyle style);

protected:
    Qt::BrushStyle brushStyle() const override;
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    Qelvo::TerrikRuntime::SimpleFillSymbolStyle m_style
        = Qelvo::TerrikRuntime::SimpleFillSymbolStyle::SimpleFillSymbolStyleSolid;
};

} // namespace QGVImpl
