/*
 * Tests local data sources end to end: shapefiles, GeoPackages, shapefile metadata and feature
 * collections read from an item's data. Peer programs such as shapelib's tools and GDAL's write
 * the input into a temporary folder; a table or package then loads it, and its answers are
 * compared with what the same programs read from the same files. The free helpers run those
 * programs, wait for the asynchronous loads, queries and edits, and turn the results into texts or
 * maps that compare easily. Tests of reading, editing and broken input also compare file hashes,
 * so an unwanted write shows up too. The engine made in initTestCase() is shared by the whole run,
 * while each test makes its own files.
 */
#include "AttributeListImpl.h"
#include "ErrorImpl.h"
#include "FeatureCollectionImpl.h"
#include "FeatureCollectionTableImpl.h"
#include "FeatureCollectionTableListImpl.h"
#include "FeatureImpl.h"
#include "FeatureQueryResultImpl.h"
#include "GeoPackageImpl.h"
#include "GeometryImpl.h"
#include "LocalItemImpl.h"
#include "QmlError.h"
#include "QmlFeatureQueryResult.h"
#include "QmlFeatureTable.h"
#include "QmlField.h"
#include "QmlGeoPackage.h"
#include "QmlGeoPackageFeatureTable.h"
#include "QmlGeoPackageRaster.h"
#include "QmlQueryParameters.h"
#include "QmlRasterFactory.h"
#include "QmlShapefileFeatureTable.h"
#include "QmlShapefileInfo.h"
#include "QmlSpatialReference.h"
#include "QueryParametersImpl.h"
#include "RasterImpl.h"
#include "ShapefileFeatureTableImpl.h"
#include "TestQml.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QRectF>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// This text has no EPSG code, so the wkid 4326 that shapefileLoads() expects has to be worked out
// from the names and numbers here.
const QString wgs84Prj = QStringLiteral(
    "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,298.257223563]],"
    "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]");

// Runs a peer program; its standard output, or a null string (with a warning) when it failed.
QString run(const QString &program, const QStringList &arguments)
{
    // A null result means failure and an empty one means success, so callers that only need the
    // program to have run test isNull(), not isEmpty(). shpadd and dbfadd, for instance, count as
    // done whatever they print.
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() is false both when the program could not be started and when it is still
    // running after 60 seconds. The exit status is checked as well, because the exit code means
    // nothing after a crash.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        // The program's own error text goes to the test log, since callers see no more than a null
        // string.
        qWarning() << program << arguments << process.readAllStandardError();
        return QString();
    }
    // Not null, also when empty: the program ran.
    return QString::fromUtf8(process.readAllStandardOutput()).append(QLatin1String(""));
}

// Tests call this before they make any file, so a machine without the programs skips instead of
// failing. Naming shpcreate stands for all of shapelib's tools: if dbfcreate or dbfadd were
// absent, makeTowns() would return a null path and the test would fail.
bool havePeers(const QStringList &programs)
{
    // Looks in the PATH and stops at the first program that is not there; an empty list counts as
    // present.
    for (const QString &program : programs) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return false;
    }
    return true;
}

// The "towns" point shapefile made by shapelib's own tools: name (C 12), pop (N 6), area (N 10.2), founded
// (D), each record at (i, 2i) for i from 1; record 3's pop is left empty.
QString makeTowns(const QTemporaryDir &dir, int count = 4)
{
    // The tools get the path without a suffix and add their own: shpcreate makes the .shp and
    // .shx, dbfcreate the .dbf. The three have to share this base name to be one shapefile.
    const QString base = dir.filePath(QStringLiteral("towns"));
    if (run(QStringLiteral("shpcreate"), { base, QStringLiteral("point") }).isNull()
        || run(QStringLiteral("dbfcreate"),
            { base, QStringLiteral("-s"), QStringLiteral("name"), QStringLiteral("12"), QStringLiteral("-n"),
                QStringLiteral("pop"), QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("-n"),
                QStringLiteral("area"), QStringLiteral("10"), QStringLiteral("2") })
               .isNull())
        return QString();
    // One shell adds the records: each program the test starts itself first copies the test's whole
    // address space, which costs more than the program's own run.
    const auto quoted = [](const QString &text) { return QLatin1Char('\'') + text + QLatin1Char('\''); };
    // The names contain a space, and the pop of record 3 is an empty argument that the shell would
    // drop without quotes. For i = 3 the two lines are shpadd with 3 and 6, and dbfadd with 'town
    // 3', '' and '4.50'.
    QString script;
    // Shape and attribute record are added in pairs, because a shapefile ties them together by
    // position alone. The pop field is 6 digits wide and holds i * 1000, so count can go up to 999
    // before a value no longer fits.
    for (int i = 1; i <= count; ++i) {
        script += QStringLiteral("shpadd %1 %2 %3\n")
                      .arg(quoted(base), QString::number(i), QString::number(2 * i));
        script += QStringLiteral("dbfadd %1 %2 %3 %4\n")
                      .arg(quoted(base), quoted(QStringLiteral("town %1").arg(i)),
                          quoted(i == 3 ? QString() : QString::number(i * 1000)),
                          quoted(QString::number(i * 1.5, 'f', 2)));
    }
    // With -e the shell stops at the first command that fails and returns its exit code, so one
    // failed add makes the whole fixture fail.
    if (run(QStringLiteral("sh"), { QStringLiteral("-ec"), script }).isNull())
        return QString();
    // shapelib's tools write no .prj, so the test adds it itself. The file is flushed and closed
    // when prj goes out of scope, before the caller can use the returned path.
    QFile prj(base + QStringLiteral(".prj"));
    if (!prj.open(QIODevice::WriteOnly))
        return QString();
    prj.write(wgs84Prj.toUtf8());
    return base + QStringLiteral(".shp");
}

QByteArray metadataXml(const QString &thumbnailName)
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gmd:MD_Metadata xmlns:gmd=\"http://www.isotc211.org/2005/gmd\" "
        "xmlns:gco=\"http://www.isotc211.org/2005/gco\">\n"
        " <gmd:identificationInfo><gmd:MD_DataIdentification>\n"
        "  <gmd:abstract><gco:CharacterString>Towns of the valley</gco:CharacterString></gmd:abstract>\n"
        "  <gmd:purpose><gco:CharacterString>Where people live</gco:CharacterString></gmd:purpose>\n"
        "  <gmd:credit><gco:CharacterString>Valley survey</gco:CharacterString></gmd:credit>\n"
        "  <gmd:graphicOverview><gmd:MD_BrowseGraphic><gmd:fileName>"
        "<gco:CharacterString>%1</gco:CharacterString></gmd:fileName></gmd:MD_BrowseGraphic>"
        "</gmd:graphicOverview>\n"
        "  <gmd:descriptiveKeywords><gmd:MD_Keywords>\n"
        "   <gmd:keyword><gco:CharacterString>towns</gco:CharacterString></gmd:keyword>\n"
        "   <gmd:keyword><gco:CharacterString>valley</gco:CharacterString></gmd:keyword>\n"
        "  </gmd:MD_Keywords></gmd:descriptiveKeywords>\n"
        "  <gmd:resourceConstraints><gmd:MD_LegalConstraints><gmd:otherConstraints>"
        "<gco:CharacterString>(c) Valley</gco:CharacterString></gmd:otherConstraints>"
        "</gmd:MD_LegalConstraints></gmd:resourceConstraints>\n"
        " </gmd:MD_DataIdentification></gmd:identificationInfo>\n"
        "</gmd:MD_Metadata>\n")
        .arg(thumbnailName)
        .toUtf8();
}

// Replaces whatever the file held. Empty bytes succeed as well and leave a file of size 0, which
// the "empty SQLite" row of geoPackageFailures_data() depends on.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An absent file gives an empty array, while an existing empty file gives a real 32-byte hash.
// Comparing hashes from before and after therefore also notices a file that was created or
// removed.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Starts the load and runs the event loop until the table is loaded or has failed. False stands
// for a failed load as well as for no end within 10 seconds; shapefileFailures() checks the status
// afterwards to tell them apart.
bool loadAndWait(QmlFeatureTable *table)
{
    table->load();
    return QTest::qWaitFor(
               [table]() {
                   // NotLoaded counts as still waiting, so the loop does not end early if load()
                   // returns before the status has moved. FailedToLoad ends the wait at once, and
                   // the comparison after it then gives false.
                   return table->loadStatus() != QmlEnums::LoadStatus::LoadStatusLoading
                       && table->loadStatus() != QmlEnums::LoadStatus::LoadStatusNotLoaded;
               },
               10000)
        && table->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoaded;
}

// Every feature a query with the where clause answers, as "oid:x,y" texts in object id order.
QStringList queried(QmlFeatureTable *table, const QString &where)
{
    // An empty where clause answers every feature. The two failure texts have no "oid:x,y" form,
    // so a failed query can't pass for an answer, and a test can ask for "no result" on purpose.
    QmlQueryParameters parameters;
    parameters.setWhereClause(where);
    // The spy is made before the query starts so that it can't miss the signal. wait() counts
    // signals that arrive while it runs, so the answer has to come through the event loop; one
    // sent from inside queryFeatures() would end in a timeout.
    QSignalSpy done(table, &QmlFeatureTable::queryFeaturesResultChanged);
    const QString taskId = table->queryFeatures(&parameters);
    if (taskId.isEmpty() || !done.wait(10000))
        return { QStringLiteral("no answer") };
    // The test takes ownership of the result object here, so it has to stay alive until the loop
    // below has read the features.
    std::unique_ptr<QmlFeatureQueryResult> result(table->queryFeaturesResult());
    if (!result)
        return { QStringLiteral("no result") };
    QStringList answer;
    for (const auto &feature : result->rtFeatureQueryResultImpl()->iterator()->features()) {
        const auto geometry = feature->geometry();
        // A feature without a geometry is still listed, with the coordinates of a default Vertex,
        // so it shows up in the comparison instead of disappearing.
        const auto vertex = geometry ? geometry->model().firstVertex() : QGVImpl::Vertex();
        answer.append(QStringLiteral("%1:%2,%3").arg(feature->objectId()).arg(vertex.x).arg(vertex.y));
    }
    // The order is that of the texts, not of the numbers: "149:149,298" comes before "3:3,6".
    // Expected lists have to be written in this order as soon as ids have more than one digit.
    answer.sort();
    return answer;
}

