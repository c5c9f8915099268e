#include "MapServiceInfoImpl.h"

#include "EnvelopeImpl.h"
#include "SpatialReferenceImpl.h"
#include "TileInfoImpl.h"

namespace QGVImpl {

MapServiceSublayerInfoImpl::MapServiceSublayerInfoImpl(qint64 id, const QString &name, qint64 parentId,
    bool defaultVisibility, double minScale, double maxScale, const QUrl &url)
    : m_id(id)
    , m_name(name)
    , m_parentId(parentId)
    , m_defaultVisibility(defaultVisibility)
    , m_minScale(minScale)
    , m_maxScale(maxScale)
    , m_url(url)
{ }

MapServiceSublayerInfoImpl::~MapServiceSublayerInfoImpl() = default;

MapServiceInfoImpl::MapServiceInfoImpl() = default;

MapServiceInfoImpl::~MapServiceInfoImpl() = default;

} // namespace QGVImpl
