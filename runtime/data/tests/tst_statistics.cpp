/*
 * Checks a feature table's statistics queries from end to end: a small GeoPackage is written by
 * the sqlite3 program, opened as a table and queried through the QML wrappers, and the records are
 * compared with what sqlite3 or spatialite answers to matching SQL on the same file. The usual
 * path is writeFixture, openTable, waitLoaded, parameters and then run, which starts a query and
 * spins the event loop until it ends. Then describe and peerLineText bring both sides to one text
 * form. Further tests cover refusals, cancelling, the iterator, change signals and use from QML.
 * Files and tables are made afresh for each run; TestHooks holds state that outlives a test and is
 * reset around each one.
 */
#include "EnvelopeImpl.h"
#include "FeatureTableImpl.h"
#include "OrderByImpl.h"
#include "PolygonImpl.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlFeatureTable.h"
#include "QmlOrderBy.h"
#include "QmlStatisticDefinition.h"
#include "QmlStatisticRecord.h"
#include "QmlStatisticRecordIterator.h"
#include "QmlStatisticsQueryParameters.h"
#include "QmlStatisticsQueryResult.h"
#include "SpatialReferenceImpl.h"
#include "StatisticDefinitionImpl.h"
#include "StatisticRecordImpl.h"
#include "StatisticRecordIteratorImpl.h"
#include "StatisticsQueryParametersImpl.h"
#include "StatisticsQueryResultImpl.h"
#include "TestFactory.h"
#include "TestHooks.h"

#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>

using namespace QGVImpl;
using TaskStatus = QmlEnums::TaskStatus;
using Qelvo::TerrikRuntime::StatisticType;

namespace {

// A peer program's answer to one statement on the file: sqlite3, or spatialite for stddev_samp and
// var_samp. Fields split by "|", nulls empty.
QString peer(const QString &program, const QString &path, const QString &sql)
{
    // The path and the statement are passed as separate arguments with no shell between, so quotes
    // in the SQL need no escaping. With -batch the program does not wait for interactive input.
    QProcess process;
    process.start(program, { QStringLiteral("-batch"), path, sql });
    // waitForFinished is also false when the program cannot be started or takes longer than 30
    // seconds. The failure comes back as ordinary text, so in matchesPeers it becomes an expected
    // line that matches no record and shows up in the comparison.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAllStandardError());
    // Trimming drops the final newline, without which a split by lines would end in an extra empty
    // line. Empty fields at either end survive, because "|" is not whitespace: "0||" stays three
    // fields.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A GeoPackage point blob in SQL hex, written by hand (big-endian header without envelope, big-endian WKB
// point), so the store reads an encoding it did not make.
QString pointBlob(double x, double y)
{
    // The length is given so that exactly the two magic bytes are taken. The finished blob has 29
    // bytes: 8 of header (magic, version, flags, spatial reference id) and 21 of WKB (byte order,
    // type, two doubles).
    QByteArray blob("GP", 2);
    blob.append(char(0));
    // A flags byte of 0 says that the header's numbers are big-endian and that no envelope
    // follows, so the WKB has to begin right after the spatial reference id.
    blob.append(char(0));
    uchar word[8];
    qToBigEndian<qint32>(4326, word);
    blob.append(reinterpret_cast<const char *>(word), 4);
    // WKB states its own byte order, apart from the header's: 0 is big-endian, and the type
    // written next, 1, is a point.
    blob.append(char(0));
    qToBigEndian<quint32>(1, word);
    blob.append(reinterpret_cast<const char *>(word), 4);
    for (double value : { x, y }) {
        quint64 bits;
        // Copying the bits into an integer lets the byte swap work on the double's representation,
        // not on its numeric value. A plain conversion would turn 1.5 into 1.
        std::memcpy(&bits, &value, 8);
        qToBigEndian(bits, word);
        blob.append(reinterpret_cast<const char *>(word), 8);
    }
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(blob.toHex()));
}

// "places": feature i at (i, i). Regions north (pop 10, 25, null), south (7, 7, 100), east (42 alone) and
// none (3, 5); area a real with one null.
QString writeFixture(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("places.gpkg"));
    // Values are kept as SQL text so that NULL can stand beside numbers. Region carries its own
    // quotes for the same reason, while name, which is null in no row, gets its quotes from the
    // INSERT template.
    const struct
    {
        const char *region;
        const char *pop;
        const char *area;
        const char *name;
    } rows[] = { { "'north'", "10", "1.5", "a" }, { "'north'", "25", "2.25", "b" },
        { "'north'", "NULL", "0.125", "c" }, { "'south'", "7", "10.0", "d" }, { "'south'", "7", "NULL", "e" },
        { "'south'", "100", "3.75", "f" }, { "'east'", "42", "8.5", "g" }, { "NULL", "3", "1.0", "h" },
        { "NULL", "5", "2.0", "i" } };
    // A GeoPackage reader finds a layer through the three gpkg_ tables: the spatial reference, the
    // contents entry and the geometry column. The id 4326 has to agree in all of them and with the
    // id inside each point blob.
    QString sql = QStringLiteral(
        "CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id INTEGER PRIMARY KEY, organization "
        "TEXT NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT NOT NULL, description "
        "TEXT);"
        "INSERT INTO gpkg_spatial_ref_sys VALUES ('WGS 84', 4326, 'EPSG', 4326, 'GEOGCS[\"WGS 84\"]', NULL);"
        "CREATE TABLE gpkg_contents (table_name TEXT PRIMARY KEY, data_type TEXT NOT NULL, identifier TEXT, "
        "description TEXT DEFAULT '', last_change DATETIME, min_x DOUBLE, min_y DOUBLE, max_x DOUBLE, max_y "
        "DOUBLE, srs_id INTEGER);"
        "INSERT INTO gpkg_contents (table_name, data_type, srs_id) VALUES ('places', 'features', 4326);"
        "CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL, "
        "geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT NOT NULL);"
        "INSERT INTO gpkg_geometry_columns VALUES ('places', 'geom', 'POINT', 4326, 0, 0);"
        "CREATE TABLE places (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom POINT, region TEXT, pop INTEGER, "
        "area REAL, name TEXT);");
    // Counts along with the autoincremented fid, which starts at 1 in a new table. Feature 4 is
    // therefore at (4, 4), and a spatial filter can be restated for the peer as a condition on
    // fid.
    int i = 1;
    for (const auto &row : rows) {
        // The five-argument form of arg replaces all places in one pass, so a value containing "%"
        // would not be taken for a further placeholder.
        sql += QStringLiteral(
            "INSERT INTO places (geom, region, pop, area, name) VALUES (%1, %2, %3, %4, '%5');")
                   .arg(pointBlob(i, i), QLatin1String(row.region), QLatin1String(row.pop),
                       QLatin1String(row.area), QLatin1String(row.name));
        ++i;
    }
    // sqlite3 creates the file and runs the whole script. CREATE and INSERT print nothing, so an
    // empty answer means success; otherwise the failure text is returned where the path would be.
    const QString answer = peer(QStringLiteral("sqlite3"), path, sql);
    return answer.isEmpty() ? path : answer;
}

