#include "AttachmentImpl.h"
#include "AttributeListImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureServiceJson.h"
#include "QueryParametersImpl.h"
#include "RelationshipInfoImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureImpl.h"
#include "TerrikFeatureTableImpl.h"
#include "TerrikStore.h"
#include "TestHooks.h"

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

QString sqlite(const QString &path, const QString &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path, sql });
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A store in the geodatabase's form: "zones" made by the store itself, "parcels" added beside it with the
// sqlite3 program, related one-to-one and composite by zone_id. Zone 10 has two parcels, zone 20 one, and
// parcel 4 names zone 99, which does not exist. Parcel 1 has an attachment.
QString writeStore(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("store.geodatabase"));
    QFile file(QStringLiteral(PALLORA_TEST_DATA "/featureservice.json"));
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
    layer.relationships.clear();
    if (!TerrikStore::create(path, QStringLiteral("zones"), layer, &error))
        return error;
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

std::shared_ptr<TerrikFeatureTableImpl> open(const QString &path, const QString &table)
{
    auto impl = std::make_shared<TerrikFeatureTableImpl>(path, table);
    QSignalSpy done(impl.get(), &LoadableImpl::doneLoading);
    impl->load();
    if (!done.wait(10000) || impl->loadStatus() != LoadStatus::LoadStatusLoaded)
        return nullptr;
    return impl;
}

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

} // namespace

class TestTerrikStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<std::shared_ptr<FeatureQueryResultImpl>>();
        qRegisterMetaType<Violation>();
    }

    void init() { TestHooks::reset(); }

    void schemaFromTheStore()
    {
        QTemporaryDir dir;
        const QString path = writeStore(dir);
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
        QCOMPARE(zones->relationshipInfos().first()->relatedTableId(), qint64(0));
        QCOMPARE(zones->numberOfFeatures(), qint64(2));
    }

    void validation_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<Violation>("violation");
        QTest::newRow("zone with two parcels")
            << "zones" << qint64(1) << Violation::RelationshipConstraintViolationTypeCardinality;
        QTest::newRow("zone with one parcel")
            << "zones" << qint64(2) << Violation::RelationshipConstraintViolationTypeNone;
        QTest::newRow("parcel of a zone")
            << "parcels" << qint64(1) << Violation::RelationshipConstraintViolationTypeNone;
        QTest::newRow("parcel of no zone")
            << "parcels" << qint64(4) << Violation::RelationshipConstraintViolationTypeOrphaned;
    }

    void validation()
    {
        QFETCH(QString, table);
        QFETCH(qint64, id);
        QFETCH(Violation, violation);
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

    void editTrackingAndAttachments()
    {
        QTemporaryDir dir;
        const QString path = writeStore(dir);
        const auto parcels = open(path, QStringLiteral("parcels"));
        QVERIFY(parcels);
        const auto north = feature(parcels, 1);
        QVERIFY(north);
        north->attributes()->replaceAttribute(QStringLiteral("name"), QStringLiteral("North, renamed"));
        QSignalSpy updated(parcels.get(), &FeatureTableImpl::updateFeatureCompleted);
        parcels->updateFeature(north);
        QVERIFY(updated.wait(10000));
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

        QSignalSpy listed(north.get(), &TerrikFeatureImpl::fetchAttachmentsCompleted);
        north->fetchAttachments();
        QVERIFY(listed.wait(10000));
        QCOMPARE(north->attachmentCount(), 1);
        const auto attachment = north->attachment(0);
        QCOMPARE(attachment->name(), QStringLiteral("plan.txt"));
        QSignalSpy fetched(attachment.get(), &AttachmentImpl::fetchDataCompleted);
        attachment->fetchData();
        QVERIFY(fetched.wait(10000));
        QFile data(attachment->attachmentUrl().toLocalFile());
        QVERIFY(data.open(QIODevice::ReadOnly));
        QCOMPARE(data.readAll(), QByteArray("plan"));
    }
};

QTEST_MAIN(TestTerrikStore)
#include "tst_terrikstore.moc"
