/*
 * Gives QML a common face over a core geometry, which is swapped as a whole rather than edited.
 * While QML creates the object, setJson or a subclass's builder supplies a replacement, and
 * rebuildFrom adopts the builder's result once its sketch is valid. Both paths demand a geometry
 * of the same kind and emit objectChanged. Spatial references assigned as wrappers pass through
 * assignSpatialReference, which hands the core value to the subclass's setter;
 * applySpatialReference can put it into a builder and rebuild. At the end componentComplete
 * announces the values that creation has set.
 */
#include "QmlGeometry.h"

#include "EnvelopeImpl.h"
#include "GeometryBuilderImpl.h"
#include "GeometryImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlEnvelope.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"
#include "TerrikRuntimeLogging.h"

QmlGeometry::QmlGeometry(const std::shared_ptr<QGVImpl::GeometryImpl> &geometry, QObject *parent)
    : QmlObject(parent)
    , m_geometry(geometry)
{
    // The other methods use m_geometry without a null check, and Q_ASSERT does nothing in release
    // builds, so the caller must pass a geometry.
    Q_ASSERT(m_geometry);
}

QmlGeometry::~QmlGeometry() = default;

void QmlGeometry::componentComplete()
{
    QmlObject::componentComplete();
    // Signals go out just for values that are present: a non-empty geometry with z but no m emits
    // hasZChanged and emptyChanged, but not hasMChanged.
    if (hasZ())
        emit hasZChanged();
    if (hasM())
        emit hasMChanged();
    if (!isEmpty())
        emit emptyChanged();
    if (hasCurves())
        emit hasCurvesChanged();
    // The virtual read lets a subclass answer in its own way. It makes a wrapper just for this
    // null test, and unique_ptr deletes it at once.
    if (const std::unique_ptr<QmlSpatialReference> sr { spatialReference() })
        emit spatialReferenceChanged();
    if (m_geometry->extent())
        emit extentChanged();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeometry::rtObjectImplSP() const
{
    return m_geometry;
}

// The raw pointer is borrowed: setJson and rebuildFrom replace m_geometry, after which it may
// dangle. Fetch it again instead of storing it.
const QGVImpl::GeometryImpl *QmlGeometry::rtGeometryImpl() const
{
    return m_geometry.get();
}

QGVImpl::GeometryImpl *QmlGeometry::rtGeometryImpl()
{
    return m_geometry.get();
}

const QGVImpl::ObjectImpl *QmlGeometry::rtObject() const
{
    return m_geometry.get();
}

QGVImpl::ObjectImpl *QmlGeometry::rtObject()
{
    return m_geometry.get();
}

QString QmlGeometry::toJsonString() const
{
    return m_geometry->toJson();
}

QJsonObject QmlGeometry::unknownJsonObj() const
{
    return m_geometry->unknownJson();
}

QJsonObject QmlGeometry::unsupportedJsonObj() const
{
    return m_geometry->unsupportedJson();
}

void QmlGeometry::setJson(const QJsonValue &json)
{
    if (!isInstantiating()) {
        setRefusal(QML_GEOMETRY(), Q_FUNC_INFO,
            QStringLiteral("Error:  Cannot change the json of a Geometry after it is instantiated"));
        return;
    }
    const std::shared_ptr<QGVImpl::GeometryImpl> geometry
        = QGVImpl::GeometryImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    // JSON of another kind would leave a wrapper over a geometry it cannot read: it is refused like
    // unreadable JSON.
    if (!geometry || geometry->geometryType() != m_geometry->geometryType())
        return;
    m_geometry = geometry;
    // The subclass's setter learns the new spatial reference here; JSON without one leaves that
    // setter uncalled.
    if (const auto sr = geometry->spatialReference())
        setSpatialReference(sr);
    emit objectChanged();
}

bool QmlGeometry::hasZ() const
{
    return m_geometry->hasZ();
}

bool QmlGeometry::hasM() const
{
    return m_geometry->hasM();
}

QmlSpatialReference *QmlGeometry::spatialReference() const
{
    return spatialReferenceOf(nullptr);
}

QmlEnums::GeometryType QmlGeometry::geometryType() const
{
    // The cast maps by number, so both enums must keep the same values.
    return static_cast<QmlEnums::GeometryType>(m_geometry->geometryType());
}

int QmlGeometry::dimension() const
{
    return m_geometry->dimension();
}

bool QmlGeometry::isEmpty() const
{
    return m_geometry->isEmpty();
}

bool QmlGeometry::hasCurves() const
{
    return m_geometry->hasCurves();
}

QmlEnvelope *QmlGeometry::extent() const
{
    return javaScriptOwned<QmlEnvelope>(m_geometry->extent());
}

bool QmlGeometry::equals(QmlGeometry *other) const
{
    return other && *m_geometry == other->m_geometry;
}

bool QmlGeometry::equalsWithTolerance(QmlGeometry *other, double tolerance) const
{
    return other && m_geometry->equalsWithTolerance(other->m_geometry, tolerance);
}

std::shared_ptr<QGVImpl::GeometryImpl> QmlGeometry::rtGeometry(const QVariant &value)
{
    // A variant holding a pointer to a subclass converts too; one holding something else gives
    // null.
    const auto *geometry = value.value<QmlGeometry *>();
    return geometry ? geometry->m_geometry : nullptr;
}

QQmlListProperty<QObject> QmlGeometry::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlGeometry::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlGeometry::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *geometry = qobject_cast<QmlGeometry *>(list->object);
    if (geometry) {
        if (auto *sr = qobject_cast<QmlSpatialReference *>(child))
            geometry->setSpatialReference(sr);
    }
    QmlObject::objectAppend(list, child);
}

QmlSpatialReference *QmlGeometry::spatialReferenceOf(const QGVImpl::GeometryBuilderImpl *builder) const
{
    // The builder can be ahead of the geometry, because rebuildFrom skips an invalid sketch, so
    // its value takes precedence.
    return javaScriptOwned<QmlSpatialReference>(
        builder ? builder->spatialReference() : m_geometry->spatialReference());
}

void QmlGeometry::rebuildFrom(const QGVImpl::GeometryBuilderImpl *builder)
{
    // Until the sketch is valid the previous geometry stays in place, so readers still have one to
    // use.
    if (!builder || !builder->isSketchValid())
        return;
    const std::shared_ptr<QGVImpl::GeometryImpl> geometry = builder->toGeometry();
    // geometryAs depends on the kind staying the same: with another kind its cast would return
    // null.
    if (!geometry || geometry->geometryType() != m_geometry->geometryType())
        return;
    m_geometry = geometry;
    emit objectChanged();
}

void QmlGeometry::assignSpatialReference(QmlSpatialReference *spatialReference, QMetaObject::Connection &link,
    const std::function<void()> &afterReapply)
{
    if (!isInstantiating() || !spatialReference)
        return;
    const auto current = m_geometry->spatialReference();
    if (current && *current == spatialReference->rtSpatialReferenceImplSP())
        return;
    // Dropping the former link first keeps a replaced object from overwriting the new value when
    // it changes later.
    disconnect(link);
    // Qt removes the connection when either object is destroyed, which is why the lambda can hold
    // plain pointers to both.
    link = connect(spatialReference, &QmlObject::objectChanged, this, [this, spatialReference, afterReapply] {
        setSpatialReference(spatialReference->rtSpatialReferenceImplSP());
        if (afterReapply)
            afterReapply();
    });
    // The first application is made directly and does not run afterReapply; that callback is for
    // later changes of the linked object.
    setSpatialReference(spatialReference->rtSpatialReferenceImplSP());
}

void QmlGeometry::applySpatialReference(QGVImpl::GeometryBuilderImpl *builder,
    const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference)
{
    if (!builder)
        return;
    builder->setSpatialReference(spatialReference);
    rebuildFrom(builder);
}

#include "moc_QmlGeometry.cpp"
