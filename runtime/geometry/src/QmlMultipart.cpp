/*
 * Joins a finished multipart geometry, stored by the base class, with an optional builder kept
 * here. Reading and setting the spatial reference go through base helpers that are given the
 * builder, while parts() reads the geometry itself. setMultipartFromBuilder() passes the builder
 * to the base class's rebuildFrom().
 */
#include "QmlMultipart.h"

#include "ImmutablePartCollectionImpl.h"
#include "MultipartBuilderImpl.h"
#include "MultipartImpl.h"
#include "QmlImmutablePartCollection.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSpatialReference.h"

// Wrapping an existing geometry leaves m_builder null, so the base helpers called below must cope
// with a null builder.
QmlMultipart::QmlMultipart(const std::shared_ptr<QGVImpl::MultipartImpl> &multipart, QObject *parent)
    : QmlGeometry(multipart, parent)
{ }

QmlMultipart::QmlMultipart(const std::shared_ptr<QGVImpl::MultipartImpl> &multipart,
    const std::shared_ptr<QGVImpl::MultipartBuilderImpl> &builder, QObject *parent)
    : QmlGeometry(multipart, parent)
    , m_builder(builder)
{ }

QmlMultipart::~QmlMultipart() = default;

QmlSpatialReference *QmlMultipart::spatialReference() const
{
    return spatialReferenceOf(m_builder.get());
}

void QmlMultipart::setSpatialReference(QmlSpatialReference *spatialReference)
{
    assignSpatialReference(spatialReference, m_spatialReferenceConnection);
}

void QmlMultipart::setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference)
{
    // The overload for core objects; it takes the value alone and sets up no link to a QML object.
    applySpatialReference(m_builder.get(), spatialReference);
}

QmlImmutablePartCollection *QmlMultipart::parts() const
{
    return javaScriptOwned<QmlImmutablePartCollection>(rtMultipartImpl()->parts());
}

void QmlMultipart::setMultipartFromBuilder()
{
    rebuildFrom(m_builder.get());
}

QGVImpl::MultipartImpl *QmlMultipart::rtMultipartImpl()
{
    // Borrowed from the base class; do not keep it past a change of geometry.
    return geometryAs<QGVImpl::MultipartImpl>().get();
}

const QGVImpl::MultipartImpl *QmlMultipart::rtMultipartImpl() const
{
    return geometryAs<QGVImpl::MultipartImpl>().get();
}

std::shared_ptr<QGVImpl::MultipartImpl> QmlMultipart::rtMultipartImplSP() const
{
    return geometryAs<QGVImpl::MultipartImpl>();
}
