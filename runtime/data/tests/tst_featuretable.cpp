/*
 * Tests the QML feature table against GeoPackage files that the sqlite3 program writes anew for
 * the tests. A typical test opens and loads a table, starts a query or edit, runs the event loop
 * until the operation's status settles, and compares the result with literals or with sqlite3's
 * own answer. Wrappers that getters create on each call are taken into unique pointers. TestHooks
 * can hold, release or refuse task completions to force a certain order; that state is shared, so
 * it is reset around each test function.
 */
#include "AttributeListImpl.h"
#include "EnvelopeImpl.h"
#include "FeatureImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureTableImpl.h"
#include "OrderByImpl.h"
#include "PointImpl.h"
#include "QmlAttributeListModel.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlFeature.h"
#include "QmlFeatureLayer.h"
#include "QmlFeatureQueryResult.h"
#include "QmlFeatureSet.h"
#include "QmlFeatureTable.h"
#include "QmlField.h"
#include "QmlGeoprocessingFeatureSet.h"
#include "QmlPoint.h"
#include "QmlQueryParameters.h"
#include "QmlSpatialReference.h"
#include "QueryConnections.h"
#include "QueryParametersImpl.h"
#include "SpatialReferenceImpl.h"
#include "TestFactory.h"
#include "TestHooks.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cstring>

using namespace QGVImpl;
using TaskStatus = QmlEnums::TaskStatus;

namespace {

// The sqlite3 program's answer to one statement on the file.
QString sqlite(const QString &path, const QString &sql)
{
    // The arguments go to the program as a list, with no shell between, so the quotes in the SQL
    // need no further escaping.
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path, sql });
    // Covers a program that does not start, runs longer than 30 seconds or exits with an error.
    // The text is returned like an answer, so a comparison fails and shows the reason.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    // Trimmed of the final newline. Statements that print nothing give an empty string, which
    // writeFixture takes as success.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A GeoPackage point blob in SQL hex, written by hand: big-endian header without envelope, then a
// big-endian WKB point, so that the reader is checked against an encoding it did not make.
QString pointBlob(double x, double y)
{
    // The header takes eight bytes: the two letters, a version byte, a flags byte and the four
    // bytes of the spatial reference id. The point adds 1 + 4 + 16 bytes, so the blob has 29
    // bytes, or 58 hex digits.
    QByteArray blob("GP", 2);
    blob.append(char(0));
    // Zero flags stand for big-endian numbers and no envelope, so the geometry begins right after
    // the id.
    blob.append(char(0));
    uchar word[8];
    qToBigEndian<qint32>(4326, word);
    blob.append(reinterpret_cast<const char *>(word), 4);
    // WKB has a byte order mark of its own: zero, big-endian. The geometry type that follows, 1,
    // is a point.
    blob.append(char(0));
    qToBigEndian<quint32>(1, word);
    blob.append(reinterpret_cast<const char *>(word), 4);
    for (double value : { x, y }) {
        // The bits are copied into an integer, because the byte swap works on integers and memcpy
        // is the defined way to read a double's bits. For 1.0 the bytes are 3F F0 and six zeros.
        quint64 bits;
        std::memcpy(&bits, &value, 8);
        qToBigEndian(bits, word);
        blob.append(reinterpret_cast<const char *>(word), 8);
    }
    // X'...' is SQL's blob literal, so the result can be put straight into an INSERT.
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(blob.toHex()));
}

// The "cities" table: A (5, at (1, 1)), B (20, (2, 3)), C (30, (5, 8)).
QString writeFixture(const QTemporaryDir &dir, const QString &extraSql = QString())
{
    const QString path = dir.filePath(QStringLiteral("cities.gpkg"));
    // A file left by an earlier call in the same folder would make the CREATE TABLE statements
    // fail.
    QFile::remove(path);
    // The ids are assigned in order, so A, B and C get fid 1, 2 and 3. The bounds in gpkg_contents
    // stay null, and "notes" is registered as an attribute table for the load failure test.
    const QString sql
        = QStringLiteral(
              "CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id INTEGER PRIMARY KEY, "
              "organization TEXT "
              "NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT NOT NULL, description "
              "TEXT);"
              "INSERT INTO gpkg_spatial_ref_sys VALUES ('WGS 84', 4326, 'EPSG', 4326, 'GEOGCS[\"WGS 84\"]', "
              "NULL);"
              "CREATE TABLE gpkg_contents (table_name TEXT PRIMARY KEY, data_type TEXT NOT NULL, identifier "
              "TEXT, "
              "description TEXT DEFAULT '', last_change DATETIME, min_x DOUBLE, min_y DOUBLE, max_x DOUBLE, "
              "max_y DOUBLE, "
              "srs_id INTEGER);"
              "INSERT INTO gpkg_contents (table_name, data_type, srs_id) VALUES ('cities', 'features', 4326);"
              "INSERT INTO gpkg_contents (table_name, data_type) VALUES ('notes', 'attributes');"
              "CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL, "
              "geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT NOT "
              "NULL);"
              "INSERT INTO gpkg_geometry_columns VALUES ('cities', 'geom', 'POINT', 4326, 0, 0);"
              "CREATE TABLE cities (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom POINT, name TEXT, pop "
              "INTEGER);"
              "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
              "INSERT INTO cities (geom, name, pop) VALUES (%1, 'A', 5), (%2, 'B', 20), (%3, 'C', 30);")
              .arg(pointBlob(1, 1), pointBlob(2, 3), pointBlob(5, 8))
        + extraSql;
    // On failure the message takes the place of the path, so the table opened with it does not
    // load and the test stops there.
    const QString answer = sqlite(path, sql);
    return answer.isEmpty() ? path : answer;
}

// The fixture and 297 more cities, "city 4" to "city 300" at (0, 0) with their number as pop: enough rows
// for a clause that joins the table with itself to ask for hours of work.
QString writeLargeFixture(const QTemporaryDir &dir)
{
    // The recursion starts at 4 and adds one while i is below 300, so its last row is 300: 297
    // rows on top of the three cities. As the ids go on from 3, each added city's fid equals its
    // number.
    return writeFixture(dir,
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                       "INSERT INTO cities (geom, name, pop) SELECT %1, 'city ' || i, i FROM n;")
            .arg(pointBlob(0, 0)));
}

// A clause that would run for hours over 300 rows, and one that would make a value of 900 MB per row.
const QString crossJoin = QStringLiteral(
    "pop > 299 AND (SELECT max(a.pop) FROM cities a, cities b, cities c, cities d, cities e) > 0");
// A precision on %c repeats the character, here 900,000,000 times. That is below SQLite's default
// length limit of 1,000,000,000 bytes, so a lower bound has to be in force for the value to be
// refused.
const QString hugeValue = QStringLiteral("length(printf('%.*c', 900000000, 'x')) > 0");

// A QML object over the table, which its script reaches as "table".
std::unique_ptr<QObject> qmlOver(QQmlEngine *engine, QmlFeatureTable *table, const QString &body)
{
    // The table belongs to a unique pointer in the test; without this the engine might take it for
    // its own and delete it.
    QQmlEngine::setObjectOwnership(table, QQmlEngine::CppOwnership);
    // Set before the object is created, because bindings in the body already call the table during
    // creation.
    engine->rootContext()->setContextProperty(QStringLiteral("table"), table);
    QQmlComponent component(engine);
    component.setData(
        ("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\nQtObject {\n" + body + "\n}").toUtf8(),
        QUrl());
    // Null when the QML has an error, which is printed here and left to the caller to check.
    // Callers declare the engine before the returned object, so the object is destroyed first.
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning() << component.errorString();
    return object;
}

// Lets a test show that a file's bytes did not change. A file that cannot be opened gives an empty
// array.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Opening reports no failure, not even for a missing file; that shows up in the load that follows.
std::unique_ptr<QmlFeatureTable> openTable(
    const QString &path, const QString &name = QStringLiteral("cities"))
{
    return std::make_unique<QmlFeatureTable>(TestFactory::openFeatureTable(path, name), nullptr);
}

// False stands for a failed load as well as for 10 seconds without an end, so tests that expect a
// failure check the load status too. load() has to set Loading before it returns, or the wait
// would end on the status from before.
bool waitLoaded(QmlFeatureTable *table)
{
    table->load();
    if (!QTest::qWaitFor(
            [table]() { return table->loadStatus() != QmlEnums::LoadStatus::LoadStatusLoading; }, 10000))
        return false;
    return table->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoaded;
}

// What a test wants to ask, kept apart from the QML type. The defaults restrict nothing: no
// clause, no ids, no order, no spatial filter, and a maximum of 0, which leaves the number of
// features unlimited.
struct Query
{
    QString where;
    QList<qint64> ids;
    QString orderBy;
    bool descending = false;
    int maxFeatures = 0;
    int offset = 0;
    bool returnGeometry = true;
    std::shared_ptr<GeometryImpl> geometry;
};

// Shortcut for the common case of a clause with an optional list of object ids.
Query matching(const QString &where, const QList<qint64> &ids = {})
{
    Query query;
    query.where = where;
    query.ids = ids;
    return query;
}