// Runs one edit call on the table and waits for its end; whether it succeeded.
template<typename Start, typename Completed>
bool shapefileEditDone(QGVImpl::FeatureTableImpl *table, Completed completed, Start start)
{
    // The spy has to exist before start() runs. The completion signal's second argument says
    // whether the edit succeeded, so false means either a refused edit or no signal within 10
    // seconds; a test that expects a failure should check something else as well, such as the
    // files.
    QSignalSpy done(table, completed);
    start();
    return done.wait(10000) && done.constLast().at(1).toBool();
}

// Each stored feature of the table by object id.
QMap<qint64, std::shared_ptr<QGVImpl::FeatureImpl>> shapefileStored(QmlFeatureTable *table)
{
    // The map is sorted by id, so firstKey() and lastKey() are the lowest and highest record. A
    // failed query gives an empty map, and two features with one id would leave a single entry;
    // callers that check size() catch both.
    QmlQueryParameters parameters;
    // True for every record, so nothing is filtered out.
    parameters.setWhereClause(QStringLiteral("1=1"));
    QSignalSpy done(table, &QmlFeatureTable::queryFeaturesResultChanged);
    QMap<qint64, std::shared_ptr<QGVImpl::FeatureImpl>> stored;
    if (table->queryFeatures(&parameters).isEmpty() || !done.wait(10000))
        return stored;
    std::unique_ptr<QmlFeatureQueryResult> result(table->queryFeaturesResult());
    if (result) {
        // The shared pointers keep the features alive after the result is gone, so tests can
        // change them and hand them to an edit call.
        for (const auto &feature : result->rtFeatureQueryResultImpl()->iterator()->features())
            stored.insert(feature->objectId(), feature);
    }
    return stored;
}

// The lines of ogrinfo's listing of the shapefile at path that start with one of prefixes, trimmed.
QStringList shapefileAsOgrinfoReads(const QString &path, const QStringList &prefixes)
{
    // The lines stay in ogrinfo's order, which is record order, so a comparison also checks which
    // geometry belongs to which name. If ogrinfo fails, the null output splits into one empty
    // line, no prefix matches and the list is empty.
    QStringList seen;
    // The -ro option opens the file read-only, so looking at an edited shapefile does not change
    // what the test checks next.
    const QStringList lines = run(QStringLiteral("ogrinfo"),
        { QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-q"), path })
                                  .split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString text = line.trimmed();
        if (std::any_of(prefixes.begin(), prefixes.end(),
                [&text](const QString &prefix) { return text.startsWith(prefix); }))
            seen << text;
    }
    return seen;
}

} // namespace

// QTest runs the private slots in the order they are declared, and a slot whose name ends in _data
// fills the rows for the test of the same name. No test uses another's files, so each can be run
// alone.
class tst_LocalFiles : public QObject
{
    Q_OBJECT

private:
    // Made once in initTestCase(), because importing the module is what registers the image
    // provider. registration() creates its objects in it and provider() looks the image provider
    // up in it.
    std::unique_ptr<QQmlEngine> m_engine;

    // The engine owns the provider, so the pointer is good until cleanupTestCase() and must not be
    // deleted. Qt lowercases provider ids, which is why the thumbnail URLs say
    // terrikruntimeimageprovider while this lookup uses capitals.
    QQuickImageProvider *provider() const
    {
        return static_cast<QQuickImageProvider *>(
            m_engine->imageProvider(QStringLiteral("TerrikRuntimeImageProvider")));
    }

    // Sets the path and nothing more. The caller loads the table, so it can attach spies first.
    std::unique_ptr<QmlShapefileFeatureTable> shapefileTable(const QString &path)
    {
        auto table = std::make_unique<QmlShapefileFeatureTable>();
        table->setPath(QUrl::fromLocalFile(path));
        return table;
    }

private slots:
    void initTestCase()
    {
        m_engine = TestQml::newEngine();
        // Importing the module prepares the engine's image provider.
        QVERIFY(std::unique_ptr<QObject>(
            TestQml::create(*m_engine, "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {}")));
        // When initTestCase() fails, QTest runs none of the tests, so the thumbnail checks can use
        // provider() without testing it for null.
        QVERIFY(provider());
    }

    void cleanupTestCase() { m_engine.reset(); }

