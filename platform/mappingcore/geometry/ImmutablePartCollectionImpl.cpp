/*
 * Looks up parts in a fixed list by index or by content, answering null or -1 instead of failing
 * when there is no match.
 */
#include "ImmutablePartCollectionImpl.h"

#include "ImmutablePartImpl.h"

namespace QGVImpl {

ImmutablePartCollectionImpl::ImmutablePartCollectionImpl() = default;

ImmutablePartCollectionImpl::ImmutablePartCollectionImpl(
    const QList<std::shared_ptr<ImmutablePartImpl>> &parts,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : m_parts(parts)
    , m_spatialReference(spatialReference)
{ }

ImmutablePartCollectionImpl::~ImmutablePartCollectionImpl() = default;

std::shared_ptr<ImmutablePartImpl> ImmutablePartCollectionImpl::part(int index) const
{
    return isIndex(index) ? m_parts.at(index) : nullptr;
}

int ImmutablePartCollectionImpl::indexOf(const std::shared_ptr<ImmutablePartImpl> &part) const
{
    if (!part)
        return -1;
    for (int i = 0; i < m_parts.size(); ++i) {
        // The pointer test spares comparing points when it is the same object; otherwise an equal
        // part built elsewhere matches too, and the lowest index wins.
        if (m_parts.at(i) == part || m_parts.at(i)->sameContent(*part))
            return i;
    }
    return -1;
}

} // namespace QGVImpl