// Fills the implementation directly, without the QML property setters. An empty orderBy sets no
// order at all, while the other values are set even when they are the defaults.
std::unique_ptr<QmlQueryParameters> parameters(const Query &query)
{
    auto impl = std::make_shared<QueryParametersImpl>();
    impl->setWhereClause(query.where);
    impl->setObjectIds(query.ids);
    if (!query.orderBy.isEmpty())
        impl->setOrderByFields({ std::make_shared<OrderByImpl>(query.orderBy,
            query.descending ? Qelvo::TerrikRuntime::SortOrder::SortOrderDescending
                             : Qelvo::TerrikRuntime::SortOrder::SortOrderAscending) });
    impl->setMaxFeatures(query.maxFeatures);
    impl->setResultOffset(query.offset);
    impl->setReturnGeometry(query.returnGeometry);
    impl->setGeometry(query.geometry);
    return std::make_unique<QmlQueryParameters>(impl, nullptr);
}

// Names of the features of a result, with "@x,y" for each geometry or "@-" for none.
QStringList describe(QmlFeatureQueryResult *result)
{
    QStringList rows;
    // The iterator and the feature wrappers are deleted here; the result stays with the caller.
    std::unique_ptr<QmlFeatureIterator> iterator(result->iterator());
    while (iterator->hasNext()) {
        std::unique_ptr<QmlFeature> feature(iterator->next());
        const auto attributes = feature->rtFeatureImplSP()->attributes();
        const auto geometry = feature->rtFeatureImplSP()->geometry();
        QString text = attributes->attributeValue(QStringLiteral("name")).toString();
        // The cast gives null for a missing geometry and for one that is no point, so both read
        // "@-". Coordinates are printed in short form: 2.0 becomes "2", as in "B@2,3".
        if (auto point = std::dynamic_pointer_cast<PointImpl>(geometry))
            text += QStringLiteral("@%1,%2").arg(point->x()).arg(point->y());
        else
            text += QStringLiteral("@-");
        rows.append(text);
    }
    return rows;
}

// In the table's own spatial reference, so the filter can be compared with the stored points as
// they are.
std::shared_ptr<GeometryImpl> box(double xMin, double yMin, double xMax, double yMax)
{
    return std::make_shared<EnvelopeImpl>(xMin, yMin, xMax, yMax, SpatialReferenceImpl::wgs84());
}

} // namespace

class TestFeatureTable : public QObject
{
    Q_OBJECT

private slots:
    // init and cleanup run around each data row as well. Resetting on both sides keeps a test that
    // stops halfway, with completions still held, from disturbing the next one.
    void init() { TestHooks::reset(); }
    void cleanup() { TestHooks::reset(); }

