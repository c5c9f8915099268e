/*
 * Holds the answer of a feature query and the iterator that walks it. A result keeps its schema
 * next to one shared iterator, built from a ready list or handed in by the caller. Reads go
 * through at(), which fills an empty slot from the maker when there is one.
 */
#include "FeatureQueryResultImpl.h"

#include "FeatureImpl.h"
#include "FieldImpl.h"
#include "SpatialReferenceImpl.h"

#include <algorithm>

namespace QGVImpl {

FeatureIteratorImpl::FeatureIteratorImpl(const QList<std::shared_ptr<FeatureImpl>> &features)
    : m_features(features.toVector())
{ }

// The vector starts as count null slots, and a null slot marks a feature not made yet. A negative
// count gives an empty iterator.
FeatureIteratorImpl::FeatureIteratorImpl(int count, Maker make)
    : m_features(std::max(0, count))
    , m_make(std::move(make))
{ }

FeatureIteratorImpl::~FeatureIteratorImpl() = default;

std::shared_ptr<FeatureImpl> FeatureIteratorImpl::at(int index) const
{
    // The reference writes the made feature back into the mutable vector, so later reads find it
    // there.
    auto &feature = m_features[index];
    if (!feature && m_make)
        feature = m_make(index);
    return feature;
}

std::shared_ptr<FeatureImpl> FeatureIteratorImpl::next()
{
    // At the end the position stays put, so further calls keep giving null until reset().
    return hasNext() ? at(m_position++) : nullptr;
}

QList<std::shared_ptr<FeatureImpl>> FeatureIteratorImpl::features() const
{
    QList<std::shared_ptr<FeatureImpl>> all;
    all.reserve(m_features.size());
    // Going through at() makes the features still missing and leaves the position of next() alone.
    for (int i = 0; i < m_features.size(); ++i)
        all.append(at(i));
    return all;
}

FeatureSetImpl::~FeatureSetImpl() = default;

FeatureQueryResultImpl::FeatureQueryResultImpl(const QList<std::shared_ptr<FieldImpl>> &fields,
    Qelvo::TerrikRuntime::GeometryType geometryType,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference,
    const QList<std::shared_ptr<FeatureImpl>> &features)
    : m_fields(fields)
    , m_geometryType(geometryType)
    , m_spatialReference(spatialReference)
    , m_iterator(std::make_shared<FeatureIteratorImpl>(features))
{ }

FeatureQueryResultImpl::FeatureQueryResultImpl(const QList<std::shared_ptr<FieldImpl>> &fields,
    Qelvo::TerrikRuntime::GeometryType geometryType,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference,
    const std::shared_ptr<FeatureIteratorImpl> &iterator)
    : m_fields(fields)
    , m_geometryType(geometryType)
    , m_spatialReference(spatialReference)
    , m_iterator(iterator)
{ }

FeatureQueryResultImpl::~FeatureQueryResultImpl() = default;

} // namespace QGVImpl
