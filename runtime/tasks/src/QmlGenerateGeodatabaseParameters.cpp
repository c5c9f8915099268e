/*
 * Lets QML read and change the core parameters of a geodatabase generation. Simple values are read
 * from the core object on each call and written straight back to it, with a signal after a change.
 * The extent also follows its geometry: a watch on the assigned wrapper copies later changes into
 * the core. Layer options pass through a local list, which the QML list functions edit and then
 * write to the core as a whole. Child objects declared in QML are sorted by type into the extent
 * or the spatial reference.
 */
#include "QmlGenerateGeodatabaseParameters.h"

#include "GeodatabaseSyncParametersImpl.h"
#include "GeometryImpl.h"
#include "QmlGenerateLayerOption.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPropertyConnection.h"
#include "QmlSpatialReference.h"

QmlGenerateGeodatabaseParameters::QmlGenerateGeodatabaseParameters(QObject *parent)
    : QmlGenerateGeodatabaseParameters(std::make_shared<QGVImpl::GenerateGeodatabaseParametersImpl>(), parent)
{ }

// A null core is replaced by a fresh one, so m_impl is never null and the getters and setters use
// it without a check.
QmlGenerateGeodatabaseParameters::QmlGenerateGeodatabaseParameters(
    const std::shared_ptr<QGVImpl::GenerateGeodatabaseParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::GenerateGeodatabaseParametersImpl>())
{
    // Called from this body because during the base constructor a virtual call would not yet reach
    // this class's rtObjectImplSP().
    connectSignals();
}

QmlGenerateGeodatabaseParameters::~QmlGenerateGeodatabaseParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGenerateGeodatabaseParameters::rtObjectImplSP() const
{
    return m_impl;
}

QmlEnums::AttachmentSyncDirection QmlGenerateGeodatabaseParameters::attachmentSyncDirection() const
{
    // The core keeps the direction as a plain int, so the enum's numbers must match the core's;
    // the cast checks nothing.
    return static_cast<QmlEnums::AttachmentSyncDirection>(m_impl->attachmentSyncDirection());
}

void QmlGenerateGeodatabaseParameters::setAttachmentSyncDirection(QmlEnums::AttachmentSyncDirection direction)
{
    // An unchanged value sends no signal, so bindings that write back what they read come to rest.
    if (static_cast<int>(direction) == m_impl->attachmentSyncDirection())
        return;
    m_impl->setAttachmentSyncDirection(static_cast<int>(direction));
    emit attachmentSyncDirectionChanged();
}

QmlGeometry *QmlGenerateGeodatabaseParameters::extent() const
{
    return javaScriptOwned(QmlGeometryFactory::create(m_impl->extent()));
}

void QmlGenerateGeodatabaseParameters::setExtent(QmlGeometry *extent)
{
    // The parameters follow only the geometry assigned last.
    QmlPropertyConnection::drop(m_impl.get(), "extent");
    if (extent) {
        // A weak pointer keeps the watch from holding the core parameters alive; once they are
        // gone the handler does nothing.
        std::weak_ptr<QGVImpl::GenerateGeodatabaseParametersImpl> weak = m_impl;
        QPointer<QmlGeometry> geometry(extent);
        QPointer<QmlGenerateGeodatabaseParameters> self(this);
        // The wrapper is the context: the watch ends with it, as a later wrapper sets its own.
        const QMetaObject::Connection watch
            = connect(extent, &QmlObject::objectChanged, this, [weak, geometry, self]() {
                  const auto impl = weak.lock();
                  if (!impl || !geometry)
                      return;
                  // The geometry is asked for its core object again at each change, since the one
                  // read at assignment may have been replaced by then.
                  impl->setExtent(geometry->rtGeometryImplSP());
                  if (self)
                      emit self->extentChanged();
              });
        // The watch is filed under the core object, not this wrapper, so a later setExtent()
        // through another wrapper of the same core can drop it too.
        QmlPropertyConnection::keep(m_impl.get(), "extent", watch);
        m_impl->setExtent(extent->rtGeometryImplSP());
    } else {
        // The earlier watch is already dropped here, so a change of the old geometry can't bring
        // the cleared extent back.
        m_impl->setExtent(nullptr);
    }
    emit extentChanged();
}

