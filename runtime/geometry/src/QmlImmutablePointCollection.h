/*
 * Declares the QML view of a point list that cannot be edited through it. One shared core
 * collection backs it: point() produces wrappers from it, and indexOf() looks up the core point
 * behind a wrapper.
 */
#pragma once

#include "QmlObject.h"

namespace QGVImpl {
class ImmutablePointCollectionImpl;
} // namespace QGVImpl

class QmlPoint;
class QmlSpatialReference;

// A read-only list of points ("ImmutablePointCollection"), handed out by multipoints and parts.
class QmlImmutablePointCollection : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool empty READ isEmpty CONSTANT)
    Q_PROPERTY(int size READ size CONSTANT)
    // A new object on every read.
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)

public:
    QmlImmutablePointCollection(
        const std::shared_ptr<QGVImpl::ImmutablePointCollectionImpl> &collection, QObject *parent);
    ~QmlImmutablePointCollection() override;

    // The conversion to the base type needs the complete core class, so this is defined in the
    // source file.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    bool isEmpty() const;
    int size() const;
    QmlSpatialReference *spatialReference() const;
    Q_INVOKABLE QmlPoint *point(int index) const;
    Q_INVOKABLE int indexOf(QmlPoint *point) const;

    // Borrowed; use the shared accessor below when the collection has to outlive this wrapper.
    QGVImpl::ImmutablePointCollectionImpl *rtImmutablePointCollectionImpl() { return m_collection.get(); }
    const QGVImpl::ImmutablePointCollectionImpl *rtImmutablePointCollectionImpl() const
    {
        return m_collection.get();
    }
    std::shared_ptr<QGVImpl::ImmutablePointCollectionImpl> rtImmutablePointCollectionImplSP() const
    {
        return m_collection;
    }

private:
    // Set once by the constructor, which replaces null with a default collection, so the accessors
    // above do not return null.
    std::shared_ptr<QGVImpl::ImmutablePointCollectionImpl> m_collection;
};
