/*
 * Wraps a core popup definition for QML, with flags and texts read and written straight through to
 * it. Fields, media and expressions also have copies here, which back the QML list properties. The
 * definition can be configured from a geo element, from a popup source, or by setting properties;
 * the first of these sets m_configured, after which both init properties are refused. Fields and
 * media declared as plain children wait in the copies until pushLists hands them over, either on
 * an init assignment or when the component is complete.
 */
#include "QmlPopupDefinition.h"

#include "FeatureImpl.h"
#include "PopupDefinitionImpl.h"
#include "PopupFieldImpl.h"
#include "QmlGeoElement.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPopupExpression.h"
#include "QmlPopupField.h"
#include "QmlPopupMedia.h"
#include "QmlPopupRelatedFeaturesSortOrder.h"
#include "TerrikRuntimeLogging.h"

// Creates a definition of its own, so m_definition can be used without a check from the start.
QmlPopupDefinition::QmlPopupDefinition(QObject *parent)
    : QmlPopupDefinition(std::make_shared<QGVImpl::PopupDefinitionImpl>(), parent)
{ }

QmlPopupDefinition::QmlPopupDefinition(
    const std::shared_ptr<QGVImpl::PopupDefinitionImpl> &definition, QObject *parent)
    : QmlObject(parent)
    , m_definition(definition)
{
    connectSignals();
}

QmlPopupDefinition::~QmlPopupDefinition() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPopupDefinition::rtObjectImplSP() const
{
    return m_definition;
}

void QmlPopupDefinition::componentComplete()
{
    // Runs after the declared children and properties are in place, so it also picks up fields and
    // media that came after an init assignment.
    pushLists();
    QmlObject::componentComplete();
}

// Hands the waiting lists to the definition, but only once it is configured. An empty list is not
// pushed, so the fields or media the definition already has are not replaced by nothing. It can
// run twice, on an init assignment and again at componentComplete, and passes the whole list each
// time.
void QmlPopupDefinition::pushLists()
{
    if (!m_configured)
        return;
    if (!m_fields.isEmpty())
        m_definition->setFields(m_fields);
    if (!m_media.isEmpty())
        m_definition->setMedia(m_media);
}

// Null is ignored. Both refusals leave the definition untouched and m_configured as it was, so
// after an invalid object a valid one can still be assigned.
void QmlPopupDefinition::setInitGeoElement(QmlObject *object)
{
    if (!object)
        return;
    if (m_configured) {
        setRefusal(QML_POPUP(), Q_FUNC_INFO,
            QStringLiteral("The initGeoElement property cannot be assigned after PopupDefintion is already "
                           "initialized."));
        return;
    }
    QmlGeoElement *element = QmlGeoElement::fromQObject(object);
    if (!element) {
        setRefusal(QML_POPUP(), Q_FUNC_INFO, QStringLiteral("initGeoElement is not a valid GeoElement."));
        return;
    }
    m_initGeoElement = object;
    // The element goes in before the lists, so fields and media declared in QML are set last.
    // m_configured must be true before pushLists, which does nothing otherwise.
    m_definition->setGeoElement(element->rtGeoElementImplSP());
    m_configured = true;
    pushLists();
    emit initGeoElementChanged();
}

// Follows the same steps as setInitGeoElement and shares its flag: whichever of the two is
// accepted first shuts out the other.
void QmlPopupDefinition::setInitPopupSource(QmlObject *object)
{
    if (!object)
        return;
    if (m_configured) {
        setRefusal(QML_POPUP(), Q_FUNC_INFO,
            QStringLiteral("The initPopupSource property cannot be assigned after PopupDefintion is already "
                           "initialized."));
        return;
    }
    // A QmlObject need not be a popup source, so the type is checked at run time before the
    // definition gets it.
    auto *source = dynamic_cast<QmlPopupSource *>(object);
    if (!source) {
        setRefusal(
            QML_POPUP(), Q_FUNC_INFO, QStringLiteral("'initPopupSource' does not inherit from PopupSource."));
        return;
    }
    m_initPopupSource = object;
    m_definition->setPopupSource(source->rtPopupSourceImpl());
    m_configured = true;
    pushLists();
    emit initPopupSourceChanged();
}

// Shared by the bool setters, which pass the definition's getter and setter and their own changed
// signal as member pointers. Writing the value the definition already holds emits nothing.
void QmlPopupDefinition::setFlag(bool (QGVImpl::PopupDefinitionImpl::*get)() const,
    void (QGVImpl::PopupDefinitionImpl::*set)(bool), bool value, void (QmlPopupDefinition::*changed)())
{
    // Set ahead of the comparison, so even an unchanged value counts as configuration and closes
    // the init properties. Setting deleteAllowed to its current value is enough.
    m_configured = true;
    if (((*m_definition).*get)() == value)
        return;
    ((*m_definition).*set)(value);
    emit(this->*changed)();
}

// Like the other flags it has no copy here, so a change made elsewhere on the shared definition is
// seen by the next read.
bool QmlPopupDefinition::deleteAllowed() const
{
    return m_definition->deleteAllowed();
}

