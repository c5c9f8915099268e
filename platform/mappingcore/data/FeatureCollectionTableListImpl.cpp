/*
 * Defines the table list's constructor and destructor, which add no behaviour.
 */
#include "FeatureCollectionTableListImpl.h"

namespace QGVImpl {

FeatureCollectionTableListImpl::FeatureCollectionTableListImpl() = default;

FeatureCollectionTableListImpl::~FeatureCollectionTableListImpl() = default;

} // namespace QGVImpl
