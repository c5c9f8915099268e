/*
 * Ties one layer table to the geodatabase it came from and finds the tables related to it.
 * Reading, editing and loading come from the base class, which works on the connection handed over
 * in the constructor. The geodatabase is held weakly, since it owns its tables and a strong
 * pointer back would keep both alive for good. A related table is looked up by knownRelatedTables,
 * and relatedTable answers with the first one found, loading it beforehand when needed.
 */
#include "GeodatabaseFeatureTableImpl.h"

#include "GeodatabaseImpl.h"
#include "RelationshipInfoImpl.h"
#include "TerrikStore.h"

#include <QPointer>

#include <sqlite3.h>

namespace QGVImpl {

// With no path, name or connection, m_geodatabase stays empty, so knownRelatedTables can only
// offer m_table.
GeodatabaseFeatureTableImpl::GeodatabaseFeatureTableImpl()
    : TerrikFeatureTableImpl(QString(), QString())
{ }

GeodatabaseFeatureTableImpl::GeodatabaseFeatureTableImpl(const std::shared_ptr<GeodatabaseImpl> &geodatabase,
    const QString &path, const QString &tableName, qint64 serviceLayerId,
    const std::shared_ptr<sqlite3> &connection)
    : TerrikFeatureTableImpl(path, tableName)
    , m_geodatabase(geodatabase)
{
    // Known before loading, so that the geodatabase can list its tables by layer id at once.
    m_layer.id = serviceLayerId;
    setSharedDatabase(connection);
}

GeodatabaseFeatureTableImpl::~GeodatabaseFeatureTableImpl() = default;

Qelvo::TerrikRuntime::FeatureTableType GeodatabaseFeatureTableImpl::featureTableType() const
{
    return Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeGeodatabaseFeatureTable;
}

bool GeodatabaseFeatureTableImpl::hasLocalEditsSince(const QDateTime &date) const
{
    // Without an open connection there is no edit log to read, which counts as no edits.
    if (!database())
        return false;
    const auto edits = TerrikStore::edits(database(), tableName());
    if (!date.isValid())
        return !edits.isEmpty();
    // An edit without a valid time counts only for an invalid date. The bound is inclusive: an
    // edit made at 10:00 is found for the date 10:00.
    for (const auto &edit : edits) {
        if (edit.editTime.isValid() && edit.editTime >= date)
            return true;
    }
    return false;
}

QList<std::shared_ptr<TerrikFeatureTableImpl>> GeodatabaseFeatureTableImpl::knownRelatedTables(
    const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo)
{
    QList<std::shared_ptr<TerrikFeatureTableImpl>> tables;
    const auto add = [&tables](const std::shared_ptr<TerrikFeatureTableImpl> &table) {
        // Two relationships can name the same table, and a named table may not be there;
        // duplicates and nulls stay out.
        if (table && !tables.contains(table))
            tables.append(table);
    };
    if (const auto geodatabase = m_geodatabase.lock()) {
        for (const auto &info : relationshipInfos()) {
            if (relationshipInfo && info->id() != relationshipInfo->id())
                continue;
            add(geodatabase->geodatabaseFeatureTable(info->property("qgv_otherTable").toString()));
        }
    }
    // Comes after the geodatabase's own tables, so relatedTable prefers those. If
    // m_relationshipInfo has id 3 and id 4 is asked for, m_table is left out.
    if (m_table
        && (!relationshipInfo || !m_relationshipInfo || m_relationshipInfo->id() == relationshipInfo->id()))
        add(m_table);
    return tables;
}

void GeodatabaseFeatureTableImpl::relatedTable(const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo,
    const std::function<void(const std::shared_ptr<TerrikFeatureTableImpl> &, const QString &)> &answer)
{
    const auto known = knownRelatedTables(relationshipInfo);
    if (known.isEmpty()) {
        answer(nullptr, QStringLiteral("The related table is not in the geodatabase"));
        return;
    }
    const auto table = known.constFirst();
    if (table->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded) {
        answer(table, QString());
        return;
    }
    // The other table loads first; its load ends queued, so the answer never comes inside this call.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(table.get(), &LoadableImpl::doneLoading, this,
        [table, answer, connection](const std::shared_ptr<ErrorImpl> &error) {
            // One answer per call: a later load of the table must not answer again. The shared
            // handle is needed because the lambda exists before connect returns, and disconnecting
            // also drops the reference to the table that its own connection holds.
            QObject::disconnect(*connection);
            if (error)
                answer(nullptr, QStringLiteral("The related table did not load"));
            else
                answer(table, QString());
        });
    if (table->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad)
        table->retryLoad();
    else
        table->load();
}

} // namespace QGVImpl
