/*
 * Puts the shared editing steps of polyline and polygon builders in front of a core builder held
 * by the base class. Parts can be assigned whole, in which case the builder follows later changes
 * of the assigned collection, or points can be added singly or as a list. Single additions pass
 * through pointAdded(), which decides whether to signal. The spatial reference is settable only
 * while there are no parts.
 */
#include "QmlMultipartBuilder.h"

#include "MultipartBuilderImpl.h"
#include "PartCollectionImpl.h"
#include "PointImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPartCollection.h"
#include "QmlPoint.h"
#include "QmlUtility.h"
#include "SpatialReferenceImpl.h"
#include "TerrikRuntimeLogging.h"

QmlMultipartBuilder::QmlMultipartBuilder(
    const std::shared_ptr<QGVImpl::MultipartBuilderImpl> &builder, QObject *parent)
    : QmlGeometryBuilder(builder, parent)
{ }

QmlMultipartBuilder::~QmlMultipartBuilder() = default;

// Suppose the builder holds points in reference A: setting A again returns silently, and setting B
// is refused with a message.
void QmlMultipartBuilder::setSpatialReference(
    const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference)
{
    if (!spatialReference)
        return;
    const auto current = rtMultipartBuilderImpl()->spatialReference();
    // The comparison uses the core's operator on the object, not pointer identity. An empty
    // builder skips this exit, so with no parts even an equal reference is set and signalled.
    if (!isEmpty() && current && *current == spatialReference)
        return;
    const auto parts = rtMultipartBuilderImpl()->parts();
    if (!parts || parts->isEmpty()) {
        rtMultipartBuilderImpl()->setSpatialReference(spatialReference);
        emit spatialReferenceChanged();
        return;
    }
    // Only the polygon type is tested, so any other builder type is reported as PolylineBuilder.
    const QString name
        = geometryBuilderType() == QmlEnums::GeometryBuilderType::GeometryBuilderTypePolygonBuilder
        ? QStringLiteral("PolygonBuilder")
        : QStringLiteral("PolylineBuilder");
    setRefusal(QML_GEOMETRY(), Q_FUNC_INFO,
        QStringLiteral("Error:  Cannot change SpatialReference. The %1 already contains parts.").arg(name));
}

QmlPartCollection *QmlMultipartBuilder::parts() const
{
    return javaScriptOwned<QmlPartCollection>(rtMultipartBuilderImpl()->parts());
}

void QmlMultipartBuilder::setParts(QmlPartCollection *parts)
{
    // Null leaves both the current parts and the existing link alone.
    if (!parts)
        return;
    // Without this, a collection assigned earlier could still put its parts back when it changes.
    disconnect(m_partsLink);
    // The collection is the sender, so the connection ends with it and the captured pointer is not
    // used after its destruction.
    m_partsLink = connect(parts, &QmlObject::objectChanged, this,
        [this, parts] { setPartCollection(parts->rtPartCollectionImplSP()); });
    setPartCollection(parts->rtPartCollectionImplSP());
}

void QmlMultipartBuilder::setPartCollection(const std::shared_ptr<QGVImpl::PartCollectionImpl> &parts)
{
    // Set before signalling, so handlers that read parts() get the new ones. Both the first
    // assignment and later updates through the link end here.
    rtMultipartBuilderImpl()->setParts(parts);
    emit partsChanged();
}

int QmlMultipartBuilder::pointAdded(int index)
{
    // An index of 0 is a success and emits; only -1 stays silent. The index is returned unchanged
    // either way.
    if (index != -1)
        emit partsChanged();
    return index;
}

int QmlMultipartBuilder::addPoint(QmlPoint *point)
{
    if (!point)
        return -1;
    return pointAdded(rtMultipartBuilderImpl()->addPoint(point->rtPointImplSP()));
}

int QmlMultipartBuilder::addPointXY(double x, double y)
{
    return pointAdded(rtMultipartBuilderImpl()->addPoint(x, y));
}

int QmlMultipartBuilder::addPointXYZ(double x, double y, double z)
{
    return pointAdded(rtMultipartBuilderImpl()->addPoint(x, y, z));
}

void QmlMultipartBuilder::addPoints(const QVariant &points)
{
    const auto list = QmlUtility::toImplList<QGVImpl::PointImpl, QmlPoint>(points);
    // If no element of the input was usable, the core builder is not called at all.
    if (!list.isEmpty())
        rtMultipartBuilderImpl()->addPoints(list);
}

QQmlListProperty<QObject> QmlMultipartBuilder::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlMultipartBuilder::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlMultipartBuilder::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    if (!child)
        return;
    if (auto *builder = qobject_cast<QmlMultipartBuilder *>(list->object)) {
        // A part collection is both assigned as the parts and passed on to the base class below,
        // as other children are.
        if (auto *parts = qobject_cast<QmlPartCollection *>(child))
            builder->setParts(parts);
    }
    QmlGeometryBuilder::objectAppend(list, child);
}

QGVImpl::MultipartBuilderImpl *QmlMultipartBuilder::rtMultipartBuilderImpl()
{
    // A plain pointer for immediate use; the shared variant below also keeps the builder alive.
    return builderAs<QGVImpl::MultipartBuilderImpl>();
}

const QGVImpl::MultipartBuilderImpl *QmlMultipartBuilder::rtMultipartBuilderImpl() const
{
    return builderAs<QGVImpl::MultipartBuilderImpl>();
}

std::shared_ptr<QGVImpl::MultipartBuilderImpl> QmlMultipartBuilder::rtMultipartBuilderImplSP() const
{
    return builderAsSP<QGVImpl::MultipartBuilderImpl>();
}
