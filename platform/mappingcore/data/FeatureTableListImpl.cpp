/*
 * Defines the feature table list's constructor and destructor, both defaulted.
 */
#include "FeatureTableListImpl.h"

namespace QGVImpl {

FeatureTableListImpl::FeatureTableListImpl() = default;

FeatureTableListImpl::~FeatureTableListImpl() = default;

} // namespace QGVImpl
