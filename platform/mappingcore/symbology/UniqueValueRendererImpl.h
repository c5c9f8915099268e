#pragma once

#include "List.h"
#include "ObjectImpl.h"
#include "RendererImpl.h"

#include <QJsonObject>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace QGVImpl {

class SymbolImpl;

// One entry of a unique value renderer: the values it matches, in the renderer's field order, and its
// symbol. JSON: "description", "label", "values" (an array) and the symbol's own JSON object as "symbol";
// other members are kept as unknown JSON.
class UniqueValueImpl : public ObjectImpl
{
    Q_OBJECT

public:
    UniqueValueImpl();
    ~UniqueValueImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<UniqueValueImpl> fromJson(const QString &json);
    QJsonObject toJsonObject() const;
    QString toJson() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    // Same content; false for null.
    bool operator==(const std::shared_ptr<UniqueValueImpl> &other) const;
    // A deep copy, its symbol included.
    std::shared_ptr<UniqueValueImpl> clone() const;

    QString description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    std::shared_ptr<SymbolImpl> symbol() const { return m_symbol; }
    void setSymbol(const std::shared_ptr<SymbolImpl> &symbol) { m_symbol = symbol; }
    QVariantList values() const { return m_values; }
    void setValues(const QVariantList &values) { m_values = values; }

    // Whether the feature's values of the fields match: compared as text, one by one; a null value on
    // either side matches nothing, and so does a count that differs from the field count.
    bool matches(const QVariantList &featureValues) const;

private:
    friend class UniqueValueRendererImpl;
    void read(QJsonObject json);

    QString m_description;
    QString m_label;
    std::shared_ptr<SymbolImpl> m_symbol;
    QVariantList m_values;
    QJsonObject m_unknownJson;
};

class UniqueValueListImpl : public ObjectImpl, public List<UniqueValueImpl>
{
    Q_OBJECT

public:
    UniqueValueListImpl();
    ~UniqueValueListImpl() override;

signals:
    void uniqueValueAdded(int index);
    void uniqueValueRemoved(int index);

protected:
    void elementAdded(int index) override { emit uniqueValueAdded(index); }
    void elementRemoved(int index) override { emit uniqueValueRemoved(index); }
};

// Picks a feature's symbol by the values of its fields: the first entry, in list order, whose values equal
// the feature's values of fieldNames (see UniqueValueImpl::matches), else the default symbol. JSON: "type"
// "uniqueValue", "fieldNames" (array), "defaultLabel", "defaultSymbol" and "uniqueValueInfos" (the entries'
// JSON objects).
class UniqueValueRendererImpl : public RendererImpl
{
    Q_OBJECT

public:
    UniqueValueRendererImpl();
    ~UniqueValueRendererImpl() override;

    static QString kindName();

    Qelvo::TerrikRuntime::RendererType rendererType() const override
    {
        return Qelvo::TerrikRuntime::RendererType::RendererTypeUniqueValueRenderer;
    }

    std::shared_ptr<SymbolImpl> symbol(const std::shared_ptr<FeatureImpl> &feature) const override;

    QString defaultLabel() const { return m_defaultLabel; }
    void setDefaultLabel(const QString &label) { m_defaultLabel = label; }
    std::shared_ptr<SymbolImpl> defaultSymbol() const { return m_defaultSymbol; }
    void setDefaultSymbol(const std::shared_ptr<SymbolImpl> &symbol) { m_defaultSymbol = symbol; }
    QStringList fieldNames() const { return m_fieldNames; }
    void setFieldNames(const QStringList &names) { m_fieldNames = names; }
    // Never null: entries are edited in place.
    std::shared_ptr<UniqueValueListImpl> uniqueValues() const { return m_uniqueValues; }

protected:
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    QString m_defaultLabel;
    std::shared_ptr<SymbolImpl> m_defaultSymbol;
    QStringList m_fieldNames;
    std::shared_ptr<UniqueValueListImpl> m_uniqueValues;
};

} // namespace QGVImpl
