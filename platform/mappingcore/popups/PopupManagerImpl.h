#pragma once

#include "ObjectImpl.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {

class DomainImpl;
class ErrorImpl;
class FeatureImpl;
class FeatureTemplateImpl;
class FeatureTypeImpl;
class FieldImpl;
class GeometryBuilderImpl;
class PopupAttachmentManagerImpl;
class PopupFieldImpl;
class PopupImpl;
class SymbolImpl;

// What a popup view shows of one popup, and the edit of its feature's attributes.
//
// Displayed fields are the definition's visible ones, editable fields the visible and editable ones of a
// feature whose definition allows editing. Editing keeps an edit buffer of the attributes: startEditing
// copies them (false when editing is not allowed or already running); updateValue converts a value to the
// field's type and keeps it, or answers why not, and the answer stays the field's validation error until a
// valid value replaces it: 11001 null where the field is not nullable, 11002 a value that does not
// convert, lies outside a range domain or is no code of a coded value domain, 11003 text longer than the
// field's length, 11000 a popup without a feature of a table.
// When geometry editing is allowed, startEditing asks for a geometry builder (geometryBuilderRequired,
// emitted while the edit has begun, so a handler may set one at once) unless one is set. finishEditing
// refuses while a field is invalid (editingCompleted with that error, still editing), else writes the buffer
// through the table's updateFeature and ends the edit with editingCompleted. Every completion is queued.
class PopupManagerImpl : public ObjectImpl
{
    Q_OBJECT

public:
    enum ErrorCode {
        ErrorInvalidGeoElement = 11000,
        ErrorNullNotAllowed = 11001,
        ErrorValueOutOfRange = 11002,
        ErrorExceedsMaxLength = 11003
    };

    explicit PopupManagerImpl(const std::shared_ptr<PopupImpl> &popup);
    ~PopupManagerImpl() override;

    std::shared_ptr<PopupImpl> popup() const { return m_popup; }
    QList<std::shared_ptr<PopupFieldImpl>> displayedFields() const;
    QList<std::shared_ptr<PopupFieldImpl>> editableFields() const;
    std::shared_ptr<PopupFieldImpl> fieldByName(const QString &name) const;
    // Feature types and attachments come with the Terrik tables; other features (a GeoPackage's) have
    // neither. The attachment manager is made at the first ask, for a feature whose table has attachments.
    QList<std::shared_ptr<FeatureTypeImpl>> featureTypes() const;
    std::shared_ptr<PopupAttachmentManagerImpl> attachmentManager() const;

    QString title() const;
    QString customHtmlDescription() const;
    QString editSummary() const { return QString(); }
    std::shared_ptr<SymbolImpl> symbol() const;
    QString substitute(const QString &text) const;

    bool isEditingAllowed() const;
    bool isEditGeometryAllowed() const;
    bool isDeleteAllowed() const;
    bool isShowEditSummary() const;
    bool isShowCustomHtmlDescription() const { return !customHtmlDescription().isEmpty(); }
    bool isShowMedia() const;
    bool isShowAttachments() const;
    bool isEditing() const { return m_editing; }
    bool isGeoElementValid() const;

    // The builder the geometry is edited in. While editing (or when editing starts) it holds the feature's
    // geometry; finishEditing writes its sketch back, refusing one that makes no valid geometry.
    std::shared_ptr<GeometryBuilderImpl> editingGeometryBuilder() const { return m_builder; }
    void setEditingGeometryBuilder(const std::shared_ptr<GeometryBuilderImpl> &builder);

    bool startEditing();
    void finishEditing();
    void cancelEditing();
    std::shared_ptr<ErrorImpl> updateValue(const QVariant &value, const PopupFieldImpl *field);
    // ResetToDefaults (0): every editable field, null where the template has none; KeepValues (1): only null
    // or invalid fields.
    std::shared_ptr<ErrorImpl> updateValue(const FeatureTemplateImpl *featureTemplate, int changeMode);
    bool doesChangeRequireNotification(const FeatureTemplateImpl *) const { return false; }

    QString formattedValue(const PopupFieldImpl *field) const;
    QVariant fieldValue(const PopupFieldImpl *field) const;
    int fieldType(const PopupFieldImpl *field) const;
    std::shared_ptr<DomainImpl> domain(const PopupFieldImpl *field) const;
    int maxLength(const PopupFieldImpl *field) const;
    bool isNullable(const PopupFieldImpl *field) const;
    bool isFeatureType(const PopupFieldImpl *) const { return false; }
    std::shared_ptr<ErrorImpl> validationError(const PopupFieldImpl *field) const;
    QString rangeDomainValidationText(const PopupFieldImpl *field) const;
    QString fieldLabel(const PopupFieldImpl *field) const;

signals:
    void geoElementValidChanged();
    void featureTypeChanged();
    void editingChanged();
    void geometryBuilderRequired();
    void editingCompleted(const std::shared_ptr<QGVImpl::ErrorImpl> &error);

private:
    std::shared_ptr<FeatureImpl> feature() const;
    std::shared_ptr<FieldImpl> column(const PopupFieldImpl *field) const;
    // The value converted to the column's type in *converted, or the error.
    std::shared_ptr<ErrorImpl> convert(
        const QVariant &value, const FieldImpl &column, QVariant *converted) const;
    void complete(const std::shared_ptr<ErrorImpl> &error);

    std::shared_ptr<PopupImpl> m_popup;
    mutable std::shared_ptr<PopupAttachmentManagerImpl> m_attachmentManager;
    std::shared_ptr<GeometryBuilderImpl> m_builder;
    bool m_editing = false;
    bool m_finishing = false;
    QVariantMap m_buffer;
    // By the column's lower-case name.
    QHash<QString, std::shared_ptr<ErrorImpl>> m_errors;
};

} // namespace QGVImpl
