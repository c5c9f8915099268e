/*
 * Keeps the constructors and destructors out of line: a sublayer description stores its parent's
 * id itself and hands its other values to the inherited describe().
 */
#include "MapServiceInfoImpl.h"

namespace QGVImpl {

MapServiceSublayerInfoImpl::MapServiceSublayerInfoImpl(qint64 id, const QString &name, qint64 parentId,
    bool defaultVisibility, double minScale, double maxScale, const QUrl &url)
    : m_parentId(parentId)
{
    describe(id, name, defaultVisibility, minScale, maxScale, url);
}

MapServiceSublayerInfoImpl::~MapServiceSublayerInfoImpl() = default;

MapServiceInfoImpl::MapServiceInfoImpl() = default;

MapServiceInfoImpl::~MapServiceInfoImpl() = default;

} // namespace QGVImpl
