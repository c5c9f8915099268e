/*
 * Keeps an editable core builder in step with the geometries and spatial references that QML
 * assigns to it. A wrapper written from QML is linked through its objectChanged signal, and each
 * change runs the setter for the core value again. Those setters compare a non-null value with the
 * current content before they change the builder and signal. Reads build their results from the
 * builder, which stays the same object for the wrapper's life.
 */
#include "QmlGeometryBuilder.h"

#include "EnvelopeImpl.h"
#include "GeometryBuilderImpl.h"
#include "GeometryImpl.h"
#include "QmlEnvelope.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"

// The builder must not be null: the getters use it unchecked, and it is not replaced later, since
// setGeometry changes its content instead.
QmlGeometryBuilder::QmlGeometryBuilder(
    const std::shared_ptr<QGVImpl::GeometryBuilderImpl> &builder, QObject *parent)
    : QmlObject(parent)
    , m_builder(builder)
{
    connectSignals();
}

QmlGeometryBuilder::~QmlGeometryBuilder() = default;

void QmlGeometryBuilder::connectSignals()
{
    // Removing the connection before making it keeps it single if this runs again; two would emit
    // objectChanged twice for one geometryChanged.
    disconnect(this, &QmlGeometryBuilder::geometryChanged, this, &QmlObject::objectChanged);
    connect(this, &QmlGeometryBuilder::geometryChanged, this, &QmlObject::objectChanged);
    QmlObject::connectSignals();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeometryBuilder::rtObjectImplSP() const
{
    return m_builder;
}

const QGVImpl::GeometryBuilderImpl *QmlGeometryBuilder::rtGeometryBuilderImpl() const
{
    return m_builder.get();
}

QGVImpl::GeometryBuilderImpl *QmlGeometryBuilder::rtGeometryBuilderImpl()
{
    return m_builder.get();
}

const QGVImpl::ObjectImpl *QmlGeometryBuilder::rtObject() const
{
    return m_builder.get();
}

QGVImpl::ObjectImpl *QmlGeometryBuilder::rtObject()
{
    return m_builder.get();
}

QmlGeometry *QmlGeometryBuilder::geometry() const
{
    return QmlGeometryFactory::create(m_builder->toGeometry());
}

void QmlGeometryBuilder::setGeometry(QmlGeometry *geometry)
{
    // The former geometry must stop driving the builder, also when null is assigned, so its link
    // goes before the null test.
    disconnect(m_geometryLink);
    if (!geometry) {
        // The empty shared_ptr selects the core overload. A bare nullptr would match the wrapper
        // overload better and recurse without end.
        setGeometry(std::shared_ptr<QGVImpl::GeometryImpl>());
        return;
    }
    // A geometry QML is still building is applied again each time it changes.
    m_geometryLink = connect(geometry, &QmlObject::objectChanged, this,
        [this, geometry] { setGeometry(geometry->rtGeometryImplSP()); });
    setGeometry(geometry->rtGeometryImplSP());
}

void QmlGeometryBuilder::setGeometry(const std::shared_ptr<QGVImpl::GeometryImpl> &geometry)
{
    if (!geometry) {
        m_builder->replaceGeometry(nullptr);
        emitAllChanged();
        return;
    }
    // The equality test is skipped for an empty builder, so a geometry of the right kind is then
    // applied and signalled even if it equals the current one.
    if (!m_builder->isEmpty()) {
        const auto current = m_builder->toGeometry();
        if (current && *current == geometry)
            return;
    }
    if (!m_builder->validateGeomeryType(geometry))
        return;
    // Must be read before the replacement, which may bring another spatial reference;
    // checkSpatialRefChanged compares the two.
    const auto before = m_builder->spatialReference();
    m_builder->replaceGeometry(geometry);
    emitAllChanged();
    checkSpatialRefChanged(before);
}

QmlEnums::GeometryBuilderType QmlGeometryBuilder::geometryBuilderType() const
{
    return static_cast<QmlEnums::GeometryBuilderType>(m_builder->geometryBuilderType());
}

bool QmlGeometryBuilder::hasZ() const
{
    return m_builder->hasZ();
}

bool QmlGeometryBuilder::hasM() const
{
    return m_builder->hasM();
}

bool QmlGeometryBuilder::isSketchValid() const
{
    return m_builder->isSketchValid();
}

bool QmlGeometryBuilder::isEmpty() const
{
    return m_builder->isEmpty();
}

QmlSpatialReference *QmlGeometryBuilder::spatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_builder->spatialReference());
}

void QmlGeometryBuilder::setSpatialReference(QmlSpatialReference *spatialReference)
{
    // Null returns before the link is dropped, so the object assigned earlier is still followed.
    if (!spatialReference)
        return;
    disconnect(m_spatialReferenceLink);
    // The lambda calls the virtual overload, so a subclass that refuses a value also gets to
    // refuse it when it arrives by a later change.
    m_spatialReferenceLink = connect(spatialReference, &QmlObject::objectChanged, this,
        [this, spatialReference] { setSpatialReference(spatialReference->rtSpatialReferenceImplSP()); });
    setSpatialReference(spatialReference->rtSpatialReferenceImplSP());
}

void QmlGeometryBuilder::setSpatialReference(
    const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference)
{
    applySpatialReference(spatialReference);
}

void QmlGeometryBuilder::applySpatialReference(
    const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference)
{
    if (!spatialReference)
        return;
    const auto current = m_builder->spatialReference();
    // An empty builder accepts the value even if it equals the current one, and then signals.
    if (!m_builder->isEmpty() && current && *current == spatialReference)
        return;
    m_builder->setSpatialReference(spatialReference);
    emit spatialReferenceChanged();
}

QmlEnvelope *QmlGeometryBuilder::extent() const
{
    return javaScriptOwned<QmlEnvelope>(m_builder->extent());
}

void QmlGeometryBuilder::emitAllChanged()
{
    // This one signal refreshes hasZ, hasM, sketchValid, empty and extent as well as geometry,
    // because they all name it as their notifier. The spatial reference has its own signal.
    emit QmlGeometryBuilder::geometryChanged();
}

void QmlGeometryBuilder::checkSpatialRefChanged(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &before)
{
    const auto now = m_builder->spatialReference();
    // Emits when exactly one side is null, or when both exist and differ in value; two nulls stay
    // silent. The first test also keeps a null "before" out of the core comparison.
    if (!now != !before || (now && !(*now == before)))
        emit spatialReferenceChanged();
}

QQmlListProperty<QObject> QmlGeometryBuilder::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlGeometryBuilder::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlGeometryBuilder::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *builder = qobject_cast<QmlGeometryBuilder *>(list->object);
    if (!builder || !child)
        return;
    // The wrapper overload is used, so later changes of the declared object are followed. With
    // several declared, the last one takes over the link.
    if (auto *spatialReference = qobject_cast<QmlSpatialReference *>(child))
        builder->setSpatialReference(spatialReference);
    QmlObject::objectAppend(list, child);
}
