/*
 * Declares the QML view of the parts in a multipart geometry, with no way to change them. It holds
 * one shared core collection, from which part() produces wrappers and indexOf() finds the position
 * of a wrapper's core part.
 */
#pragma once

#include "QmlObject.h"

namespace QGVImpl {
class ImmutablePartCollectionImpl;
} // namespace QGVImpl

class QmlImmutablePart;
class QmlSpatialReference;

// The read-only parts of a polyline or polygon ("ImmutablePartCollection").
class QmlImmutablePartCollection : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool empty READ isEmpty CONSTANT)
    Q_PROPERTY(int size READ size CONSTANT)
    // A new object on every read.
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)

public:
    QmlImmutablePartCollection(
        const std::shared_ptr<QGVImpl::ImmutablePartCollectionImpl> &collection, QObject *parent);
    ~QmlImmutablePartCollection() override;

    // Needs the complete core class for the conversion to its base, so the body cannot move into
    // this header as it stands.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    bool isEmpty() const;
    int size() const;
    QmlSpatialReference *spatialReference() const;
    Q_INVOKABLE QmlImmutablePart *part(int index) const;
    Q_INVOKABLE int indexOf(QmlImmutablePart *part) const;

    // Borrowed, and valid only while some shared pointer still holds the collection.
    QGVImpl::ImmutablePartCollectionImpl *rtImmutablePartCollectionImpl() { return m_collection.get(); }
    const QGVImpl::ImmutablePartCollectionImpl *rtImmutablePartCollectionImpl() const
    {
        return m_collection.get();
    }
    std::shared_ptr<QGVImpl::ImmutablePartCollectionImpl> rtImmutablePartCollectionImplSP() const
    {
        return m_collection;
    }

private:
    // Set once by the constructor, which puts a default collection in place of null; the inline
    // accessors therefore do not return null.
    std::shared_ptr<QGVImpl::ImmutablePartCollectionImpl> m_collection;
};
