/*
 * Tests how constraints stored in a GeoPackage come out as field domains in the QML classes. A
 * fixture is built with the sqlite3 tool, opened as a feature table and loaded, and then its
 * fields are asked for their domains. The coded values are compared with fixed text and, where
 * ogrinfo is installed, with what that tool reads from the same file. Two smaller tests check that
 * the domain types can't be created from QML and that the factory gives null for input it has no
 * wrapper for.
 */
#include "DomainImpl.h"
#include "FeatureTableImpl.h"
#include "QmlCodedValue.h"
#include "QmlCodedValueDomain.h"
#include "QmlDomainFactory.h"
#include "QmlFeatureTable.h"
#include "QmlField.h"
#include "QmlRangeDomain.h"
#include "TestFactory.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace QGVImpl;

namespace {

// "pipes" with three constrained columns of the GeoPackage schema extension: material (enum, titled),
// diameter (range) and label (glob).
QString writeFixture(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("pipes.gpkg"));
    // The codes 1, 2 and 7 have a gap, so a code confused with its list position would show up.
    // The range row runs from 0.05, inclusive, to 2.5, exclusive. Only material has a title, which
    // lets the test see both forms of a field's alias.
    const QString sql = QStringLiteral(
        "CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id INTEGER PRIMARY KEY, organization "
        "TEXT NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT NOT NULL, description "
        "TEXT);"
        "INSERT INTO gpkg_spatial_ref_sys VALUES ('WGS 84', 4326, 'EPSG', 4326, 'GEOGCS[\"WGS "
        "84\",DATUM[\"WGS_1984\","
        "SPHEROID[\"WGS "
        "84\",6378137,298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]', "
        "NULL);"
        "CREATE TABLE gpkg_contents (table_name TEXT PRIMARY KEY, data_type TEXT NOT NULL, identifier TEXT, "
        "description TEXT DEFAULT '', last_change DATETIME NOT NULL DEFAULT "
        "(strftime('%Y-%m-%dT%H:%M:%fZ','now')), min_x DOUBLE, min_y DOUBLE, max_x DOUBLE, max_y DOUBLE, "
        "srs_id "
        "INTEGER);"
        "INSERT INTO gpkg_contents (table_name, data_type, identifier, srs_id) VALUES ('pipes', 'features', "
        "'pipes', 4326);"
        "CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL, "
        "geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT NOT NULL, "
        "PRIMARY KEY (table_name, column_name));"
        "INSERT INTO gpkg_geometry_columns VALUES ('pipes', 'geom', 'POINT', 4326, 0, 0);"
        "CREATE TABLE pipes (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom POINT, material INTEGER, diameter "
        "REAL, "
        "label TEXT);"
        "CREATE TABLE gpkg_data_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL, name TEXT, "
        "title "
        "TEXT, description TEXT, mime_type TEXT, constraint_name TEXT, PRIMARY KEY (table_name, "
        "column_name));"
        "CREATE TABLE gpkg_data_column_constraints (constraint_name TEXT NOT NULL, constraint_type TEXT NOT "
        "NULL, "
        "value TEXT, min NUMERIC, min_is_inclusive BOOLEAN, max NUMERIC, max_is_inclusive BOOLEAN, "
        "description "
        "TEXT, CONSTRAINT gdcc_ntv UNIQUE (constraint_name, constraint_type, value));"
        "INSERT INTO gpkg_data_columns VALUES ('pipes', 'material', 'material', 'Pipe material', NULL, NULL, "
        "'materials');"
        "INSERT INTO gpkg_data_columns VALUES ('pipes', 'diameter', 'diameter', NULL, NULL, NULL, "
        "'diameters');"
        "INSERT INTO gpkg_data_columns VALUES ('pipes', 'label', 'label', NULL, NULL, NULL, 'labels');"
        "INSERT INTO gpkg_data_column_constraints VALUES ('materials', 'enum', '1', NULL, NULL, NULL, NULL, "
        "'Cast iron');"
        "INSERT INTO gpkg_data_column_constraints VALUES ('materials', 'enum', '2', NULL, NULL, NULL, NULL, "
        "'Steel');"
        "INSERT INTO gpkg_data_column_constraints VALUES ('materials', 'enum', '7', NULL, NULL, NULL, NULL, "
        "'PVC');"
        "INSERT INTO gpkg_data_column_constraints VALUES ('diameters', 'range', NULL, 0.05, 1, 2.5, 0, "
        "'Diameters in metres');"
        "INSERT INTO gpkg_data_column_constraints VALUES ('labels', 'glob', 'P-*', NULL, NULL, NULL, NULL, "
        "NULL);"
        "CREATE TABLE gpkg_extensions (table_name TEXT, column_name TEXT, extension_name TEXT NOT NULL, "
        "definition TEXT NOT NULL, scope TEXT NOT NULL);"
        "INSERT INTO gpkg_extensions VALUES ('gpkg_data_columns', NULL, 'gpkg_schema', "
        "'http://www.geopackage.org/spec121/#extension_schema', 'read-write');"
        "INSERT INTO gpkg_extensions VALUES ('gpkg_data_column_constraints', NULL, 'gpkg_schema', "
        "'http://www.geopackage.org/spec121/#extension_schema', 'read-write');"
        "PRAGMA application_id = 1196444487; PRAGMA user_version = 10300;");
    QProcess process;
    // The script is one argument after the database path, so sqlite3 runs it and exits. QProcess
    // uses no shell, so the quotes in the SQL need no further escaping.
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path, sql });
    // A missing sqlite3 ends here too, since waitForFinished returns false for a process that
    // never started. The caller turns the empty path into a test failure.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return path;
}