void QmlPopupDefinition::setDeleteAllowed(bool allowed)
{
    setFlag(&QGVImpl::PopupDefinitionImpl::deleteAllowed, &QGVImpl::PopupDefinitionImpl::setDeleteAllowed,
        allowed, &QmlPopupDefinition::deleteAllowedChanged);
}

bool QmlPopupDefinition::editingAllowed() const
{
    return m_definition->editingAllowed();
}

void QmlPopupDefinition::setEditingAllowed(bool allowed)
{
    setFlag(&QGVImpl::PopupDefinitionImpl::editingAllowed, &QGVImpl::PopupDefinitionImpl::setEditingAllowed,
        allowed, &QmlPopupDefinition::editingAllowedChanged);
}

bool QmlPopupDefinition::editGeometryAllowed() const
{
    return m_definition->editGeometryAllowed();
}

void QmlPopupDefinition::setEditGeometryAllowed(bool allowed)
{
    setFlag(&QGVImpl::PopupDefinitionImpl::editGeometryAllowed,
        &QGVImpl::PopupDefinitionImpl::setEditGeometryAllowed, allowed,
        &QmlPopupDefinition::editGeometryAllowedChanged);
}

bool QmlPopupDefinition::showAttachments() const
{
    return m_definition->showAttachments();
}

void QmlPopupDefinition::setShowAttachments(bool show)
{
    setFlag(&QGVImpl::PopupDefinitionImpl::showAttachments, &QGVImpl::PopupDefinitionImpl::setShowAttachments,
        show, &QmlPopupDefinition::showAttachmentsChanged);
}

bool QmlPopupDefinition::showEditSummary() const
{
    return m_definition->showEditSummary();
}

void QmlPopupDefinition::setShowEditSummary(bool show)
{
    setFlag(&QGVImpl::PopupDefinitionImpl::showEditSummary, &QGVImpl::PopupDefinitionImpl::setShowEditSummary,
        show, &QmlPopupDefinition::showEditSummaryChanged);
}

bool QmlPopupDefinition::showRelatedRecords() const
{
    return m_definition->showRelatedRecords();
}

void QmlPopupDefinition::setShowRelatedRecords(bool show)
{
    setFlag(&QGVImpl::PopupDefinitionImpl::showRelatedRecords,
        &QGVImpl::PopupDefinitionImpl::setShowRelatedRecords, show,
        &QmlPopupDefinition::showRelatedRecordsChanged);
}

QString QmlPopupDefinition::description() const
{
    return m_definition->description();
}

void QmlPopupDefinition::setDescription(const QString &description)
{
    // As in setFlag, an equal text still marks the definition as configured.
    m_configured = true;
    if (m_definition->description() == description)
        return;
    m_definition->setDescription(description);
    emit descriptionChanged();
}

QString QmlPopupDefinition::title() const
{
    return m_definition->title();
}

void QmlPopupDefinition::setTitle(const QString &title)
{
    // Comes before the early return for the same reason as in setDescription.
    m_configured = true;
    if (m_definition->title() == title)
        return;
    m_definition->setTitle(title);
    emit titleChanged();
}

QmlPopupRelatedFeaturesDefinition *QmlPopupDefinition::relatedFeaturesDefinition() const
{
    return javaScriptOwned<QmlPopupRelatedFeaturesDefinition>(m_definition->relatedFeaturesDefinition());
}

// Null is allowed and passed on as a null definition. There is no comparison with the current one,
// so the signal is emitted on every call.
void QmlPopupDefinition::setRelatedFeaturesDefinition(QmlPopupRelatedFeaturesDefinition *definition)
{
    m_configured = true;
    m_definition->setRelatedFeaturesDefinition(
        definition ? definition->rtPopupRelatedFeaturesDefinitionImplSP() : nullptr);
    emit relatedFeaturesDefinitionChanged();
}

// Takes the definition's fields while the copy is empty; once it holds something, the copy is used
// as it stands. The property points at m_fields, and appends and clears go through the functions
// below, which keep both lists in step.
QQmlListProperty<QmlPopupField> QmlPopupDefinition::fields()
{
    if (m_fields.isEmpty())
        m_fields = m_definition->fields();
    return QQmlListProperty<QmlPopupField>(this, &m_fields, &QmlPopupDefinition::fieldAppend,
        &QmlPopupField::listCount, &QmlPopupField::listAt, &QmlPopupDefinition::fieldClear);
}

// Adds to the copy and to the definition. If the getter loaded 2 fields, one append makes it 3 in
// the copy and adds the same field to the definition, with no need for pushLists.
void QmlPopupDefinition::fieldAppend(QQmlListProperty<QmlPopupField> *list, QmlPopupField *field)
{
    auto *definition = qobject_cast<QmlPopupDefinition *>(list->object);
    if (!definition || !field)
        return;
    definition->m_fields.append(field->rtPopupFieldImplSP());
    definition->m_definition->appendField(field->rtPopupFieldImplSP());
    emit definition->fieldsChanged();
}

