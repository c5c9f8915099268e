/*
 * Lets QML show and edit one popup through a core manager object. The wrapper begins with a
 * placeholder manager that has no popup, so its getters have an object to ask from the start;
 * setPopup replaces it once, connects the core's signals and announces the properties anew.
 * Editing then runs from startEditing to finishEditingAsync or cancelEditing, with the outcome of
 * finishing delivered to onEditingCompleted. Core results go back to scripts as wrappers, and the
 * field models and attachment manager are created on first read.
 */
#include "QmlPopupManager.h"

#include "DomainImpl.h"
#include "ErrorImpl.h"
#include "FeatureTemplateImpl.h"
#include "FeatureTypeImpl.h"
#include "GeometryBuilderImpl.h"
#include "PopupAttachmentManagerImpl.h"
#include "PopupFieldImpl.h"
#include "PopupImpl.h"
#include "PopupManagerImpl.h"
#include "QmlDescriptionList.h"
#include "QmlDomain.h"
#include "QmlDomainFactory.h"
#include "QmlError.h"
#include "QmlFeatureTemplate.h"
#include "QmlFeatureType.h"
#include "QmlGeometryBuilder.h"
#include "QmlGeometryBuilderFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPopup.h"
#include "QmlPopupAttachmentManager.h"
#include "QmlPopupAttributeListModel.h"
#include "QmlPopupField.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "SymbolImpl.h"
#include "TerrikRuntimeLogging.h"

