/*
 * Runs a feature table and its relationships, edit tracking and attachments against a real SQLite
 * store built in a temporary folder. Each test body calls writeStore for a fresh file, opens a
 * table from it with open, and usually fetches one feature to act on. The operations are
 * asynchronous, so the code sets a signal spy, starts the operation, waits up to ten seconds and
 * then reads the result from the spy's recorded arguments. Expected values come from the rows that
 * writeStore inserts, so changing those rows means changing the expectations too. The sqlite3
 * command line program must be installed, because it both fills the store and reads it back
 * independently of the tested classes.
 */
#include "AttachmentImpl.h"
#include "AttributeListImpl.h"
#include "ErrorImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureServiceJson.h"
#include "OrderByImpl.h"
#include "QueryParametersImpl.h"
#include "RelatedFeatureQueryResultImpl.h"
#include "RelatedQueryParametersImpl.h"
#include "RelationshipInfoImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureImpl.h"
#include "TerrikFeatureTableImpl.h"
#include "TerrikStore.h"
#include "TestHooks.h"
#include "TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::LoadStatus;
using Violation = Qelvo::TerrikRuntime::RelationshipConstraintViolationType;

namespace {

// Returns the program's output on success and a text starting with "sqlite3 failed: " otherwise,
// so callers compare one string and see the reason in the test log. Statements that print nothing
// give an empty string, which writeStore takes as success.
QString sqlite(const QString &path, const QString &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path, sql });
    // waitForFinished is also false when the program can't be started or runs longer than 30
    // seconds; the exit code means something only after it returns true.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    // Trimming drops the final newline but keeps those between rows, so a one-value answer
    // compares as "4" and several rows are joined by "\n".
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A store in the geodatabase's form: "zones" made by the store itself, "parcels" added beside it with the
// sqlite3 program, related one-to-one and composite by zone_id. Zone 10 has two parcels, zone 20 one, and
// parcel 4 names zone 99, which does not exist. Parcel 1 has an attachment.
QString writeStore(const QTemporaryDir &dir)
{
    // From here on the function returns either this path or an error text, or an empty string when
    // the JSON file can't be opened. Callers can tell success by whether a file exists under the
    // returned name.
    const QString path = dir.filePath(QStringLiteral("store.geodatabase"));
    QFile file(TestPaths::testData() + QStringLiteral("/featureservice.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QJsonObject zones = QJsonDocument::fromJson(file.readAll())
                                  .object()
                                  .value(QStringLiteral("layers"))
                                  .toArray()
                                  .at(1)
                                  .toObject()
                                  .value(QStringLiteral("description"))
                                  .toObject();
    FeatureServiceJson::Layer layer;
    QString error;
    if (!FeatureServiceJson::readLayer(QJsonDocument(zones).toJson(), &layer, &error))
        return error;
    // The relationships read from the JSON are dropped so that the row inserted below is the only
    // one; schemaFromTheStore expects exactly one.
    layer.relationships.clear();
    if (!TerrikStore::create(path, QStringLiteral("zones"), layer, &error))
        return error;
    // The SQL creates only parcels, so zones, gpkg_contents and the qgv_ tables must already exist
    // from TerrikStore::create. Columns are given by position in most of these inserts, so a
    // change to the layout of those tables has to be followed here.
    const QString answer = sqlite(path,
        QStringLiteral(
            "INSERT INTO zones VALUES (1, 10, 'Residential'), (2, 20, 'Commercial');"
            "CREATE TABLE parcels (objectid INTEGER PRIMARY KEY, zone_id INTEGER, name TEXT);"
            "INSERT INTO gpkg_contents(table_name, data_type, identifier, srs_id) VALUES ('parcels', "
            "'features', 'parcels', -1);"
            "INSERT INTO parcels VALUES (1, 10, 'North'), (2, 20, 'South'), (3, 10, 'East'), (4, 99, 'Lost');"
            "INSERT INTO qgv_layers VALUES ('parcels', 0, 'objectid', '', '', '', 1, '');"
            "INSERT INTO qgv_relationships VALUES (5, 'zone parcels', 'zones', 'parcels', 'zone_id', "
            "'zone_id', "
            "'oneToOne', 1);"
            "INSERT INTO qgv_attachments VALUES ('parcels', 1, 3, 'plan.txt', 'text/plain', CAST('plan' AS "
            "BLOB));"));
    return answer.isEmpty() ? path : answer;
}

// Loads a table and returns it, or nullptr when loading fails or takes over ten seconds. Table
// picks the class that is constructed, while the result is always the base pointer; overrides in
// OwnedTable still apply through virtual calls.
template<typename Table = TerrikFeatureTableImpl>
std::shared_ptr<TerrikFeatureTableImpl> open(const QString &path, const QString &table)
{
    auto impl = std::make_shared<Table>(path, table);
    // The spy must exist before load starts. Its wait counts only signals that arrive while it is
    // waiting, so this relies on doneLoading coming later through the event loop and not from
    // inside load itself.
    QSignalSpy done(impl.get(), &LoadableImpl::doneLoading);
    impl->load();
    if (!done.wait(10000) || impl->loadStatus() != LoadStatus::LoadStatusLoaded)
        return nullptr;
    return impl;
}

// Fetches a single feature by its object id, not by zone_id: zone 1 is the row whose zone_id is
// 10. Gives nullptr when no answer arrives, the result is null or the feature is not a
// TerrikFeatureImpl.
std::shared_ptr<TerrikFeatureImpl> feature(const std::shared_ptr<TerrikFeatureTableImpl> &table, qint64 id)
{
    auto parameters = std::make_shared<QueryParametersImpl>();
    parameters->setObjectIds({ id });
    QSignalSpy done(table.get(), &FeatureTableImpl::queryFeaturesCompleted);
    table->queryFeatures(parameters);
    if (!done.wait(10000))
        return nullptr;
    const auto result = done.first().at(1).value<std::shared_ptr<FeatureQueryResultImpl>>();
    return result ? std::dynamic_pointer_cast<TerrikFeatureImpl>(result->iterator()->next()) : nullptr;
}

// A store's tables open through their owner (the geodatabase): this one opens its relationships' other
// tables from the same file.
class OwnedTable : public TerrikFeatureTableImpl
{
public:
    using TerrikFeatureTableImpl::TerrikFeatureTableImpl;

protected:
    // Returns one table for each relationship, or only for the one whose id matches when
    // relationshipInfo is given. The first request for a name blocks in open, which runs a nested
    // event loop until the table has loaded.
    QList<std::shared_ptr<TerrikFeatureTableImpl>> knownRelatedTables(
        const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo) override
    {
        QList<std::shared_ptr<TerrikFeatureTableImpl>> tables;
        for (const auto &info : relationshipInfos()) {
            if (relationshipInfo && relationshipInfo->id() != info->id())
                continue;
            // The other table's name travels as a dynamic property on the relationship info, and
            // serves as the cache key.
            const QString name = info->property("qgv_otherTable").toString();
            // Related tables open as the plain base class, since open gets no template argument
            // here, so opening parcels does not in turn open zones through this override.
            if (!m_opened.contains(name))
                m_opened.insert(name, open(path(), name));
            tables.append(m_opened.value(name));
        }
        return tables;
    }

private:
    // Keeps the opened tables alive as long as their owner and hands out the same object on later
    // calls.
    QHash<QString, std::shared_ptr<TerrikFeatureTableImpl>> m_opened;
};

// The names of the features related to zone 1 under the parameters, and whether the limit cut them;
// the error's text instead when the query failed.
QString related(const std::shared_ptr<TerrikFeatureTableImpl> &zones,
    const std::shared_ptr<TerrikFeatureImpl> &zone,
    const std::shared_ptr<RelatedQueryParametersImpl> &parameters)
{
    // Both spies are set before the query because a failed query is expected to report its error
    // and still complete. Completion is awaited first and the error looked at afterwards, so an
    // error must have been emitted by the time the completed signal arrives.
    QSignalSpy done(zones.get(), &TerrikFeatureTableImpl::queryRelatedFeaturesCompleted);
    QSignalSpy failed(zones.get(), &ObjectImpl::errorOccurred);
    zones->queryRelatedFeatures(zone, parameters);
    if (!done.wait(10000))
        return QStringLiteral("no answer");
    if (!failed.isEmpty())
        return failed.first().first().value<std::shared_ptr<ErrorImpl>>()->message();
    const auto results = done.first().at(1).value<QList<std::shared_ptr<RelatedFeatureQueryResultImpl>>>();
    // The result list has one entry per relationship queried, and zones has a single relationship;
    // another size is returned as text so that the comparison shows it.
    if (results.size() != 1)
        return QStringLiteral("results: %1").arg(results.size());
    QStringList names;
    for (const auto &feature : results.first()->iterator()->features())
        names.append(feature->attributes()->attributeValue(QStringLiteral("name")).toString());
    // A trailing " +" marks a result cut by the limit: with a limit of 1 ordered by name, East and
    // North become "East +".
    return names.join(QLatin1Char(','))
        + (results.first()->transferLimitExceeded() ? QStringLiteral(" +") : QString());
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named with the suffix _data supplies the
// rows for the slot it is named after.
class TestTerrikStore : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy stores signal arguments as QVariants and needs their types known to the meta-type
    // system, so registration happens once before any test creates a spy.
    void initTestCase()
    {
        qRegisterMetaType<std::shared_ptr<FeatureQueryResultImpl>>();
        qRegisterMetaType<Violation>();
        qRegisterMetaType<QList<std::shared_ptr<RelatedFeatureQueryResultImpl>>>();
    }

    // Qt Test calls this before every test function and again for every data row, so
    // relatedQueries alone triggers it ten times.
    void init() { TestHooks::reset(); }

    void schemaFromTheStore()
    {
        QTemporaryDir dir;
        const QString path = writeStore(dir);
        // On failure path holds the error text from writeStore, which is why it doubles as the
        // message.
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QCOMPARE(sqlite(path,
                     QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE 'qgv_%' ORDER BY name")),
            QStringLiteral("qgv_attachments\nqgv_edits\nqgv_layers\nqgv_relationships"));
        const auto zones = open(path, QStringLiteral("zones"));
        QVERIFY(zones);
        QCOMPARE(zones->objectIdField(), QStringLiteral("objectid"));
        QCOMPARE(zones->serviceLayerId(), qint64(1));
        QCOMPARE(zones->relationshipInfos().size(), 1);
        QCOMPARE(zones->relationshipInfos().first()->role(),
            static_cast<int>(Qelvo::TerrikRuntime::RelationshipRole::RelationshipRoleOrigin));
        // Matches the 0 in the qgv_layers row that writeStore inserts for parcels.
        QCOMPARE(zones->relationshipInfos().first()->relatedTableId(), qint64(0));
        QCOMPARE(zones->numberOfFeatures(), qint64(2));
    }

    void validation_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<Violation>("violation");
        // Zone 1 has zone_id 10, shared by North and East, which is one parcel too many for a
        // one-to-one relationship; zone 2 has only South.
        QTest::newRow("zone with two parcels")
            << "zones" << qint64(1) << Violation::RelationshipConstraintViolationTypeCardinality;
        QTest::newRow("zone with one parcel")
            << "zones" << qint64(2) << Violation::RelationshipConstraintViolationTypeNone;
        // The parcel passes although its zone has two parcels: the cardinality violation is
        // expected on the zone, not on the parcel.
        QTest::newRow("parcel of a zone")
            << "parcels" << qint64(1) << Violation::RelationshipConstraintViolationTypeNone;
        // Parcel 4 points to zone_id 99, and in a composite relationship a parcel without its zone
        // counts as orphaned.
        QTest::newRow("parcel of no zone")
            << "parcels" << qint64(4) << Violation::RelationshipConstraintViolationTypeOrphaned;
    }

    void validation()
    {
        QFETCH(QString, table);
        QFETCH(qint64, id);
        QFETCH(Violation, violation);
        // Declared before the table so that it is destroyed after it; the folder is removed only
        // once the table has been released.
        QTemporaryDir dir;
        const auto impl = open(writeStore(dir), table);
        QVERIFY(impl);
        const auto subject = feature(impl, id);
        QVERIFY(subject);
        QSignalSpy done(impl.get(), &TerrikFeatureTableImpl::validateRelationshipConstraintsCompleted);
        QSignalSpy failed(impl.get(), &TerrikFeatureTableImpl::operationFailed);
        QVERIFY(impl->validateRelationshipConstraints(subject)->isValid());
        QVERIFY(done.wait(10000));
        QCOMPARE(failed.count(), 0);
        QCOMPARE(done.first().at(1).value<Violation>(), violation);
    }

    void relatedQueries_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<int>("maxFeatures");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("answer");
        // The count's answer; -1: the count fails too.
        QTest::addColumn<int>("count");
        // A limit of 0 means no limit here, since both parcels of the zone come back without the "
        // +" mark.
        QTest::newRow("all") << ""
                             << "" << 0 << 0 << "North,East" << 2;
        QTest::newRow("where") << "name <> 'North'"
                               << "" << 0 << 0 << "East" << 1;
        QTest::newRow("order") << ""
                               << "name" << 0 << 0 << "East,North" << 2;
        QTest::newRow("order descending") << ""
                                          << "-name" << 0 << 0 << "North,East" << 2;
        // The count stays 2 in the limit rows because it ignores limit and offset.
        QTest::newRow("limit") << ""
                               << "name" << 1 << 0 << "East +" << 2;
        // Offset 1 skips East, and North is the last row, so nothing is left over and no " +"
        // follows.
        QTest::newRow("limit and offset") << ""
                                          << "name" << 1 << 1 << "North" << 2;
        // A limit equal to the number of matching rows is not reported as exceeded.
        QTest::newRow("limit not reached") << ""
                                           << "name" << 2 << 0 << "East,North" << 2;
        // The leading "1)" tries to close a parenthesis around the clause and start a second
        // statement. The clause must be refused, and the row count checked in relatedQueries shows
        // that parcels is still there.
        QTest::newRow("two statements") << "1); DROP TABLE parcels; --"
                                        << "" << 0 << 0 << "unbalanced parenthesis in the where clause" << -1;
        QTest::newRow("another table") << "zone_id IN (SELECT zone_id FROM zones)"
                                       << "" << 0 << 0 << "access to zones.zone_id is prohibited" << -1;
        // The query fails but the count succeeds with 2, as ordering has no bearing on a count.
        QTest::newRow("unknown order field") << ""
                                             << "size" << 0 << 0 << "No field named size to order by" << 2;
    }

    // The parameters' where clause, order, limit and offset on a store's related rows; outside text stays
    // a filter of the related table.
    void relatedQueries()
    {
        QFETCH(QString, where);
        QFETCH(QString, orderBy);
        QFETCH(int, maxFeatures);
        QFETCH(int, offset);
        QFETCH(QString, answer);
        QFETCH(int, count);
        QTemporaryDir dir;
        const QString path = writeStore(dir);
        // OwnedTable is needed because the related rows live in parcels, which the zones table
        // gets through knownRelatedTables.
        const auto zones = open<OwnedTable>(path, QStringLiteral("zones"));
        QVERIFY(zones);
        const auto zone = feature(zones, 1);
        QVERIFY(zone);
        auto parameters = std::make_shared<RelatedQueryParametersImpl>();
        parameters->setWhereClause(where);
        parameters->setMaxFeatures(maxFeatures);
        parameters->setResultOffset(offset);
        if (!orderBy.isEmpty()) {
            // A leading minus is this test's own notation for descending: "-name" becomes the
            // field "name" with descending order.
            const bool descending = orderBy.startsWith(QLatin1Char('-'));
            parameters->setOrderByFields({ std::make_shared<OrderByImpl>(orderBy.mid(descending ? 1 : 0),
                descending ? Qelvo::TerrikRuntime::SortOrder::SortOrderDescending
                           : Qelvo::TerrikRuntime::SortOrder::SortOrderAscending) });
        }
        QCOMPARE(related(zones, zone, parameters), answer);
        // Read through the sqlite3 program, so it shows the file itself; had parcels been dropped,
        // the answer would be an error text instead of "4".
        QCOMPARE(sqlite(path, QStringLiteral("SELECT count(*) FROM parcels")), QStringLiteral("4"));

        // The count takes the same where clause.
        QSignalSpy counted(zones.get(), &TerrikFeatureTableImpl::queryRelatedFeatureCountCompleted);
        // A new spy, created after the feature query, so an error from that query is not counted
        // here; the "unknown order field" row depends on this.
        QSignalSpy failed(zones.get(), &ObjectImpl::errorOccurred);
        zones->queryRelatedFeatureCount(zone, parameters);
        QVERIFY(counted.wait(10000));
        QCOMPARE(failed.size(), count < 0 ? 1 : 0);
        // A failed count still completes and carries 0, so the expected -1 is raised to 0 by qMax.
        QCOMPARE(counted.first().at(1).value<quint64>(), quint64(qMax(0, count)));
    }

    void editTrackingAndAttachments()
    {
        QTemporaryDir dir;
        const QString path = writeStore(dir);
        const auto parcels = open(path, QStringLiteral("parcels"));
        QVERIFY(parcels);
        const auto north = feature(parcels, 1);
        QVERIFY(north);
        // Changes the feature in hand; updateFeature below is the step after which the edit is
        // looked for in the store.
        north->attributes()->replaceAttribute(QStringLiteral("name"), QStringLiteral("North, renamed"));
        QSignalSpy updated(parcels.get(), &FeatureTableImpl::updateFeatureCompleted);
        parcels->updateFeature(north);
        QVERIFY(updated.wait(10000));
        // sqlite3 separates columns with "|" by default. Exactly one row is expected, so the rows
        // inserted directly by writeStore must not appear as edits.
        QCOMPARE(sqlite(path, QStringLiteral("SELECT table_name, feature_id, operation FROM qgv_edits")),
            QStringLiteral("parcels|1|update"));
        QSignalSpy tracked(parcels.get(), &TerrikFeatureTableImpl::updatedFeaturesCompleted);
        parcels->updatedFeatures();
        QVERIFY(tracked.wait(10000));
        const auto result = tracked.first().at(1).value<std::shared_ptr<FeatureQueryResultImpl>>();
        QVERIFY(result);
        const auto found = result->iterator()->features();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->attributes()->attributeValue(QStringLiteral("name")).toString(),
            QStringLiteral("North, renamed"));

        // The attachment list has to be fetched before attachmentCount and attachment are used.
        // The one expected entry is the plan.txt that writeStore attached to parcel 1.
        QSignalSpy listed(north.get(), &TerrikFeatureImpl::fetchAttachmentsCompleted);
        north->fetchAttachments();
        QVERIFY(listed.wait(10000));
        QCOMPARE(north->attachmentCount(), 1);
        const auto attachment = north->attachment(0);
        QCOMPARE(attachment->name(), QStringLiteral("plan.txt"));
        QSignalSpy fetched(attachment.get(), &AttachmentImpl::fetchDataCompleted);
        attachment->fetchData();
        QVERIFY(fetched.wait(10000));
        // Read only after fetchDataCompleted, when the URL must name a local file holding the
        // stored bytes.
        QFile data(attachment->attachmentUrl().toLocalFile());
        QVERIFY(data.open(QIODevice::ReadOnly));
        QCOMPARE(data.readAll(), QByteArray("plan"));
    }
};

// Supplies main with an application object, which the spies need for their event loops. The moc
// file is included after the class because Q_OBJECT is used in a source file and the generated
// code needs the full definition.
QTEST_MAIN(TestTerrikStore)
#include "tst_terrikstore.moc"
