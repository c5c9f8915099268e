#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QList>
#include <QVector>

#include <functional>
#include <memory>

namespace QGVImpl {

class FeatureImpl;
class FieldImpl;
class SpatialReferenceImpl;

// Walks a list of features; the position lives here.
class FeatureIteratorImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using Maker = std::function<std::shared_ptr<FeatureImpl>(int index)>;

    explicit FeatureIteratorImpl(const QList<std::shared_ptr<FeatureImpl>> &features);
    // count features that make makes when they are first asked for, so that a large answer costs its
    // receiver's thread nothing until it is read. Each index is made once.
    FeatureIteratorImpl(int count, Maker make);
    ~FeatureIteratorImpl() override;

    bool hasNext() const { return m_position < m_features.size(); }
    // Null past the end.
    std::shared_ptr<FeatureImpl> next();
    void reset() { m_position = 0; }
    QList<std::shared_ptr<FeatureImpl>> features() const;

private:
    std::shared_ptr<FeatureImpl> at(int index) const;

    mutable QVector<std::shared_ptr<FeatureImpl>> m_features;
    Maker m_make;
    int m_position = 0;
};

// A set of features with a schema: query results, collection tables, geoprocessing feature sets.
class FeatureSetImpl
{
public:
    virtual ~FeatureSetImpl();
    virtual QList<std::shared_ptr<FieldImpl>> fields() const = 0;
    virtual Qelvo::TerrikRuntime::GeometryType geometryType() const = 0;
    virtual std::shared_ptr<SpatialReferenceImpl> spatialReference() const = 0;
    virtual std::shared_ptr<FeatureIteratorImpl> iterator() const = 0;
};

// The answer of a feature query. It has one iterator, so every reader shares its position.
class FeatureQueryResultImpl : public ObjectImpl, public FeatureSetImpl
{
    Q_OBJECT

public:
    FeatureQueryResultImpl(const QList<std::shared_ptr<FieldImpl>> &fields,
        Qelvo::TerrikRuntime::GeometryType geometryType,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference,
        const QList<std::shared_ptr<FeatureImpl>> &features);
    FeatureQueryResultImpl(const QList<std::shared_ptr<FieldImpl>> &fields,
        Qelvo::TerrikRuntime::GeometryType geometryType,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference,
        const std::shared_ptr<FeatureIteratorImpl> &iterator);
    ~FeatureQueryResultImpl() override;

    QList<std::shared_ptr<FieldImpl>> fields() const override { return m_fields; }
    Qelvo::TerrikRuntime::GeometryType geometryType() const override { return m_geometryType; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const override { return m_spatialReference; }
    std::shared_ptr<FeatureIteratorImpl> iterator() const override { return m_iterator; }
    // This core always answers a query whole.
    bool transferLimitExceeded() const { return false; }

private:
    QList<std::shared_ptr<FieldImpl>> m_fields;
    Qelvo::TerrikRuntime::GeometryType m_geometryType;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    std::shared_ptr<FeatureIteratorImpl> m_iterator;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::FeatureQueryResultImpl>)
