/*
 * Edits a list of parts that the collection owns. Parts come in through copyOf(), which gives the
 * copy the collection's ring flag and spatial reference, so a caller's own part remains apart from
 * the list. Reads answer the stored object itself.
 */
#include "PartCollectionImpl.h"

#include "PartImpl.h"

namespace QGVImpl {

PartCollectionImpl::PartCollectionImpl(
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference, bool rings)
    : ImmutablePartCollectionImpl({}, spatialReference)
    , m_rings(rings)
{ }

PartCollectionImpl::~PartCollectionImpl() = default;

void PartCollectionImpl::setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    m_spatialReference = spatialReference;
    // qAsConst keeps the loop from detaching the list; the parts are changed through their
    // pointers.
    for (const std::shared_ptr<ImmutablePartImpl> &part : qAsConst(m_parts))
        std::static_pointer_cast<PartImpl>(part)->setSpatialReference(spatialReference);
}

std::shared_ptr<PartImpl> PartCollectionImpl::part(int index) const
{
    // Only PartImpl objects ever enter this collection.
    return isIndex(index) ? std::static_pointer_cast<PartImpl>(m_parts.at(index)) : nullptr;
}

int PartCollectionImpl::addPart(const std::shared_ptr<PartImpl> &part)
{
    if (!part)
        return -1;
    m_parts.append(copyOf(part));
    return m_parts.size() - 1;
}

void PartCollectionImpl::addParts(const QList<std::shared_ptr<PartImpl>> &parts)
{
    for (const std::shared_ptr<PartImpl> &part : parts)
        addPart(part);
}

void PartCollectionImpl::insertPart(int index, const std::shared_ptr<PartImpl> &part)
{
    if (part && index >= 0 && index <= m_parts.size())
        m_parts.insert(index, copyOf(part));
}

void PartCollectionImpl::setPart(int index, const std::shared_ptr<PartImpl> &part)
{
    // A part read earlier at this index is no longer in the collection, and edits to it stop
    // counting here.
    if (part && isIndex(index))
        m_parts[index] = copyOf(part);
}

void PartCollectionImpl::removePart(int index)
{
    if (isIndex(index))
        m_parts.removeAt(index);
}

void PartCollectionImpl::removeAll()
{
    m_parts.clear();
}

std::shared_ptr<PartImpl> PartCollectionImpl::copyOf(const std::shared_ptr<PartImpl> &part) const
{
    // An open run of 4 points with 3 segments gains a closing fourth in a collection of rings; the
    // points stay the same.
    return std::make_shared<PartImpl>(*part, m_rings, m_spatialReference);
}

} // namespace QGVImpl
