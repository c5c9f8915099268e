/*
 * Describes the data a map image sublayer can draw from: another sublayer, a table, a query, a
 * join of two sources or a raster. The classes store what their setters receive and hand it back
 * unchanged; the setters check nothing and emit nothing. Code that holds a source by its base
 * class asks sublayerSourceType() which concrete class it has before it reads the values. A join
 * refers to its two sides by the base class, so sources can nest into a tree.
 */
#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace QGVImpl {

class SpatialReferenceImpl;

// Where the data of a map image sublayer comes from when it is not the service's layer of the same id.
// Plain values: the service that draws the sublayer reads them.
class SublayerSourceImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ~SublayerSourceImpl() override;
    // Each concrete class answers one constant that does not depend on its values, so the answer
    // holds from construction on. A new kind of source must override this, or it stays abstract
    // and cannot be created.
    virtual Qelvo::TerrikRuntime::SublayerSourceType sublayerSourceType() const = 0;

protected:
    // Protected because the base is only ever built as part of a concrete source.
    SublayerSourceImpl();
};

// Another sublayer of the same service.
class MapSublayerSourceImpl : public SublayerSourceImpl
{
    Q_OBJECT

public:
    MapSublayerSourceImpl();
    ~MapSublayerSourceImpl() override;
    Qelvo::TerrikRuntime::SublayerSourceType sublayerSourceType() const override
    {
        return Qelvo::TerrikRuntime::SublayerSourceType::SublayerSourceTypeMapSublayerSource;
    }
    qint64 mapSublayerId() const { return m_mapSublayerId; }
    void setMapSublayerId(qint64 id) { m_mapSublayerId = id; }
    QString geodatabaseVersion() const { return m_geodatabaseVersion; }
    void setGeodatabaseVersion(const QString &version) { m_geodatabaseVersion = version; }

private:
    // The setter takes any number, so 0 does not tell an id that was never set from one set to 0.
    qint64 m_mapSublayerId = 0;
    QString m_geodatabaseVersion;
};

// A table of a workspace the service has registered.
class TableSublayerSourceImpl : public SublayerSourceImpl
{
    Q_OBJECT

public:
    TableSublayerSourceImpl();
    ~TableSublayerSourceImpl() override;
    Qelvo::TerrikRuntime::SublayerSourceType sublayerSourceType() const override
    {
        return Qelvo::TerrikRuntime::SublayerSourceType::SublayerSourceTypeTableSublayerSource;
    }
    QString workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const QString &id) { m_workspaceId = id; }
    QString dataSourceName() const { return m_dataSourceName; }
    void setDataSourceName(const QString &name) { m_dataSourceName = name; }
    QString geodatabaseVersion() const { return m_geodatabaseVersion; }
    void setGeodatabaseVersion(const QString &version) { m_geodatabaseVersion = version; }

private:
    // The workspace and the name within it are set by separate calls; between the two the source
    // is only half described, so set both before handing it on.
    QString m_workspaceId;
    QString m_dataSourceName;
    QString m_geodatabaseVersion;
};

// The result of an SQL query in a registered workspace.
class TableQuerySublayerSourceImpl : public SublayerSourceImpl
{
    Q_OBJECT

public:
    TableQuerySublayerSourceImpl();
    ~TableQuerySublayerSourceImpl() override;
    Qelvo::TerrikRuntime::SublayerSourceType sublayerSourceType() const override
    {
        return Qelvo::TerrikRuntime::SublayerSourceType::SublayerSourceTypeTableQuerySublayerSource;
    }
    QString workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const QString &id) { m_workspaceId = id; }
    QString sqlQuery() const { return m_sqlQuery; }
    void setSqlQuery(const QString &query) { m_sqlQuery = query; }
    QStringList objectIdFieldNames() const { return m_objectIdFieldNames; }
    void setObjectIdFieldNames(const QStringList &names) { m_objectIdFieldNames = names; }
    Qelvo::TerrikRuntime::GeometryType geometryType() const { return m_geometryType; }
    void setGeometryType(Qelvo::TerrikRuntime::GeometryType type) { m_geometryType = type; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &sr) { m_spatialReference = sr; }

private:
    QString m_workspaceId;
    QString m_sqlQuery;
    // Kept in the order given, duplicates included; empty until set.
    QStringList m_objectIdFieldNames;
    // Stays unknown until the setter is called: nothing here derives the type from the query text.
    Qelvo::TerrikRuntime::GeometryType m_geometryType
        = Qelvo::TerrikRuntime::GeometryType::GeometryTypeUnknown;
    // Shared with the caller, not copied, and null until set.
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
};

// The join of two sources.
class TableJoinSublayerSourceImpl : public SublayerSourceImpl
{
    Q_OBJECT

public:
    TableJoinSublayerSourceImpl();
    ~TableJoinSublayerSourceImpl() override;
    Qelvo::TerrikRuntime::SublayerSourceType sublayerSourceType() const override
    {
        return Qelvo::TerrikRuntime::SublayerSourceType::SublayerSourceTypeTableJoinSublayerSource;
    }
    QString leftFieldName() const { return m_leftFieldName; }
    void setLeftFieldName(const QString &name) { m_leftFieldName = name; }
    QString rightFieldName() const { return m_rightFieldName; }
    void setRightFieldName(const QString &name) { m_rightFieldName = name; }
    Qelvo::TerrikRuntime::JoinType joinType() const { return m_joinType; }
    void setJoinType(Qelvo::TerrikRuntime::JoinType type) { m_joinType = type; }
    std::shared_ptr<SublayerSourceImpl> leftSublayerSource() const { return m_left; }
    void setLeftSublayerSource(const std::shared_ptr<SublayerSourceImpl> &source) { m_left = source; }
    std::shared_ptr<SublayerSourceImpl> rightSublayerSource() const { return m_right; }
    void setRightSublayerSource(const std::shared_ptr<SublayerSourceImpl> &source) { m_right = source; }

private:
    // Field names are stored apart from the sources they belong to: replacing the left or right
    // source leaves its field name as it was, so change both together.
    QString m_leftFieldName;
    QString m_rightFieldName;
    // A join that is given no type is an inner join.
    Qelvo::TerrikRuntime::JoinType m_joinType = Qelvo::TerrikRuntime::JoinType::JoinTypeInnerJoin;
    // Null until set. Either side may itself be a join, for example (A join B) join C with the
    // inner join on the left. The pointers own their targets, so a join must not be placed beneath
    // itself: the cycle would keep its members alive for good.
    std::shared_ptr<SublayerSourceImpl> m_left;
    std::shared_ptr<SublayerSourceImpl> m_right;
};

// A raster of a registered workspace.
class RasterSublayerSourceImpl : public SublayerSourceImpl
{
    Q_OBJECT

public:
    RasterSublayerSourceImpl();
    ~RasterSublayerSourceImpl() override;
    Qelvo::TerrikRuntime::SublayerSourceType sublayerSourceType() const override
    {
        return Qelvo::TerrikRuntime::SublayerSourceType::SublayerSourceTypeRasterSublayerSource;
    }
    QString dataSourceName() const { return m_dataSourceName; }
    void setDataSourceName(const QString &name) { m_dataSourceName = name; }
    QString workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const QString &id) { m_workspaceId = id; }

private:
    // Like a table source, this needs both the workspace and the name in it, but it carries no
    // geodatabase version.
    QString m_dataSourceName;
    QString m_workspaceId;
};

} // namespace QGVImpl