    // An empty error means that the type must be creatable. The rows cover three cases: types that
    // QML may name but not create, the creatable types in 100.2, and the same types in 100.1,
    // where they do not exist yet.
    void registration_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("error");
        QTest::newRow("GeoPackageFeatureTable")
            << "import Qelvo.TerrikRuntime 100.4\nGeoPackageFeatureTable {}"
            << "The Terrik type GeoPackageFeatureTable is not creatable";
        QTest::newRow("GeoPackageRaster") << "import Qelvo.TerrikRuntime 100.4\nGeoPackageRaster {}"
                                          << "The Terrik type GeoPackageRaster is not creatable";
        QTest::newRow("ShapefileInfo") << "import Qelvo.TerrikRuntime 100.4\nShapefileInfo {}"
                                       << "The Terrik type ShapefileInfo is not creatable";
        QTest::newRow("GeoPackage 100.2") << "import Qelvo.TerrikRuntime 100.2\nGeoPackage {}" << QString();
        QTest::newRow("ShapefileFeatureTable 100.2")
            << "import Qelvo.TerrikRuntime 100.2\nShapefileFeatureTable {}" << QString();
        QTest::newRow("GeoPackage 100.1") << "import Qelvo.TerrikRuntime 100.1\nGeoPackage {}"
                                          << "GeoPackage is not a type";
        QTest::newRow("ShapefileFeatureTable 100.1")
            << "import Qelvo.TerrikRuntime 100.1\nShapefileFeatureTable {}"
            << "ShapefileFeatureTable is not a type";
    }

    void registration()
    {
        QFETCH(QString, source);
        QFETCH(QString, error);
        QString errors;
        std::unique_ptr<QObject> object(TestQml::create(*m_engine, source.toUtf8(), &errors));
        // The text QML reports is shown when a creatable type fails, so a wrong import is easy to
        // tell from a broken type.
        if (error.isEmpty()) {
            QVERIFY2(object, qPrintable(errors));
            return;
        }
        QVERIFY(!object);
        // Looks for the expected text anywhere in the errors, because QML puts the place in the
        // document around it.
        QVERIFY2(errors.contains(error), qPrintable(errors));
    }

    // The shapefile's schema, count and reference, and queries that agree with shpdump's reading.
    void shapefileLoads()
    {
        if (!havePeers({ QStringLiteral("shpcreate"), QStringLiteral("shpdump") }))
            QSKIP("shapelib's tools are not installed");
        QTemporaryDir dir;
        const QString path = makeTowns(dir);
        QVERIFY(!path.isEmpty());
        // Compared again in the last line of the test: loading and querying must leave the .shp
        // byte for byte as it was.
        const QByteArray before = fileHash(path);
        auto table = shapefileTable(path);
        QSignalSpy info(table.get(), &QmlShapefileFeatureTable::infoChanged);
        QSignalSpy index(table.get(), &QmlShapefileFeatureTable::spatialIndexEnabledChanged);
        // Two spies can count their signals but can't tell which came first, so the connected
        // lambdas write down the order: info before index.
        QStringList order;
        connect(table.get(), &QmlShapefileFeatureTable::infoChanged, [&order]() { order << "info"; });
        connect(table.get(), &QmlShapefileFeatureTable::spatialIndexEnabledChanged,
            [&order]() { order << "index"; });
        QVERIFY(loadAndWait(table.get()));
        QCOMPARE(order, QStringList({ "info", "index" }));
        QCOMPARE(
            table->featureTableType(), QmlEnums::FeatureTableType::FeatureTableTypeShapefileFeatureTable);
        QCOMPARE(table->tableName(), QStringLiteral("towns"));
        QCOMPARE(table->numberOfFeatures(), QStringLiteral("4"));
        QCOMPARE(table->geometryType(), QmlEnums::GeometryType::GeometryTypePoint);
        std::unique_ptr<QmlSpatialReference> reference(table->spatialReference());
        QVERIFY(reference);
        QCOMPARE(reference->wkid(), 4326);
        // makeTowns() writes neither a .qix nor a .shp.xml. The table therefore reports no index
        // and a null info, although it has sent both change signals.
        QVERIFY(!table->spatialIndexEnabled());
        QVERIFY(table->editable());
        QVERIFY(!table->info());

        // Each field becomes its name and the number of its type. fid and geometry come first
        // although dbfcreate was not asked for them; of the two N columns, pop without decimals
        // gets type 1 and area with two decimals gets type 5.
        QStringList fields;
        auto list = table->fields();
        for (int i = 0; i < list.count(&list); ++i) {
            std::unique_ptr<QmlField> field(list.at(&list, i));
            fields << QStringLiteral("%1 %2").arg(field->name()).arg(int(field->fieldType()));
        }
        QCOMPARE(fields, QStringList({ "fid 8", "geometry 11", "name 7", "pop 1", "area 5" }));

        // shpdump's vertices, record by record.
        const QString dump = run(QStringLiteral("shpdump"), { path });
        // The pattern is anchored at the start of the line, so lines with other words before the
        // bracket, such as the bounds, are not taken for vertices. From "(1,2, 0)" it takes 1 and
        // 2.
        QStringList expected;
        const QRegularExpression vertex(QStringLiteral("^\\s*\\+?\\s*\\(\\s*([-0-9.e+]+),\\s*([-0-9.e+]+)"));
        int shape = 0;
        for (const QString &line : dump.split(QLatin1Char('\n'))) {
            const auto match = vertex.match(line);
            if (match.hasMatch())
                expected << QStringLiteral("%1:%2,%3")
                                .arg(++shape)
                                .arg(match.captured(1).toDouble())
                                .arg(match.captured(2).toDouble());
        }
        expected.sort();
        // Makes sure the pattern found the vertices at all; without this, an unreadable dump and
        // an empty answer would compare as equal.
        QCOMPARE(expected.size(), 4);
        QCOMPARE(queried(table.get(), QString()), expected);
        // The pops are 1000, 2000, empty and 4000, so records 2 and 4 match. The empty one is
        // neither above nor below the limit.
        QCOMPARE(queried(table.get(), QStringLiteral("pop > 1500")), QStringList({ "2:2,4", "4:4,8" }));
        // The empty dbf value of record 3 has to be read as NULL, not as 0.
        QCOMPARE(queried(table.get(), QStringLiteral("pop IS NULL AND name = 'town 3'")),
            QStringList({ "3:3,6" }));
        // The area is stored as the text 6.00 (4 * 1.5) and has to compare as a number.
        QCOMPARE(queried(table.get(), QStringLiteral("area = 6")), QStringList({ "4:4,8" }));
        // The store keeps its guards: a clause that reaches elsewhere answers nothing.
        QCOMPARE(queried(table.get(), QStringLiteral("1) OR (SELECT 1 FROM sqlite_master")),
            QStringList({ "no result" }));
        QCOMPARE(fileHash(path), before);
    }

    // More records than the store writes in one statement, and a query's values made when first read.
    void shapefileManyRecords()
    {
        if (!havePeers({ QStringLiteral("shpcreate") }))
            QSKIP("shapelib's tools are not installed");
        QTemporaryDir dir;
        // With 150 records the largest pop is 150000, which just fills the six digits of its
        // field.
        const QString path = makeTowns(dir, 150);
        QVERIFY(!path.isEmpty());
        auto table = shapefileTable(path);
        QVERIFY(loadAndWait(table.get()));
        QCOMPARE(table->numberOfFeatures(), QStringLiteral("150"));
        const auto stored = shapefileStored(table.get());
        QCOMPARE(stored.size(), 150);
        QCOMPARE(stored.firstKey(), 1);
        QCOMPARE(stored.lastKey(), 150);
        // The sample takes the first and last record, record 3 with its empty pop, and the records
        // on both sides of 64 and 128. Since x, y, name, pop and area all follow from the id, a
        // value that slipped to a neighbouring record would show.
        for (const int id : { 1, 3, 64, 65, 128, 129, 150 }) {
            const auto feature = stored.value(id);
            QVERIFY(feature);
            QVERIFY(feature->geometry());
            QCOMPARE(feature->geometry()->model().firstVertex().x, double(id));
            QCOMPARE(feature->geometry()->model().firstVertex().y, 2.0 * id);
            const auto attributes = feature->attributes();
            QCOMPARE(attributes->attributeValue(QStringLiteral("fid")), QVariant(id));
            QCOMPARE(attributes->attributeValue(QStringLiteral("name")),
                QVariant(QStringLiteral("town %1").arg(id)));
            // Read apart from the others because record 3 has no pop; it has to stay null instead
            // of becoming 0.
            const QVariant pop = attributes->attributeValue(QStringLiteral("pop"));
            if (id == 3)
                QVERIFY(pop.isNull());
            else
                QCOMPARE(pop, QVariant(id * 1000));
            QCOMPARE(attributes->attributeValue(QStringLiteral("area")).toDouble(), id * 1.5);
        }
        // fid > 148 gives 149 and 150, and the empty pop adds record 3. It comes last because
        // queried() sorts texts.
        QCOMPARE(queried(table.get(), QStringLiteral("fid > 148 OR pop IS NULL")),
            QStringList({ "149:149,298", "150:150,300", "3:3,6" }));
    }

    // A geometry larger than the values read beside it, then small ones: each keeps its own bytes.
    void shapefileLargeGeometry()
    {
        if (!havePeers({ QStringLiteral("shpcreate") }))
            QSKIP("shapelib's tools are not installed");
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("long"));
        QVERIFY(!run(QStringLiteral("shpcreate"), { base, QStringLiteral("arc") }).isNull());
        QVERIFY(!run(QStringLiteral("dbfcreate"),
            { base, QStringLiteral("-s"), QStringLiteral("name"), QStringLiteral("12") })
                     .isNull());
        // The line has 6000 vertices (i, i % 7), passed to shpadd as 12001 arguments in a single
        // call. x runs from 0 to 5999, so the last vertex alone shows whether the end was cut off.
        QStringList longLine { base };
        for (int i = 0; i < 6000; ++i)
            longLine << QString::number(i) << QString::number(i % 7);
        QVERIFY(!run(QStringLiteral("shpadd"), longLine).isNull());
        QVERIFY(!run(QStringLiteral("dbfadd"), { base, QStringLiteral("long one") }).isNull());
        // The second record is small on purpose. It is read after the large one, so bytes left
        // over from that would change its two vertices or its name.
        QVERIFY(!run(QStringLiteral("shpadd"), { base, "1", "1", "2", "2" }).isNull());
        QVERIFY(!run(QStringLiteral("dbfadd"), { base, QStringLiteral("short one") }).isNull());

        auto table = shapefileTable(base + QStringLiteral(".shp"));
        QVERIFY(loadAndWait(table.get()));
        const auto stored = shapefileStored(table.get());
        QCOMPARE(stored.keys(), QList<qint64>({ 1, 2 }));
        QVERIFY(stored[1]->geometry());
        // Count and last x together show that the whole geometry arrived, and the name shows that
        // the value read beside it was not disturbed.
        QCOMPARE(stored[1]->geometry()->model().vertexCount(), 6000);
        QCOMPARE(stored[1]->geometry()->model().parts().constFirst().constLast().x, 5999.0);
        QCOMPARE(stored[1]->attributes()->attributeValue(QStringLiteral("name")), QVariant("long one"));
        QVERIFY(stored[2]->geometry());
        QCOMPARE(stored[2]->geometry()->model().vertexCount(), 2);
        QCOMPARE(stored[2]->attributes()->attributeValue(QStringLiteral("name")), QVariant("short one"));
    }

    // Parts of lines and rings of polygons, as shpdump reads them from the same file.
    void shapefileParts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("shape");
        QTest::addColumn<int>("geometryType");
        // A "+" between the coordinates tells shpadd to start a new part, so this line has one
        // part of three vertices and one of two.
        QTest::newRow("arc") << "arc"
                             << QStringList({ "0", "0", "1", "1", "2", "0", "+", "5", "5", "6", "6" })
                             << int(QmlEnums::GeometryType::GeometryTypePolyline);
        // The outer ring runs clockwise and the hole counterclockwise, as the shapefile format
        // tells them apart. Both end on their first vertex.
        QTest::newRow("polygon with hole")
            << "polygon"
            << QStringList({ "0", "0", "0", "10", "10", "10", "10", "0", "0", "0", "+", "2", "2", "4", "2",
                   "4", "4", "2", "4", "2", "2" })
            << int(QmlEnums::GeometryType::GeometryTypePolygon);
    }

    void shapefileParts()
    {
        if (!havePeers({ QStringLiteral("shpcreate"), QStringLiteral("shpdump") }))
            QSKIP("shapelib's tools are not installed");
        QFETCH(QString, kind);
        QFETCH(QStringList, shape);
        QFETCH(int, geometryType);
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("shapes"));
        QVERIFY(!run(QStringLiteral("shpcreate"), { base, kind }).isNull());
        QVERIFY(!run(QStringLiteral("shpadd"), QStringList { base } + shape).isNull());
        QVERIFY(!run(QStringLiteral("dbfcreate"),
            { base, QStringLiteral("-n"), QStringLiteral("id"), QStringLiteral("4"), QStringLiteral("0") })
                     .isNull());
        // Each shape needs an attribute record, even where the test looks at geometry alone.
        QVERIFY(!run(QStringLiteral("dbfadd"), { base, QStringLiteral("1") }).isNull());

        // shpdump's parts: a line beginning with "+" starts the next one.
        QList<QStringList> expected;
        // Unlike the pattern in shapefileLoads(), this one captures the "+", since that is what
        // separates the parts.
        const QRegularExpression vertex(
            QStringLiteral("^\\s*(\\+?)\\s*\\(\\s*([-0-9.e+]+),\\s*([-0-9.e+]+)"));
        for (const QString &line :
            run(QStringLiteral("shpdump"), { base + QStringLiteral(".shp") }).split('\n')) {
            const auto match = vertex.match(line);
            if (!match.hasMatch())
                continue;
            // The first vertex opens the first part although it has no "+"; after it, a "+" opens
            // the next one.
            if (expected.isEmpty() || !match.captured(1).isEmpty())
                expected.append(QStringList());
            // The coordinates stay as shpdump printed them and are compared with
            // QString::number(), which writes up to six significant digits. Small whole numbers
            // look the same in both; new rows with other coordinates may not.
            expected.last().append(match.captured(2) + QLatin1Char(',') + match.captured(3));
        }
        // The core holds a ring once, without its closing vertex.
        if (geometryType == int(QmlEnums::GeometryType::GeometryTypePolygon)) {
            // Applied to the expected side so that it matches the core's form: outer ring and hole
            // both go from five vertices to four. The size test leaves a ring of a single vertex
            // as it is.
            for (QStringList &ring : expected) {
                if (ring.size() > 1 && ring.first() == ring.last())
                    ring.removeLast();
            }
        }

        auto table = shapefileTable(base + QStringLiteral(".shp"));
        QVERIFY(loadAndWait(table.get()));
        QCOMPARE(int(table->geometryType()), geometryType);
        // Parameters left at their defaults are enough here, since the file has a single record.
        QmlQueryParameters parameters;
        QSignalSpy done(table.get(), &QmlFeatureTable::queryFeaturesResultChanged);
        QVERIFY(!table->queryFeatures(&parameters).isEmpty());
        QVERIFY(done.wait(10000));
        std::unique_ptr<QmlFeatureQueryResult> result(table->queryFeaturesResult());
        QVERIFY(result);
        const auto features = result->rtFeatureQueryResultImpl()->iterator()->features();
        QCOMPARE(features.size(), 1);
        // Built as one list of vertex texts per part, so the comparison covers the number of
        // parts, their order and the order of the vertices.
        QList<QStringList> parts;
        for (const auto &path : features.first()->geometry()->model().parts()) {
            parts.append(QStringList());
            for (const auto &v : path)
                parts.last().append(QString::number(v.x) + QLatin1Char(',') + QString::number(v.y));
        }
        QCOMPARE(parts, expected);
    }

    // A pointz shapefile makes the table report heights but no measures. It has no .prj here, so
    // there must be no spatial reference, unlike the towns.
    void shapefileWithZ()
    {
        if (!havePeers({ QStringLiteral("shpcreate") }))
            QSKIP("shapelib's tools are not installed");
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("heights"));
        QVERIFY(!run(QStringLiteral("shpcreate"), { base, QStringLiteral("pointz") }).isNull());
        QVERIFY(!run(QStringLiteral("shpadd"),
            { base, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("0") })
                     .isNull());
        QVERIFY(!run(QStringLiteral("dbfcreate"),
            { base, QStringLiteral("-n"), QStringLiteral("h"), QStringLiteral("12"), QStringLiteral("3") })
                     .isNull());
        QVERIFY(!run(QStringLiteral("dbfadd"), { base, QStringLiteral("5.5") }).isNull());
        auto table = shapefileTable(base + QStringLiteral(".shp"));
        QVERIFY(loadAndWait(table.get()));
        QVERIFY(table->hasZ());
        QVERIFY(!table->hasM());
        QVERIFY(!table->spatialReference());
        QmlQueryParameters parameters;
        QSignalSpy done(table.get(), &QmlFeatureTable::queryFeaturesResultChanged);
        QVERIFY(!table->queryFeatures(&parameters).isEmpty());
        QVERIFY(done.wait(10000));
        std::unique_ptr<QmlFeatureQueryResult> result(table->queryFeaturesResult());
        QVERIFY(result);
        const auto features = result->rtFeatureQueryResultImpl()->iterator()->features();
        QCOMPARE(features.size(), 1);
        // shpadd takes x and y only: shpdump reads z 0 for the point, and so does the table.
        QVERIFY(run(QStringLiteral("shpdump"), { base + QStringLiteral(".shp") })
                    .contains(QLatin1String("(1,2, 0)")));
        QCOMPARE(features.first()->geometry()->model().firstVertex().z, 0.0);
        QCOMPARE(features.first()->geometry()->model().firstVertex().x, 1.0);
        // The attribute sits in a numeric field with three decimals and has to come back as the
        // number 5.5.
        QCOMPARE(features.first()->attributes()->attributeValue(QStringLiteral("h")).toDouble(), 5.5);
    }

    // Edits reach the .shp, .shx and .dbf as ogrinfo reads them; side files stay, nothing is left behind.
    void shapefileEdits()
    {
        if (!havePeers({ QStringLiteral("shpcreate"), QStringLiteral("ogrinfo") }))
            QSKIP("shapelib's tools or ogrinfo are not installed");
        QTemporaryDir dir;
        const QString path = makeTowns(dir);
        QVERIFY(!path.isEmpty());
        // Cuts off ".shp", which leaves the common base name of the set.
        const QString base = path.chopped(4);
        // Says that the .dbf text is UTF-8, which the name Élan written below depends on.
        QVERIFY(writeFile(base + QStringLiteral(".cpg"), "UTF-8"));
        // Has GDAL build a .qix, so the edits below meet an existing index and have to keep it in
        // step with the records.
        QVERIFY(!run(QStringLiteral("ogrinfo"),
            { path, QStringLiteral("-sql"), QStringLiteral("CREATE SPATIAL INDEX ON towns") })
                     .isNull());
        // The .prj and .cpg are no part of an edit, so their hashes must be the same afterwards.
        const QByteArray prj = fileHash(base + QStringLiteral(".prj"));
        const QByteArray cpg = fileHash(base + QStringLiteral(".cpg"));
        const auto ogr = [&path]() {
            return shapefileAsOgrinfoReads(
                path, { QStringLiteral("name "), QStringLiteral("pop "), QStringLiteral("POINT") });
        };
        const auto point = [](double x, double y) {
            QGVImpl::Vertex v;
            v.x = x;
            v.y = y;
            return QGVImpl::GeometryImpl::create(QGVImpl::GeometryModel::point(v), nullptr);
        };
        // The copies an edit works on have names that start with a dot, so the listing has to ask
        // for hidden files to see them.
        const auto leftovers = [&dir]() {
            return QDir(dir.path()).entryList({ QStringLiteral(".towns-edit*") }, QDir::Files | QDir::Hidden);
        };
        using Impl = QGVImpl::FeatureTableImpl;

        auto table = shapefileTable(path);
        QVERIFY(loadAndWait(table.get()));
        QVERIFY(table->editable());
        auto *impl = table->rtFeatureTableImpl();
        auto stored = shapefileStored(table.get());
        QCOMPARE(stored.size(), 4);
        // These calls change the feature object in memory. The files change when updateFeature()
        // is called with it.
        stored[2]->attributes()->replaceAttribute(QStringLiteral("name"), QStringLiteral("Élan"));
        stored[2]->attributes()->replaceAttribute(QStringLiteral("pop"), 2500);
        stored[2]->setGeometry(point(20, 40));
        QVERIFY(shapefileEditDone(
            impl, &Impl::updateFeatureCompleted, [&]() { impl->updateFeature(stored[2]); }));
        // Record 3 is deleted before the add, so that the id of the new feature shows whether its
        // number is handed out again.
        QVERIFY(shapefileEditDone(
            impl, &Impl::deleteFeatureCompleted, [&]() { impl->deleteFeature(stored[3]); }));
        // The new feature gets its object id from the add, which is why the id is checked after
        // that call.
        const auto added = impl->createFeature(
            { { QStringLiteral("name"), QStringLiteral("town 5") }, { QStringLiteral("pop"), 5000 } },
            point(5, 10));
        QVERIFY(shapefileEditDone(impl, &Impl::addFeatureCompleted, [&]() { impl->addFeature(added); }));
        // Four records existed and the deleted third still counts, so the new one is number 5, not
        // 3.
        QCOMPARE(added->objectId(), qint64(5));
        // Three lines for each remaining record. Town 3 is gone, and the others keep their place.
        QCOMPARE(ogr(),
            QStringList(
                { "name (String) = town 1", "pop (Integer) = 1000", "POINT (1 2)", "name (String) = Élan",
                    "pop (Integer) = 2500", "POINT (20 40)", "name (String) = town 4", "pop (Integer) = 4000",
                    "POINT (4 8)", "name (String) = town 5", "pop (Integer) = 5000", "POINT (5 10)" }));
        QCOMPARE(fileHash(base + QStringLiteral(".prj")), prj);
        QCOMPARE(fileHash(base + QStringLiteral(".cpg")), cpg);
        QVERIFY(leftovers().isEmpty());

        // A value too long for its field fails the call and leaves the files as they were.
        QStringList hashes;
        // Hashed after the successful edits, so the failed one is measured against the current
        // files and not against those makeTowns() wrote. The .qix is among them, because an index
        // rebuilt for an edit that failed would not fit the records.
        const QStringList files = { ".shp", ".shx", ".dbf", ".qix" };
        for (const QString &suffix : files)
            hashes << QString::fromLatin1(fileHash(base + suffix).toHex());
        // "thirteen char" is 13 characters long, one more than the name field holds.
        stored[1]->attributes()->replaceAttribute(QStringLiteral("name"), QStringLiteral("thirteen char"));
        QVERIFY(!shapefileEditDone(
            impl, &Impl::updateFeatureCompleted, [&]() { impl->updateFeature(stored[1]); }));
        QStringList after;
        for (const QString &suffix : files)
            after << QString::fromLatin1(fileHash(base + suffix).toHex());
        QCOMPARE(after, hashes);
        QVERIFY(leftovers().isEmpty());

        // Read again: ids stay record numbers, the rebuilt index is used, and an add after a deleted last
        // record takes the next record's number.
        auto again = shapefileTable(path);
        QVERIFY(loadAndWait(again.get()));
        QVERIFY(again->spatialIndexEnabled());
        // The ids skip 3: they are record numbers, not positions among the features that are left.
        QCOMPARE(queried(again.get(), QString()), QStringList({ "1:1,2", "2:20,40", "4:4,8", "5:5,10" }));
        auto *againImpl = again->rtFeatureTableImpl();
        const auto last = shapefileStored(again.get()).value(5);
        QVERIFY(last);
        QVERIFY(shapefileEditDone(
            againImpl, &Impl::deleteFeatureCompleted, [&]() { againImpl->deleteFeature(last); }));
        // Loaded afresh, so the next number has to come from the files and not from what the
        // earlier tables remember.
        auto third = shapefileTable(path);
        QVERIFY(loadAndWait(third.get()));
        auto *thirdImpl = third->rtFeatureTableImpl();
        const auto next = thirdImpl->createFeature(
            { { QStringLiteral("name"), QStringLiteral("town 6") } }, point(6, 12));
        QVERIFY(
            shapefileEditDone(thirdImpl, &Impl::addFeatureCompleted, [&]() { thirdImpl->addFeature(next); }));
        // Record 5 was the last one and is deleted, yet its number stays taken, so the new feature
        // is record 6.
        QCOMPARE(next->objectId(), qint64(6));
        QCOMPARE(ogr().mid(9),
            QStringList({ "name (String) = town 6", "pop (Integer) = (null)", "POINT (6 12)" }));
    }

    // A rename that fails after earlier ones succeeded puts the replaced files back: the call fails and
    // the set is the old one, with no journal or copies left. The target is made immutable (chattr +i),
    // which stops a rename onto it even for root.
    void shapefileFailedRename_data()
    {
        // Holds the suffix of the file that can't be replaced. The files are renamed in the order
        // .shp, .shx, .dbf, .qix, so a stuck .dbf leaves two renames to take back and a stuck .qix
        // three.
        QTest::addColumn<QString>("stuck");
        QTest::newRow("after .shp and .shx") << QStringLiteral(".dbf");
        QTest::newRow("after .shp, .shx and .dbf") << QStringLiteral(".qix");
    }

    void shapefileFailedRename()
    {
        QFETCH(QString, stuck);
        if (!havePeers({ QStringLiteral("shpcreate"), QStringLiteral("ogrinfo"), QStringLiteral("chattr") }))
            QSKIP("shapelib's tools, ogrinfo or chattr are not installed");
        QTemporaryDir dir;
        const QString path = makeTowns(dir);
        QVERIFY(!path.isEmpty());
        const QString base = path.chopped(4);
        QVERIFY(!run(QStringLiteral("ogrinfo"),
            { path, QStringLiteral("-sql"), QStringLiteral("CREATE SPATIAL INDEX ON towns") })
                     .isNull());
        const QStringList files = { ".shp", ".shx", ".dbf", ".qix" };
        // Hashes the whole set at once, so a mix of old and new files can't pass for the old set.
        const auto hashes = [&base, &files]() {
            QStringList all;
            for (const QString &suffix : files)
                all << QString::fromLatin1(fileHash(base + suffix).toHex());
            return all;
        };
        const QStringList before = hashes();

        auto table = shapefileTable(path);
        QVERIFY(loadAndWait(table.get()));
        auto *impl = table->rtFeatureTableImpl();
        auto stored = shapefileStored(table.get());
        QCOMPARE(stored.size(), 4);

        const QString target = base + stuck;
        // Setting the flag needs rights that an ordinary user does not have, so a refusal skips
        // the test instead of failing it.
        QProcess chattr;
        chattr.start(QStringLiteral("chattr"), { QStringLiteral("+i"), target });
        if (!chattr.waitForFinished(10000) || chattr.exitCode() != 0)
            QSKIP("chattr +i needs root and a file system with the immutable flag");
        // Clears the flag on any way out of the test, including a failed QVERIFY, since an
        // immutable file could not be removed with the folder. A shared_ptr runs its deleter even
        // for a null pointer, which a unique_ptr does not. It is declared after dir and so is
        // destroyed before it.
        const std::shared_ptr<void> unstick(nullptr, [target](void *) {
            QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), target });
        });

        stored[2]->attributes()->replaceAttribute(QStringLiteral("pop"), 2500);
        // The completion signal says no more than that the edit failed; the reason arrives through
        // errorOccurred.
        QSignalSpy failed(impl, &QGVImpl::ObjectImpl::errorOccurred);
        QVERIFY(!shapefileEditDone(impl, &QGVImpl::FeatureTableImpl::updateFeatureCompleted,
            [&]() { impl->updateFeature(stored[2]); }));
        QVERIFY(!failed.isEmpty());
        const auto error = failed.constLast().at(0).value<std::shared_ptr<QGVImpl::ErrorImpl>>();
        QVERIFY(error);
        // For the first row the text names towns.dbf. The user reads about the file that could not
        // be replaced, not about a temporary copy.
        QCOMPARE(error->message(), QStringLiteral("Cannot replace towns%1 with its edited copy").arg(stuck));
        QCOMPARE(hashes(), before);
        QCOMPARE(QDir(dir.path()).entryList({ QStringLiteral(".towns-edit*") }, QDir::Files | QDir::Hidden),
            QStringList());
        // The table's own store has to fall back too: record 2 answers its old pop, 2 * 1000, and
        // not the 2500 that never reached the files.
        QCOMPARE(shapefileStored(table.get()).value(2)->attributes()->attributeValue(QStringLiteral("pop")),
            QVariant(2000));

        // The next load reads the old set through its index, and an edit then goes through.
        QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), target });
        auto again = shapefileTable(path);
        QVERIFY(loadAndWait(again.get()));
        QVERIFY(again->spatialIndexEnabled());
        // Asks the new table by the old value, which shows that the restored .dbf, .shp and index
        // still fit together.
        QCOMPARE(queried(again.get(), QStringLiteral("pop = 2000")), QStringList({ "2:2,4" }));
        auto *againImpl = again->rtFeatureTableImpl();
        const auto second = shapefileStored(again.get()).value(2);
        QVERIFY(second);
        second->attributes()->replaceAttribute(QStringLiteral("pop"), 2500);
        QVERIFY(shapefileEditDone(againImpl, &QGVImpl::FeatureTableImpl::updateFeatureCompleted,
            [&]() { againImpl->updateFeature(second); }));
        // Shows that the first failure came from the flag alone: the same edit now changes the
        // files.
        QVERIFY(hashes() != before);
    }

    // A replace cut short (by a crash) between its renames: the next load finishes it from the journal
    // before reading, or drops copies that no journal names; either way the four files are of one set.
    void shapefileInterruptedReplace_data()
    {
        // renamed says how many files, in the order .shp, .shx, .dbf, .qix, had already been
        // replaced when the crash came. expected is the number of towns after the load: 4 for the
        // old set, 5 for the edited one and 0 when the load must fail.
        QTest::addColumn<bool>("journal");
        QTest::addColumn<int>("renamed");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("expected");
        // Copies without a journal may be incomplete, so they are dropped and the old set stays.
        // Once the journal exists the copies are the new set, even if no rename was done yet.
        QTest::newRow("copies without a journal") << false << 0 << QString() << 4;
        QTest::newRow("journal, nothing renamed") << true << 0 << QString() << 5;
        QTest::newRow("after the .shp") << true << 1 << QString() << 5;
        QTest::newRow("after the .dbf") << true << 3 << QString() << 5;
        QTest::newRow("every file renamed") << true << 4 << QString() << 5;
        // The journal points to a file outside the folder. Such a target must not be followed,
        // whatever else the journal says.
        QTest::newRow("journal naming another file") << true << 0 << QStringLiteral("../towns.shp") << 0;
    }

    void shapefileInterruptedReplace()
    {
        QFETCH(bool, journal);
        QFETCH(int, renamed);
        QFETCH(QString, target);
        QFETCH(int, expected);
        if (!havePeers({ QStringLiteral("shpcreate"), QStringLiteral("ogrinfo") }))
            QSKIP("shapelib's tools or ogrinfo are not installed");
        // The old set has four towns, the edited one five, each with its .qix.
        QTemporaryDir dir;
        // The edited set is made in a folder of its own, where its files can have the same base
        // name as the old ones.
        QTemporaryDir edited;
        const QString path = makeTowns(dir);
        const QString editedPath = makeTowns(edited, 5);
        QVERIFY(!path.isEmpty() && !editedPath.isEmpty());
        for (const QString &shp : { path, editedPath })
            QVERIFY(!run(QStringLiteral("ogrinfo"),
                { shp, QStringLiteral("-sql"), QStringLiteral("CREATE SPATIAL INDEX ON towns") })
                         .isNull());
        const auto ogr = [&path]() {
            return shapefileAsOgrinfoReads(path, { QStringLiteral("name "), QStringLiteral("POINT") });
        };
        const QStringList suffixes = { ".shp", ".shx", ".dbf", ".qix" };
        const auto hashes = [&]() {
            QStringList all;
            for (const QString &suffix : suffixes)
                all << QString::fromLatin1(fileHash(path.chopped(4) + suffix).toHex());
            return all;
        };

        // What the crash left: the edited copies beside the files, the journal, the renames done so far.
        QByteArray text = "shapefile replace 1\n";
        // Each journal line holds the copy's name, the target's name and the copy's size in bytes,
        // parted by tabs. For the .shp the size is 240: a header of 100 bytes and 28 for each of
        // the five points. The layout has to match what the table itself reads, or the rows with a
        // journal fail.
        for (const QString &suffix : suffixes) {
            const QString copy = QStringLiteral(".towns-edit-0123456789ab") + suffix;
            QVERIFY(QFile::copy(editedPath.chopped(4) + suffix, dir.filePath(copy)));
            text += copy.toUtf8() + '\t' + (target.isEmpty() ? "towns" + suffix.toUtf8() : target.toUtf8())
                + '\t' + QByteArray::number(QFileInfo(dir.filePath(copy)).size()) + '\n';
        }
        if (journal)
            QVERIFY(writeFile(dir.filePath(QStringLiteral(".towns-edit.journal")), text));
        // Repeats the renames the crash had time for. The old file is removed first because
        // QFile::rename() does not overwrite. With renamed = 1 the new .shp stands beside the old
        // .shx, .dbf and .qix.
        for (int i = 0; i < renamed; ++i) {
            QVERIFY(QFile::remove(path.chopped(4) + suffixes.at(i)));
            QVERIFY(QFile::rename(dir.filePath(QStringLiteral(".towns-edit-0123456789ab") + suffixes.at(i)),
                path.chopped(4) + suffixes.at(i)));
        }
        // Taken after the simulated renames, so it shows the state in which the load finds the
        // folder.
        const QStringList before = hashes();

        auto table = shapefileTable(path);
        const bool loaded = loadAndWait(table.get());
        const QStringList left
            = QDir(dir.path()).entryList({ QStringLiteral(".towns-edit*") }, QDir::Files | QDir::Hidden);
        if (expected == 0) {
            // Not followed: the load fails, and the files and the journal stay for someone to look at.
            QVERIFY(!loaded);
            // The message is checked as well, so that a load which fails for some other reason
            // does not pass.
            std::unique_ptr<QmlError> why(table->loadError());
            QVERIFY(why);
            QVERIFY2(
                why->message().contains(QLatin1String("cannot be completed")), qPrintable(why->message()));
            QCOMPARE(hashes(), before);
            QVERIFY(left.contains(QStringLiteral(".towns-edit.journal")));
            return;
        }
        QVERIFY(loaded);
        // Journal and copies are both gone after a load that succeeded, whether the copies were
        // used or dropped.
        QVERIFY(left.isEmpty());
        QStringList features;
        QStringList files;
        // Both lists follow the pattern of makeTowns(): town i lies at (i, 2i). The first arg()
        // fills both places marked %1, so i = 3 gives "3:3,6".
        for (int i = 1; i <= expected; ++i) {
            features << QStringLiteral("%1:%1,%2").arg(i).arg(2 * i);
            files << QStringLiteral("name (String) = town %1").arg(i)
                  << QStringLiteral("POINT (%1 %2)").arg(i).arg(2 * i);
        }
        QCOMPARE(queried(table.get(), QString()), features);
        QCOMPARE(ogr(), files);
        // The index is of the same set: it names each record once.
        QVERIFY(table->spatialIndexEnabled());
        // Counts the records straight from the .shp and the .dbf, so the test would notice if the
        // two files came from different sets.
        QCOMPARE(run(QStringLiteral("shpdump"), { path }).count(QLatin1String("Shape:")), expected);
        QCOMPARE(run(QStringLiteral("dbfdump"), { path.chopped(4) + ".dbf" }).count(QLatin1String("town ")),
            expected);
    }

    void shapefileWithIndex()
    {
        if (!havePeers({ QStringLiteral("shpcreate"), QStringLiteral("ogrinfo") }))
            QSKIP("shapelib's tools or ogrinfo are not installed");
        QTemporaryDir dir;
        const QString path = makeTowns(dir);
        QVERIFY(!path.isEmpty());
        QVERIFY(!run(QStringLiteral("ogrinfo"),
            { path, QStringLiteral("-sql"), QStringLiteral("CREATE SPATIAL INDEX ON towns") })
                     .isNull());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("towns.qix"))));
        // A .qix beside the shapefile is enough: the table finds it by name and reports the index
        // as enabled.
        auto table = shapefileTable(path);
        QVERIFY(loadAndWait(table.get()));
        QVERIFY(table->spatialIndexEnabled());

        // Spatial queries through the index answer what a full scan answers.
        QVERIFY(QFile::copy(path, dir.filePath(QStringLiteral("plain.shp"))));
        // Everything but the .qix is copied, which leaves the same records without an index as the
        // reference to compare with.
        QVERIFY(QFile::copy(path.chopped(4) + ".shx", dir.filePath(QStringLiteral("plain.shx"))));
        QVERIFY(QFile::copy(path.chopped(4) + ".dbf", dir.filePath(QStringLiteral("plain.dbf"))));
        QVERIFY(QFile::copy(path.chopped(4) + ".prj", dir.filePath(QStringLiteral("plain.prj"))));
        auto plain = shapefileTable(dir.filePath(QStringLiteral("plain.shp")));
        QVERIFY(loadAndWait(plain.get()));
        QVERIFY(!plain->spatialIndexEnabled());
        // Asks for the ids of the features that stand in the given relation to a box. A query that
        // fails or times out gives an empty list, the same as one that finds nothing.
        const auto within = [](QmlFeatureTable *on, double x0, double y0, double x1, double y1,
                                Qelvo::TerrikRuntime::SpatialRelationship relationship) {
            QGVImpl::Vertex low;
            low.x = x0;
            low.y = y0;
            QGVImpl::Vertex high;
            high.x = x1;
            high.y = y1;
            auto parameters = std::make_shared<QGVImpl::QueryParametersImpl>();
            parameters->setGeometry(
                QGVImpl::GeometryImpl::create(QGVImpl::GeometryModel::envelope(low, high), nullptr));
            parameters->setSpatialRelationship(relationship);
            // The spy keeps the result only when its type is known before the first signal.
            qRegisterMetaType<std::shared_ptr<QGVImpl::FeatureQueryResultImpl>>();
            auto *impl = on->rtFeatureTableImpl();
            // Listens on the core table and not on the QML one, because the query starts there
            // with the core's own parameters.
            QSignalSpy done(impl, &QGVImpl::FeatureTableImpl::queryFeaturesCompleted);
            impl->queryFeatures(parameters);
            QList<qint64> ids;
            if (!done.wait(10000))
                return ids;
            const auto result
                = done.constLast().at(1).value<std::shared_ptr<QGVImpl::FeatureQueryResultImpl>>();
            if (result) {
                for (const auto &feature : result->iterator()->features())
                    ids << feature->objectId();
            }
            // The index may bring the records in another order than a full scan, and the order is
            // not what is compared.
            std::sort(ids.begin(), ids.end());
            return ids;
        };
        using Relation = Qelvo::TerrikRuntime::SpatialRelationship;
        for (const Relation relationship : { Relation::SpatialRelationshipIntersects,
                 Relation::SpatialRelationshipDisjoint, Relation::SpatialRelationshipContains }) {
            // QRectF takes left, top, width and height, so the first box ends at (3.5, 7) and
            // holds two of the towns. The second holds all four and the third none.
            for (const QRectF &box : { QRectF(1.5, 3, 2, 4), QRectF(0, 0, 10, 10), QRectF(50, 50, 1, 1) }) {
                QCOMPARE(within(table.get(), box.left(), box.top(), box.right(), box.bottom(), relationship),
                    within(plain.get(), box.left(), box.top(), box.right(), box.bottom(), relationship));
            }
        }
        // The comparison above would also pass if both tables answered nothing, so one answer is
        // spelled out: (2, 4) and (3, 6) lie inside, (1, 2) and (4, 8) outside.
        QCOMPARE(within(table.get(), 1.5, 3, 3.5, 7, Relation::SpatialRelationshipIntersects),
            QList<qint64>({ 2, 3 }));

        // The index decides which records are read: one of shapes far away leaves nothing to find.
        const QString far = dir.filePath(QStringLiteral("far"));
        // Four points around x = 1000, as many records as the towns have, so that the two indexes
        // differ in where the shapes lie and not in how many there are.
        QVERIFY(!run(QStringLiteral("shpcreate"), { far, QStringLiteral("point") }).isNull());
        QVERIFY(!run(QStringLiteral("dbfcreate"),
            { far, QStringLiteral("-n"), QStringLiteral("id"), QStringLiteral("5"), QStringLiteral("0") })
                     .isNull());
        for (int i = 1; i <= 4; ++i) {
            QVERIFY(!run(QStringLiteral("shpadd"), { far, QString::number(1000 + i), QStringLiteral("1000") })
                         .isNull());
            QVERIFY(!run(QStringLiteral("dbfadd"), { far, QString::number(i) }).isNull());
        }
        // Either program can build the index; ogrinfo is tried when shptree is absent or fails.
        QVERIFY(!run(QStringLiteral("shptree"), { far + QStringLiteral(".shp") }).isNull()
            || !run(QStringLiteral("ogrinfo"),
                { far + QStringLiteral(".shp"), QStringLiteral("-sql"),
                    QStringLiteral("CREATE SPATIAL INDEX ON far") })
                    .isNull());
        // QFile::copy() does not overwrite, so the real index has to go first.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("towns.qix"))));
        QVERIFY(QFile::copy(far + QStringLiteral(".qix"), dir.filePath(QStringLiteral("towns.qix"))));
        // The table was loaded before the index was swapped, so it has to read the .qix again for
        // the query. Without an index the same box gives records 2 and 3.
        QCOMPARE(
            within(table.get(), 1.5, 3, 3.5, 7, Relation::SpatialRelationshipIntersects), QList<qint64>());

        // A .qix that is no index is not used.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("towns.qix")), "not an index"));
        auto other = shapefileTable(path);
        QVERIFY(loadAndWait(other.get()));
        QVERIFY(!other->spatialIndexEnabled());
    }

    void metadataAndThumbnail()
    {
        if (!havePeers({ QStringLiteral("shpcreate") }))
            QSKIP("shapelib's tools are not installed");
        QTemporaryDir dir;
        const QString path = makeTowns(dir);
        QVERIFY(!path.isEmpty());
        QImage picture(24, 16, QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("towns.png"))));
        // The metadata file is named after the whole file name, towns.shp.xml, not after the base
        // name.
        QVERIFY(writeFile(path + QStringLiteral(".xml"), metadataXml(QStringLiteral("towns.png"))));
        auto table = shapefileTable(path);
        QVERIFY(loadAndWait(table.get()));

        // Each call hands out a new object that the caller owns, hence the two pointers. Both
        // describe the same metadata.
        std::unique_ptr<QmlShapefileInfo> info(table->info());
        std::unique_ptr<QmlShapefileInfo> again(table->info());
        QVERIFY(info && again);
        QVERIFY(info.get() != again.get());
        QCOMPARE(info->description(), QStringLiteral("Towns of the valley"));
        QCOMPARE(info->summary(), QStringLiteral("Where people live"));
        QCOMPARE(info->credits(), QStringLiteral("Valley survey"));
        QCOMPARE(info->copyrightText(), QStringLiteral("(c) Valley"));
        QCOMPARE(info->tags(), QStringList({ "towns", "valley" }));

        // The URL is made on the first read, and that read sends the signal. The second read
        // returns the same URL and stays silent, so a QML binding on it settles.
        QSignalSpy urlChanged(info.get(), &QmlShapefileInfo::thumbnailUrlChanged);
        const QUrl url = info->thumbnailUrl();
        QCOMPARE(urlChanged.count(), 1);
        QCOMPARE(info->thumbnailUrl(), url);
        QCOMPARE(urlChanged.count(), 1);
        QVERIFY2(url.toString().startsWith(QStringLiteral("image://terrikruntimeimageprovider/")),
            qPrintable(url.toString()));
        QVERIFY(url.toString().endsWith(QStringLiteral("/thumbnail")));
        // The second info object gets a URL of its own, so the two can't be mixed up in the
        // provider.
        QVERIFY(again->thumbnailUrl() != url);

        // The provider gets the URL's path without its leading slash, as the engine would pass it
        // on.
        const QString id = url.path().mid(1);
        QSize size;
        // Asks for 4 by 4 pixels and must still get the picture in its own size, 24 by 16, both as
        // the image and in the size reported back.
        const QImage served = provider()->requestImage(id, &size, QSize(4, 4));
        QCOMPARE(served.size(), QSize(24, 16));
        QCOMPARE(size, QSize(24, 16));
        // The same object's part of the id with a capital T: the name after the slash is compared
        // exactly, so there is no image.
        QVERIFY(provider()
                    ->requestImage(id.section('/', 0, 0) + QStringLiteral("/Thumbnail"), &size, QSize())
                    .isNull());
    }

    void thumbnailOutsideFolder_data()
    {
        // The name is what the metadata gives as its thumbnail. A %1 in it stands for the outer
        // folder, which is not known until the test runs.
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << "../outside.png";
        QTest::newRow("absolute path") << "%1/outside.png";
        QTest::newRow("missing file") << "absent.png";
        QTest::newRow("network URL") << "http://127.0.0.1:1/outside.png";
    }

    void thumbnailOutsideFolder()
    {
        if (!havePeers({ QStringLiteral("shpcreate") }))
            QSKIP("shapelib's tools are not installed");
        QFETCH(QString, name);
        QTemporaryDir outer;
        QVERIFY(QDir(outer.path()).mkdir(QStringLiteral("data")));
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        // The picture does exist, so for the parent folder and the absolute path an empty URL
        // means a refusal and not a file that could not be found.
        QVERIFY(picture.save(outer.filePath(QStringLiteral("outside.png"))));
        QTemporaryDir unused;
        // The shapefile lives in outer/data; the picture one folder up.
        const QString folder = outer.filePath(QStringLiteral("data"));
        QDir().rmpath(unused.path());
        const QString base = folder + QStringLiteral("/towns");
        QVERIFY(!run(QStringLiteral("shpcreate"), { base, QStringLiteral("point") }).isNull());
        QVERIFY(!run(QStringLiteral("dbfcreate"),
            { base, QStringLiteral("-s"), QStringLiteral("name"), QStringLiteral("8") })
                     .isNull());
        // Calls arg() only for the name with a placeholder, since it warns about a text that has
        // none.
        QVERIFY(writeFile(base + QStringLiteral(".shp.xml"),
            metadataXml(name.contains(QLatin1String("%1")) ? name.arg(outer.path()) : name)));
        auto table = shapefileTable(base + QStringLiteral(".shp"));
        // The shapefile has no records at all, which is still a valid table that loads.
        QVERIFY(loadAndWait(table.get()));
        std::unique_ptr<QmlShapefileInfo> info(table->info());
        QVERIFY(info);
        QSignalSpy urlChanged(info.get(), &QmlShapefileInfo::thumbnailUrlChanged);
        // Read twice because the first read is the one that makes the URL. A refusal must stay
        // empty the second time too and send no signal.
        QVERIFY(info->thumbnailUrl().isEmpty());
        QVERIFY(info->thumbnailUrl().isEmpty());
        QCOMPARE(urlChanged.count(), 0);
    }

    // Metadata whose entities would expand to 1.2 billion characters is no metadata; the table loads.
    void metadataEntitiesBeyondTheBound()
    {
        if (!havePeers({ QStringLiteral("shpcreate") }))
            QSKIP("shapelib's tools are not installed");
        QTemporaryDir dir;
        const QString path = makeTowns(dir);
        QVERIFY(!path.isEmpty());
        QByteArray xml = metadataXml(QStringLiteral("towns.png"));
        // Puts the document type in front of the root element, where XML wants it. The closing tag
        // begins with "</" and so is left alone.
        xml.replace("<gmd:MD_Metadata",
            "<!DOCTYPE gmd:MD_Metadata [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]><gmd:MD_Metadata");
        // 300000 references to an entity of 4000 characters give the 1.2 billion, while the file
        // itself stays below one megabyte.
        xml.replace("Towns of the valley", QByteArray("&e;").repeated(300000));
        QVERIFY(writeFile(path + QStringLiteral(".xml"), xml));
        auto table = shapefileTable(path);
        QVERIFY(loadAndWait(table.get()));
        // The metadata is optional: dropping it leaves a null info and does not fail the load.
        QVERIFY(!std::unique_ptr<QmlShapefileInfo>(table->info()));
    }

    void shapefileFailures_data()
    {
        // Names what is spoilt: "shp" overwrites the .shp, "dbf" removes the .dbf, and any other
        // value removes the .shp.
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("error");
        QTest::newRow("garbage shp") << "shp"
                                     << "The file is not a shapefile";
        QTest::newRow("no dbf") << "dbf"
                                << "Cannot open the shapefile's .dbf";
        QTest::newRow("no file") << "all"
                                 << "File not found";
    }

    void shapefileFailures()
    {
        if (!havePeers({ QStringLiteral("shpcreate") }))
            QSKIP("shapelib's tools are not installed");
        QFETCH(QString, broken);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = makeTowns(dir);
        QVERIFY(!path.isEmpty());
        const QString base = path.chopped(4);
        if (broken == QLatin1String("shp"))
            QVERIFY(writeFile(path, QByteArray(200, 'x')));
        else if (broken == QLatin1String("dbf"))
            QVERIFY(QFile::remove(base + QStringLiteral(".dbf")));
        else
            QVERIFY(QFile::remove(path));
        // In the "no file" row this hash is empty, so the comparison at the end checks that a
        // failed load does not create the file.
        const QByteArray before = fileHash(path);
        auto table = shapefileTable(path);
        QSignalSpy loadError(table.get(), &QmlFeatureTable::loadErrorChanged);
        QVERIFY(!loadAndWait(table.get()));
        QCOMPARE(table->loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad);
        // A failed load reports its error once, not once for each file it tried.
        QCOMPARE(loadError.count(), 1);
        std::unique_ptr<QmlError> why(table->loadError());
        QVERIFY(why);
        QVERIFY2(why->message().contains(error), qPrintable(why->message()));
        QCOMPARE(fileHash(path), before);
    }

    // Works on the path alone without loading anything, so the file need not exist. Setting the
    // same URL twice sends a single signal.
    void shapefilePath()
    {
        QmlShapefileFeatureTable table;
        QSignalSpy changed(&table, &QmlShapefileFeatureTable::pathChanged);
        const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/a.shp"));
        table.setPath(url);
        table.setPath(url);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(table.path(), url);
        // A URL that is no local file clears the path instead of keeping the old one, and that
        // counts as a change.
        table.setPath(QUrl(QStringLiteral("qrc:/a.shp")));
        QCOMPARE(changed.count(), 2);
        QVERIFY(table.path().isEmpty());
        QCOMPARE(table.loadStatus(), QmlEnums::LoadStatus::LoadStatusNotLoaded);
        // The factory has to find the QML object that already belongs to this core table and must
        // not make a second one.
        QCOMPARE(QmlFeatureTableFactory::create(table.rtFeatureTableImplSP()), &table);
    }

    // A GeoPackage made by ogr2ogr with two feature tables: listed once loaded, counted as ogrinfo counts.
    void geoPackageLoads()
    {
        if (!havePeers({ QStringLiteral("shpcreate"), QStringLiteral("ogr2ogr"), QStringLiteral("ogrinfo") }))
            QSKIP("shapelib's tools or GDAL's are not installed");
        QTemporaryDir dir;
        const QString shapefile = makeTowns(dir, 5);
        QVERIFY(!shapefile.isEmpty());
        const QString path = dir.filePath(QStringLiteral("valley.gpkg"));
        QVERIFY(!run(QStringLiteral("ogr2ogr"),
            { QStringLiteral("-f"), QStringLiteral("GPKG"), path, shapefile, QStringLiteral("-nln"),
                QStringLiteral("towns") })
                     .isNull());
        // The pops are 1000, 2000, empty, 4000 and 5000, so wells gets two features and towns
        // five. With different counts, a mix-up of the two tables would show.
        QVERIFY(!run(QStringLiteral("ogr2ogr"),
            { QStringLiteral("-update"), path, shapefile, QStringLiteral("-nln"), QStringLiteral("wells"),
                QStringLiteral("-where"), QStringLiteral("pop > 2000") })
                     .isNull());
        // A raster beside them, as gdal_translate writes one: listed as a raster, not as a feature table.
        if (havePeers({ QStringLiteral("gdal_translate") })) {
            // Eight pixels placed over eight degrees, from (0, 8) at the upper left to (8, 0) at
            // the lower right. APPEND_SUBDATASET adds the raster to the package instead of
            // replacing the tables in it.
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            QVERIFY(picture.save(dir.filePath(QStringLiteral("relief.png"))));
            QVERIFY(!run(QStringLiteral("gdal_translate"),
                { QStringLiteral("-of"), QStringLiteral("GPKG"), dir.filePath(QStringLiteral("relief.png")),
                    path, QStringLiteral("-a_ullr"), QStringLiteral("0"), QStringLiteral("8"),
                    QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("-a_srs"),
                    QStringLiteral("EPSG:4326"), QStringLiteral("-co"),
                    QStringLiteral("APPEND_SUBDATASET=YES"), QStringLiteral("-co"),
                    QStringLiteral("RASTER_TABLE=relief") })
                         .isNull());
        }
        // Taken once the peer programs have finished writing, so any later change comes from the
        // code under test.
        const QByteArray before = fileHash(path);

        QmlGeoPackage package;
        QSignalSpy pathChanged(&package, &QmlGeoPackage::pathChanged);
        package.setPath(QUrl::fromLocalFile(path));
        package.setPath(QUrl::fromLocalFile(path));
        QCOMPARE(pathChanged.count(), 1);
        // The lists are there before the load and are empty, not invalid.
        auto tables = package.geoPackageFeatureTables();
        QCOMPARE(tables.count(&tables), 0);
        auto rasters = package.geoPackageRasters();
        QCOMPARE(rasters.count(&rasters), 0);
        QSignalSpy listChanged(&package, &QmlGeoPackage::geoPackageFeatureTablesChanged);
        package.load();
        QTRY_COMPARE_WITH_TIMEOUT(package.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
        QCOMPARE(listChanged.count(), 1);
        tables = package.geoPackageFeatureTables();
        QCOMPARE(tables.count(&tables), 2);
        // An index outside the list gives null on either side, since QML may ask for one.
        QVERIFY(!tables.at(&tables, -1));
        QVERIFY(!tables.at(&tables, 2));
        QStringList names;
        // The tables come back as the same objects on each request, so they are compared by
        // pointer and not deleted here, unlike the info objects of a shapefile.
        for (int i = 0; i < 2; ++i) {
            QmlGeoPackageFeatureTable *table = tables.at(&tables, i);
            QVERIFY(table);
            auto second = package.geoPackageFeatureTables();
            QCOMPARE(second.at(&second, i), table);
            QCOMPARE(table->geoPackage(), &package);
            QCOMPARE(table->featureTableType(),
                QmlEnums::FeatureTableType::FeatureTableTypeGeoPackageFeatureTable);
            // As with the shapefile table, the factory has to return the existing QML object for
            // this core table.
            QCOMPARE(QmlFeatureTableFactory::create(table->rtFeatureTableImplSP()), table);
            QVERIFY(loadAndWait(table));
            const QString summary
                = run(QStringLiteral("ogrinfo"), { QStringLiteral("-so"), path, table->tableName() });
            // Takes the number after "Feature Count:" in ogrinfo's summary. It stays a text,
            // because numberOfFeatures() is one too.
            const auto count = QRegularExpression(QStringLiteral("Feature Count: (\\d+)")).match(summary);
            QVERIFY(count.hasMatch());
            QCOMPARE(table->numberOfFeatures(), count.captured(1));
            names << table->tableName();
        }
        QCOMPARE(names, QStringList({ "towns", "wells" }));
        // The same condition as where the raster was written, so the check runs exactly when there
        // is one.
        if (havePeers({ QStringLiteral("gdal_translate") })) {
            rasters = package.geoPackageRasters();
            QCOMPARE(rasters.count(&rasters), 1);
            QVERIFY(!rasters.at(&rasters, 1));
            QmlGeoPackageRaster *raster = rasters.at(&rasters, 0);
            auto again = package.geoPackageRasters();
            QCOMPARE(again.at(&again, 0), raster);
            QCOMPARE(raster->geoPackage(), &package);
            QCOMPARE(raster->rasterType(), QmlEnums::RasterType::RasterTypeGeoPackageRaster);
            QCOMPARE(QmlRasterFactory::create(raster->rtRasterImplSP()), raster);
            raster->load();
            QTRY_COMPARE_WITH_TIMEOUT(raster->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
            // The tile table's own size and placement, as gdal_translate wrote them.
            const auto content = raster->rtRasterImpl()->content();
            // In GDAL's order, element 0 of the transform is the left edge and element 3 the top,
            // so these are the 0 and 8 that were given to gdal_translate.
            QCOMPARE(content->width, 8);
            QCOMPARE(content->height, 8);
            QCOMPARE(content->geoTransform[0], 0.0);
            QCOMPARE(content->geoTransform[3], 8.0);
        }
        // Listing, loading and counting must not write to the package.
        QCOMPARE(fileHash(path), before);

        package.setPath(QUrl(QStringLiteral("qrc:/x.gpkg")));
        QCOMPARE(pathChanged.count(), 2);
        QVERIFY(package.path().isEmpty());
    }

    // A collection with an item and no tables reads its tables from the item's data.
    void collectionFromItemData_data()
    {
        // A features value of -1 means that the load must fail; otherwise it is the number of
        // features in the one table.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("features");
        QTest::newRow("collection") << QByteArray(
            "{\"type\":\"featureCollection\",\"tables\":[{\"title\":\"t\","
            "\"geometryType\":1,\"fields\":[{\"name\":\"n\",\"type\":7}],"
            "\"features\":[{\"attributes\":{\"n\":\"a\"},\"geometry\":"
            "{\"x\":1,\"y\":2}}]}]}")
                                    << 1;
        // Valid JSON, but its tables are an object where a list is needed and the type is not
        // given.
        QTest::newRow("not a collection") << QByteArray("{\"tables\":{}}") << -1;
        QTest::newRow("not JSON") << QByteArray("\x89PNG") << -1;
    }

    void collectionFromItemData()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, features);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("collection.json"));
        QVERIFY(writeFile(path, data));
        // A local item needs no portal: it reads its data from the file behind the URL. The
        // collection is given no tables, so loading it has to fetch them from the item.
        auto item = std::make_shared<QGVImpl::LocalItemImpl>();
        item->setDataUrl(QUrl::fromLocalFile(path));
        auto collection = std::make_shared<QGVImpl::FeatureCollectionImpl>();
        collection->setItem(item);
        collection->load();
        using Qelvo::TerrikRuntime::LoadStatus;
        QTRY_VERIFY_WITH_TIMEOUT(collection->loadStatus() != LoadStatus::LoadStatusLoading
                && collection->loadStatus() != LoadStatus::LoadStatusNotLoaded,
            10000);
        // A failed load leaves an error and an empty list of tables, with nothing half read in it.
        if (features < 0) {
            QCOMPARE(collection->loadStatus(), LoadStatus::LoadStatusFailedToLoad);
            QVERIFY(collection->loadError());
            QCOMPARE(collection->tables()->size(), 0);
            return;
        }
        QCOMPARE(collection->loadStatus(), LoadStatus::LoadStatusLoaded);
        QCOMPARE(collection->tables()->size(), 1);
        QCOMPARE(collection->tables()->at(0)->numberOfFeatures(), qint64(features));
        QCOMPARE(collection->tables()->at(0)->title(), QStringLiteral("t"));
    }

    void geoPackageFailures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        // An empty file is a valid SQLite database without tables, so opening it succeeds and the
        // second row has to be turned down for what it lacks. The first row is no database at all;
        // both end in the same message.
        QTest::newRow("not SQLite") << QByteArray(4096, 'g') << "not a GeoPackage";
        QTest::newRow("empty SQLite") << QByteArray() << "not a GeoPackage";
    }

    void geoPackageFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.gpkg"));
        QVERIFY(writeFile(path, content));
        QmlGeoPackage package;
        package.setPath(QUrl::fromLocalFile(path));
        QSignalSpy loadError(&package, &QmlGeoPackage::loadErrorChanged);
        package.load();
        QTRY_COMPARE_WITH_TIMEOUT(package.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad, 10000);
        QCOMPARE(loadError.count(), 1);
        std::unique_ptr<QmlError> why(package.loadError());
        QVERIFY(why);
        QVERIFY2(why->message().contains(error), qPrintable(why->message()));
        // After a failure the lists can still be asked for, and they are empty.
        auto tables = package.geoPackageFeatureTables();
        QCOMPARE(tables.count(&tables), 0);
        auto rasters = package.geoPackageRasters();
        QCOMPARE(rasters.count(&rasters), 0);
        // SQLite can turn an empty file into a database with its first write, so the unchanged
        // size shows that nothing was written.
        QCOMPARE(QFile(path).size(), qint64(content.size()));
    }
};

// Supplies main() and the application object whose event loop the waits depend on. The class is
// declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(tst_LocalFiles)
#include "tst_localfiles.moc"