    // An empty error means that the source must create an object; otherwise creation must fail
    // with that text in the component's errors. The five names in the loop can be obtained from
    // other objects but not written as QML elements.
    void registration_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("error");
        for (const char *name :
            { "Feature", "FeatureTable", "FeatureQueryResult", "FeatureIterator", "AttributeListModel" })
            QTest::newRow(name) << QStringLiteral("%1 {}").arg(QLatin1String(
                name)) << QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(name));
        QTest::newRow("Field") << "Field { name: \"a\"; fieldType: Enums.FieldTypeText }" << QString();
        QTest::newRow("PopupDefinition") << "PopupDefinition {}" << QString();
    }

    void registration()
    {
        QFETCH(QString, source);
        QFETCH(QString, error);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            ("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\n" + source).toUtf8(), QUrl());
        std::unique_ptr<QObject> object(component.create());
        if (error.isEmpty()) {
            QVERIFY2(object, qPrintable(component.errorString()));
            return;
        }
        // create() returns null for a type that cannot be created, and the reason is then found in
        // the component's error string.
        QVERIFY(!object);
        QVERIFY2(component.errorString().contains(error), qPrintable(component.errorString()));
    }

    void fieldsRefuseLaterWrites()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\nField { name: \"a\" }", QUrl());
        std::unique_ptr<QObject> object(component.create());
        auto *field = qobject_cast<QmlField *>(object.get());
        QVERIFY(field);
        // The name written in the QML source is taken, since it is set while the object is still
        // being built. After create() returns, the object is complete and the same setter refuses.
        QCOMPARE(field->name(), QStringLiteral("a"));
        QSignalSpy names(field, &QmlField::nameChanged);
        field->setName(QStringLiteral("b"));
        QCOMPARE(field->name(), QStringLiteral("a"));
        QCOMPARE(names.count(), 0);
        // The refusal is reported through the error property: the old name stays and no change
        // signal is sent.
        std::unique_ptr<QmlError> error(field->error());
        QCOMPARE(error->message(),
            QStringLiteral("Error:  Cannot change the name of Field after it is instantiated"));
    }

    void schema()
    {
        // Declared before the table, here and in the other tests, so the table is destroyed before
        // its folder is removed.
        QTemporaryDir dir;
        const QString path = writeFixture(dir);
        auto table = openTable(path);
        // Before loading there are placeholder answers: a count of "0" and no extent.
        QCOMPARE(table->numberOfFeatures(), QStringLiteral("0"));
        QVERIFY(!table->extent());
        QVERIFY(waitLoaded(table.get()));

        QCOMPARE(table->featureTableType(), QmlEnums::FeatureTableType::FeatureTableTypeFeatureTable);
        QCOMPARE(table->geometryType(), QmlEnums::GeometryType::GeometryTypePoint);
        // First checked against sqlite3's count and then against a literal, so that an error text
        // on both sides cannot pass as agreement.
        QCOMPARE(table->numberOfFeatures(), sqlite(path, QStringLiteral("SELECT COUNT(*) FROM cities")));
        QCOMPARE(table->numberOfFeatures(), QStringLiteral("3"));
        QVERIFY(table->editable() && table->canAdd() && table->canEditGeometry());
        std::unique_ptr<QmlSpatialReference> sr(table->spatialReference());
        QCOMPARE(sr->wkid(), 4326);
        std::unique_ptr<QmlEnvelope> extent(table->extent());
        // Asked a second time to show that each call makes its own wrapper, which the caller has
        // to delete.
        std::unique_ptr<QmlEnvelope> again(table->extent());
        QVERIFY(extent.get() != again.get());
        const auto e = extent->rtEnvelopeImplSP();
        // The fixture stores no bounds, so these come from the points themselves: the smallest is
        // (1, 1) and the largest (5, 8).
        QCOMPARE(
            QList<double>({ e->xMin(), e->yMin(), e->xMax(), e->yMax() }), QList<double>({ 1, 1, 5, 8 }));

        // The list's functions take the list itself as their first argument, so it is kept in a
        // variable. Each at() call returns a wrapper to be deleted.
        QQmlListProperty<QmlField> fields = table->fields();
        QCOMPARE(fields.count(&fields), 4);
        QStringList names;
        QList<QmlEnums::FieldType> types;
        for (int i = 0; i < 4; ++i) {
            std::unique_ptr<QmlField> field(fields.at(&fields, i));
            names.append(field->name());
            types.append(field->fieldType());
        }
        QCOMPARE(names, QStringList({ "fid", "geom", "name", "pop" }));
        // The primary key is reported as the object id type and not as a plain integer, and the
        // geometry column counts as a field too.
        QCOMPARE(types,
            QList<QmlEnums::FieldType>(
                { QmlEnums::FieldType::FieldTypeOID, QmlEnums::FieldType::FieldTypeGeometry,
                    QmlEnums::FieldType::FieldTypeText, QmlEnums::FieldType::FieldTypeInt32 }));
        QVERIFY(!table->field(QStringLiteral("nosuch")));
        QCOMPARE(table->maxQueryFeaturesResultsToStore(), 10);

        QSignalSpy displayNames(table.get(), &QmlFeatureTable::displayNameChanged);
        // Setting the current value sends no signal; the different value further down sends one.
        table->setDisplayName(table->displayName());
        QCOMPARE(displayNames.count(), 0);
        table->setDisplayName(QStringLiteral("Cities"));
        QCOMPARE(displayNames.count(), 1);
    }

    // Four ways to fail: a table the file lacks, a table registered without features, a file that
    // does not exist and a file that is no database.
    void loadFailures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("tableName");
        QTest::newRow("missing table") << "cities.gpkg"
                                       << "towns";
        QTest::newRow("attribute table") << "cities.gpkg"
                                         << "notes";
        QTest::newRow("missing file") << "nosuch.gpkg"
                                      << "cities";
        QTest::newRow("not SQLite") << "text.gpkg"
                                    << "cities";
    }

    void loadFailures()
    {
        QFETCH(QString, file);
        QFETCH(QString, tableName);
        QTemporaryDir dir;
        writeFixture(dir);
        QFile text(dir.filePath(QStringLiteral("text.gpkg")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Long enough to be read as a page, but without the header that an SQLite file starts
        // with.
        text.write(QByteArray(4096, 'x'));
        text.close();

        auto table = openTable(dir.filePath(file), tableName);
        QSignalSpy loadErrors(table.get(), &QmlFeatureTable::loadErrorChanged);
        QVERIFY(!waitLoaded(table.get()));
        QCOMPARE(table->loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad);
        QCOMPARE(loadErrors.count(), 1);
        std::unique_ptr<QmlError> error(table->loadError());
        QVERIFY(error && !error->message().isEmpty());

        // Nothing is made up for a table that did not load.
        auto query = parameters({});
        // Connected after the load, so it sees the query's errors and not the load's.
        QSignalSpy errors(table.get(), &QmlObject::errorChanged);
        table->queryFeatures(query.get());
        QTRY_COMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusErrored);
        QVERIFY(!table->queryFeaturesResult());
        QVERIFY(errors.count() >= 1);
    }

    // A double holds each whole number up to 2^53 = 9007199254740992. The next one,
    // 9007199254740993, lies halfway between two doubles and rounds to the even one, 2^53, so the
    // value changes and an error is due. 2^53 itself converts exactly and must raise none.
    void countOverflow_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<double>("asDouble");
        QTest::addColumn<QString>("error");
        QTest::newRow("2^53+1")
            << "9007199254740993" << 9007199254740992.0
            << "Overflow detected on property numberOfFeaturesAsInt: 9007199254740993 truncated "
               "to 9007199254740992";
        QTest::newRow("2^53") << "9007199254740992" << 9007199254740992.0 << QString();
    }

    void countOverflow()
    {
        QFETCH(QString, count);
        QFETCH(double, asDouble);
        QFETCH(QString, error);
        QTemporaryDir dir;
        // The table has three rows, yet the count stored in gpkg_ogr_contents is the one reported.
        // That makes a huge count testable without a huge table.
        const QString path = writeFixture(dir,
            QStringLiteral(
                "CREATE TABLE gpkg_ogr_contents (table_name TEXT PRIMARY KEY, feature_count INTEGER);"
                "INSERT INTO gpkg_ogr_contents VALUES ('cities', %1);")
                .arg(count));
        auto table = openTable(path);
        QVERIFY(waitLoaded(table.get()));
        QCOMPARE(table->numberOfFeatures(), count);
        QSignalSpy errors(table.get(), &QmlObject::errorChanged);
        // Reading the property is what raises the error, so the spy has to be connected before
        // this line.
        QCOMPARE(table->numberOfFeaturesAsInt(), asDouble);
        QCOMPARE(errors.count(), error.isEmpty() ? 0 : 1);
        if (!error.isEmpty()) {
            std::unique_ptr<QmlError> e(table->error());
            QCOMPARE(e->message(), error);
        }
    }

    void queries_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<int>("maxFeatures");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("returnGeometry");
        QTest::addColumn<bool>("spatial");
        QTest::addColumn<QStringList>("expected");
        // A typed empty list, so that the rows without ids stream the same type as the column was
        // declared with.
        const QList<qint64> none;
        QTest::newRow("where") << "pop > 10" << none << false << 0 << 0 << true << false
                               << QStringList({ "B@2,3", "C@5,8" });
        QTest::newRow("descending") << "" << none << true << 0 << 0 << true << false
                                    << QStringList({ "C@5,8", "B@2,3", "A@1,1" });
        // In the order A, B, C the offset skips A and the limit of one ends the answer after B.
        QTest::newRow("limit and offset")
            << "" << none << false << 1 << 1 << true << false << QStringList({ "B@2,3" });
        // A negative maximum counts as no limit, just as 0 does in the other rows.
        QTest::newRow("no limit") << "" << none << false << -5 << 0 << true << false
                                  << QStringList({ "A@1,1", "B@2,3", "C@5,8" });
        // The ids are the fids of A and C.
        QTest::newRow("object ids") << "" << QList<qint64>({ 1, 3 }) << false << 0 << 0 << true << false
                                    << QStringList({ "A@1,1", "C@5,8" });
        QTest::newRow("no geometry") << "pop < 10" << none << false << 0 << 0 << false << false
                                     << QStringList({ "A@-" });
        // The box in queries() runs from (0, 0) to (3, 4). It holds (1, 1) and (2, 3) but not (5,
        // 8).
        QTest::newRow("intersects") << "" << none << false << 0 << 0 << true << true
                                    << QStringList({ "A@1,1", "B@2,3" });
        // In SQL a double hyphen makes the rest of the line a comment. Were the limit to follow
        // the clause on the same line it would vanish and three rows would come back instead of
        // one.
        QTest::newRow("trailing comment keeps the limit")
            << "pop > 0 --" << none << false << 1 << 0 << true << false << QStringList({ "A@1,1" });
        // The doubled quote is one quote inside the text and must not end it. No city has that
        // name, so C alone matches, through the second condition.
        QTest::newRow("text value") << "name = 'it''s' OR name IN ('C')" << none << false << 0 << 0 << true
                                    << false << QStringList({ "C@5,8" });
        // For B, 20 padded to three digits gives '020'; C matches by its name. Both spellings of
        // the formatting function have to be allowed in a clause.
        QTest::newRow("printf") << "printf('%03d', pop) = '020' OR format('%s', name) = 'C'" << none << false
                                << 0 << 0 << true << false << QStringList({ "B@2,3", "C@5,8" });
    }

    void queries()
    {
        QFETCH(QString, where);
        QFETCH(QList<qint64>, ids);
        QFETCH(bool, descending);
        QFETCH(int, maxFeatures);
        QFETCH(int, offset);
        QFETCH(bool, returnGeometry);
        QFETCH(bool, spatial);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        auto table = openTable(writeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        Query query;
        query.where = where;
        query.ids = ids;
        // Without an order SQL promises none, and the expected lists could not be compared row by
        // row.
        query.orderBy = QStringLiteral("pop");
        query.descending = descending;
        query.maxFeatures = maxFeatures;
        query.offset = offset;
        query.returnGeometry = returnGeometry;
        if (spatial)
            query.geometry = box(0, 0, 3, 4);
        auto p = parameters(query);
        const QString taskId = table->queryFeatures(p.get());
        QVERIFY(taskId != QmlCancelable::invalidTaskId());
        // The query ends through the event loop, which this macro keeps running while it waits.
        QTRY_COMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        std::unique_ptr<QmlFeatureQueryResult> result(table->queryFeaturesResult());
        QVERIFY(result);
        QCOMPARE(describe(result.get()), expected);
        // The result is also filed under the id that the call returned.
        QVERIFY(table->queryFeaturesResults().contains(taskId));
    }

    void countAndExtent()
    {
        QTemporaryDir dir;
        const QString path = writeFixture(dir);
        auto table = openTable(path);
        QVERIFY(waitLoaded(table.get()));
        // Before a first query there is no extent at all, unlike after a query that matches
        // nothing.
        QVERIFY(!table->queryExtentResult());
        QCOMPARE(table->queryFeatureCountResult(), 0);
        const QString where = QStringLiteral("pop > 10");
        auto p = parameters(matching(where));
        table->queryFeatureCount(p.get());
        // A count and an extent query may be pending together and share the same parameters.
        table->queryExtent(p.get());
        QTRY_COMPARE(table->queryFeatureCountStatus(), TaskStatus::TaskStatusCompleted);
        QTRY_COMPARE(table->queryExtentStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(QString::number(table->queryFeatureCountResult()),
            sqlite(path, QStringLiteral("SELECT COUNT(*) FROM cities WHERE ") + where));
        std::unique_ptr<QmlEnvelope> extent(table->queryExtentResult());
        const auto e = extent->rtEnvelopeImplSP();
        // The clause leaves B at (2, 3) and C at (5, 8), which are the two corners.
        QCOMPARE(
            QList<double>({ e->xMin(), e->yMin(), e->xMax(), e->yMax() }), QList<double>({ 2, 3, 5, 8 }));

        // No rows: the empty envelope, never none.
        auto nothing = parameters(matching(QStringLiteral("pop > 1000")));
        // The status is still Completed from the first extent query. The call has to put it back
        // to InProgress before returning, or the wait below would end on the old value.
        table->queryExtent(nothing.get());
        QTRY_COMPARE(table->queryExtentStatus(), TaskStatus::TaskStatusCompleted);
        std::unique_ptr<QmlEnvelope> empty(table->queryExtentResult());
        QVERIFY(empty && empty->rtEnvelopeImplSP()->isEmpty());
    }

    // Results asked for in another spatial reference come projected, as cs2cs projects them
    // ("echo 1 1 | cs2cs -f %.6f EPSG:4326 EPSG:3857" and so on); so does the extent.
    void projectedResults()
    {
        QTemporaryDir dir;
        auto table = openTable(writeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        Query query;
        query.orderBy = QStringLiteral("pop");
        auto p = parameters(query);
        // Set on the implementation that the wrapper shares, because the Query helper has no field
        // for it.
        p->rtQueryParametersImplSP()->setOutSpatialReference(SpatialReferenceImpl::webMercator());
        table->queryFeatures(p.get());
        table->queryExtent(p.get());
        QTRY_COMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        QTRY_COMPARE(table->queryExtentStatus(), TaskStatus::TaskStatusCompleted);
        std::unique_ptr<QmlFeatureQueryResult> result(table->queryFeaturesResult());
        std::unique_ptr<QmlSpatialReference> reference(result->spatialReference());
        QCOMPARE(reference->wkid(), 3857);
        std::unique_ptr<QmlFeatureIterator> iterator(result->iterator());
        std::unique_ptr<QmlFeature> first(iterator->next());
        const auto point = std::dynamic_pointer_cast<PointImpl>(first->rtFeatureImplSP()->geometry());
        QVERIFY(point);
        QCOMPARE(point->spatialReference()->wkid(), 3857);
        // The reference values have six decimals, so a difference below 0.00001 metres counts as
        // equal.
        QVERIFY(qAbs(point->x() - 111319.490793) < 1e-5 && qAbs(point->y() - 111325.142866) < 1e-5);
        std::unique_ptr<QmlEnvelope> extent(table->queryExtentResult());
        const auto e = extent->rtEnvelopeImplSP();
        QCOMPARE(e->spatialReference()->wkid(), 3857);
        // The corners come from different cities: xMin from A at longitude 1 and yMax from C at
        // latitude 8.
        QVERIFY(qAbs(e->xMin() - 111319.490793) < 1e-5 && qAbs(e->yMax() - 893463.751013) < 1e-5);

        // Saved back, the projected feature is stored in the table's own spatial reference.
        table->updateFeature(first.get());
        QTRY_COMPARE(table->updateFeatureStatus(), TaskStatus::TaskStatusCompleted);
        // These parameters are a temporary that is gone when the statement ends, so the query must
        // have taken what it needs before it returns. They ask for no other spatial reference, so
        // the stored one shows.
        table->queryFeatures(parameters(query).get());
        QTRY_COMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        std::unique_ptr<QmlFeatureQueryResult> stored(table->queryFeaturesResult());
        std::unique_ptr<QmlFeatureIterator> storedIterator(stored->iterator());
        std::unique_ptr<QmlFeature> reread(storedIterator->next());
        const auto storedPoint = std::dynamic_pointer_cast<PointImpl>(reread->rtFeatureImplSP()->geometry());
        QVERIFY(storedPoint);
        QCOMPARE(storedPoint->spatialReference()->wkid(), 4326);
        // The point has gone to web Mercator and back, so it is compared with a small tolerance
        // and not exactly.
        QVERIFY(qAbs(storedPoint->x() - 1) < 1e-9 && qAbs(storedPoint->y() - 1) < 1e-9);
    }

    // Past a bound a query fails with an error that names it, and the table goes on answering.
    void boundedQueries_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("error");
        // Five copies of a 300-row table give 300^5 combinations, about 2.4 million million. No
        // machine ends that within the test's wait, so Errored can come from the work bound but
        // not from the query finishing.
        QTest::newRow("work, features") << crossJoin << "features" << QueryConnections::workExceeded();
        QTest::newRow("work, count") << crossJoin << "count" << QueryConnections::workExceeded();
        QTest::newRow("value size, features") << hugeValue << "features" << QueryConnections::valueExceeded();
        QTest::newRow("value size, extent") << hugeValue << "extent" << QueryConnections::valueExceeded();
    }

    void boundedQueries()
    {
        QFETCH(QString, where);
        QFETCH(QString, operation);
        QFETCH(QString, error);
        // Pins the text and with it the bound: 67108864 is 64 × 1024 × 1024, far less than the
        // 900,000,000 characters the clause asks for.
        QCOMPARE(QueryConnections::valueExceeded(),
            QStringLiteral("The query was stopped: a value exceeded 67108864 bytes."));
        QTemporaryDir dir;
        auto table = openTable(writeLargeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        QSignalSpy errors(table.get(), &QmlObject::errorChanged);
        auto p = parameters(matching(where));
        // Reads the status that belongs to the operation under test, anew on each call, so the
        // wait below can poll it.
        const auto status = [&]() {
            return operation == QLatin1String("features") ? table->queryFeaturesStatus()
                : operation == QLatin1String("count")     ? table->queryFeatureCountStatus()
                                                          : table->queryExtentStatus();
        };
        if (operation == QLatin1String("features"))
            table->queryFeatures(p.get());
        else if (operation == QLatin1String("count"))
            table->queryFeatureCount(p.get());
        else
            table->queryExtent(p.get());
        QTRY_COMPARE_WITH_TIMEOUT(status(), TaskStatus::TaskStatusErrored, 60000);
        // One failed query reports one error, however much work was dropped.
        QCOMPARE(errors.count(), 1);
        std::unique_ptr<QmlError> failure(table->error());
        QCOMPARE(failure->message(), error);
        // No query for features has completed on this table yet, so there must be no result, not
        // even an empty one.
        QVERIFY(!table->queryFeaturesResult());

        // Shows that the table recovers: an ordinary query on the same table completes and returns
        // cities 299 and 300.
        auto fine = parameters(matching(QStringLiteral("pop > 298")));
        table->queryFeatures(fine.get());
        QTRY_COMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        std::unique_ptr<QmlFeatureQueryResult> result(table->queryFeaturesResult());
        QCOMPARE(describe(result.get()), QStringList({ "city 299@0,0", "city 300@0,0" }));
    }

    void longQueryLeavesTheGuiThreadFree()
    {
        QTemporaryDir dir;
        auto table = openTable(writeLargeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        QQmlEngine engine;
        // The timer counts its ticks while the query runs; the GUI thread has to be free for each.
        auto object = qmlOver(&engine, table.get(),
            QStringLiteral(R"(
            property int ticksWhileQuerying: 0
            property var parameters: QueryParameters { whereClause: "%1" }
            property string taskId: table.queryFeatures(parameters)
            property var timer: Timer {
                interval: 20; repeat: true; running: true
                onTriggered: if (table.queryFeaturesStatus === Enums.TaskStatusInProgress) ++ticksWhileQuerying
            })")
                .arg(crossJoin));
        QVERIFY(object);
        // Twenty ticks at 20 ms mean that the event loop kept turning for some 400 ms while the
        // query was under way. A query run on this thread would leave no room for the timer.
        QTRY_VERIFY_WITH_TIMEOUT(object->property("ticksWhileQuerying").toInt() >= 20, 30000);
        // Confirms that the ticks were counted during the query and that it has not ended in the
        // meantime.
        QCOMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusInProgress);
        // The query has served its purpose, so it is ended here and its work need not be waited
        // for.
        QVERIFY(table->cancelTask(object->property("taskId").toString()));
    }

    void cancelStopsARunningQuery()
    {
        QTemporaryDir dir;
        const QString path = writeLargeFixture(dir);
        auto table = openTable(path);
        QVERIFY(waitLoaded(table.get()));
        QList<QUuid> ends;
        // Listens to the implementation and not to the wrapper, to notice a completion even if the
        // wrapper would ignore it.
        connect(table->rtFeatureTableImplSP().get(), &FeatureTableImpl::queryFeaturesCompleted, this,
            [&ends](const QUuid &taskId) { ends.append(taskId); });
        QSignalSpy errors(table.get(), &QmlObject::errorChanged);
        QQmlEngine engine;
        // Cancelled from QML once the query has run for a few ticks.
        auto object = qmlOver(&engine, table.get(),
            QStringLiteral(R"(
            property int ticks: 0
            property bool cancelled: false
            property var parameters: QueryParameters { whereClause: "%1" }
            property string taskId: table.queryFeatures(parameters)
            property var timer: Timer {
                interval: 20; repeat: true; running: !cancelled
                onTriggered: if (++ticks === 5) cancelled = table.cancelTask(taskId)
            })")
                .arg(crossJoin));
        QVERIFY(object);
        QTRY_VERIFY(object->property("cancelled").toBool());
        // Cancelling the one pending query puts the status back to Ready, neither Completed nor
        // Errored.
        QCOMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusReady);

        // An edit waits for every read that runs: it ends soon only when the cancelled query's work did.
        std::unique_ptr<QmlFeature> feature(table->createFeature());
        table->addFeature(feature.get());
        QTRY_COMPARE_WITH_TIMEOUT(table->addFeatureStatus(), TaskStatus::TaskStatusCompleted, 1000);
        // Delivers completions that may still be queued for this thread, so that the zero counts
        // below mean that none was sent.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(ends.count(), 0);
        QCOMPARE(errors.count(), 0);
        QVERIFY(table->queryFeaturesResults().isEmpty());

        auto next = parameters(matching(QStringLiteral("pop > 299")));
        const QString nextId = table->queryFeatures(next.get());
        QTRY_COMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        // The cancelled id must not be among the keys, so the map holds the later query alone.
        QCOMPARE(table->queryFeaturesResults().keys(), QStringList({ nextId }));
        std::unique_ptr<QmlFeatureQueryResult> result(table->queryFeaturesResult());
        // The feature added above has no pop value, and a comparison with null is not true in SQL,
        // so it does not appear here.
        QCOMPARE(describe(result.get()), QStringList({ "city 300@0,0" }));
    }

    void queriesEndInTheOrderTheyFinish()
    {
        QTemporaryDir dir;
        auto table = openTable(writeLargeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        QList<QUuid> ends;
        connect(table->rtFeatureTableImplSP().get(), &FeatureTableImpl::queryFeaturesCompleted, this,
            [&ends](const QUuid &taskId) { ends.append(taskId); });
        // Some millions of steps, within the bound, against a few.
        auto slow = parameters(matching(QStringLiteral(
            "pop > 298 AND (SELECT max(a.pop + b.pop + c.pop) FROM cities a, cities b, cities c) > 0")));
        auto quick = parameters(matching(QStringLiteral("pop < 10")));
        const QString slowId = table->queryFeatures(slow.get());
        const QString quickId = table->queryFeatures(quick.get());
        // With two queries pending the status becomes Completed when the last of them ends, so
        // both completions have been recorded by then.
        QTRY_COMPARE_WITH_TIMEOUT(table->queryFeaturesStatus(), TaskStatus::TaskStatusCompleted, 60000);
        // The quick query was started second and ends first, so a running query does not block the
        // one behind it.
        QCOMPARE(ends, QList<QUuid>({ QUuid(quickId), QUuid(slowId) }));
        const QVariantMap results = table->queryFeaturesResults();
        // A has a pop of 5, B and C have 20 and 30, and the added cities below 10 are 4 to 9.
        QCOMPARE(describe(results.value(quickId).value<QmlFeatureQueryResult *>()),
            QStringList({ "A@1,1", "city 4@0,0", "city 5@0,0", "city 6@0,0", "city 7@0,0", "city 8@0,0",
                "city 9@0,0" }));
        QCOMPARE(describe(results.value(slowId).value<QmlFeatureQueryResult *>()),
            QStringList({ "city 299@0,0", "city 300@0,0" }));
        // The map holds plain pointers to the wrappers and does not delete them.
        for (const QVariant &result : results)
            delete result.value<QmlFeatureQueryResult *>();
    }

    // Each edit adds a batch of ten; a query started before or after it, while it waits or runs, sees all
    // of the batch or none of it, and batches only in their order.
    void editsAndQueriesInterleavedFromQml()
    {
        QTemporaryDir dir;
        const QString path = writeLargeFixture(dir);
        auto table = openTable(path);
        QVERIFY(waitLoaded(table.get()));
        QQmlEngine engine;
        // A step starts a query, an edit and another query without waiting, and the edit's
        // completion starts the next step. Storing up to 100 results matters: the default of 10
        // would drop some of the 16 before they are checked.
        auto object = qmlOver(&engine, table.get(), QStringLiteral(R"(
            property int rounds: 8
            property int round: 0
            property bool failed: false
            property var queries: []
            property var everything: QueryParameters {
                whereClause: "pop >= 0 AND (SELECT max(a.pop + b.pop) FROM cities a, cities b) > 0"
            }
            function step() {
                if (round === rounds)
                    return
                const batch = []
                for (let i = 0; i < 10; ++i)
                    batch.push(table.createFeatureWithAttributes({ name: "r" + round + "-" + i, pop: 1000 }, null))
                queries = queries.concat([table.queryFeatures(everything)])
                table.addFeatures(batch)
                queries = queries.concat([table.queryFeatures(everything)])
                ++round
            }
            property var edits: Connections {
                target: table
                function onAddFeaturesStatusChanged() {
                    if (table.addFeaturesStatus === Enums.TaskStatusErrored)
                        failed = true
                    else if (table.addFeaturesStatus === Enums.TaskStatusCompleted)
                        step()
                }
            }
            Component.onCompleted: {
                table.maxQueryFeaturesResultsToStore = 100
                step()
            })"));
        QVERIFY(object);
        // The round count reaches 8 as soon as the last step has been started, so the edit's and
        // the queries' statuses have to be checked as well.
        const auto finished = [&]() {
            return object->property("round").toInt() == 8
                && table->addFeaturesStatus() != TaskStatus::TaskStatusInProgress
                && table->queryFeaturesStatus() == TaskStatus::TaskStatusCompleted;
        };
        QTRY_VERIFY_WITH_TIMEOUT(finished(), 60000);
        QVERIFY(!object->property("failed").toBool());
        QCOMPARE(table->addFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        // 300 rows to begin with and eight batches of ten.
        QCOMPARE(sqlite(path, QStringLiteral("SELECT COUNT(*) FROM cities")), QStringLiteral("380"));

        const QStringList queries = object->property("queries").toStringList();
        QCOMPARE(queries.size(), 16);
        const QVariantMap results = table->queryFeaturesResults();
        for (const QString &taskId : queries) {
            // Takes over the wrapper that the map merely points to. It is null when the query
            // failed or its result was dropped.
            std::unique_ptr<QmlFeatureQueryResult> result(
                results.value(taskId).value<QmlFeatureQueryResult *>());
            QVERIFY2(result, qPrintable(taskId));
            QMap<int, int> perRound;
            for (const QString &row : describe(result.get())) {
                // Counts the added rows by round: "r3-7@-" starts with r, and the digits up to the
                // first hyphen give round 3. The fixture's own cities do not start with r.
                if (row.startsWith(QLatin1Char('r')))
                    ++perRound[row.mid(1, row.indexOf(QLatin1Char('-')) - 1).toInt()];
            }
            for (auto it = perRound.cbegin(); it != perRound.cend(); ++it) {
                // The map is sorted by round, so each key has to equal its position. Keys 0 and 2
                // would fail at the second entry, because 2 is not 1: a later batch was seen
                // without the one before it.
                QCOMPARE(it.key(), int(std::distance(perRound.cbegin(), it)));
                // Fewer than ten would mean that the query saw an edit half done.
                QCOMPARE(it.value(), 10);
            }
        }
    }

    void queryFeaturesNull()
    {
        QTemporaryDir dir;
        auto table = openTable(writeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        QSignalSpy statuses(table.get(), &QmlFeatureTable::queryFeaturesStatusChanged);
        // Without parameters no task starts, so the call returns the invalid id and the status
        // does not even pass through InProgress.
        QCOMPARE(table->queryFeatures(nullptr), QmlCancelable::invalidTaskId());
        QCOMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusReady);
        QCOMPARE(statuses.count(), 0);
    }

    void heldQueriesCompleteInAnyOrder()
    {
        QTemporaryDir dir;
        auto table = openTable(writeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        auto p = parameters({});
        // Connected before the first query, to count exactly how often the status, the result and
        // the result map change across the three runs.
        QSignalSpy statuses(table.get(), &QmlFeatureTable::queryFeaturesStatusChanged);
        QSignalSpy results(table.get(), &QmlFeatureTable::queryFeaturesResultChanged);
        QSignalSpy resultMaps(table.get(), &QmlFeatureTable::queryFeaturesResultsChanged);
        QSignalSpy limits(table.get(), &QmlFeatureTable::maxQueryFeaturesResultsToStoreChanged);
        TestHooks::holdCompletions();
        // A braced list is evaluated from left to right, so ids holds the queries in the order
        // they were started.
        const QStringList ids
            = { table->queryFeatures(p.get()), table->queryFeatures(p.get()), table->queryFeatures(p.get()) };
        QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), 3);
        // The first query moves the status to InProgress; the other two find it there and send no
        // further signal.
        QCOMPARE(statuses.count(), 1);
        QCOMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusInProgress);

        // Zero and negative limits are refused, and 10 is the value already set, so none of the
        // three counts as a change.
        for (int limit : { 0, -5, 10 })
            table->setMaxQueryFeaturesResultsToStore(limit);
        QCOMPARE(limits.count(), 0);
        table->setMaxQueryFeaturesResultsToStore(2);
        QCOMPARE(limits.count(), 1);

        // The completions are released in reverse order, so that the order of ending differs from
        // the order of starting.
        QVERIFY(TestHooks::releaseCompletion(QUuid(ids.at(2))));
        QTRY_COMPARE(results.count(), 1);
        QVERIFY(TestHooks::releaseCompletion(QUuid(ids.at(1))));
        QTRY_COMPARE(results.count(), 2);
        // One query is still held. The status covers all pending queries, so it stays InProgress
        // although two results are in.
        QCOMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusInProgress);
        QCOMPARE(statuses.count(), 1);
        QVERIFY(TestHooks::releaseCompletion(QUuid(ids.at(0))));
        QTRY_COMPARE(statuses.count(), 2);
        QCOMPARE(results.count(), 3);
        QCOMPARE(resultMaps.count(), 3);
        QCOMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        // With a limit of two, the result that arrived first is dropped. That is the query started
        // last, so age is counted from completion and not from start. The ids are sorted because
        // keys() returns them in sorted order.
        QStringList kept = { ids.at(1), ids.at(0) };
        kept.sort();
        QCOMPARE(table->queryFeaturesResults().keys(), kept);
    }

    void cancelledQueryCompletesLate()
    {
        QTemporaryDir dir;
        auto table = openTable(writeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        auto p = parameters({});
        TestHooks::holdCompletions();
        // Lets the end of a cancelled task still come through, as when the cancel and the
        // completion cross each other.
        TestHooks::deliverCancelledCompletions(true);
        const QString id = table->queryFeatures(p.get());
        QVERIFY(table->cancelTask(id));
        QCOMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusReady);
        // Connected after the cancel, so the changes counted further down begin with the later
        // query.
        QSignalSpy statuses(table.get(), &QmlFeatureTable::queryFeaturesStatusChanged);
        QSignalSpy results(table.get(), &QmlFeatureTable::queryFeaturesResultChanged);
        QVERIFY(TestHooks::releaseCompletion(QUuid(id)));
        // A later query's end shows the late one has been delivered before it.
        TestHooks::releaseCompletions();
        // Completions are no longer held at this point, so this query ends without an explicit
        // release.
        const QString later = table->queryFeatures(p.get());
        QTRY_COMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(table->queryFeaturesResults().keys(), QStringList({ later }));
        // One change, for the later query: the late end of the cancelled one was dropped without
        // touching the result.
        QCOMPARE(results.count(), 1);

        TestHooks::returnInvalidWatcherNext();
        // A task that could not be started is reported at once: the invalid id is returned and the
        // status is Errored without the event loop running.
        QCOMPARE(table->queryFeatures(p.get()), QmlCancelable::invalidTaskId());
        QCOMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusErrored);
        // InProgress and Completed from the later query, then Errored from the failed start.
        QCOMPARE(statuses.count(), 3);
    }

    void refusedCancelLeavesQueryPending()
    {
        QTemporaryDir dir;
        auto table = openTable(writeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        auto p = parameters({});
        TestHooks::holdCompletions();
        const QString id = table->queryFeatures(p.get());
        // Makes the next cancel fail, as for a task that can no longer be stopped.
        TestHooks::refuseNextCancel();
        QVERIFY(!table->cancelTask(id));
        // A refused cancel must not forget the task, or its completion would be ignored and the
        // status would stay InProgress for good.
        QCOMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusInProgress);
        TestHooks::releaseCompletions();
        QTRY_COMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusCompleted);
    }

    void guardedOperations()
    {
        QTemporaryDir dir;
        auto table = openTable(writeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        std::unique_ptr<QmlFeature> feature(table->createFeature());
        // Keeps the first add pending for as long as the test needs it to meet the second one.
        TestHooks::holdCompletions();
        const QString first = table->addFeature(feature.get());
        QVERIFY(first != QmlCancelable::invalidTaskId());
        QSignalSpy statuses(table.get(), &QmlFeatureTable::addFeatureStatusChanged);
        QSignalSpy errors(table.get(), &QmlObject::errorChanged);
        // Features may be added by one addFeature call at a time, unlike queries for features,
        // which may overlap. The literal spells out the invalid id as QML code sees it.
        QCOMPARE(table->addFeature(feature.get()), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
        // The refused call reports an error but leaves the status alone, because that belongs to
        // the run in progress.
        QCOMPARE(statuses.count(), 0);
        QCOMPARE(errors.count(), 1);
        std::unique_ptr<QmlError> error(table->error());
        QCOMPARE(error->message(),
            QStringLiteral(
                "There is an addFeature operation currently in progress.Please try again after the "
                "current operation completes."));

        auto p = parameters({});
        // The guard counts for each operation by itself: an extent query may start while the add
        // is pending, but a second extent query may not.
        QVERIFY(table->queryExtent(p.get()) != QmlCancelable::invalidTaskId());
        QCOMPARE(table->queryExtent(p.get()), QmlCancelable::invalidTaskId());
        error.reset(table->error());
        QCOMPARE(error->message(),
            QStringLiteral(
                "There is a query for extent currently in progress.Please try again after the current "
                "operation completes."));

        // Cancel, restart, then the cancelled task's late end: the new run is not ended by it.
        TestHooks::deliverCancelledCompletions(true);
        QVERIFY(table->cancelTask(first));
        QCOMPARE(table->addFeatureStatus(), TaskStatus::TaskStatusReady);
        const QString second = table->addFeature(feature.get());
        QVERIFY(second != QmlCancelable::invalidTaskId());
        // A release merely lets the completion go on its way; it arrives once the event loop runs,
        // so the spy connected next still catches it.
        QVERIFY(TestHooks::releaseCompletion(QUuid(first)));
        QSignalSpy ends(table->rtFeatureTableImplSP().get(), &FeatureTableImpl::addFeatureCompleted);
        QTRY_COMPARE(ends.count(), 1);
        // The end that arrived carries the first id, which no longer matches the run in progress,
        // so the status has to stay as it is.
        QCOMPARE(table->addFeatureStatus(), TaskStatus::TaskStatusInProgress);
        QVERIFY(TestHooks::releaseCompletion(QUuid(second)));
        // Both runs add the same feature, and the second ends Errored, just as adding a stored
        // feature does in edits().
        QTRY_COMPARE(table->addFeatureStatus(), TaskStatus::TaskStatusErrored);
    }

    void edits()
    {
        QTemporaryDir dir;
        const QString path = writeFixture(dir);
        auto table = openTable(path);
        QVERIFY(waitLoaded(table.get()));
        QQmlEngine engine;
        // Passed to the engine as a context property, but still owned by the unique pointer above.
        QQmlEngine::setObjectOwnership(table.get(), QQmlEngine::CppOwnership);
        engine.rootContext()->setContextProperty(QStringLiteral("table"), table.get());

        // Evaluates one script in the root context. A script error becomes the returned text,
        // which then fails the check for a leading brace.
        auto run = [&](const QString &script) {
            QQmlExpression expression(engine.rootContext(), nullptr, script);
            const QVariant value = expression.evaluate();
            return expression.hasError() ? QStringLiteral("error: ") + expression.error().toString()
                                         : value.toString();
        };

        // The number 5 in the array is no feature and is skipped, while the features on both sides
        // of it are added. The leading brace shows that a task id came back.
        QVERIFY(run("var e = table.createFeatureWithAttributes({name: 'D', pop: 40}, null);"
                    "var f = table.createFeatureWithAttributes({name: 'E', pop: 50}, null);"
                    "table.addFeatures([e, 5, f])")
                    .startsWith('{'));
        QTRY_COMPARE(table->addFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(sqlite(path, QStringLiteral("SELECT group_concat(name) FROM cities")),
            QStringLiteral("A,B,C,D,E"));
        QCOMPARE(table->numberOfFeatures(), QStringLiteral("5"));

        // A single feature where a list is expected adds nothing, yet the operation completes; the
        // count stays at five.
        run("table.addFeatures(table.createFeature())");
        QTRY_COMPARE(table->addFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(sqlite(path, QStringLiteral("SELECT COUNT(*) FROM cities")), QStringLiteral("5"));

        // The feature added gets its object id; updating and deleting it reach the file.
        std::unique_ptr<QmlFeature> feature(table->createFeatureWithAttributes(
            { { QStringLiteral("name"), QStringLiteral("F") }, { QStringLiteral("pop"), 60 } }, nullptr));
        QmlPoint point(std::make_shared<PointImpl>(7, 9, SpatialReferenceImpl::wgs84()), nullptr);
        feature->setGeometry(&point);
        table->addFeature(feature.get());
        QTRY_COMPARE(table->addFeatureStatus(), TaskStatus::TaskStatusCompleted);
        // The object id comes from the file, so the added object has to be updated with it, both
        // as its id and as its fid attribute. The update and the delete below find the row by it.
        const qint64 id = feature->rtFeatureImplSP()->objectId();
        QCOMPARE(
            QString::number(id), sqlite(path, QStringLiteral("SELECT fid FROM cities WHERE name = 'F'")));
        QCOMPARE(
            feature->rtFeatureImplSP()->attributes()->attributeValue(QStringLiteral("fid")).toLongLong(), id);

        // Adding it again is refused by the store.
        table->addFeature(feature.get());
        QTRY_COMPARE(table->addFeatureStatus(), TaskStatus::TaskStatusErrored);

        // Changes the attribute in memory; the file has the old value until updateFeature runs.
        feature->rtFeatureImplSP()->attributes()->replaceAttribute(QStringLiteral("pop"), 61);
        table->updateFeature(feature.get());
        QTRY_COMPARE(table->updateFeatureStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(sqlite(path, QStringLiteral("SELECT pop FROM cities WHERE fid = %1").arg(id)),
            QStringLiteral("61"));

        // A feature of another table is refused.
        QTemporaryDir otherDir;
        // The other table has the same name and columns but lies in another file, so the refusal
        // depends on where the feature belongs and not on its shape.
        auto other = openTable(writeFixture(otherDir));
        QVERIFY(waitLoaded(other.get()));
        std::unique_ptr<QmlFeature> foreign(other->createFeature());
        table->addFeature(foreign.get());
        QTRY_COMPARE(table->addFeatureStatus(), TaskStatus::TaskStatusErrored);

        table->deleteFeature(feature.get());
        QTRY_COMPARE(table->deleteFeatureStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(sqlite(path, QStringLiteral("SELECT COUNT(*) FROM cities WHERE fid = %1").arg(id)),
            QStringLiteral("0"));
        // A to C from the fixture, then D and E. F was added and deleted again, so the reported
        // count must have followed both edits.
        QCOMPARE(table->numberOfFeatures(), QStringLiteral("5"));
    }

    void listEditsAreAllOrNothing()
    {
        QTemporaryDir dir;
        // The stored feature count starts in step with the three rows, so the test can see whether
        // an edit keeps it so.
        const QString path = writeFixture(dir,
            QStringLiteral(
                "CREATE TABLE gpkg_ogr_contents (table_name TEXT PRIMARY KEY, feature_count INTEGER);"
                "INSERT INTO gpkg_ogr_contents VALUES ('cities', 3);"));
        auto table = openTable(path);
        QVERIFY(waitLoaded(table.get()));
        std::unique_ptr<QmlFeature> good(table->createFeature());
        // A point where the table holds points is fine; a polygon is not.
        std::unique_ptr<QmlFeature> bad(table->createFeature());
        bad->rtFeatureImplSP()->setGeometry(
            GeometryImpl::fromJson(QStringLiteral("{\"type\":\"polygon\",\"parts\":[[[0,0],[1,0],[1,1]]]}")));
        // The valid feature comes first, so it may have been written by the time the second one
        // fails, and then has to be undone.
        QVariantList both { QVariant::fromValue(good.get()), QVariant::fromValue(bad.get()) };
        table->addFeatures(both);
        QTRY_COMPARE(table->addFeaturesStatus(), TaskStatus::TaskStatusErrored);
        QCOMPARE(sqlite(path, QStringLiteral("SELECT COUNT(*) FROM cities")), QStringLiteral("3"));
        // The stored count belongs to the same edit and must not move when the rows are taken
        // back.
        QCOMPARE(
            sqlite(path, QStringLiteral("SELECT feature_count FROM gpkg_ogr_contents")), QStringLiteral("3"));
        // The object in memory must not count as stored either, or the next call could not add it.
        QVERIFY(!good->rtFeatureImplSP()->isStored());

        table->addFeatures(QVariantList { QVariant::fromValue(good.get()) });
        QTRY_COMPARE(table->addFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        // The list without the polygon goes through, and the stored count follows to four.
        QCOMPARE(
            sqlite(path, QStringLiteral("SELECT feature_count FROM gpkg_ogr_contents")), QStringLiteral("4"));
    }

    void unsafeClausesFail_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("second statement") << "pop > 0; DELETE FROM cities";
        // Placed between parentheses this would read (pop > 0) OR (1), which is balanced SQL and
        // holds for each row, so it has to be recognised in the clause itself.
        QTest::newRow("closing parenthesis") << "pop > 0) OR (1";
        // A clause may read its own table in a subquery, as the cross join above does, but not
        // another one.
        QTest::newRow("other table") << "pop IN (SELECT rootpage FROM sqlite_master)";
        QTest::newRow("load_extension") << "load_extension('x') IS NULL";
        QTest::newRow("unknown column") << "nosuch > 1";
        // SQLite lets an unclosed comment run to the end of the text, so it would swallow whatever
        // follows the clause.
        QTest::newRow("open comment") << "pop > 0 /*";
        QTest::newRow("write function") << "writefile('x', 'y') IS NULL";
    }

    void unsafeClausesFail()
    {
        QFETCH(QString, where);
        QTemporaryDir dir;
        const QString path = writeFixture(dir);
        // Taken before the table is opened, so that changes made by opening or loading would show
        // too.
        const QByteArray before = fileHash(path);
        auto table = openTable(path);
        QVERIFY(waitLoaded(table.get()));
        QSignalSpy errors(table.get(), &QmlObject::errorChanged);
        // The id gives the query a second condition beside the clause, which a clause with
        // unbalanced parentheses could otherwise cut off.
        auto p = parameters(matching(where, { 1 }));
        table->queryFeatures(p.get());
        QTRY_COMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusErrored);
        QCOMPARE(errors.count(), 1);
        std::unique_ptr<QmlError> error(table->error());
        QVERIFY(!error->message().isEmpty());
        // Counting builds a query of its own from the same clause, so it has to refuse it as well.
        table->queryFeatureCount(p.get());
        QTRY_COMPARE(table->queryFeatureCountStatus(), TaskStatus::TaskStatusErrored);
        // Closes the file before it is hashed, so that anything written on closing is included.
        table.reset();
        QCOMPARE(fileHash(path), before);
    }

    // A query's values, made when its features' attributes are first read, are those a refresh reads.
    void queriedValueKinds()
    {
        QTemporaryDir dir;
        // Adds a second feature table to the fixture. Its three rows mix ordinary values with
        // nulls, an empty text, an empty blob and a date that cannot be read.
        const QString path = writeFixture(dir,
            QStringLiteral("INSERT INTO gpkg_contents (table_name, data_type, srs_id) VALUES ('kinds', "
                           "'features', 4326);"
                           "INSERT INTO gpkg_geometry_columns VALUES ('kinds', 'geom', 'POINT', 4326, 0, 0);"
                           "CREATE TABLE kinds (fid INTEGER PRIMARY KEY, geom POINT, name TEXT, seen "
                           "DATETIME, data BLOB, "
                           "big INTEGER, share DOUBLE);"
                           "INSERT INTO kinds VALUES (1, %1, 'one', '2020-05-06T07:08:09.123Z', X'0102', "
                           "5000000000, 1.5),"
                           "(2, NULL, '', 'not a date', X'', 7, NULL), (3, %2, NULL, '2021-01-02T03:04:05Z', "
                           "NULL, -3, 0.25);")
                .arg(pointBlob(1, 2), pointBlob(3, 4)));
        auto table = openTable(path, QStringLiteral("kinds"));
        QVERIFY(waitLoaded(table.get()));
        auto p = parameters(Query());
        table->queryFeatures(p.get());
        QTRY_COMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        std::unique_ptr<QmlFeatureQueryResult> result(table->queryFeaturesResult());
        QVERIFY(result);
        const auto features = result->rtFeatureQueryResultImpl()->iterator()->features();
        QCOMPARE(features.size(), 3);
        // Reading through this is what first makes a feature's attributes.
        const auto value = [&features](int row, const char *name) {
            return features.at(row)->attributes()->attributeValue(QString::fromLatin1(name));
        };
        QCOMPARE(value(0, "fid"), QVariant(1));
        QCOMPARE(value(0, "name"), QVariant(QStringLiteral("one")));
        // The milliseconds and the UTC time zone have to survive, not just the date and the
        // seconds.
        QCOMPARE(value(0, "seen"), QVariant(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9, 123), Qt::UTC)));
        QCOMPARE(value(0, "data"), QVariant(QByteArray("\x01\x02", 2)));
        // Five thousand million does not fit in 32 bits, so it shows that large integers are not
        // cut.
        QCOMPARE(value(0, "big"), QVariant(Q_INT64_C(5000000000)));
        QCOMPARE(value(0, "share"), QVariant(1.5));
        QCOMPARE(value(1, "name"), QVariant(QString(QLatin1String(""))));
        // An empty text must stay distinct from a missing one: row 1 gives an empty string that is
        // not null, row 2 a null value.
        QVERIFY(!value(1, "name").isNull());
        // Text in a date column that is no date is passed on as text rather than lost.
        QCOMPARE(value(1, "seen"), QVariant(QStringLiteral("not a date")));
        // The type is checked as well, because an empty blob and a null would both convert to
        // empty bytes.
        QCOMPARE(value(1, "data").userType(), int(QMetaType::QByteArray));
        QVERIFY(value(1, "data").toByteArray().isEmpty());
        QCOMPARE(value(1, "big"), QVariant(7));
        QCOMPARE(value(1, "share").userType(), int(QMetaType::Nullptr));
        QCOMPARE(value(2, "name").userType(), int(QMetaType::Nullptr));
        QCOMPARE(value(2, "seen"), QVariant(QDateTime(QDate(2021, 1, 2), QTime(3, 4, 5), Qt::UTC)));
        QCOMPARE(value(2, "data").userType(), int(QMetaType::Nullptr));
        QCOMPARE(value(2, "big"), QVariant(-3));
        QVERIFY(!features.at(1)->geometry());
        QCOMPARE(features.at(2)->geometry()->model().firstVertex().y, 4.0);
        for (const auto &feature : features) {
            // Kept before refresh() reads the row again. Both ways of reading have to give the
            // same value for each column, in all three rows.
            const auto queried = feature->attributes()->entries();
            QVERIFY(feature->refresh());
            QCOMPARE(feature->attributes()->entries(), queried);
        }
    }

    // A large answer's rows and feature objects share chunks of memory: each row reads back, across the
    // chunks' edges, and features kept after the answer, its table and the other features are gone still
    // read their values and geometry.
    void largeAnswerKeptFeatures()
    {
        QTemporaryDir dir;
        QStringList shapes;
        // Shapes 0 to 63, with shape i at (i, -i). The rows pick theirs by number modulo 64, so
        // neighbouring rows differ and a geometry read from the wrong row is noticed.
        for (int i = 0; i < 64; ++i)
            shapes << QStringLiteral("(%1, %2)").arg(QString::number(i), pointBlob(i, -i));
        // Row i gets fid i + 100, clear of the fixture's 1 to 3. Its name is "row i " followed by
        // 120 zeros, the hex form of 60 zero bytes, which makes the answer large.
        const QString path = writeFixture(dir,
            QStringLiteral(
                "CREATE TABLE shapes (k INTEGER PRIMARY KEY, blob BLOB); INSERT INTO shapes VALUES ")
                + shapes.join(QLatin1Char(','))
                + QStringLiteral(
                    "; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                    "INSERT INTO cities (fid, geom, name, pop) SELECT i + 100, "
                    "(SELECT blob FROM shapes WHERE k = i % 64), printf('row %d ', i) || hex(zeroblob(60)), "
                    "i "
                    "FROM n;"));
        auto table = openTable(path);
        QVERIFY(waitLoaded(table.get()));
        auto p = parameters(Query());
        table->queryFeatures(p.get());
        QTRY_COMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        std::unique_ptr<QmlFeatureQueryResult> result(table->queryFeaturesResult());
        QVERIFY(result);
        auto features = result->rtFeatureQueryResultImpl()->iterator()->features();
        // The three cities and the 6000 added rows.
        QCOMPARE(features.size(), 6003);
        const QString padding(120, QLatin1Char('0'));
        const int firstKept = 3;
        const int lastKept = features.size() - 1;
        for (int row = firstKept; row < features.size(); ++row) {
            // Rows 0 to 2 are the cities, so row 3 has i = 1 and fid 101, and the last row, 6002,
            // has i = 6000 and fid 6100.
            const int i = row - 2;
            const auto &feature = features.at(row);
            QCOMPARE(feature->objectId(), qint64(i + 100));
            QVERIFY(feature->geometry());
            QCOMPARE(feature->geometry()->model().firstVertex().x, double(i % 64));
            // For multiples of 64 the expected value is negative zero, which compares equal to the
            // stored zero.
            QCOMPARE(feature->geometry()->model().firstVertex().y, -double(i % 64));
            // The kept ones read their values only once everything else is gone.
            if (row == firstKept || row == lastKept)
                continue;
            QCOMPARE(feature->attributes()->attributeValue(QStringLiteral("name")),
                QVariant(QStringLiteral("row %1 ").arg(i) + padding));
            QCOMPARE(feature->attributes()->attributeValue(QStringLiteral("pop")), QVariant(i));
        }
        // These copies are the last owners of the two features once the answer is gone.
        const std::shared_ptr<FeatureImpl> kept[] = { features.at(firstKept), features.at(lastKept) };
        // The list, the result, the parameters and the table go one after the other, so what is
        // read below can come from the features alone.
        features.clear();
        result.reset();
        p.reset();
        table.reset();
        for (const auto &feature : kept) {
            // The number is worked out from the object id, the same way round as the rows were
            // written.
            const int i = int(feature->objectId()) - 100;
            QCOMPARE(feature->attributes()->attributeValue(QStringLiteral("name")),
                QVariant(QStringLiteral("row %1 ").arg(i) + padding));
            QCOMPARE(feature->geometry()->model().firstVertex().x, double(i % 64));
            // The point is a single path with a single vertex. It was stored without z and m,
            // which read as NaN.
            QCOMPARE(feature->geometry()->model().parts(),
                QVector<GeometryModel::Path>(
                    { { Vertex { double(i % 64), -double(i % 64), qQNaN(), qQNaN() } } }));
        }
        QCOMPARE(int(kept[1]->objectId()), 6100);
    }

    void features()
    {
        QTemporaryDir dir;
        auto table = openTable(writeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        auto p = parameters(matching(QStringLiteral("name = 'A'")));
        table->queryFeatures(p.get());
        QTRY_COMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        std::unique_ptr<QmlFeatureQueryResult> result(table->queryFeaturesResult());
        std::unique_ptr<QmlFeatureIterator> iterator(result->iterator());
        QQmlListProperty<QmlFeature> list = iterator->features();
        std::unique_ptr<QmlFeature> first(list.at(&list, 0));
        std::unique_ptr<QmlFeature> again(list.at(&list, 0));
        QVERIFY(first && again && first.get() != again.get());
        // The list has one entry, so -1 and 1 are the nearest indexes outside it, and both give
        // null.
        QVERIFY(!list.at(&list, -1) && !list.at(&list, 1));
        // The feature leads back to the very wrapper that was queried, not to a second one for the
        // same table.
        QCOMPARE(first->featureTable(), table.get());
        QCOMPARE(first->featureObjectType(), QmlEnums::FeatureObjectType::FeatureObjectTypeFeature);

        std::unique_ptr<QmlAttributeListModel> one(first->attributes());
        std::unique_ptr<QmlAttributeListModel> two(first->attributes());
        QVERIFY(one.get() != two.get());
        one->insertAttribute(QStringLiteral("pop"), 6);
        // The two models are different wrappers over the same attributes, so a value set through
        // one shows in the other.
        QCOMPARE(two->attributeValue(QStringLiteral("pop")), QVariant(6));
        QVERIFY(first->refresh());
        // The change was made in memory and not saved, so refreshing brings back the 5 from the
        // file, in models handed out earlier too.
        QCOMPARE(two->attributeValue(QStringLiteral("pop")), QVariant(5));

        QmlPoint point(std::make_shared<PointImpl>(3, 4, SpatialReferenceImpl::wgs84()), nullptr);
        QSignalSpy geometries(first.get(), &QmlFeature::geometryChanged);
        first->setGeometry(&point);
        first->setGeometry(&point);
        // Assigning the same point again signals again: the setter does not compare with the
        // current geometry.
        QCOMPARE(geometries.count(), 2);
        first->setGeometry(nullptr);
        QCOMPARE(geometries.count(), 3);
        // Assigning null removes the geometry; it does not leave an empty one.
        QVERIFY(!first->geometry());
        // The point assigned before no longer reaches the feature.
        emit point.objectChanged();
        QCOMPARE(geometries.count(), 3);
    }

    // The layer is the table's one wrapper while it lives; feature sets get a new wrapper every time.
    void layersAndFeatureSets()
    {
        QTemporaryDir dir;
        auto table = openTable(writeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        // The table does not make a layer by itself: there is none until one is created for it on
        // the next line.
        QVERIFY(!table->featureLayer());
        const auto layer = TestFactory::featureLayerFor(table->rtFeatureTableImplSP());
        QmlFeatureLayer *first = table->featureLayer();
        QVERIFY(first);
        QCOMPARE(table->featureLayer(), first);
        // Asked to wrap the same implementation, the factory returns the existing table wrapper
        // and makes no second one.
        QCOMPARE(QmlFeatureTableFactory::create(table->rtFeatureTableImplSP()), table.get());

        auto p = parameters(matching(QString()));
        table->queryFeatures(p.get());
        QTRY_COMPARE(table->queryFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        std::unique_ptr<QmlFeatureQueryResult> result(table->queryFeaturesResult());
        const auto set = result->rtFeatureSetImplSP();
        std::unique_ptr<QmlObject> one(QmlFeatureSetFactory::create(set));
        std::unique_ptr<QmlObject> two(QmlFeatureSetFactory::create(set));
        // The factory picks the wrapper class from the actual type of the set, here a query
        // result, and makes a new one on each call.
        QVERIFY(qobject_cast<QmlFeatureQueryResult *>(one.get()) && one.get() != two.get());
        QCOMPARE(QmlFeatureSetFactory::toFeatureSetImpl(one.get()), set);

        const auto features = TestFactory::geoprocessingFeatureSetFor(table->rtFeatureTableImplSP());
        std::unique_ptr<QmlObject> geoprocessing(QmlFeatureSetFactory::create(features));
        QVERIFY(qobject_cast<QmlGeoprocessingFeatureSet *>(geoprocessing.get()));
        // The implementations have different static types, so the pointer is cast to the base
        // class before the two are compared.
        QCOMPARE(QmlFeatureSetFactory::toFeatureSetImpl(geoprocessing.get()).get(),
            static_cast<FeatureSetImpl *>(features.get()));

        std::unique_ptr<QmlFeatureIterator> iterator(result->iterator());
        std::unique_ptr<QmlFeature> feature(iterator->next());
        // An object that is no feature set gives null, and so does wrapping a null set.
        QVERIFY(!QmlFeatureSetFactory::toFeatureSetImpl(feature.get()));
        QVERIFY(!QmlFeatureSetFactory::create(nullptr));
    }

    void pointAssignedWhileInstantiating()
    {
        QTemporaryDir dir;
        auto table = openTable(writeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        std::unique_ptr<QmlFeature> feature(table->createFeature());
        // The way QML makes a point: begun, assigned on, written, completed.
        QmlPoint point;
        // From here to componentComplete() the point counts as unfinished, so the feature is given
        // an object without its final coordinates.
        point.classBegin();
        QSignalSpy geometries(feature.get(), &QmlFeature::geometryChanged);
        feature->setGeometry(&point);
        point.setX(6);
        point.setY(7);
        point.componentComplete();
        // One signal for the assignment and at least one more when the finished point reaches the
        // feature.
        QVERIFY(geometries.count() >= 2);
        const auto geometry = std::dynamic_pointer_cast<PointImpl>(feature->rtFeatureImplSP()->geometry());
        QVERIFY(geometry);
        // The feature has to hold the coordinates written after the assignment, not those the
        // point had when it was assigned.
        QCOMPARE(geometry->x(), 6.0);
        QCOMPARE(geometry->y(), 7.0);
    }
};

QTEST_MAIN(TestFeatureTable)
#include "tst_featuretable.moc"
