#pragma once

#include "QmlEnums.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class FeatureSetImpl;
} // namespace QGVImpl

class QmlField;
class QmlFeatureIterator;
class QmlObject;
class QmlSpatialReference;

// What every set of features offers: a schema and an iterator.
class QmlFeatureSet
{
public:
    virtual ~QmlFeatureSet();

    virtual const QGVImpl::FeatureSetImpl *rtFeatureSetImpl() const = 0;
    virtual QGVImpl::FeatureSetImpl *rtFeatureSetImpl() = 0;
    virtual std::shared_ptr<QGVImpl::FeatureSetImpl> rtFeatureSetImplSP() = 0;
    virtual std::shared_ptr<QGVImpl::FeatureSetImpl> rtFeatureSetImplSP() const = 0;
    virtual QQmlListProperty<QmlField> fields() const = 0;
    virtual QmlEnums::GeometryType geometryType() const = 0;
    virtual QmlSpatialReference *spatialReference() const = 0;
    virtual QmlFeatureIterator *iterator() const = 0;
};

class QmlFeatureSetFactory
{
public:
    QmlFeatureSetFactory() = delete;

    // A wrapper of the set's kind, owned by JavaScript; null for null and for kinds without a wrapper yet.
    static QmlObject *create(const std::shared_ptr<QGVImpl::FeatureSetImpl> &set);
    // The feature set side of a query result or geoprocessing feature set; null for anything else.
    static std::shared_ptr<QGVImpl::FeatureSetImpl> toFeatureSetImpl(QmlObject *object);
};
