#pragma once

#include "ObjectImpl.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace QGVImpl {

class FeatureTableImpl;
class FieldImpl;
class GeoElementImpl;
class PopupDefinitionImpl;
class PopupExpressionImpl;
class PopupFieldFormatImpl;
class PopupFieldImpl;
class SymbolImpl;

// One element described for display: its definition (the one set, else its table's, else one derived from
// its table), title and formatted values.
//
// Values are formatted in the system locale (QLocale()): null gives ""; a value of a coded value domain
// the code's name; text as is; integers without decimals; reals with the format's decimal places, or
// without a format at most 6 decimals with trailing zeros dropped; numbers grouped unless the format's
// useThousandsSeparator is false; dates in local time by the format's PopupDateFormat, else the locale's
// short date and time.
//
// A field named "expression:<name>" shows the definition's expression of that name, run in a script
// engine of the popup's own (PopupScript.h). A failed expression shows "" and emits errorOccurred with
// "Expression "<name>" failed: <reason>".
class PopupImpl : public ObjectImpl
{
    Q_OBJECT

public:
    PopupImpl();
    ~PopupImpl() override;

    std::shared_ptr<GeoElementImpl> geoElement() const { return m_geoElement; }
    void setGeoElement(const std::shared_ptr<GeoElementImpl> &element);
    // What was set, else the table's, else one derived from the table; null for an element of no table
    // without a definition set.
    std::shared_ptr<PopupDefinitionImpl> popupDefinition() const;
    void setPopupDefinition(const std::shared_ptr<PopupDefinitionImpl> &definition);

    QString title() const;
    // The feature layer's renderer's symbol for the element; null without a layer.
    std::shared_ptr<SymbolImpl> symbol() const;
    // The element's table; null for an element of no table.
    std::shared_ptr<FeatureTableImpl> featureTable() const;

    QString formattedValue(const PopupFieldImpl *field) const;
    // Each "{name}" replaced by the formatted value of that attribute (any case) or "{expression:x}" by the
    // expression's; an unknown name stays as written.
    QString substitute(const QString &text) const;

    // The value formatted for the column (null: by the value's own type) with the format (null: none).
    static QString formatValue(
        const QVariant &value, const FieldImpl *column, const PopupFieldFormatImpl *format);
    // The result of the definition's expression of that name: an invalid variant when it failed (reported).
    QVariant evaluateExpression(const QString &name) const;

    // The attribute values the popup formats: the element's, or a manager's edit buffer while it edits.
    void setValueOverride(const QVariantMap *values) { m_override = values; }

private:
    QVariant attributeValue(const QString &name, QString *actualName) const;
    QString formatted(const QString &fieldName, const PopupFieldFormatImpl *format) const;

    std::shared_ptr<GeoElementImpl> m_geoElement;
    std::shared_ptr<PopupDefinitionImpl> m_definition;
    mutable std::shared_ptr<PopupDefinitionImpl> m_derived;
    const QVariantMap *m_override = nullptr;
};

} // namespace QGVImpl
