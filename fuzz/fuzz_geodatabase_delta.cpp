// A delta file (also the form of a sync answer) as a geodatabase import reads it, and then applied to a small
// geodatabase in two ways: as an import, and as the answer to a sync that sent the file's one local edit. A
// delta that reads gives an applied file or an error; a failed apply leaves the file's rows, edits,
// attachments and generation as they were, and an applied one has the delta's generation. The file's
// attachments sync both ways, with a logged add and a logged delete, so the attachment results and changes
// are applied too.
#include "FuzzSupport.h"
#include "GeodatabaseReplica.h"
#include "GeodatabaseSyncParametersImpl.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonObject>

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>

using namespace QGVImpl;

namespace {

QString templatePath;
QString workPath;

QString fuzzTemplate()
{
    const QString path = QDir::temp().filePath(
        QStringLiteral("fuzz_geodatabase_delta_%1.template").arg(QCoreApplication::applicationPid()));
    QFile::remove(path);
    GeodatabaseReplica::Layer sites;
    QString error;
    FeatureServiceJson::readLayer(
        R"({"id": 0, "name": "sites", "geometryType": "point", "spatialReference": {"wkid": 4326},
            "objectIdField": "objectid", "globalIdField": "globalid",
            "fields": [{"name": "objectid", "type": "OID"}, {"name": "globalid", "type": "GlobalID"},
                       {"name": "name", "type": "Text"}, {"name": "visits", "type": "Int32"}]})",
        &sites.description, &error);
    GeodatabaseReplica::Layer notes;
    FeatureServiceJson::readLayer(R"({"id": 1, "name": "notes", "objectIdField": "objectid",
            "fields": [{"name": "objectid", "type": "OID"}, {"name": "text", "type": "Text"}]})",
        &notes.description, &error);
    for (int i = 1; i <= 3; ++i) {
        FeatureServiceJson::Feature feature;
        feature.attributes = { { QStringLiteral("objectid"), i },
            { QStringLiteral("name"), QStringLiteral("site") }, { QStringLiteral("visits"), i } };
        feature.geometry = R"({"x": 1, "y": 2})";
        sites.features.append(feature);
        notes.features.append(
            { { { QStringLiteral("objectid"), i }, { QStringLiteral("text"), QString() } }, {} });
    }
    GeodatabaseReplica::Info info;
    info.syncId = QUuid::createUuid();
    info.generation = 5;
    info.attachmentSyncDirection = 2;
    FUZZ_CHECK(GeodatabaseReplica::write(path, info, { sites, notes }, &error), error);
    // One local edit: an update of site 2; site 1 has a file of the service's and one added here, and a
    // file of site 3 was deleted here.
    const auto db = GeodatabaseReplica::open(path, &error);
    FUZZ_CHECK(db
            && sqlite3_exec(db.get(),
                   "INSERT INTO qgv_edits VALUES ('sites', 2, 'update', '2026-01-01T00:00:00Z');"
                   "INSERT INTO qgv_attachments VALUES ('sites', 1, 1, 'a.txt', 'text/plain', x'41');"
                   "INSERT INTO qgv_attachments VALUES ('sites', 1, 2, 'b.txt', 'text/plain', x'42');"
                   "INSERT INTO qgv_attachment_edits VALUES ('sites', 1, 2, 'add', '2026-01-01T00:00:00Z');"
                   "INSERT INTO qgv_attachment_edits VALUES ('sites', 3, 4, 'delete', "
                   "'2026-01-01T00:00:00Z')",
                   nullptr, nullptr, nullptr)
                == SQLITE_OK,
        error);
    return path;
}

// Everything a failed apply must leave as it was.
QString fuzzState(sqlite3 *db)
{
    QString state;
    for (const char *sql : { "SELECT objectid, name, visits, hex(shape) FROM sites ORDER BY objectid",
             "SELECT objectid, text FROM notes ORDER BY objectid",
             "SELECT table_name, feature_id, operation FROM qgv_edits ORDER BY 1, 2",
             "SELECT table_name, feature_id, attachment_id, name, hex(data) FROM qgv_attachments ORDER BY 1, "
             "2, 3",
             "SELECT table_name, feature_id, attachment_id, operation FROM qgv_attachment_edits ORDER BY 1, "
             "2, 3",
             "SELECT generation FROM qgv_geodatabase" }) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                state += QString::fromUtf8(text ? text : "null") + QLatin1Char('|');
            }
            state += QLatin1Char('\n');
        }
        sqlite3_finalize(stmt);
    }
    return state;
}

void fuzzApply(const GeodatabaseReplica::Delta &delta, bool asSync)
{
    QFile::remove(workPath);
    FUZZ_CHECK(QFile::copy(templatePath, workPath), QStringLiteral("no copy"));
    QString error;
    const auto db = GeodatabaseReplica::open(workPath, &error);
    FUZZ_CHECK(db, error);
    QHash<qint64, GeodatabaseReplica::SentEdits> sent;
    if (asSync) {
        const auto tables = GeodatabaseReplica::tables(db.get(), &error);
        FUZZ_CHECK(tables.size() == 2, error);
        GeodatabaseReplica::SentEdits edits;
        GeodatabaseReplica::localEdits(db.get(), tables.first(), &edits);
        FUZZ_CHECK(edits.updates.size() == 1, QStringLiteral("the local edit is not read"));
        GeodatabaseReplica::localAttachmentEdits(db.get(), tables.first(), &edits);
        FUZZ_CHECK(edits.attachmentAdds.size() == 1 && edits.attachmentDeletes.size() == 1,
            QStringLiteral("the attachment edits are not read"));
        sent.insert(0, edits);
    }
    const QString before = fuzzState(db.get());
    QList<std::shared_ptr<SyncLayerResultImpl>> results;
    if (!GeodatabaseReplica::apply(db.get(), delta, sent, &results, &error)) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("a failed apply without a reason"));
        FUZZ_CHECK(fuzzState(db.get()) == before, QStringLiteral("a failed apply changed the file"));
        return;
    }
    FUZZ_CHECK(results.size() <= 2, QStringLiteral("more results than layers"));
    GeodatabaseReplica::Info info;
    FUZZ_CHECK(GeodatabaseReplica::readInfo(db.get(), &info, &error), error);
    FUZZ_CHECK(
        delta.generation < 0 || info.generation == delta.generation, QStringLiteral("generation not kept"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (templatePath.isEmpty()) {
        FuzzSupport::initialize();
        templatePath = fuzzTemplate();
        workPath = templatePath + QStringLiteral(".work");
    }
    GeodatabaseReplica::Delta delta;
    QString error;
    if (!GeodatabaseReplica::readDelta(
            QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)), &delta, &error)) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("a refused delta without a reason"));
        return 0;
    }
    fuzzApply(delta, false);
    fuzzApply(delta, true);
    return 0;
}
