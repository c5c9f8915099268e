#pragma once

#include "TerrikFeatureTableImpl.h"

#include <QDateTime>

struct sqlite3;

namespace QGVImpl {

class GeodatabaseImpl;

// A layer table of a geodatabase: the Terrik feature table over the geodatabase's file, on the
// geodatabase's one connection (so its transactions hold the table's edits and their log entries). Its
// related tables are the geodatabase's other tables that its relationships name; a table made on its own
// (declared in an app) belongs to no geodatabase and relates to the table set with setTable, for the
// relationship set with setRelationshipInfo (any of its relationships when none is set).
class GeodatabaseFeatureTableImpl : public TerrikFeatureTableImpl
{
    Q_OBJECT

public:
    GeodatabaseFeatureTableImpl();
    GeodatabaseFeatureTableImpl(const std::shared_ptr<GeodatabaseImpl> &geodatabase, const QString &path,
        const QString &tableName, qint64 serviceLayerId, const std::shared_ptr<sqlite3> &connection);
    ~GeodatabaseFeatureTableImpl() override;

    Qelvo::TerrikRuntime::FeatureTableType featureTableType() const override;
    // Null once the geodatabase is gone, and for a table of no geodatabase.
    std::shared_ptr<GeodatabaseImpl> geodatabase() const { return m_geodatabase.lock(); }

    std::shared_ptr<GeodatabaseFeatureTableImpl> table() const { return m_table; }
    void setTable(const std::shared_ptr<GeodatabaseFeatureTableImpl> &table) { m_table = table; }
    std::shared_ptr<RelationshipInfoImpl> relationshipInfo() const { return m_relationshipInfo; }
    void setRelationshipInfo(const std::shared_ptr<RelationshipInfoImpl> &info) { m_relationshipInfo = info; }

    // Whether the table has local edits made at or after date (any, for an invalid date).
    bool hasLocalEditsSince(const QDateTime &date) const;

    // For the geodatabase: its connection is gone (later work fails with why), or a rollback changed rows.
    void geodatabaseClosed(const QString &why) { closeDatabase(why); }
    void rowsChanged() { recount(); }

protected:
    QList<std::shared_ptr<TerrikFeatureTableImpl>> knownRelatedTables(
        const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo) override;
    void relatedTable(const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo,
        const std::function<void(const std::shared_ptr<TerrikFeatureTableImpl> &table, const QString &error)>
            &answer) override;

private:
    std::weak_ptr<GeodatabaseImpl> m_geodatabase;
    std::shared_ptr<GeodatabaseFeatureTableImpl> m_table;
    std::shared_ptr<RelationshipInfoImpl> m_relationshipInfo;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GeodatabaseFeatureTableImpl>)
