/*
 * Presents a multipoint geometry to QML. The base class stores the geometry, and a builder may be
 * kept beside it for the spatial reference and for rebuilding. Points are read from the geometry,
 * not from the builder.
 */
#include "QmlMultipoint.h"

#include "ImmutablePointCollectionImpl.h"
#include "MultipointBuilderImpl.h"
#include "MultipointImpl.h"
#include "QmlImmutablePointCollection.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSpatialReference.h"

// The only constructor that creates a builder; geometry and builder start as two separate default
// objects.
QmlMultipoint::QmlMultipoint(QObject *parent)
    : QmlGeometry(std::make_shared<QGVImpl::MultipointImpl>(), parent)
    , m_builder(std::make_shared<QGVImpl::MultipointBuilderImpl>())
{ }

// No builder is made for an existing multipoint, so the base helpers below receive a null builder
// pointer.
QmlMultipoint::QmlMultipoint(const std::shared_ptr<QGVImpl::MultipointImpl> &multipoint, QObject *parent)
    : QmlGeometry(multipoint, parent)
{ }

QmlMultipoint::~QmlMultipoint() = default;

QmlSpatialReference *QmlMultipoint::spatialReference() const
{
    return spatialReferenceOf(m_builder.get());
}

void QmlMultipoint::setSpatialReference(QmlSpatialReference *spatialReference)
{
    // Handles a QML object and passes the connection member along; the overload below takes a bare
    // core value and has no connection.
    assignSpatialReference(spatialReference, m_spatialReferenceConnection);
}

void QmlMultipoint::setSpatialReference(
    const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference)
{
    applySpatialReference(m_builder.get(), spatialReference);
}

QmlImmutablePointCollection *QmlMultipoint::points() const
{
    return javaScriptOwned<QmlImmutablePointCollection>(rtMultipointImpl()->points());
}

void QmlMultipoint::setMultipointFromBuilder()
{
    rebuildFrom(m_builder.get());
}

QGVImpl::MultipointImpl *QmlMultipoint::rtMultipointImpl()
{
    // Borrowed from the stored geometry, so fetch it again after the geometry changes.
    return geometryAs<QGVImpl::MultipointImpl>().get();
}

const QGVImpl::MultipointImpl *QmlMultipoint::rtMultipointImpl() const
{
    return geometryAs<QGVImpl::MultipointImpl>().get();
}

std::shared_ptr<QGVImpl::MultipointImpl> QmlMultipoint::rtMultipointImplSP() const
{
    return geometryAs<QGVImpl::MultipointImpl>();
}
