/*
 * Wraps the core settings for taking a map offline as a QML object with properties and declarative
 * children. The getters read the core object directly, so apart from the child list there is no
 * second copy of the settings to keep in step. The simple settings share one macro that converts,
 * compares, writes and signals. The area of interest and the item info have setters of their own
 * that skip the comparison. Children declared in QML are routed by type to those two setters and
 * are also kept in the object list.
 */
#include "QmlGenerateOfflineMapParameters.h"

#include "GeometryImpl.h"
#include "OfflineMapParametersImpl.h"
#include "QmlAreaOfInterest.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlOfflineMapItemInfo.h"

#include <QPointer>

QmlGenerateOfflineMapParameters::QmlGenerateOfflineMapParameters(QObject *parent)
    : QmlGenerateOfflineMapParameters(std::make_shared<QGVImpl::GenerateOfflineMapParametersImpl>(), parent)
{ }

// A null impl is replaced by new core parameters, so the accessors can use m_impl without checking
// it.
QmlGenerateOfflineMapParameters::QmlGenerateOfflineMapParameters(
    const std::shared_ptr<QGVImpl::GenerateOfflineMapParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::GenerateOfflineMapParametersImpl>())
{
    connectSignals();
}

QmlGenerateOfflineMapParameters::~QmlGenerateOfflineMapParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGenerateOfflineMapParameters::rtObjectImplSP() const
{
    return m_impl;
}

QmlGeometry *QmlGenerateOfflineMapParameters::areaOfInterest() const
{
    // The core geometry first goes through the factory, which makes the QML geometry object to
    // return.
    return javaScriptOwned(QmlGeometryFactory::create(m_impl->areaOfInterest()));
}

void QmlGenerateOfflineMapParameters::setAreaOfInterest(QmlGeometry *areaOfInterest)
{
    // A guarded pointer for the callback below, which may run after this object has been
    // destroyed.
    QPointer<QmlGenerateOfflineMapParameters> self(this);
    // The callback carries later changes of the assigned geometry to this object's own signal.
    // Without the test of self it would emit on a deleted object.
    QmlAreaOfInterest::assign(this, m_impl, areaOfInterest, [self]() {
        if (self)
            emit self->areaOfInterestChanged();
    });
    // Announces the assignment itself, separately from the callback, and does so even when the
    // same geometry is assigned again.
    emit areaOfInterestChanged();
}

// Value settings: written and announced only when they change.
#define OFFLINE_PARAMETER(Type, getter, setter, coreGetter, coreSetter, signal, toCore, fromCore)            \
    Type QmlGenerateOfflineMapParameters::getter() const                                                     \
    {                                                                                                        \
        return fromCore(m_impl->coreGetter());                                                               \
    }                                                                                                        \
    void QmlGenerateOfflineMapParameters::setter(Type value)                                                 \
    {                                                                                                        \
        if (m_impl->coreGetter() == toCore(value))                                                           \
            return;                                                                                          \
        m_impl->coreSetter(toCore(value));                                                                   \
        emit signal();                                                                                       \
    }

// Used where the QML and core types match. The macro needs a conversion for both directions, and
// this one passes the value through.
#define OFFLINE_SAME(value) (value)
// Enum settings are compared and written as int on the core side, so the QML enum values must keep
// the core's numbering.
#define OFFLINE_TO_INT(value) static_cast<int>(value)

// The last argument is a static_cast without its operand; the macro's own parentheses supply it.
// Where QML and core names differ, as with includeBasemap and isIncludeBasemap, both are listed.
// As an example of the change test, with minScale at 5000, setting 5000 returns early, while
// setting 10000 writes the core and emits minScaleChanged once.
OFFLINE_PARAMETER(QmlEnums::AttachmentSyncDirection, attachmentSyncDirection, setAttachmentSyncDirection,
    attachmentSyncDirection, setAttachmentSyncDirection, attachmentSyncDirectionChanged, OFFLINE_TO_INT,
    static_cast<QmlEnums::AttachmentSyncDirection>)
OFFLINE_PARAMETER(bool, includeBasemap, setIncludeBasemap, isIncludeBasemap, setIncludeBasemap,
    includeBasemapChanged, OFFLINE_SAME, OFFLINE_SAME)