QQmlListProperty<QmlGenerateLayerOption> QmlGenerateGeodatabaseParameters::layerOptions()
{
    // The core is read only while the local list is empty. Once it holds options, later reads
    // reuse it, and changes made through the QML list keep both sides equal.
    if (m_layerOptions.isEmpty())
        m_layerOptions = m_impl->layerOptions();
    // Count and element access need just the list data, so the option class supplies them; append
    // and clear need this object to update the core and signal.
    return QQmlListProperty<QmlGenerateLayerOption>(this, &m_layerOptions,
        &QmlGenerateGeodatabaseParameters::appendLayerOption, &QmlGenerateLayerOption::listCount,
        &QmlGenerateLayerOption::listAt, &QmlGenerateGeodatabaseParameters::clearLayerOptions);
}

void QmlGenerateGeodatabaseParameters::appendLayerOption(
    QQmlListProperty<QmlGenerateLayerOption> *list, QmlGenerateLayerOption *option)
{
    auto *parameters = qobject_cast<QmlGenerateGeodatabaseParameters *>(list->object);
    if (!parameters || !option || !option->rtGenerateLayerOptionImplSP())
        return;
    // QML gets this function from layerOptions(), which has already loaded the core's options.
    // With two there, an append writes back three instead of replacing them with one.
    parameters->m_layerOptions.append(option->rtGenerateLayerOptionImplSP());
    parameters->m_impl->setLayerOptions(parameters->m_layerOptions);
    emit parameters->layerOptionsChanged();
}

void QmlGenerateGeodatabaseParameters::clearLayerOptions(QQmlListProperty<QmlGenerateLayerOption> *list)
{
    auto *parameters = qobject_cast<QmlGenerateGeodatabaseParameters *>(list->object);
    if (!parameters)
        return;
    parameters->m_layerOptions.clear();
    // The core is emptied too; otherwise the next layerOptions() would find the local list empty
    // and load the old options again.
    parameters->m_impl->setLayerOptions({});
    emit parameters->layerOptionsChanged();
}

QmlSpatialReference *QmlGenerateGeodatabaseParameters::outSpatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_impl->outSpatialReference());
}

void QmlGenerateGeodatabaseParameters::setOutSpatialReference(QmlSpatialReference *spatialReference)
{
    // Null clears the reference. There is no comparison with the current one, so assigning the
    // same reference twice signals twice.
    m_impl->setOutSpatialReference(spatialReference ? spatialReference->rtSpatialReferenceImplSP() : nullptr);
    emit outSpatialReferenceChanged();
}

bool QmlGenerateGeodatabaseParameters::returnAttachments() const
{
    return m_impl->returnAttachments();
}

void QmlGenerateGeodatabaseParameters::setReturnAttachments(bool returnAttachments)
{
    if (returnAttachments == m_impl->returnAttachments())
        return;
    m_impl->setReturnAttachments(returnAttachments);
    emit returnAttachmentsChanged();
}

QmlEnums::SyncModel QmlGenerateGeodatabaseParameters::syncModel() const
{
    return static_cast<QmlEnums::SyncModel>(m_impl->syncModel());
}

void QmlGenerateGeodatabaseParameters::setSyncModel(QmlEnums::SyncModel syncModel)
{
    if (static_cast<int>(syncModel) == m_impl->syncModel())
        return;
    m_impl->setSyncModel(static_cast<int>(syncModel));
    emit syncModelChanged();
}

QQmlListProperty<QObject> QmlGenerateGeodatabaseParameters::parametersObjects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlGenerateGeodatabaseParameters::appendObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlGenerateGeodatabaseParameters::appendObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *parameters = qobject_cast<QmlGenerateGeodatabaseParameters *>(list->object);
    if (!parameters || !child)
        return;
    // Of several geometries declared as children, the last one becomes the extent, as each call
    // replaces the one before; the same holds for spatial references.
    if (auto *geometry = qobject_cast<QmlGeometry *>(child))
        parameters->setExtent(geometry);
    else if (auto *spatialReference = qobject_cast<QmlSpatialReference *>(child))
        parameters->setOutSpatialReference(spatialReference);
    // The child joins the general object list whether or not it was used above, so other types are
    // kept there without touching the parameters.
    QmlObject::objectAppend(list, child);
}
