#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QMetaType>

#include <memory>

namespace QGVImpl {

class ImmutablePartImpl;
class SpatialReferenceImpl;

// A read-only list of parts with one spatial reference. Reads out of range give null.
class ImmutablePartCollectionImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ImmutablePartCollectionImpl();
    ImmutablePartCollectionImpl(const QList<std::shared_ptr<ImmutablePartImpl>> &parts,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    ~ImmutablePartCollectionImpl() override;

    int size() const { return m_parts.size(); }
    bool isEmpty() const { return m_parts.isEmpty(); }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    std::shared_ptr<ImmutablePartImpl> part(int index) const;
    // The first part with the same points and kind; -1 for none or a null part.
    int indexOf(const std::shared_ptr<ImmutablePartImpl> &part) const;

protected:
    bool isIndex(int index) const { return index >= 0 && index < m_parts.size(); }

    QList<std::shared_ptr<ImmutablePartImpl>> m_parts;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ImmutablePartCollectionImpl>)