// Wraps the core table in a QML object without a parent, which leaves the returned pointer as its
// owner. The table is not loaded yet, a state that unloadedTableAndNullParameters relies on; other
// callers go on to waitLoaded.
std::unique_ptr<QmlFeatureTable> openTable(const QString &path)
{
    return std::make_unique<QmlFeatureTable>(
        TestFactory::openFeatureTable(path, QStringLiteral("places")), nullptr);
}

// Starts loading and spins the event loop for up to 10 seconds. The wait ends on any status but
// Loading, so load() must have set that status by the time it returns; a table still reported as
// not loaded would end the wait at once with false. A failed load also gives false.
bool waitLoaded(QmlFeatureTable *table)
{
    table->load();
    if (!QTest::qWaitFor(
            [table]() { return table->loadStatus() != QmlEnums::LoadStatus::LoadStatusLoading; }, 10000))
        return false;
    return table->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoaded;
}

// Maps the first part of a definition text to its type. The names are those that begin the default
// result keys, such as "sum" in "sum_pop". An unlisted name is not reported but gives the enum's
// zero value, so a new name has to be added here before a test uses it.
StatisticType typeNamed(const QString &name)
{
    static const QHash<QString, StatisticType> types = { { "average", StatisticType::StatisticTypeAverage },
        { "count", StatisticType::StatisticTypeCount }, { "maximum", StatisticType::StatisticTypeMaximum },
        { "minimum", StatisticType::StatisticTypeMinimum },
        { "standarddeviation", StatisticType::StatisticTypeStandardDeviation },
        { "sum", StatisticType::StatisticTypeSum }, { "variance", StatisticType::StatisticTypeVariance } };
    return types.value(name);
}

// Parameters from texts: definitions "type:field" or "type:field:alias", order names "-name" descending.
std::unique_ptr<QmlStatisticsQueryParameters> parameters(const QStringList &definitions,
    const QStringList &groups = {}, const QStringList &orders = {}, const QString &where = {})
{
    auto impl = std::make_shared<StatisticsQueryParametersImpl>();
    QList<std::shared_ptr<StatisticDefinitionImpl>> defs;
    for (const QString &text : definitions) {
        // "sum:pop:total" gives the type sum, the field pop and the alias total. For "sum:pop"
        // value(2) is past the end and yields an empty alias, and the tests then expect the result
        // under "sum_pop".
        const QStringList parts = text.split(QLatin1Char(':'));
        defs.append(std::make_shared<StatisticDefinitionImpl>(
            parts.value(1), typeNamed(parts.at(0)), parts.value(2)));
    }
    impl->setStatisticDefinitions(defs);
    impl->setGroupByFieldNames(groups);
    QList<std::shared_ptr<OrderByImpl>> orderBy;
    for (const QString &order : orders) {
        // "-total" becomes a descending order by "total"; without the sign the order is ascending.
        // A field whose own name began with "-" could not be written this way.
        const bool descending = order.startsWith(QLatin1Char('-'));
        orderBy.append(std::make_shared<OrderByImpl>(descending ? order.mid(1) : order,
            descending ? Qelvo::TerrikRuntime::SortOrder::SortOrderDescending
                       : Qelvo::TerrikRuntime::SortOrder::SortOrderAscending));
    }
    impl->setOrderByFields(orderBy);
    impl->setWhereClause(where);
    return std::make_unique<QmlStatisticsQueryParameters>(impl, nullptr);
}