void QmlPopupDefinition::fieldClear(QQmlListProperty<QmlPopupField> *list)
{
    auto *definition = qobject_cast<QmlPopupDefinition *>(list->object);
    if (!definition)
        return;
    definition->m_fields.clear();
    // The definition is emptied as well; otherwise the next read would find the copy empty and
    // load the old fields again.
    definition->m_definition->setFields({});
    emit definition->fieldsChanged();
}

// Works as fields does: loaded while empty, then changed together with the definition.
QQmlListProperty<QmlPopupMedia> QmlPopupDefinition::media()
{
    if (m_media.isEmpty())
        m_media = m_definition->media();
    return QQmlListProperty<QmlPopupMedia>(this, &m_media, &QmlPopupDefinition::mediaAppend,
        &QmlPopupMedia::listCount, &QmlPopupMedia::listAt, &QmlPopupDefinition::mediaClear);
}

void QmlPopupDefinition::mediaAppend(QQmlListProperty<QmlPopupMedia> *list, QmlPopupMedia *media)
{
    auto *definition = qobject_cast<QmlPopupDefinition *>(list->object);
    if (!definition || !media)
        return;
    // The same shared object goes into both lists, so later changes to the media are seen through
    // either.
    definition->m_media.append(media->rtPopupMediaImplSP());
    definition->m_definition->appendMedia(media->rtPopupMediaImplSP());
    emit definition->mediaChanged();
}

void QmlPopupDefinition::mediaClear(QQmlListProperty<QmlPopupMedia> *list)
{
    auto *definition = qobject_cast<QmlPopupDefinition *>(list->object);
    if (!definition)
        return;
    definition->m_media.clear();
    definition->m_definition->setMedia({});
    emit definition->mediaChanged();
}

// Expressions have no part in pushLists; they reach the definition through expressionAppend alone.
QQmlListProperty<QmlPopupExpression> QmlPopupDefinition::expressions()
{
    if (m_expressions.isEmpty())
        m_expressions = m_definition->expressions();
    return QQmlListProperty<QmlPopupExpression>(this, &m_expressions, &QmlPopupDefinition::expressionAppend,
        &QmlPopupExpression::listCount, &QmlPopupExpression::listAt, &QmlPopupDefinition::expressionClear);
}

void QmlPopupDefinition::expressionAppend(
    QQmlListProperty<QmlPopupExpression> *list, QmlPopupExpression *expression)
{
    auto *definition = qobject_cast<QmlPopupDefinition *>(list->object);
    if (!definition || !expression)
        return;
    definition->m_expressions.append(expression->rtPopupExpressionImplSP());
    definition->m_definition->appendExpression(expression->rtPopupExpressionImplSP());
    emit definition->expressionsChanged();
}

void QmlPopupDefinition::expressionClear(QQmlListProperty<QmlPopupExpression> *list)
{
    auto *definition = qobject_cast<QmlPopupDefinition *>(list->object);
    if (!definition)
        return;
    // Both sides are cleared before the signal, so a handler that reads expressions does not get
    // the old entries.
    definition->m_expressions.clear();
    definition->m_definition->setExpressions({});
    emit definition->expressionsChanged();
}

QQmlListProperty<QObject> QmlPopupDefinition::objects()
{
    // The data pointer is null because the children are kept by QmlObject, whose count, at and
    // clear functions are used; only appending is special here.
    return QQmlListProperty<QObject>(this, nullptr, &QmlPopupDefinition::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

// Sorts a declared child by its type, and the first match wins: an object that is both a popup
// source and a geo element is taken as the source.
void QmlPopupDefinition::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *definition = qobject_cast<QmlPopupDefinition *>(list->object);
    if (!definition || !child)
        return;
    if (auto *media = qobject_cast<QmlPopupMedia *>(child)) {
        // Goes into the copy only, without a signal; pushLists hands it to the definition later.
        definition->m_media.append(media->rtPopupMediaImplSP());
    } else if (auto *field = qobject_cast<QmlPopupField *>(child)) {
        definition->m_fields.append(field->rtPopupFieldImplSP());
    } else if (auto *object = qobject_cast<QmlObject *>(child);
               object && dynamic_cast<QmlPopupSource *>(child)) {
        // Subject to the same refusal as an assignment in QML: if the definition is already
        // configured, the child sets an error instead.
        definition->setInitPopupSource(object);
    } else if (auto *element = qobject_cast<QmlObject *>(child);
               element && QmlGeoElement::fromQObject(child)) {
        definition->setInitGeoElement(element);
    } else if (auto *related = qobject_cast<QmlPopupRelatedFeaturesDefinition *>(child)) {
        definition->setRelatedFeaturesDefinition(related);
    }
    // Every child is passed on to the base, whether or not a branch above used it, so it also
    // appears in objects.
    QmlObject::objectAppend(list, child);
}

QmlPopupSource::~QmlPopupSource() = default;
