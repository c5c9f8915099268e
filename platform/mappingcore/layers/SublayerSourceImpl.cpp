/*
 * Defines the constructors and destructors of the sublayer sources, each of them defaulted: a new
 * source starts with the initial values written beside its members in the header, and destruction
 * releases its share of the objects it points to, with no other work.
 */
#include "SublayerSourceImpl.h"

#include "SpatialReferenceImpl.h"

namespace QGVImpl {

SublayerSourceImpl::SublayerSourceImpl() = default;
SublayerSourceImpl::~SublayerSourceImpl() = default;
MapSublayerSourceImpl::MapSublayerSourceImpl() = default;
MapSublayerSourceImpl::~MapSublayerSourceImpl() = default;
TableSublayerSourceImpl::TableSublayerSourceImpl() = default;
TableSublayerSourceImpl::~TableSublayerSourceImpl() = default;
TableQuerySublayerSourceImpl::TableQuerySublayerSourceImpl() = default;
TableQuerySublayerSourceImpl::~TableQuerySublayerSourceImpl() = default;
TableJoinSublayerSourceImpl::TableJoinSublayerSourceImpl() = default;
TableJoinSublayerSourceImpl::~TableJoinSublayerSourceImpl() = default;
RasterSublayerSourceImpl::RasterSublayerSourceImpl() = default;
RasterSublayerSourceImpl::~RasterSublayerSourceImpl() = default;

} // namespace QGVImpl
