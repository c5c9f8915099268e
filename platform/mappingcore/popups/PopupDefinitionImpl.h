#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QString>

#include <memory>

namespace QGVImpl {

class FeatureTableImpl;
class GeoElementImpl;
class PopupExpressionImpl;
class PopupFieldImpl;
class PopupMediaImpl;
class PopupRelatedFeaturesDefinitionImpl;
class PopupSourceImpl;

// How a popup shows an element: its title and description, the fields in order, media and expressions,
// and what editing it allows. A new definition allows nothing and shows nothing.
//
// A definition derived from a feature table (setGeoElement of a table's feature, setPopupSource of a table
// or feature layer) has one field per attribute column in table order (geometry, blob, raster and XML
// columns left out), labelled by the alias or else the name, visible, editable when the column and the
// table are; the title "{<first text field>}", or the table's name without a text field; editing and
// deleting allowed when the table is editable, geometry editing when it also has a geometry. The
// derivation reads the table as it is at the call: a table that has not loaded gives no fields.
class PopupDefinitionImpl : public ObjectImpl
{
    Q_OBJECT

public:
    PopupDefinitionImpl();
    ~PopupDefinitionImpl() override;

    // A definition derived from the table as above.
    static std::shared_ptr<PopupDefinitionImpl> fromTable(const FeatureTableImpl &table);

    bool deleteAllowed() const { return m_deleteAllowed; }
    void setDeleteAllowed(bool allowed) { m_deleteAllowed = allowed; }
    bool editingAllowed() const { return m_editingAllowed; }
    void setEditingAllowed(bool allowed) { m_editingAllowed = allowed; }
    bool editGeometryAllowed() const { return m_editGeometryAllowed; }
    void setEditGeometryAllowed(bool allowed) { m_editGeometryAllowed = allowed; }
    bool showAttachments() const { return m_showAttachments; }
    void setShowAttachments(bool show) { m_showAttachments = show; }
    bool showEditSummary() const { return m_showEditSummary; }
    void setShowEditSummary(bool show) { m_showEditSummary = show; }
    bool showRelatedRecords() const { return m_showRelatedRecords; }
    void setShowRelatedRecords(bool show) { m_showRelatedRecords = show; }
    QString description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    QList<std::shared_ptr<PopupFieldImpl>> fields() const { return m_fields; }
    void setFields(const QList<std::shared_ptr<PopupFieldImpl>> &fields) { m_fields = fields; }
    void appendField(const std::shared_ptr<PopupFieldImpl> &field) { m_fields.append(field); }
    QList<std::shared_ptr<PopupMediaImpl>> media() const { return m_media; }
    void setMedia(const QList<std::shared_ptr<PopupMediaImpl>> &media) { m_media = media; }
    void appendMedia(const std::shared_ptr<PopupMediaImpl> &media) { m_media.append(media); }
    QList<std::shared_ptr<PopupExpressionImpl>> expressions() const { return m_expressions; }
    void setExpressions(const QList<std::shared_ptr<PopupExpressionImpl>> &expressions)
    {
        m_expressions = expressions;
    }
    void appendExpression(const std::shared_ptr<PopupExpressionImpl> &expression)
    {
        m_expressions.append(expression);
    }

    std::shared_ptr<PopupRelatedFeaturesDefinitionImpl> relatedFeaturesDefinition() const
    {
        return m_relatedFeaturesDefinition;
    }
    void setRelatedFeaturesDefinition(const std::shared_ptr<PopupRelatedFeaturesDefinitionImpl> &definition)
    {
        m_relatedFeaturesDefinition = definition;
    }

    // The field of that name (any case); null for none.
    std::shared_ptr<PopupFieldImpl> field(const QString &fieldName) const;
    // The expression of that name; null for none.
    std::shared_ptr<PopupExpressionImpl> expression(const QString &name) const;

    // Derive from the element's table; an element of no table (a graphic) leaves the definition as it is.
    void setGeoElement(const std::shared_ptr<GeoElementImpl> &element);
    // Derive from the source's table (a table, or a feature layer's table).
    void setPopupSource(const PopupSourceImpl *source);

private:
    void deriveFrom(const FeatureTableImpl &table);

    bool m_deleteAllowed = false;
    bool m_editingAllowed = false;
    bool m_editGeometryAllowed = false;
    bool m_showAttachments = false;
    bool m_showEditSummary = false;
    bool m_showRelatedRecords = false;
    QString m_description;
    QString m_title;
    QList<std::shared_ptr<PopupFieldImpl>> m_fields;
    QList<std::shared_ptr<PopupMediaImpl>> m_media;
    QList<std::shared_ptr<PopupExpressionImpl>> m_expressions;
    std::shared_ptr<PopupRelatedFeaturesDefinitionImpl> m_relatedFeaturesDefinition;
};

} // namespace QGVImpl
