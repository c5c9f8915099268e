#pragma once

#include "RendererImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

class SymbolImpl;

// Draws every feature with one symbol. JSON: "type" "simple", "description", "label" and the symbol's own
// JSON object as "symbol".
class SimpleRendererImpl : public RendererImpl
{
    Q_OBJECT

public:
    SimpleRendererImpl();
    ~SimpleRendererImpl() override;

    static QString kindName();

    Qelvo::TerrikRuntime::RendererType rendererType() const override
    {
        return Qelvo::TerrikRuntime::RendererType::RendererTypeSimpleRenderer;
    }

    // Its symbol for any feature; null for a null feature.
    std::shared_ptr<SymbolImpl> symbol(const std::shared_ptr<FeatureImpl> &feature) const override;

    QString description() const { return m_description; }
    void setDescription(const QString &description);
    QString label() const { return m_label; }
    void setLabel(const QString &label);
    // Null for none; a set symbol is shared, not copied, so later changes to it show here.
    std::shared_ptr<SymbolImpl> symbol() const { return m_symbol; }
    void setSymbol(const std::shared_ptr<SymbolImpl> &symbol);

signals:
    void descriptionChanged();
    void labelChanged();
    void symbolChanged();

protected:
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    QString m_description;
    QString m_label;
    std::shared_ptr<SymbolImpl> m_symbol;
};

} // namespace QGVImpl