// A value as the peers print it, numbers to 10 significant digits so the two sides' last digits do not
// matter; null as nothing.
QString valueText(const QVariant &value)
{
    // A variant holding nullptr is tested for separately, as peerLineText makes its nulls that
    // way. A null and an empty text come out alike, which suits the peers' output, where the two
    // cannot be told apart.
    if (value.isNull() || value.userType() == QMetaType::Nullptr)
        return QString();
    bool number = false;
    // Going through text treats integers, reals and the peers' strings alike: 42 and "42.0" both
    // give "42". The deviation of 10 and 25, 10.6066017178 and further digits, gives
    // "10.60660172". A text that reads as a number is rewritten too, on both sides equally.
    const double d = value.toString().toDouble(&number);
    return number ? QString::number(d, 'g', 10) : value.toString();
}

// Puts one line of peer output through valueText field by field, so that it is rounded just as
// describe rounds the records. The line is split at every "|", so fixture texts must not contain
// that character.
QString peerLineText(const QString &line)
{
    QStringList fields = line.split(QLatin1Char('|'));
    for (QString &field : fields)
        field = valueText(field.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(field));
    return fields.join(QLatin1Char('|'));
}

// Each record as "group values|statistics", read through the wrappers by key in the given order.
QStringList describe(QmlStatisticsQueryResult *result, const QStringList &groupKeys, const QStringList &keys)
{
    QStringList lines;
    // The iterator and each record it hands out are wrappers that this function owns and deletes.
    std::unique_ptr<QmlStatisticRecordIterator> iterator(result->iterator());
    while (iterator->hasNext()) {
        std::unique_ptr<QmlStatisticRecord> record(iterator->next());
        QStringList fields;
        const QVariantMap group = record->group();
        const QVariantMap statistics = record->statistics();
        // Equal sizes here, together with the contains checks below, prove that the record has
        // exactly the expected keys; a surplus key would otherwise go unnoticed. On a mismatch the
        // one line returned names the actual keys, so the failed comparison shows them.
        if (group.size() != groupKeys.size() || statistics.size() != keys.size())
            return {
                QStringLiteral("keys: %1 / %2").arg(group.keys().join(','), statistics.keys().join(','))
            };
        for (const QString &key : groupKeys)
            fields.append(
                group.contains(key) ? valueText(group.value(key)) : QStringLiteral("<no %1>").arg(key));
        for (const QString &key : keys)
            fields.append(statistics.contains(key) ? valueText(statistics.value(key))
                                                   : QStringLiteral("<no %1>").arg(key));
        lines.append(fields.join(QLatin1Char('|')));
    }
    return lines;
}

// Runs one query to its end and tells the outcome as text: empty on success, "errored: " with the
// message on failure, "not started" if no task was made and "no end" after 20 seconds. Comparing
// with an empty string thus prints the reason when a test fails.
QString run(QmlFeatureTable *table, QmlStatisticsQueryParameters *p)
{
    const QString taskId = table->queryStatistics(p);
    if (taskId == QmlCancelable::invalidTaskId())
        return QStringLiteral("not started");
    // The status must already be InProgress when queryStatistics returns, or the end of an earlier
    // query would be taken for this one's. guardAndOwnCompletion checks that it is.
    if (!QTest::qWaitFor(
            [table]() { return table->queryStatisticsStatus() != TaskStatus::TaskStatusInProgress; }, 20000))
        return QStringLiteral("no end");
    if (table->queryStatisticsStatus() == TaskStatus::TaskStatusCompleted)
        return QString();
    // error() hands over a wrapper that the caller deletes. It may be null, hence the substitute
    // text.
    std::unique_ptr<QmlError> error(table->error());
    return QStringLiteral("errored: ") + (error ? error->message() : QStringLiteral("(no error)"));
}

// Creates an object from a QML body that can refer to the table by the name "table". Returns null
// after logging the component's errors if the body does not compile or cannot be created. The
// engine must outlive the object returned.
std::unique_ptr<QObject> qmlOver(QQmlEngine *engine, QmlFeatureTable *table, const QString &body,
    const QString &version = QStringLiteral("100.3"))
{
    // The test's unique pointer owns the table; with this mark the engine's garbage collector
    // leaves it alone. The context property has to be set before create(), because bindings in the
    // body read it at that point.
    QQmlEngine::setObjectOwnership(table, QQmlEngine::CppOwnership);
    engine->rootContext()->setContextProperty(QStringLiteral("table"), table);
    QQmlComponent component(engine);
    component.setData(
        ("import QtQml 2.15\nimport Qelvo.TerrikRuntime " + version + "\n" + body).toUtf8(), QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning() << component.errorString();
    return object;
}

} // namespace