OFFLINE_PARAMETER(bool, definitionExpressionFilterEnabled, setDefinitionExpressionFilterEnabled,
    isDefinitionExpressionFilterEnabled, setDefinitionExpressionFilterEnabled,
    definitionExpressionFilterEnabledChanged, OFFLINE_SAME, OFFLINE_SAME)
OFFLINE_PARAMETER(bool, continueOnErrors, setContinueOnErrors, isContinueOnErrors, setContinueOnErrors,
    continueOnErrorsChanged, OFFLINE_SAME, OFFLINE_SAME)
// NaN equals nothing, so it is always written and announced.
OFFLINE_PARAMETER(
    double, minScale, setMinScale, minScale, setMinScale, minScaleChanged, OFFLINE_SAME, OFFLINE_SAME)
OFFLINE_PARAMETER(
    double, maxScale, setMaxScale, maxScale, setMaxScale, maxScaleChanged, OFFLINE_SAME, OFFLINE_SAME)
OFFLINE_PARAMETER(QmlEnums::ReturnLayerAttachmentOption, returnLayerAttachmentOption,
    setReturnLayerAttachmentOption, returnLayerAttachmentOption, setReturnLayerAttachmentOption,
    returnLayerAttachmentOptionChanged, OFFLINE_TO_INT, static_cast<QmlEnums::ReturnLayerAttachmentOption>)
OFFLINE_PARAMETER(bool, returnSchemaOnlyForEditableLayers, setReturnSchemaOnlyForEditableLayers,
    isReturnSchemaOnlyForEditableLayers, setReturnSchemaOnlyForEditableLayers,
    returnSchemaOnlyForEditableLayersChanged, OFFLINE_SAME, OFFLINE_SAME)
OFFLINE_PARAMETER(QmlEnums::DestinationTableRowFilter, destinationTableRowFilter,
    setDestinationTableRowFilter, destinationTableRowFilter, setDestinationTableRowFilter,
    destinationTableRowFilterChanged, OFFLINE_TO_INT, static_cast<QmlEnums::DestinationTableRowFilter>)

#undef OFFLINE_PARAMETER
#undef OFFLINE_SAME
#undef OFFLINE_TO_INT

QmlOfflineMapItemInfo *QmlGenerateOfflineMapParameters::itemInfo() const
{
    return javaScriptOwned<QmlOfflineMapItemInfo>(m_impl->itemInfo());
}

void QmlGenerateOfflineMapParameters::setItemInfo(QmlOfflineMapItemInfo *itemInfo)
{
    // A null itemInfo is passed on as a null core pointer, which replaces whatever info was set
    // before.
    m_impl->setItemInfo(itemInfo ? itemInfo->rtOfflineMapItemInfoImplSP() : nullptr);
    emit itemInfoChanged();
}

QQmlListProperty<QObject> QmlGenerateOfflineMapParameters::parameterObjects()
{
    // Only append is special to this class; count, access and clear are the shared QmlObject
    // callbacks. The list's object is this, which the static append callback needs to find its way
    // back.
    return QQmlListProperty<QObject>(this, nullptr, &QmlGenerateOfflineMapParameters::appendParameterObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlGenerateOfflineMapParameters::appendParameterObject(QQmlListProperty<QObject> *list, QObject *child)
{
    // The callback is static, so the parameters come from the list's object. If that is of another
    // type or the child is null, nothing is set or stored.
    auto *parameters = qobject_cast<QmlGenerateOfflineMapParameters *>(list->object);
    if (!parameters || !child)
        return;
    // Goes through the public setters, so a declared child signals just like an assigned property.
    // With two geometries declared, the second replaces the first as the area of interest.
    if (auto *geometry = qobject_cast<QmlGeometry *>(child))
        parameters->setAreaOfInterest(geometry);
    else if (auto *info = qobject_cast<QmlOfflineMapItemInfo *>(child))
        parameters->setItemInfo(info);
    // Runs for children of other types as well: they set nothing but still belong to the object
    // list, which count and access read.
    QmlObject::objectAppend(list, child);
}