namespace {

// Lets the field queries below pass a script's null field on to the core as a null pointer.
const QGVImpl::PopupFieldImpl *popupManagerField(QmlPopupField *field)
{
    return field ? field->rtPopupFieldImpl() : nullptr;
}

// No error becomes null, so a script can test the result directly. An error gets a new wrapper
// without a QObject parent at each call.
QmlError *popupManagerError(const std::shared_ptr<QGVImpl::ErrorImpl> &error)
{
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

} // namespace

QmlPopupManager::QmlPopupManager(QObject *parent)
    : QmlObject(parent)
    , m_impl(std::make_shared<QGVImpl::PopupManagerImpl>(nullptr))
{ }

QmlPopupManager::~QmlPopupManager() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPopupManager::rtObjectImplSP() const
{
    return m_impl;
}

QmlPopup *QmlPopupManager::popup() const
{
    return javaScriptOwned<QmlPopup>(m_impl->popup());
}

void QmlPopupManager::setPopup(QmlPopup *popup)
{
    // Null is ignored, so a popup cannot be removed by assigning null.
    if (!popup)
        return;
    // The popup is not compared, so assigning the same one a second time is refused too.
    if (m_hasPopup) {
        setRefusal(QML_POPUP(), Q_FUNC_INFO,
            QStringLiteral("The PopupManager already manages a Popup.")
                + QStringLiteral(" A PopupManager cannot be reinitialized with a different Popup."));
        return;
    }
    // A builder given before the popup stays the edit's builder.
    const auto builder = m_impl->editingGeometryBuilder();
    // The placeholder was built without a popup, so a new core manager is needed here. Code
    // holding the earlier m_impl would not see the change.
    m_impl = std::make_shared<QGVImpl::PopupManagerImpl>(popup->rtPopupImplSP());
    if (builder)
        m_impl->setEditingGeometryBuilder(builder);
    // Set before the signals below, because displayedFields, editableFields and attachmentManager
    // return null while this is false.
    m_hasPopup = true;
    auto *impl = m_impl.get();
    // These connections belong to the new core object; the placeholder never had them.
    connect(impl, &QGVImpl::PopupManagerImpl::geoElementValidChanged, this,
        &QmlPopupManager::geoElementValidChanged);
    connect(impl, &QGVImpl::PopupManagerImpl::featureTypeChanged, this, &QmlPopupManager::featureTypeChanged);
    connect(impl, &QGVImpl::PopupManagerImpl::editingChanged, this, &QmlPopupManager::editingChanged);
    // A direct connection relays the request inside the core's own emit, so a builder set by a
    // directly called handler is in place when that emit returns.
    connect(impl, &QGVImpl::PopupManagerImpl::geometryBuilderRequired, this,
        &QmlPopupManager::geometryBuilderRequired, Qt::DirectConnection);
    connect(impl, &QGVImpl::PopupManagerImpl::editingCompleted, this, &QmlPopupManager::onEditingCompleted);
    // A popup accepted after completion wires the new object's errors as completion wired the placeholder's.
    connectSignals();

    // All values read from the core may differ after the swap, so their bindings are told to read
    // again; popupChanged comes last, after the dependent properties.
    emit displayedFieldsChanged();
    emit editableFieldsChanged();
    // The signal exists under two spellings, and handlers attached to either one are served.
    emit attachmentManangerChanged();
    emit attachmentManagerChanged();
    emit featureTypesChanged();
    emit titleChanged();
    emit customHtmlDescriptionChanged();
    emit editSummaryChanged();
    emit symbolChanged();
    emit editingAllowedChanged();
    emit editGeometryAllowedChanged();
    emit deleteAllowedChanged();
    emit showEditSummaryChanged();
    emit showCustomHtmlDescriptionChanged();
    emit showMediaChanged();
    emit showAttachmentsChanged();
    emit featureTypeChanged();
    emit geoElementValidChanged();
    emit popupChanged();
}

void QmlPopupManager::onEditingCompleted(const std::shared_ptr<QGVImpl::ErrorImpl> &error)
{
    // The error is stored before any signal goes out, so a handler of editingCompleted that reads
    // editingError sees this run's result; success stores null.
    setError(error);
    m_editingError = error;
    if (error)
        emit editingErrorChanged();
    emit editingCompleted();
}

QmlPopupAttributeListModel *QmlPopupManager::displayedFields()
{
    // Created once and parented to this manager. As only one popup is ever accepted, the model
    // never has to move to another core object.
    if (!m_displayedFields && m_hasPopup)
        m_displayedFields = new QmlPopupAttributeListModel(m_impl->displayedFields(), m_impl, this);
    return m_displayedFields;
}

QmlPopupAttributeListModel *QmlPopupManager::editableFields()
{
    // Follows the same rule as displayedFields: null before a popup is set, then one model for the
    // manager's lifetime.
    if (!m_editableFields && m_hasPopup)
        m_editableFields = new QmlPopupAttributeListModel(m_impl->editableFields(), m_impl, this);
    return m_editableFields;
}

QmlPopupAttachmentManager *QmlPopupManager::attachmentManager()
{
    if (!m_attachmentManager && m_hasPopup) {
        // Asked again at every read while the core gives none.
        if (const auto impl = m_impl->attachmentManager())
            m_attachmentManager = new QmlPopupAttachmentManager(impl, this);
    }
    return m_attachmentManager;
}

QQmlListProperty<QmlFeatureType> QmlPopupManager::featureTypes()
{
    // The lambda captures this and not m_impl, so it asks whichever core object is current when it
    // runs.
    return descriptionListProperty<QmlFeatureType>(
        this, &m_featureTypes, [this] { return m_impl->featureTypes(); });
}

QmlGeometryBuilder *QmlPopupManager::editingGeometryBuilder() const
{
    // The factory picks the wrapper for the core builder, which may have been set before the
    // popup.
    return javaScriptOwned(QmlGeometryBuilderFactory::create(m_impl->editingGeometryBuilder()));
}

void QmlPopupManager::setEditingGeometryBuilder(QmlGeometryBuilder *builder)
{
    // Null clears the builder. Before a popup is set the builder goes to the placeholder, from
    // which setPopup carries it over.
    m_impl->setEditingGeometryBuilder(builder ? builder->rtGeometryBuilderImplSP() : nullptr);
    emit editingGeometryBuilderChanged();
}

QString QmlPopupManager::title() const
{
    return m_impl->title();
}

QString QmlPopupManager::customHtmlDescription() const
{
    return m_impl->customHtmlDescription();
}

QString QmlPopupManager::editSummary() const
{
    return m_impl->editSummary();
}

QmlSymbol *QmlPopupManager::symbol() const
{
    return javaScriptOwned(QmlSymbolFactory::create(m_impl->symbol()));
}

QmlError *QmlPopupManager::editingError() const
{
    // Wraps the error kept by onEditingCompleted; null before the first completion and after a
    // successful one.
    return popupManagerError(m_editingError);
}

bool QmlPopupManager::editingAllowed() const
{
    return m_impl->isEditingAllowed();
}

bool QmlPopupManager::editGeometryAllowed() const
{
    return m_impl->isEditGeometryAllowed();
}

bool QmlPopupManager::deleteAllowed() const
{
    return m_impl->isDeleteAllowed();
}

bool QmlPopupManager::showEditSummary() const
{
    return m_impl->isShowEditSummary();
}

bool QmlPopupManager::showCustomHtmlDescription() const
{
    return m_impl->isShowCustomHtmlDescription();
}

bool QmlPopupManager::showMedia() const
{
    return m_impl->isShowMedia();
}

bool QmlPopupManager::showAttachments() const
{
    return m_impl->isShowAttachments();
}

bool QmlPopupManager::editing() const
{
    return m_impl->isEditing();
}

bool QmlPopupManager::geoElementValid() const
{
    return m_impl->isGeoElementValid();
}

QmlPopupField *QmlPopupManager::fieldByName(const QString &fieldName) const
{
    return javaScriptOwned<QmlPopupField>(m_impl->fieldByName(fieldName));
}

QString QmlPopupManager::substitute(const QString &templateString) const
{
    return m_impl->substitute(templateString);
}

bool QmlPopupManager::startEditing()
{
    // The return value is the core's answer, while a change of the editing state is announced
    // separately through editingChanged.
    return m_impl->startEditing();
}

void QmlPopupManager::finishEditingAsync()
{
    // Gives no result to the caller; the outcome arrives in onEditingCompleted, which records the
    // error and then signals editingCompleted.
    m_impl->finishEditing();
}

void QmlPopupManager::cancelEditing()
{
    m_impl->cancelEditing();
}

bool QmlPopupManager::doesChangeRequireNotification(QmlFeatureTemplate *featureTemplate) const
{
    // The temporary shared pointer lives until the end of the whole expression, so the raw pointer
    // stays usable throughout the call.
    return m_impl->doesChangeRequireNotification(
        featureTemplate ? featureTemplate->rtFeatureTemplateImplSP().get() : nullptr);
}

QmlError *QmlPopupManager::updateValue(const QVariant &newValue, QmlPopupField *popupField)
{
    // A script's Date reaches us as a QDateTime already; a JS value wrapper is unwrapped to its variant.
    QVariant value = newValue;
    // Without this step the core would receive a variant holding a QJSValue instead of, for
    // example, the number inside it.
    if (value.userType() == qMetaTypeId<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    return popupManagerError(m_impl->updateValue(value, popupManagerField(popupField)));
}

QmlError *QmlPopupManager::updateValueFromTemplate(
    QmlFeatureTemplate *featureTemplate, QmlEnums::FeatureTypeChangeMode changeMode)
{
    // The pointer and int arguments select the core's template overload of updateValue, not the
    // one for a single field value.
    return popupManagerError(
        m_impl->updateValue(featureTemplate ? featureTemplate->rtFeatureTemplateImplSP().get() : nullptr,
            static_cast<int>(changeMode)));
}

QString QmlPopupManager::formattedValue(QmlPopupField *popupField) const
{
    return m_impl->formattedValue(popupManagerField(popupField));
}

QVariant QmlPopupManager::fieldValue(QmlPopupField *popupField) const
{
    return m_impl->fieldValue(popupManagerField(popupField));
}

QmlEnums::FieldType QmlPopupManager::fieldType(QmlPopupField *popupField) const
{
    return static_cast<QmlEnums::FieldType>(m_impl->fieldType(popupManagerField(popupField)));
}

QmlDomain *QmlPopupManager::domain(QmlPopupField *popupField) const
{
    return javaScriptOwned(QmlDomainFactory::create(m_impl->domain(popupManagerField(popupField))));
}

int QmlPopupManager::maxLength(QmlPopupField *popupField) const
{
    return m_impl->maxLength(popupManagerField(popupField));
}

bool QmlPopupManager::isNullable(QmlPopupField *popupField) const
{
    return m_impl->isNullable(popupManagerField(popupField));
}

bool QmlPopupManager::isFeatureType(QmlPopupField *popupField) const
{
    return m_impl->isFeatureType(popupManagerField(popupField));
}

QmlError *QmlPopupManager::validationError(QmlPopupField *popupField) const
{
    // Reports the problem as a return value and leaves editingError untouched.
    return popupManagerError(m_impl->validationError(popupManagerField(popupField)));
}

QString QmlPopupManager::rangeDomainValidationText(QmlPopupField *popupField) const
{
    return m_impl->rangeDomainValidationText(popupManagerField(popupField));
}

QString QmlPopupManager::fieldLabel(QmlPopupField *popupField) const
{
    return m_impl->fieldLabel(popupManagerField(popupField));
}

QQmlListProperty<QObject> QmlPopupManager::objects()
{
    // No data pointer is needed, since the callbacks work from the list's object, which is this
    // manager. Only append differs from the QmlObject callbacks.
    return QQmlListProperty<QObject>(this, nullptr, &QmlPopupManager::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlPopupManager::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *manager = qobject_cast<QmlPopupManager *>(list->object);
    if (!manager || !child)
        return;
    // A declared Popup or geometry builder is also assigned to its property, so a script can nest
    // it without naming that property. The inherits test accepts subclasses of the builder as
    // well.
    if (auto *popup = qobject_cast<QmlPopup *>(child))
        manager->setPopup(popup);
    else if (child->inherits("QmlGeometryBuilder"))
        manager->setEditingGeometryBuilder(static_cast<QmlGeometryBuilder *>(child));
    // Runs for children of any kind, so those that match neither branch still appear in the object
    // list.
    QmlObject::objectAppend(list, child);
}
