/*
 * Builds a popup's definition from a feature table and looks up its parts by name. fromTable,
 * setGeoElement and setPopupSource lead to deriveFrom when there is a table, and that replaces the
 * fields, the title and the three editing flags. Description, media, expressions and the show
 * flags are left alone. A title or fields set by hand must therefore be set after the derivation,
 * or they are lost.
 */
#include "PopupDefinitionImpl.h"

#include "FeatureImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureTableImpl.h"
#include "FieldImpl.h"
#include "PopupFieldImpl.h"
#include "PopupSourceImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::FieldType;

PopupDefinitionImpl::PopupDefinitionImpl() = default;
PopupDefinitionImpl::~PopupDefinitionImpl() = default;

std::shared_ptr<PopupDefinitionImpl> PopupDefinitionImpl::fromTable(const FeatureTableImpl &table)
{
    auto definition = std::make_shared<PopupDefinitionImpl>();
    definition->deriveFrom(table);
    return definition;
}

std::shared_ptr<PopupFieldImpl> PopupDefinitionImpl::field(const QString &fieldName) const
{
    for (const auto &field : m_fields) {
        // Null entries in the list are passed over; of names differing in case alone, the first
        // wins.
        if (field && field->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return field;
    }
    return nullptr;
}

std::shared_ptr<PopupExpressionImpl> PopupDefinitionImpl::expression(const QString &name) const
{
    for (const auto &expression : m_expressions) {
        if (expression && expression->name() == name)
            return expression;
    }
    return nullptr;
}

void PopupDefinitionImpl::setGeoElement(const std::shared_ptr<GeoElementImpl> &element)
{
    const auto feature = std::dynamic_pointer_cast<FeatureImpl>(element);
    const auto table = feature ? feature->featureTable() : nullptr;
    if (table)
        deriveFrom(*table);
}

void PopupDefinitionImpl::setPopupSource(const PopupSourceImpl *source)
{
    // A null source or one of another kind matches neither cast and changes nothing.
    if (const auto *table = dynamic_cast<const FeatureTableImpl *>(source)) {
        deriveFrom(*table);
    } else if (const auto *layer = dynamic_cast<const FeatureLayerImpl *>(source)) {
        if (const auto layerTable = layer->featureTable())
            deriveFrom(*layerTable);
    }
}

void PopupDefinitionImpl::deriveFrom(const FeatureTableImpl &table)
{
    m_fields.clear();
    QString firstText;
    for (const auto &column : table.fields()) {
        switch (column->fieldType()) {
        case FieldType::FieldTypeGeometry:
        case FieldType::FieldTypeBlob:
        case FieldType::FieldTypeRaster:
        case FieldType::FieldTypeXml:
            // This goes on to the next column, so these kinds get no field and cannot supply the
            // title.
            continue;
        default:
            break;
        }
        auto field = std::make_shared<PopupFieldImpl>();
        field->setFieldName(column->name());
        field->setLabel(column->alias().isEmpty() ? column->name() : column->alias());
        field->setVisible(true);
        field->setEditable(column->editable() && table.editable());
        m_fields.append(field);
        if (firstText.isEmpty() && column->fieldType() == FieldType::FieldTypeText)
            firstText = column->name();
    }
    // The title uses the column's name, not its alias. Columns OBJECTID (integer), NAME and CITY
    // (both text) give {NAME}; without a text column the table's name is used without braces.
    m_title = firstText.isEmpty() ? table.tableName() : QLatin1Char('{') + firstText + QLatin1Char('}');
    m_editingAllowed = table.editable();
    m_deleteAllowed = table.editable();
    m_editGeometryAllowed = table.canEditGeometry();
}

} // namespace QGVImpl