// ogrinfo's coded values of a domain, "code: name" a line.
QStringList ogrinfoCodedValues(const QString &path, const QString &domain)
{
    QProcess process;
    process.start(QStringLiteral("ogrinfo"), { QStringLiteral("-fielddomain"), domain, path });
    // An empty list stands for a tool that didn't start or took over 60 seconds, and it can't
    // equal the three expected values.
    if (!process.waitForFinished(60000))
        return {};
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    QStringList values;
    bool coded = false;
    for (const QString &line : lines) {
        if (line.trimmed() == QLatin1String("Coded values:")) {
            coded = true;
            continue;
        }
        // After the heading, lines indented by four spaces are values and the first other line
        // ends the block. So "    1: Cast iron" is kept as "1: Cast iron".
        if (coded && line.startsWith(QLatin1String("    ")))
            values.append(line.trimmed());
        else if (coded)
            break;
    }
    return values;
}

} // namespace

class TestFieldDomains : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with registration by name and runs that test once for each row.
    void registration_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name :
            { "Domain", "CodedValueDomain", "RangeDomain", "InheritedDomain", "CodedValue" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void registration()
    {
        QFETCH(QString, name);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            ("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\n" + name + " {}").toUtf8(), QUrl());
        // create() leaves ownership with the caller, so an object made by mistake is still
        // deleted.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(!object);
        // The text is checked as well, because a missing module or a misspelled type would also
        // give no object.
        QVERIFY2(
            component.errorString().contains(QStringLiteral("The Terrik type %1 is not creatable").arg(name)),
            qPrintable(component.errorString()));
    }

    void geoPackageDomains()
    {
        // Declared before the table, so the table is destroyed first and the directory with its
        // file is removed after it.
        QTemporaryDir dir;
        const QString path = writeFixture(dir);
        QVERIFY(!path.isEmpty());
        QmlFeatureTable table(TestFactory::openFeatureTable(path, QStringLiteral("pipes")), nullptr);
        table.load();
        // Runs the event loop while it polls, so a load that finishes later can still report its
        // status.
        QTRY_COMPARE_WITH_TIMEOUT(table.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);

        std::unique_ptr<QmlField> material(table.field(QStringLiteral("material")));
        // The alias comes from the title column of gpkg_data_columns.
        QCOMPARE(material->alias(), QStringLiteral("Pipe material"));
        std::unique_ptr<QmlDomain> domain(material->domain());
        // The cast borrows the pointer; domain stays the owner and has to outlive coded.
        auto *coded = qobject_cast<QmlCodedValueDomain *>(domain.get());
        QVERIFY(coded);
        QCOMPARE(coded->name(), QStringLiteral("materials"));
        QCOMPARE(coded->domainType(), QmlEnums::DomainType::DomainTypeCodedValueDomain);
        // The list functions take the address of the property, so it has to be a named local.
        auto values = coded->codedValues();
        QCOMPARE(values.count(&values), 3);
        // Three values have the indexes 0 to 2, so 3 is the first one out of range.
        QVERIFY(!values.at(&values, 3));
        std::unique_ptr<QmlCodedValue> first(values.at(&values, 0));
        std::unique_ptr<QmlCodedValue> again(values.at(&values, 0));
        // Both wrappers are still alive, so their addresses can't match through reuse of freed
        // memory.
        QVERIFY(first.get() != again.get());
        // Codes in the field's type.
        QCOMPARE(first->code().userType(), int(QMetaType::Int));
        QStringList ours;
        for (int i = 0; i < values.count(&values); ++i) {
            std::unique_ptr<QmlCodedValue> value(values.at(&values, i));
            // Builds the same "code: name" form that ogrinfoCodedValues returns, so the two lists
            // compare directly.
            ours.append(value->code().toString() + QStringLiteral(": ") + value->name());
        }
        QCOMPARE(ours, QStringList({ "1: Cast iron", "2: Steel", "7: PVC" }));

        std::unique_ptr<QmlField> diameter(table.field(QStringLiteral("diameter")));
        // The title is NULL for this column, so the alias falls back to the column name.
        QCOMPARE(diameter->alias(), QStringLiteral("diameter"));
        std::unique_ptr<QmlDomain> rangeDomain(diameter->domain());
        auto *range = qobject_cast<QmlRangeDomain *>(rangeDomain.get());
        QVERIFY(range);
        QCOMPARE(range->minValue().toDouble(), 0.05);
        QCOMPARE(range->maxValue().toDouble(), 2.5);
        // A glob constraint is no domain; each read of a domain is a new object.
        QVERIFY(!std::unique_ptr<QmlDomain>(
            std::unique_ptr<QmlField>(table.field(QStringLiteral("label")))->domain()));
        // rangeDomain is still held, so the new object can't have been given its address.
        QVERIFY(std::unique_ptr<QmlDomain>(diameter->domain()).get() != rangeDomain.get());

        // QSKIP leaves the function, so this comes after the checks that need no ogrinfo.
        if (QStandardPaths::findExecutable(QStringLiteral("ogrinfo")).isEmpty())
            QSKIP("ogrinfo (gdal-bin) is not installed");
        QCOMPARE(ours, ogrinfoCodedValues(path, QStringLiteral("materials")));
    }

    void factory()
    {
        QVERIFY(!QmlDomainFactory::create(nullptr));
        // A plain DomainImpl is neither a coded value nor a range domain, and the factory answers
        // null instead of a generic wrapper.
        QVERIFY(!QmlDomainFactory::create(std::make_shared<DomainImpl>(QStringLiteral("unknown kind"))));
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestFieldDomains)
#include "tst_fielddomains.moc"
