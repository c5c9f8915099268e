/*
 * Declares the object through which a popup view in QML reads and edits a popup, in front of an
 * implementation object held in m_impl. State is read through properties, which bindings follow by
 * their change signals; questions that need an argument, such as the value or label of one field,
 * are invokable methods. An edit runs from startEditing through the update methods to
 * finishEditingAsync or cancelEditing. Finishing returns nothing, so its outcome arrives later in
 * onEditingCompleted, and the view learns of it from signals and the editingError property.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class ErrorImpl;
class FeatureTypeImpl;
class PopupManagerImpl;
} // namespace QGVImpl

class QmlDomain;
class QmlError;
class QmlFeatureTemplate;
class QmlFeatureType;
class QmlGeometryBuilder;
class QmlPopup;
class QmlPopupAttachmentManager;
class QmlPopupAttributeListModel;
class QmlPopupField;
class QmlSymbol;

// What a popup view talks to ("PopupManager"): given one popup for its whole life, it offers what the view
// shows and the edit of the popup's feature. Until the popup comes, a placeholder over no popup answers.
// Features without attachments (a GeoPackage's) give no attachment manager: it reads null for them.
class QmlPopupManager : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlPopup *popup READ popup WRITE setPopup NOTIFY popupChanged)
    Q_PROPERTY(
        QmlPopupAttachmentManager *attachmentMananger READ attachmentManager NOTIFY attachmentManangerChanged)
    Q_PROPERTY(QmlPopupAttachmentManager *attachmentManager READ attachmentManager NOTIFY
            attachmentManagerChanged REVISION 1)
    Q_PROPERTY(QmlPopupAttributeListModel *displayedFields READ displayedFields NOTIFY displayedFieldsChanged)
    Q_PROPERTY(QmlPopupAttributeListModel *editableFields READ editableFields NOTIFY editableFieldsChanged)
    Q_PROPERTY(QQmlListProperty<QmlFeatureType> featureTypes READ featureTypes NOTIFY featureTypesChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString customHtmlDescription READ customHtmlDescription NOTIFY customHtmlDescriptionChanged)
    Q_PROPERTY(QString editSummary READ editSummary NOTIFY editSummaryChanged)
    Q_PROPERTY(QmlSymbol *symbol READ symbol NOTIFY symbolChanged)
    Q_PROPERTY(QmlGeometryBuilder *editingGeometryBuilder READ editingGeometryBuilder WRITE
            setEditingGeometryBuilder NOTIFY editingGeometryBuilderChanged)
    Q_PROPERTY(QmlError *editingError READ editingError NOTIFY editingErrorChanged)
    Q_PROPERTY(bool editingAllowed READ editingAllowed NOTIFY editingAllowedChanged)
    Q_PROPERTY(bool editGeometryAllowed READ editGeometryAllowed NOTIFY editGeometryAllowedChanged)
    Q_PROPERTY(bool deleteAllowed READ deleteAllowed NOTIFY deleteAllowedChanged)
    Q_PROPERTY(bool showEditSummary READ showEditSummary NOTIFY showEditSummaryChanged)
    Q_PROPERTY(
        bool showCustomHtmlDescription READ showCustomHtmlDescription NOTIFY showCustomHtmlDescriptionChanged)
    Q_PROPERTY(bool showMedia READ showMedia NOTIFY showMediaChanged)
    Q_PROPERTY(bool showAttachments READ showAttachments NOTIFY showAttachmentsChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
    Q_PROPERTY(bool geoElementValid READ geoElementValid NOTIFY geoElementValidChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // Q_INVOKABLE puts the constructor in the meta-object, so an instance can also be made through
    // QMetaObject::newInstance.
    Q_INVOKABLE explicit QmlPopupManager(QObject *parent = nullptr);
    ~QmlPopupManager() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The raw pointers are borrowed and stay valid only while some shared_ptr holds the object; a
    // caller that keeps the implementation longer takes the shared_ptr of rtPopupManagerImplSP
    // instead.
    QGVImpl::PopupManagerImpl *rtPopupManagerImpl() { return m_impl.get(); }
    const QGVImpl::PopupManagerImpl *rtPopupManagerImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PopupManagerImpl> rtPopupManagerImplSP() const { return m_impl; }

    QmlPopup *popup() const;
    void setPopup(QmlPopup *popup);
    QmlPopupAttachmentManager *attachmentManager();
    QmlPopupAttributeListModel *displayedFields();
    QmlPopupAttributeListModel *editableFields();
    // A QQmlListProperty carries an object, a data pointer and callbacks but no elements, so what
    // it shows must live elsewhere for as long as script uses the list.
    QQmlListProperty<QmlFeatureType> featureTypes();
    QmlGeometryBuilder *editingGeometryBuilder() const;
    void setEditingGeometryBuilder(QmlGeometryBuilder *builder);
    QString title() const;
    QString customHtmlDescription() const;
    QString editSummary() const;
    QmlSymbol *symbol() const;
    QmlError *editingError() const;
    bool editingAllowed() const;
    bool editGeometryAllowed() const;
    bool deleteAllowed() const;
    bool showEditSummary() const;
    bool showCustomHtmlDescription() const;
    bool showMedia() const;
    bool showAttachments() const;
    bool editing() const;
    bool geoElementValid() const;
    QQmlListProperty<QObject> objects();

    // A script's null reaches a pointer parameter as nullptr, so the field and template arguments
    // of the methods below can arrive null.
    Q_INVOKABLE QmlPopupField *fieldByName(const QString &fieldName) const;
    Q_INVOKABLE QString substitute(const QString &templateString) const;
    Q_INVOKABLE bool startEditing();
    Q_INVOKABLE void finishEditingAsync();
    Q_INVOKABLE void cancelEditing();
    Q_INVOKABLE bool doesChangeRequireNotification(QmlFeatureTemplate *featureTemplate) const;
    // The outcome of one value change comes back from the call itself, so the view need not wait
    // for a signal to show it.
    Q_INVOKABLE QmlError *updateValue(const QVariant &newValue, QmlPopupField *popupField);
    Q_INVOKABLE QmlError *updateValueFromTemplate(
        QmlFeatureTemplate *featureTemplate, QmlEnums::FeatureTypeChangeMode changeMode);
    Q_INVOKABLE QString formattedValue(QmlPopupField *popupField) const;
    Q_INVOKABLE QVariant fieldValue(QmlPopupField *popupField) const;
    Q_INVOKABLE QmlEnums::FieldType fieldType(QmlPopupField *popupField) const;
    Q_INVOKABLE QmlDomain *domain(QmlPopupField *popupField) const;
    Q_INVOKABLE int maxLength(QmlPopupField *popupField) const;
    Q_INVOKABLE bool isNullable(QmlPopupField *popupField) const;
    Q_INVOKABLE bool isFeatureType(QmlPopupField *popupField) const;
    Q_INVOKABLE QmlError *validationError(QmlPopupField *popupField) const;
    Q_INVOKABLE QString rangeDomainValidationText(QmlPopupField *popupField) const;
    // Seen only by QML that gets the type at revision 3 or later; QmlPopupRegistration registers
    // that revision beside the earlier ones.
    Q_REVISION(3) Q_INVOKABLE QString fieldLabel(QmlPopupField *popupField) const;

signals:
    void popupChanged();
    void editingGeometryBuilderChanged();
    void geoElementValidChanged();
    // This signal and the next two are no property's NOTIFY, so bindings do not react to them; a
    // view needs explicit handlers. The similar featureTypesChanged, further down, is the one tied
    // to the featureTypes property.
    void featureTypeChanged();
    void geometryBuilderRequired();
    void editingCompleted();
    void editingChanged();
    void editingErrorChanged();
    void displayedFieldsChanged();
    void editableFieldsChanged();
    // Notifies the property spelled the same way, which has no revision. Both spellings share the
    // getter attachmentManager(), so a change of manager reaches bindings to either name only if
    // this signal and the next are both emitted.
    void attachmentManangerChanged();
    Q_REVISION(1) void attachmentManagerChanged();
    void featureTypesChanged();
    void titleChanged();
    void customHtmlDescriptionChanged();
    void editSummaryChanged();
    void symbolChanged();
    void editingAllowedChanged();
    void editGeometryAllowedChanged();
    void deleteAllowedChanged();
    void showEditSummaryChanged();
    void showCustomHtmlDescriptionChanged();
    void showMediaChanged();
    void showAttachmentsChanged();

private:
    // Static because QQmlListProperty takes plain function pointers; the manager is reached
    // through list->object.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);
    void onEditingCompleted(const std::shared_ptr<QGVImpl::ErrorImpl> &error);

    std::shared_ptr<QGVImpl::PopupManagerImpl> m_impl;
    std::shared_ptr<QGVImpl::ErrorImpl> m_editingError;
    // These three start null and, being raw pointers, delete nothing themselves; the objects need
    // another owner, such as a QObject parent.
    QmlPopupAttributeListModel *m_displayedFields = nullptr;
    QmlPopupAttributeListModel *m_editableFields = nullptr;
    QmlPopupAttachmentManager *m_attachmentManager = nullptr;
    QList<std::shared_ptr<QGVImpl::FeatureTypeImpl>> m_featureTypes;
    bool m_hasPopup = false;
};
