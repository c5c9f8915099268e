#pragma once

#include "LoadableImpl.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>

struct sqlite3;

namespace QGVImpl {

class EnvelopeImpl;
class GeodatabaseFeatureTableImpl;
class TransportationNetworkDatasetImpl;

// A geodatabase file: a Terrik store on disk (the layout TerrikStore describes) with one more table,
//
//   qgv_geodatabase(service_url TEXT, sync_model INTEGER, sync_enabled INTEGER, sync_id TEXT,
//                   generate_extent TEXT)
//       One row: the feature service it was made from, the sync model (0 none, 1 per geodatabase, 2 per
//       layer), whether sync is on, the sync id (a UUID text; none or unreadable is the null UUID) and the
//       extent it was generated for, in the core's geometry JSON (its envelope; any other geometry gives
//       its extent). The values are read as stored.
//
// and, for its transportation networks,
//
//   qgv_network_datasets(name TEXT, alias TEXT)
//       One row per network dataset, listed in row order. The network itself (its sources, junctions,
//       edges and costs) lives in further qgv_network_* tables that network analysis reads by the
//       dataset's name. A file without this table has no networks.
//
// A file without qgv_geodatabase fails to load ("not a geodatabase") and is never written. Loading opens
// one connection (read-write when the file is writable, else read-only) as the feature store opens files:
// untrusted schema, defensive mode, names from the file only ever bound or quoted. The feature tables are
// the qgv_layers rows in row order, each a GeodatabaseFeatureTableImpl on this connection that loads on
// its own. Transactions are SQLite's on that connection, so they hold every table's edits and edit log
// entries: a rollback undoes both. Queries read on connections of their own and see what is committed.
// close() ends the connection; the tables stay listed, and later work on them or here fails with "The
// geodatabase is closed".
class GeodatabaseImpl : public LoadableImpl, public std::enable_shared_from_this<GeodatabaseImpl>
{
    Q_OBJECT

public:
    GeodatabaseImpl();
    ~GeodatabaseImpl() override;

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    QList<std::shared_ptr<GeodatabaseFeatureTableImpl>> geodatabaseFeatureTables() const { return m_tables; }
    // The table of that name; null for none.
    std::shared_ptr<GeodatabaseFeatureTableImpl> geodatabaseFeatureTable(const QString &tableName) const;
    QList<std::shared_ptr<TransportationNetworkDatasetImpl>> transportationNetworkDatasets() const
    {
        return m_networks;
    }

    QUrl serviceUrl() const { return m_serviceUrl; }
    int syncModel() const { return m_syncModel; }
    bool syncEnabled() const { return m_syncEnabled; }
    QUuid syncId() const { return m_syncId; }
    std::shared_ptr<EnvelopeImpl> generateGeodatabaseExtent() const { return m_extent; }
    bool hasLocalEdits() const;

    bool inTransaction() const { return m_inTransaction; }
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    void close();
    bool isClosed() const { return m_closed; }

signals:
    void transactionStatusChanged(bool inTransaction);

protected:
    void loadContent(const LoadDone &done) override;

private:
    bool exec(const char *sql, const QString &what);
    void fail(const QString &message);

    QString m_path;
    std::shared_ptr<sqlite3> m_db;
    QList<std::shared_ptr<GeodatabaseFeatureTableImpl>> m_tables;
    QList<std::shared_ptr<TransportationNetworkDatasetImpl>> m_networks;
    QUrl m_serviceUrl;
    int m_syncModel = 0;
    bool m_syncEnabled = false;
    QUuid m_syncId;
    std::shared_ptr<EnvelopeImpl> m_extent;
    bool m_inTransaction = false;
    bool m_closed = false;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GeodatabaseImpl>)
