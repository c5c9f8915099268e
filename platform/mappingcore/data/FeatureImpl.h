#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QMetaType>
#include <QMutex>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace QGVImpl {

class AttributeListImpl;
class FeatureTableImpl;
class GeometryImpl;

// Rows read together, whose values a feature makes from its own row when they are first asked for.
class RowValueSource
{
public:
    virtual ~RowValueSource();
    virtual QVector<QVariant> rowValues(int row) const = 0;
};

// What features and graphics share: attributes and a geometry.
class GeoElementImpl
{
public:
    virtual ~GeoElementImpl();
    virtual std::shared_ptr<AttributeListImpl> attributes() const = 0;
    virtual std::shared_ptr<GeometryImpl> geometry() const = 0;
    virtual void setGeometry(const std::shared_ptr<GeometryImpl> &geometry) = 0;
};

// One record of a feature table: attributes (every column but the geometry's) and a geometry. A feature
// made by a table is not stored until the table adds it; a stored one knows its object id.
class FeatureImpl : public ObjectImpl, public GeoElementImpl
{
    Q_OBJECT

public:
    FeatureImpl(const std::shared_ptr<FeatureTableImpl> &table,
        const std::shared_ptr<AttributeListImpl> &attributes, const std::shared_ptr<GeometryImpl> &geometry);
    ~FeatureImpl() override;

    virtual Qelvo::TerrikRuntime::FeatureObjectType featureObjectType() const;
    // Null once the table is gone, or for a feature of no table.
    std::shared_ptr<FeatureTableImpl> featureTable() const { return m_table.lock(); }

    std::shared_ptr<AttributeListImpl> attributes() const override;
    std::shared_ptr<GeometryImpl> geometry() const override { return m_geometry; }
    void setGeometry(const std::shared_ptr<GeometryImpl> &geometry) override { m_geometry = geometry; }

    // Reads the stored row again; false for a feature that is not stored or whose row is gone.
    bool refresh();

    bool isStored() const { return m_stored; }
    qint64 objectId() const { return m_objectId; }
    // Set by the table when it stores or reads the row.
    void setStored(qint64 objectId);
    void setUnstored() { m_stored = false; }
    // A row's values under their column names; its attribute list is made from them when first asked for,
    // so that the features of a large answer cost no list until their attributes are read.
    void setRowValues(const QStringList &names, QVector<QVariant> values);
    // As setRowValues, the values made from the source's row when first asked for: a large answer's rows
    // then cost no values until they are read. The source must not change afterwards.
    void setRowSource(const QStringList &names, std::shared_ptr<const RowValueSource> source, int row);

private:
    std::weak_ptr<FeatureTableImpl> m_table;
    // Made on first use, from the row values when there are any; any thread may ask first.
    mutable QBasicMutex m_attributesLock;
    mutable std::shared_ptr<AttributeListImpl> m_attributes;
    mutable QStringList m_rowNames;
    mutable QVector<QVariant> m_rowValues;
    mutable std::shared_ptr<const RowValueSource> m_rowSource;
    mutable int m_sourceRow = -1;
    std::shared_ptr<GeometryImpl> m_geometry;
    bool m_stored = false;
    qint64 m_objectId = -1;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::FeatureImpl>)
