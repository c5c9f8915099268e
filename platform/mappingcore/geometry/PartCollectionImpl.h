#pragma once

#include "ImmutablePartCollectionImpl.h"

namespace QGVImpl {

class PartImpl;

// An editable list of parts. A part given to the collection is copied in, as an open run or, in a
// collection of rings, as a ring, with the collection's spatial reference; part(i) answers the collection's
// own part, so edits through it change the collection. An index out of range changes nothing.
class PartCollectionImpl : public ImmutablePartCollectionImpl
{
    Q_OBJECT

public:
    explicit PartCollectionImpl(
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference = nullptr, bool rings = false);
    ~PartCollectionImpl() override;

    bool holdsRings() const { return m_rings; }
    // Also the spatial reference of every part held.
    void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference);

    std::shared_ptr<PartImpl> part(int index) const;
    // The new part's index; -1 for a null part.
    int addPart(const std::shared_ptr<PartImpl> &part);
    void addParts(const QList<std::shared_ptr<PartImpl>> &parts);
    // index may be the size, which appends.
    void insertPart(int index, const std::shared_ptr<PartImpl> &part);
    void setPart(int index, const std::shared_ptr<PartImpl> &part);
    void removePart(int index);
    void removeAll();

private:
    std::shared_ptr<PartImpl> copyOf(const std::shared_ptr<PartImpl> &part) const;

    bool m_rings = false;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PartCollectionImpl>)
