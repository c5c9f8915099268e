/*
 * Declares the QML side of a feature query: the result with its schema, and the iterator that
 * steps through its features. Both are thin handles that hold their core object by shared pointer,
 * so it lives at least as long as any wrapper of it. Their properties are read-only and have no
 * change signals. Lists given to QML point into members of the wrapper, which therefore has to
 * outlive them.
 */
#pragma once

#include "QmlFeatureSet.h"
#include "QmlObject.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class FeatureImpl;
class FeatureIteratorImpl;
class FeatureQueryResultImpl;
class FieldImpl;
} // namespace QGVImpl

class QmlFeature;

// The answer of a feature query ("FeatureQueryResult"). Wrappers of one answer share it.
class QmlFeatureQueryResult : public QmlObject, public QmlFeatureSet
{
    Q_OBJECT

    Q_PROPERTY(bool transferLimitExceeded READ transferLimitExceeded CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlField> fields READ fields CONSTANT)
    Q_PROPERTY(QmlEnums::GeometryType geometryType READ geometryType CONSTANT)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)
    Q_PROPERTY(QmlFeatureIterator *iterator READ iterator CONSTANT)

public:
    // A null result is tolerated: the geometry type then reads as unknown, the spatial reference
    // and iterator as null, the fields as empty and transferLimitExceeded as false.
    QmlFeatureQueryResult(const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result, QObject *parent);
    ~QmlFeatureQueryResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    virtual const QGVImpl::FeatureQueryResultImpl *rtFeatureQueryResultImpl() const;
    virtual QGVImpl::FeatureQueryResultImpl *rtFeatureQueryResultImpl();
    // Both rtObject() overloads go through the virtual rtFeatureQueryResultImpl(), so overriding
    // that one changes what these return too.
    virtual const QGVImpl::FeatureQueryResultImpl *rtObject() const;
    virtual QGVImpl::FeatureQueryResultImpl *rtObject();
    const QGVImpl::FeatureSetImpl *rtFeatureSetImpl() const override;
    QGVImpl::FeatureSetImpl *rtFeatureSetImpl() override;
    std::shared_ptr<QGVImpl::FeatureSetImpl> rtFeatureSetImplSP() override;
    std::shared_ptr<QGVImpl::FeatureSetImpl> rtFeatureSetImplSP() const override;
    QmlEnums::GeometryType geometryType() const override;
    QmlSpatialReference *spatialReference() const override;
    QQmlListProperty<QmlField> fields() const override;
    QmlFeatureIterator *iterator() const override;

    bool transferLimitExceeded() const;

private:
    std::shared_ptr<QGVImpl::FeatureQueryResultImpl> m_result;
    // Mutable because the const fields() fills it on first use and lends its address to the QML
    // list.
    mutable QList<std::shared_ptr<QGVImpl::FieldImpl>> m_fields;
};

// Walks the features of a result ("FeatureIterator"); the position lives in the core's iterator.
class QmlFeatureIterator : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool hasNext READ hasNext CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlFeature> features READ features CONSTANT)

public:
    QmlFeatureIterator(const std::shared_ptr<QGVImpl::FeatureIteratorImpl> &iterator, QObject *parent);
    ~QmlFeatureIterator() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::FeatureIteratorImpl *rtFeatureIteratorImpl() { return m_iterator.get(); }
    const QGVImpl::FeatureIteratorImpl *rtFeatureIteratorImpl() const { return m_iterator.get(); }
    // Use a shared pointer overload when the iterator must outlive this wrapper; the raw pointers
    // above do not keep it alive.
    std::shared_ptr<QGVImpl::FeatureIteratorImpl> rtFeatureIteratorImplSP() { return m_iterator; }
    std::shared_ptr<QGVImpl::FeatureIteratorImpl> rtFeatureIteratorImplSP() const { return m_iterator; }

    // Asks the core iterator each time. No signal tells of an advance, so call it again before
    // each next().
    bool hasNext() const;
    QQmlListProperty<QmlFeature> features();

    Q_INVOKABLE QmlFeature *next();
    Q_INVOKABLE void reset();

private:
    std::shared_ptr<QGVImpl::FeatureIteratorImpl> m_iterator;
    // Filled by the first features() call that yields anything, and separate from the position
    // that next() moves.
    QList<std::shared_ptr<QGVImpl::FeatureImpl>> m_features;
};