// Qt Test calls a function ending in _data once to fill the table of rows, then the function of
// the same name for each row. Tests that query write a fixture of their own, so rows and tests can
// run singly or in any order.
class TestStatistics : public QObject
{
    Q_OBJECT

private slots:
    // Queued signals and QSignalSpy copy arguments through the meta-type system, which has to know
    // the shared pointer's type for that.
    void initTestCase() { qRegisterMetaType<std::shared_ptr<StatisticsQueryResultImpl>>(); }
    // Resetting on both sides keeps a test independent of its neighbours: cleanup also runs after
    // a failed check has left the test early, for instance while completions are still held.
    void init() { TestHooks::reset(); }
    void cleanup() { TestHooks::reset(); }

    void registration_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("source");
        // An empty error means that the source must create an object; otherwise creation must fail
        // with a message containing this text.
        QTest::addColumn<QString>("error");
        // The three result types can be named in QML but not instantiated there, since their
        // objects come out of a query.
        for (const char *name : { "StatisticsQueryResult", "StatisticRecordIterator", "StatisticRecord" })
            QTest::newRow(name)
                << "100.2" << QStringLiteral("%1 {}").arg(QLatin1String(name))
                << QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(name));
        QTest::newRow("definition") << "100.2"
                                    << "StatisticDefinition { onFieldName: \"pop\"; statisticType: "
                                       "Enums.StatisticTypeSum }"
                                    << QString();
        // The versions are tested from both sides: the definition type is there under 100.2 but
        // not under 100.1, and timeExtent is a property under 100.3 but not under 100.2.
        QTest::newRow("no definition under 100.1") << "100.1"
                                                   << "StatisticDefinition {}"
                                                   << "StatisticDefinition is not a type";
        QTest::newRow("time extent under 100.2") << "100.2"
                                                 << "StatisticsQueryParameters { timeExtent: null }"
                                                 << "timeExtent";
        QTest::newRow("time extent under 100.3")
            << "100.3"
            << "StatisticsQueryParameters { timeExtent: null }" << QString();
    }

    void registration()
    {
        QFETCH(QString, version);
        QFETCH(QString, source);
        QFETCH(QString, error);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            ("import QtQml 2.15\nimport Qelvo.TerrikRuntime " + version + "\n" + source).toUtf8(), QUrl());
        std::unique_ptr<QObject> object(component.create());
        if (error.isEmpty()) {
            QVERIFY2(object, qPrintable(component.errorString()));
            return;
        }
        QVERIFY(!object);
        // Only a part of the message is looked for, because the full string also carries the
        // position and the engine's own wording.
        QVERIFY2(component.errorString().contains(error), qPrintable(component.errorString()));
    }

    void matchesPeers_data()
    {
        QTest::addColumn<QStringList>("definitions");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("orders");
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("spatial");
        // The statistic keys in the order of the SQL's columns, after the group columns. The lines
        // are compared in sequence as well, so a case that can give several records also sets an
        // order, matched by an ORDER BY in its SQL.
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("sql");
        const QStringList all = { "sum:pop", "average:pop", "count:pop", "minimum:pop", "maximum:pop",
            "standarddeviation:pop", "variance:pop" };
        // The regions cover the edge cases: north has a null that sum, average and count pass over
        // (35, 17.5, 2), east has a single value, for which a sample deviation would divide by n -
        // 1 = 0, and the null region forms a group of its own.
        QTest::newRow("every statistic by region")
            << all << QStringList { "region" } << QStringList { "region" } << "" << false
            << QStringList { "sum_pop", "average_pop", "count_pop", "minimum_pop", "maximum_pop",
                   "standarddeviation_pop", "variance_pop" }
            << "spatialite"
            << "SELECT region, sum(pop), avg(pop), count(pop), min(pop), max(pop), stddev_samp(pop), "
               "var_samp(pop) FROM places GROUP BY region ORDER BY region;";
        QTest::newRow("reals, no grouping")
            << QStringList { "sum:area", "average:area", "standarddeviation:area:spread", "variance:area" }
            << QStringList() << QStringList() << "" << false
            << QStringList { "sum_area", "average_area", "spread", "variance_area" } << "spatialite"
            << "SELECT sum(area), avg(area), stddev_samp(area), var_samp(area) FROM places;";
        // The comment at the end of the clause must not swallow the grouping and ordering that
        // follow it in the statement. Totals are south 114, east 42 and north 35, an order that
        // differs from the alphabetical one, so sorting by region would be noticed.
        QTest::newRow("where clause, ordered by an alias descending")
            << QStringList { "sum:pop:total", "count:name" } << QStringList { "region" }
            << QStringList { "-total" } << "pop > 5 -- trailing comment" << false
            << QStringList { "total", "count_name" } << "sqlite3"
            << "SELECT region, sum(pop) AS total, count(name) FROM places WHERE pop > 5 GROUP BY region "
               "ORDER BY total DESC;";
        QTest::newRow("within a polygon")
            << QStringList { "count:pop", "sum:pop" } << QStringList { "region" } << QStringList { "region" }
            << "" << true << QStringList { "count_pop", "sum_pop" } << "sqlite3"
            << "SELECT region, count(pop), sum(pop) FROM places WHERE fid <= 4 GROUP BY region ORDER BY "
               "region;";
        // Without grouping, a query that matches no feature still gives one record: a count of 0
        // and nulls for the others, "0||" as text.
        QTest::newRow("no rows")
            << QStringList { "count:pop", "sum:pop", "standarddeviation:pop" } << QStringList()
            << QStringList() << "pop > 1000" << false
            << QStringList { "count_pop", "sum_pop", "standarddeviation_pop" } << "spatialite"
            << "SELECT count(pop), sum(pop), stddev_samp(pop) FROM places WHERE pop > 1000;";
        // "POP" differs from the column's name in case only: the field must be found, and the
        // record must use the key as requested, because describe looks for "POP". South has two
        // features with pop 7, so that group's minimum and maximum are "d" and "e".
        QTest::newRow("two groups, texts")
            << QStringList { "minimum:name", "maximum:name" } << QStringList { "region", "POP" }
            << QStringList { "region", "-pop" } << "" << false
            << QStringList { "minimum_name", "maximum_name" } << "sqlite3"
            << "SELECT region, pop, min(name), max(name) FROM places GROUP BY region, pop ORDER BY region "
               "ASC, "
               "pop DESC;";
    }

    void matchesPeers()
    {
        QFETCH(QStringList, definitions);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, orders);
        QFETCH(QString, where);
        QFETCH(bool, spatial);
        QFETCH(QStringList, keys);
        QFETCH(QString, program);
        QFETCH(QString, sql);
        // A machine without the peer skips the row, since there would be nothing to compare with.
        if (QStandardPaths::findExecutable(program).isEmpty())
            QSKIP(qPrintable(program + QStringLiteral(" is not installed")));
        QTemporaryDir dir;
        const QString path = writeFixture(dir);
        auto table = openTable(path);
        QVERIFY(waitLoaded(table.get()));
        auto p = parameters(definitions, groups, orders, where);
        if (spatial) {
            // The envelope from 0.5 to 4.5 holds the points 1 to 4 and none on its edge, which is
            // what "fid <= 4" says in the peer's SQL.
            p->rtStatisticsQueryParametersImpl()->setGeometry(
                std::make_shared<EnvelopeImpl>(0.5, 0.5, 4.5, 4.5, SpatialReferenceImpl::wgs84()));
        }
        QCOMPARE(run(table.get(), p.get()), QString());
        std::unique_ptr<QmlStatisticsQueryResult> result(table->queryStatisticsResult());
        QVERIFY(result);

        // A failure of the peer would also arrive here, as a line beginning with the program's
        // name, and make the comparison fail visibly.
        QStringList expected;
        for (const QString &line : peer(program, path, sql).split(QLatin1Char('\n')))
            expected.append(peerLineText(line));
        QCOMPARE(describe(result.get(), groups, keys), expected);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("definitions");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("orders");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("error");
        const QStringList sum = { "sum:pop" };
        const QStringList none;
        QTest::newRow("no definition") << none << none << none << ""
                                       << "at least one statistic definition";
        QTest::newRow("unknown field") << QStringList { "sum:nope" } << none << none << ""
                                       << "No field named nope for a statistic";
        QTest::newRow("text field summed") << QStringList { "sum:name" } << none << none << ""
                                           << "The sum of name cannot be computed: the field is not numeric";
        // A deviation needs numbers, so the geometry is refused for the same reason as a text.
        // Minimum and maximum also accept texts, which is why the next case expects a message
        // about geometries and blobs instead.
        QTest::newRow("deviation of the geometry")
            << QStringList { "standarddeviation:geom" } << none << none << ""
            << "the field is not numeric";
        QTest::newRow("maximum of the geometry") << QStringList { "maximum:geom" } << none << none << ""
                                                 << "the field holds geometries or blobs";
        QTest::newRow("unknown group") << sum << QStringList { "nope" } << none << ""
                                       << "No field named nope to group by";
        // Field names are compared without regard to case, so REGION repeats region; the message
        // quotes the second spelling.
        QTest::newRow("grouped twice") << sum << QStringList { "region", "REGION" } << none << ""
                                       << "The field REGION is grouped by twice";
        // pop exists but has no single value within a region, so it cannot order the records. The
        // next case, a name that is no field at all, gets a different message.
        QTest::newRow("ordered by an ungrouped field")
            << sum << QStringList { "region" } << QStringList { "pop" } << ""
            << "Cannot order by pop: it is neither a group-by field nor a statistic";
        QTest::newRow("ordered by an unknown name")
            << sum << QStringList { "region" } << QStringList { "nope" } << ""
            << "No field named nope to order by";
        // The first statistic has no alias and takes the default name sum_pop, which collides with
        // the second one's explicit alias.
        QTest::newRow("two of one name")
            << QStringList { "sum:pop", "count:pop:sum_pop" } << none << none << ""
            << "Two statistics are named sum_pop";
        // "not authorized" and "is prohibited" are SQLite's own words when an authorizer callback
        // denies a function or a column. These cases therefore need the clause to be compiled
        // under such a callback, and the error text to be passed on.
        QTest::newRow("where calls the core's aggregate")
            << sum << none << none << "qgv_var_samp(pop) IS NULL"
            << "not authorized";
        QTest::newRow("where calls an aggregate") << sum << none << none << "sum(pop) > 0"
                                                  << "not authorized";
        QTest::newRow("where reads another table")
            << sum << none << none << "pop IN (SELECT rootpage FROM sqlite_master)"
            << "is prohibited";
        // Set between parentheses, this clause would read "(pop > 0) GROUP BY (region)", which is
        // valid SQL but a different query. SQLite would not object, so the parentheses have to be
        // checked beforehand.
        QTest::newRow("where closes its parenthesis") << sum << none << none << "pop > 0) GROUP BY (region"
                                                      << "unbalanced parenthesis";
        QTest::newRow("unknown column in where") << sum << none << none << "nosuch > 1"
                                                 << "no such column";
    }

    void failures()
    {
        QFETCH(QStringList, definitions);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, orders);
        QFETCH(QString, where);
        QFETCH(QString, error);
        QTemporaryDir dir;
        auto table = openTable(writeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        // A good answer first: a failure does not leave it in place.
        auto good = parameters({ "count:pop" });
        QCOMPARE(run(table.get(), good.get()), QString());
        // The temporary unique pointer takes over the wrapper that the call returns and deletes it
        // once it has been tested.
        QVERIFY(std::unique_ptr<QmlStatisticsQueryResult>(table->queryStatisticsResult()));

        auto p = parameters(definitions, groups, orders, where);
        const QString outcome = run(table.get(), p.get());
        // The prefix matters as much as the message: it shows that a task was started and ended in
        // error, as opposed to "not started" or "no end".
        QVERIFY2(
            outcome.startsWith(QLatin1String("errored: ")) && outcome.contains(error), qPrintable(outcome));
        QVERIFY(!std::unique_ptr<QmlStatisticsQueryResult>(table->queryStatisticsResult()));
        // The table still answers.
        QCOMPARE(run(table.get(), good.get()), QString());
    }

    void unloadedTableAndNullParameters()
    {
        QTemporaryDir dir;
        auto table = openTable(writeFixture(dir));
        auto p = parameters({ "sum:pop" });
        // Both refusals come as a task that ends in error, not as an invalid task id. The null
        // parameters are tried after loading, so that the message about the table cannot hide the
        // one about them.
        QCOMPARE(run(table.get(), p.get()), QStringLiteral("errored: The table is not loaded"));
        QVERIFY(waitLoaded(table.get()));
        QCOMPARE(run(table.get(), nullptr), QStringLiteral("errored: No statistics query parameters"));
    }

    void guardAndOwnCompletion()
    {
        QTemporaryDir dir;
        auto table = openTable(writeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        QVERIFY(!table->queryStatisticsResult());
        auto p = parameters({ "sum:pop" }, { "region" });

        // With completions held, the query stays in progress for as long as the test needs, so the
        // checks below do not race against a fast answer.
        TestHooks::holdCompletions();
        QSignalSpy statuses(table.get(), &QmlFeatureTable::queryStatisticsStatusChanged);
        const QString first = table->queryStatistics(p.get());
        QVERIFY(first != QmlCancelable::invalidTaskId());
        QCOMPARE(table->queryStatisticsStatus(), TaskStatus::TaskStatusInProgress);
        QCOMPARE(statuses.count(), 1);
        // A second query during the first is refused with the invalid id. It must neither touch
        // the running one nor emit a status change, hence the count still at 1; only error() tells
        // the reason.
        QCOMPARE(table->queryStatistics(p.get()), QmlCancelable::invalidTaskId());
        QCOMPARE(statuses.count(), 1);
        std::unique_ptr<QmlError> error(table->error());
        QCOMPARE(error->message(),
            QStringLiteral("There is a query for statistics currently in progress.Please try again after the "
                           "current operation completes."));

        // The cancelled query's late answer neither ends the next one nor becomes its result.
        TestHooks::deliverCancelledCompletions(true);
        // Cancelling returns the status to Ready, not to an error, and the table takes a new query
        // at once although the first answer is still held.
        QVERIFY(table->cancelTask(first));
        QCOMPARE(table->queryStatisticsStatus(), TaskStatus::TaskStatusReady);
        auto other = parameters({ "count:pop" });
        const QString second = table->queryStatistics(other.get());
        QVERIFY(second != QmlCancelable::invalidTaskId());
        // The spy watches the core table because the wrapper is expected to show no reaction to
        // the late answer. The core's signal is then the evidence that it arrived, and the checks
        // after it mean something.
        QSignalSpy ends(table->rtFeatureTableImplSP().get(), &FeatureTableImpl::queryStatisticsCompleted);
        QVERIFY(TestHooks::releaseCompletion(QUuid(first)));
        QTRY_COMPARE(ends.count(), 1);
        QCOMPARE(table->queryStatisticsStatus(), TaskStatus::TaskStatusInProgress);
        QVERIFY(!table->queryStatisticsResult());

        QVERIFY(TestHooks::releaseCompletion(QUuid(second)));
        QTRY_COMPARE(table->queryStatisticsStatus(), TaskStatus::TaskStatusCompleted);
        std::unique_ptr<QmlStatisticsQueryResult> a(table->queryStatisticsResult());
        std::unique_ptr<QmlStatisticsQueryResult> b(table->queryStatisticsResult());
        // Each read of the result makes a new wrapper around the same core object, so either can
        // be deleted without harming the other.
        QVERIFY(a && b && a.get() != b.get());
        QCOMPARE(a->rtStatisticsQueryResultImplSP(), b->rtStatisticsQueryResultImplSP());
        // Nine features with one null pop count 8. The single ungrouped record also shows that the
        // result belongs to the second query, as the first asked for sums by region.
        QCOMPARE(describe(a.get(), {}, { "count_pop" }), QStringList { "8" });
    }

    void iterator()
    {
        const auto one = std::make_shared<StatisticRecordImpl>(
            QVariantMap { { "region", "north" } }, QVariantMap { { "sum_pop", 35 } });
        const auto two = std::make_shared<StatisticRecordImpl>(
            QVariantMap { { "region", "south" } }, QVariantMap { { "sum_pop", 114 } });
        auto impl = std::make_shared<StatisticRecordIteratorImpl>(
            QList<std::shared_ptr<StatisticRecordImpl>> { one, two });
        QmlStatisticRecordIterator iterator(impl, nullptr);
        // The list property's functions are called as the QML engine calls them, with the property
        // itself as first argument.
        auto records = iterator.statisticRecords();
        QCOMPARE(records.count(&records), 2);
        // An index past the end gives null. The record at index 1 is then read before next() is
        // called, and next() still returns the first record: access by index does not move the
        // iterator.
        QVERIFY(!records.at(&records, 2));
        std::unique_ptr<QmlStatisticRecord> last(records.at(&records, 1));
        QCOMPARE(last->group().value("region").toString(), QStringLiteral("south"));
        std::unique_ptr<QmlStatisticRecord> first(iterator.next());
        QCOMPARE(first->statistics().value("sum_pop").toInt(), 35);
        QVERIFY(std::unique_ptr<QmlStatisticRecord>(iterator.next()));
        QVERIFY(!iterator.hasNext());
        // At the end next() gives null and hasNext() stays false until reset() goes back to the
        // first record.
        QVERIFY(!iterator.next());
        iterator.reset();
        QVERIFY(iterator.hasNext());

        // A result without records lists none and gives no record.
        QmlStatisticRecordIterator empty(std::make_shared<StatisticRecordIteratorImpl>(), nullptr);
        auto none = empty.statisticRecords();
        QCOMPARE(none.count(&none), 0);
        QVERIFY(!empty.next());
    }

    void parameterSignals()
    {
        QmlStatisticsQueryParameters p;
        QSignalSpy where(&p, &QmlStatisticsQueryParameters::whereClauseChanged);
        p.setWhereClause(QStringLiteral("pop > 1"));
        // Setting an equal value emits nothing. The group names follow the same rule, with their
        // order counting as part of the value, so swapping two names is a change.
        p.setWhereClause(QStringLiteral("pop > 1"));
        QCOMPARE(where.count(), 1);

        QSignalSpy groups(&p, &QmlStatisticsQueryParameters::groupByFieldNamesChanged);
        p.setGroupByFieldNames({ "region", "name" });
        p.setGroupByFieldNames({ "region", "name" });
        QCOMPARE(groups.count(), 1);
        p.setGroupByFieldNames({ "name", "region" });
        QCOMPARE(groups.count(), 2);

        QSignalSpy geometry(&p, &QmlStatisticsQueryParameters::geometryChanged);
        auto polygon = std::make_unique<QmlEnvelope>(
            std::make_shared<EnvelopeImpl>(0, 0, 1, 1, SpatialReferenceImpl::wgs84()), nullptr);
        p.setGeometry(polygon.get());
        // Unlike the texts above, the geometry emits on every assignment, even of the same object.
        // The single signal after objectChanged shows that assigning twice does not leave two
        // connections; with two the count would be 4, not 3.
        p.setGeometry(polygon.get());
        QCOMPARE(geometry.count(), 2);
        // Changes of the geometry follow it until another value replaces it.
        emit polygon->objectChanged();
        QCOMPARE(geometry.count(), 3);
        p.setGeometry(nullptr);
        QCOMPARE(geometry.count(), 4);
        QVERIFY(!p.rtStatisticsQueryParametersImpl()->geometry());
        // The replaced geometry must be disconnected: a leftover handler would emit again and
        // could write the old geometry back into the core parameters, which the last check rules
        // out.
        emit polygon->objectChanged();
        QCOMPARE(geometry.count(), 4);
        QVERIFY(!p.rtStatisticsQueryParametersImpl()->geometry());

        QSignalSpy definitions(&p, &QmlStatisticsQueryParameters::statisticDefinitionsChanged);
        auto list = p.statisticDefinitions();
        // A null appended to the list is ignored without a signal; the order list below behaves
        // the same way.
        list.append(&list, nullptr);
        QCOMPARE(definitions.count(), 0);
        QmlStatisticDefinition definition;
        definition.setOnFieldName(QStringLiteral("pop"));
        list.append(&list, &definition);
        QCOMPARE(definitions.count(), 1);
        QCOMPARE(list.count(&list), 1);
        // Only the core object is kept: a later alias reaches the query.
        definition.setOutputAlias(QStringLiteral("people"));
        QCOMPARE(p.rtStatisticsQueryParametersImpl()->statisticDefinitions().value(0)->resultName(),
            QStringLiteral("people"));
        list.clear(&list);
        QCOMPARE(definitions.count(), 2);
        QVERIFY(p.rtStatisticsQueryParametersImpl()->statisticDefinitions().isEmpty());

        QSignalSpy orders(&p, &QmlStatisticsQueryParameters::orderByFieldsChanged);
        auto orderList = p.orderByFields();
        QmlOrderBy orderBy;
        orderList.append(&orderList, &orderBy);
        orderList.append(&orderList, nullptr);
        QCOMPARE(orders.count(), 1);
        QCOMPARE(p.rtStatisticsQueryParametersImpl()->orderByFields().size(), 1);
    }

    void declaredInQml()
    {
        QTemporaryDir dir;
        auto table = openTable(writeFixture(dir));
        QVERIFY(waitLoaded(table.get()));
        // Declared after the table, the engine and the object made from it are destroyed first, so
        // the QML code never outlives the table it refers to.
        QQmlEngine engine;
        // The definitions and the polygon are plain children, which the parameters have to sort by
        // type. start() sets an alias after construction, so the key "people" appears only if the
        // query reads the definition's current state. The watcher ignores every status but
        // Completed, and ends counts completions.
        auto object = qmlOver(&engine, table.get(),
            "QtObject {\n"
            "    property int ends: 0\n"
            "    property var records: []\n"
            "    property StatisticsQueryParameters parameters: StatisticsQueryParameters {\n"
            "        groupByFieldNames: [\"region\"]\n"
            "        StatisticDefinition { id: total; onFieldName: \"pop\"; statisticType: "
            "Enums.StatisticTypeSum }\n"
            "        StatisticDefinition { onFieldName: \"name\"; statisticType: Enums.StatisticTypeCount; "
            "outputAlias: \"names\" }\n"
            "        Polygon { json: {\"type\": \"polygon\", \"parts\": [[[0.5, 0.5], [0.5, 6.5], [6.5, "
            "6.5], "
            "[6.5, 0.5]]], \"spatialReference\": {\"wkid\": 4326}} }\n"
            "    }\n"
            "    function start() { total.outputAlias = \"people\"; return table.queryStatistics(parameters) "
            "}\n"
            "    property Connections watch: Connections {\n"
            "        target: table\n"
            "        function onQueryStatisticsStatusChanged() {\n"
            "            if (table.queryStatisticsStatus !== Enums.TaskStatusCompleted) return\n"
            "            const lines = []\n"
            "            const iterator = table.queryStatisticsResult.iterator\n"
            "            for (let i = 0; i < iterator.statisticRecords.length; ++i) {\n"
            "                const record = iterator.statisticRecords[i]\n"
            "                lines.push(record.group.region + \"|\" + record.statistics.people + \"|\"\n"
            "                           + record.statistics.names)\n"
            "            }\n"
            "            records = lines\n"
            "            ++ends\n"
            "        }\n"
            "    }\n"
            "}");
        QVERIFY(object);
        auto *p = qvariant_cast<QmlStatisticsQueryParameters *>(object->property("parameters"));
        QVERIFY(p);
        QCOMPARE(p->rtStatisticsQueryParametersImpl()->statisticDefinitions().size(), 2);
        // The polygon child must have become the core geometry, though no property was assigned.
        // The list of children still holds all three objects, the two definitions and the polygon.
        QVERIFY(std::dynamic_pointer_cast<PolygonImpl>(p->rtStatisticsQueryParametersImpl()->geometry()));
        auto objects = p->objects();
        QCOMPARE(objects.count(&objects), 3);

        QVariant taskId;
        // A QML function returns its value as a QVariant, so that is the type the return argument
        // must have.
        QVERIFY(QMetaObject::invokeMethod(object.get(), "start", Q_RETURN_ARG(QVariant, taskId)));
        QVERIFY(taskId.toString() != QmlCancelable::invalidTaskId());
        QTRY_COMPARE_WITH_TIMEOUT(object->property("ends").toInt(), 1, 20000);
        // Features 1 to 6 only: north 10, 25, null; south 7, 7, 100.
        QStringList lines = object->property("records").toStringList();
        // The parameters set no order, so the sequence of the records is not fixed and the lines
        // are sorted first. North reads "35|3" because its feature without pop still has a name:
        // the sum passes over the null while the count of names includes that feature.
        lines.sort();
        QCOMPARE(lines, QStringList({ "north|35|3", "south|114|3" }));
    }
};

// The macro supplies main() and the application object whose event loop the waits depend on. As
// the class with Q_OBJECT is declared in a source file, its moc output has to be included after
// it.
QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
