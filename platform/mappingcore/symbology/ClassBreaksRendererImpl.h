#pragma once

#include "List.h"
#include "ObjectImpl.h"
#include "RendererImpl.h"

#include <QJsonObject>
#include <QString>

#include <cmath>
#include <memory>

namespace QGVImpl {

class SymbolImpl;

// One break of a class breaks renderer: the closed range [minValue, maxValue] and its symbol. JSON:
// "description", "label", "classMinValue", "classMaxValue" and the symbol's JSON object as "symbol"; other
// members are kept as unknown JSON.
class ClassBreakImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ClassBreakImpl();
    ~ClassBreakImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<ClassBreakImpl> fromJson(const QString &json);
    QJsonObject toJsonObject() const;
    QString toJson() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    bool operator==(const std::shared_ptr<ClassBreakImpl> &other) const;
    std::shared_ptr<ClassBreakImpl> clone() const;

    QString description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }
    std::shared_ptr<SymbolImpl> symbol() const { return m_symbol; }
    void setSymbol(const std::shared_ptr<SymbolImpl> &symbol) { m_symbol = symbol; }

    // minValue <= value <= maxValue; a NaN anywhere holds nothing.
    bool holds(double value) const { return m_minValue <= value && value <= m_maxValue; }

private:
    friend class ClassBreaksRendererImpl;
    void read(QJsonObject json);

    QString m_description;
    QString m_label;
    double m_minValue = std::nan("");
    double m_maxValue = std::nan("");
    std::shared_ptr<SymbolImpl> m_symbol;
    QJsonObject m_unknownJson;
};

class ClassBreakListImpl : public ObjectImpl, public List<ClassBreakImpl>
{
    Q_OBJECT

public:
    ClassBreakListImpl();
    ~ClassBreakListImpl() override;

signals:
    void classBreakAdded(int index);
    void classBreakRemoved(int index);

protected:
    void elementAdded(int index) override { emit classBreakAdded(index); }
    void elementRemoved(int index) override { emit classBreakRemoved(index); }
};

// Picks a feature's symbol by the number in one field. The value v of fieldName is normalised: by field,
// divided by the value of normalizationField; by log, log10(v); by percent of total,
// 100 * v / normalizationTotal. The first break in list order that holds the result gives the symbol, else
// the default symbol (also for a value that is no number, a null, or a division that gives no number).
// JSON: "type" "classBreaks", "field", "minValue", "normalizationField", "normalizationTotal",
// "normalizationType" (the enumeration's number), "defaultLabel", "defaultSymbol", "backgroundFillSymbol",
// "classificationMethod" and "classBreakInfos".
class ClassBreaksRendererImpl : public RendererImpl
{
    Q_OBJECT

public:
    ClassBreaksRendererImpl();
    ~ClassBreaksRendererImpl() override;

    static QString kindName();

    Qelvo::TerrikRuntime::RendererType rendererType() const override
    {
        return Qelvo::TerrikRuntime::RendererType::RendererTypeClassBreaksRenderer;
    }

    std::shared_ptr<SymbolImpl> symbol(const std::shared_ptr<FeatureImpl> &feature) const override;
    // The normalised value of a field value (see the class); NaN when there is none.
    double normalized(const QVariant &value, const QVariant &normalizationValue) const;

    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name) { m_fieldName = name; }
    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    QString normalizationField() const { return m_normalizationField; }
    void setNormalizationField(const QString &name) { m_normalizationField = name; }
    double normalizationTotal() const { return m_normalizationTotal; }
    void setNormalizationTotal(double total) { m_normalizationTotal = total; }
    Qelvo::TerrikRuntime::RendererNormalizationType normalizationType() const { return m_normalizationType; }
    void setNormalizationType(Qelvo::TerrikRuntime::RendererNormalizationType type);
    QString defaultLabel() const { return m_defaultLabel; }
    void setDefaultLabel(const QString &label) { m_defaultLabel = label; }
    std::shared_ptr<SymbolImpl> defaultSymbol() const { return m_defaultSymbol; }
    void setDefaultSymbol(const std::shared_ptr<SymbolImpl> &symbol) { m_defaultSymbol = symbol; }
    std::shared_ptr<SymbolImpl> backgroundFillSymbol() const { return m_backgroundFillSymbol; }
    void setBackgroundFillSymbol(const std::shared_ptr<SymbolImpl> &symbol)
    {
        m_backgroundFillSymbol = symbol;
    }
    Qelvo::TerrikRuntime::RendererClassificationMethod classificationMethod() const
    {
        return m_classificationMethod;
    }
    // Never null.
    std::shared_ptr<ClassBreakListImpl> classBreaks() const { return m_classBreaks; }

protected:
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    QString m_fieldName;
    double m_minValue = std::nan("");
    QString m_normalizationField;
    double m_normalizationTotal = std::nan("");
    Qelvo::TerrikRuntime::RendererNormalizationType m_normalizationType
        = Qelvo::TerrikRuntime::RendererNormalizationType::RendererNormalizationTypeNone;
    QString m_defaultLabel;
    std::shared_ptr<SymbolImpl> m_defaultSymbol;
    std::shared_ptr<SymbolImpl> m_backgroundFillSymbol;
    Qelvo::TerrikRuntime::RendererClassificationMethod m_classificationMethod
        = Qelvo::TerrikRuntime::RendererClassificationMethod::RendererClassificationMethodManual;
    std::shared_ptr<ClassBreakListImpl> m_classBreaks;
};

} // namespace QGVImpl
