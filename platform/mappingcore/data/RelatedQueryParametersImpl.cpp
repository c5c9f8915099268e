/*
 * Defines the constructor and destructor where the two forward-declared element types are
 * complete.
 */
#include "RelatedQueryParametersImpl.h"

#include "OrderByImpl.h"
#include "RelationshipInfoImpl.h"

namespace QGVImpl {

RelatedQueryParametersImpl::RelatedQueryParametersImpl() = default;
RelatedQueryParametersImpl::~RelatedQueryParametersImpl() = default;

} // namespace QGVImpl
