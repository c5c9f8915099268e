#pragma once

#include "QmlObject.h"

#include <QPointer>
#include <QVariant>

#include <functional>

namespace QGVImpl {
class PartCollectionImpl;
class SpatialReferenceImpl;
} // namespace QGVImpl

class QmlPart;
class QmlSpatialReference;

// An editable list of parts ("PartCollection"). Parts enter only while the collection has a spatial
// reference, and a collection that holds parts keeps its spatial reference. Parts declared inside are added
// at completion, a SpatialReference declared inside applies at once. part(i) edits the collection's own part.
class QmlPartCollection : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool empty READ isEmpty NOTIFY emptyChanged)
    Q_PROPERTY(int size READ size NOTIFY sizeChanged)
    // A new object on every read.
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference WRITE setSpatialReference NOTIFY
            spatialReferenceChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlPartCollection(QObject *parent = nullptr);
    QmlPartCollection(const std::shared_ptr<QGVImpl::PartCollectionImpl> &collection, QObject *parent);
    ~QmlPartCollection() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    bool isEmpty() const;
    int size() const;
    QmlSpatialReference *spatialReference() const;
    void setSpatialReference(QmlSpatialReference *spatialReference);
    void setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference);

    Q_INVOKABLE QmlPart *part(int index) const;
    Q_INVOKABLE int indexOf(QmlPart *part) const;
    Q_INVOKABLE int addPart(QmlPart *part);
    // A list of parts (other entries skipped); an empty list does nothing, not even the guard.
    Q_REVISION(1) Q_INVOKABLE void addParts(const QVariant &parts);
    Q_INVOKABLE void insertPart(int index, QmlPart *part);
    Q_INVOKABLE void setPart(int index, QmlPart *part);
    Q_INVOKABLE void removePart(int index);
    Q_INVOKABLE void removeAll();

    QGVImpl::PartCollectionImpl *rtPartCollectionImpl() { return m_collection.get(); }
    const QGVImpl::PartCollectionImpl *rtPartCollectionImpl() const { return m_collection.get(); }
    std::shared_ptr<QGVImpl::PartCollectionImpl> rtPartCollectionImplSP() const { return m_collection; }

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

signals:
    void emptyChanged();
    void sizeChanged();
    void spatialReferenceChanged();

private:
    // False, with the refusal set, while the collection has no spatial reference.
    bool hasSpatialReference(const char *function);
    // Runs an addition and emits sizeChanged, and emptyChanged when the collection was empty before.
    void addAll(const std::function<void()> &add);

    std::shared_ptr<QGVImpl::PartCollectionImpl> m_collection;
    QMetaObject::Connection m_spatialReferenceConnection;
    QList<QPointer<QmlPart>> m_pendingParts;
};
