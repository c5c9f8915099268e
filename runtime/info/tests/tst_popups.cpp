/*
 * Runs popups, their definitions, their script expressions and the editing manager against a
 * one-row GeoPackage, first through the C++ classes and then through QML. The database is built
 * with the sqlite3 command line tool, so that program must be on the path. initTestCase() loads
 * the table and fetches the single feature, which the later tests share. Qt Test runs the slots in
 * the order they are declared, and that order matters: editing() renames Alpha to Beta and
 * geometryBuilder() stores a point, so tests that expect Alpha or 1.500 have to come earlier. The
 * expected texts use German separators and month names.
 */
#include "AttributeListImpl.h"
#include "ErrorImpl.h"
#include "FeatureImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureTableImpl.h"
#include "PointImpl.h"
#include "PopupDefinitionImpl.h"
#include "PopupFieldImpl.h"
#include "PopupImpl.h"
#include "PopupManagerImpl.h"
#include "QmlError.h"
#include "QmlGeoElement.h"
#include "QmlObject.h"
#include "QmlPopupAttributeListModel.h"
#include "QmlPopupField.h"
#include "QueryParametersImpl.h"
#include "TestFactory.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace QGVImpl;

namespace {

// "towns": NAME TEXT(10) NOT NULL, pop INTEGER ranged 0 to 100000, area REAL, kind INTEGER coded (1 Town,
// 2 City), founded DATETIME; one row, Alpha.
QString writeTowns(const QTemporaryDir &dir)
{
    // The file lives inside the temporary directory, so it disappears with the QTemporaryDir
    // passed in; the returned path must not outlive that object.
    const QString path = dir.filePath(QStringLiteral("towns.gpkg"));
    // The INSERT into towns leaves geom out, so Alpha starts without a geometry, which
    // geometryBuilder() depends on. gpkg_data_columns ties pop and kind to named constraints:
    // 'pops' yields the text "between 0 and 100.000" and the refusal of 200000, 'kinds' turns 1
    // into Town and refuses 3. The title 'Population' becomes the label of pop. Changing a value
    // here changes expected texts throughout the tests.
    const QString sql = QStringLiteral(
        "CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id INTEGER PRIMARY KEY, organization "
        "TEXT NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT NOT NULL, description "
        "TEXT);"
        "INSERT INTO gpkg_spatial_ref_sys VALUES ('WGS 84', 4326, 'EPSG', 4326, 'GEOGCS[\"WGS 84\",DATUM["
        "\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\","
        "0.0174532925199433]]', NULL);"
        "CREATE TABLE gpkg_contents (table_name TEXT PRIMARY KEY, data_type TEXT NOT NULL, identifier TEXT, "
        "description TEXT DEFAULT '', last_change DATETIME NOT NULL DEFAULT "
        "(strftime('%Y-%m-%dT%H:%M:%fZ','now')), min_x DOUBLE, min_y DOUBLE, max_x DOUBLE, max_y DOUBLE, "
        "srs_id INTEGER);"
        "INSERT INTO gpkg_contents (table_name, data_type, identifier, srs_id) VALUES ('towns', 'features', "
        "'towns', 4326);"
        "CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL, "
        "geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT NOT NULL, "
        "PRIMARY KEY (table_name, column_name));"
        "INSERT INTO gpkg_geometry_columns VALUES ('towns', 'geom', 'POINT', 4326, 0, 0);"
        "CREATE TABLE towns (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom POINT, NAME TEXT(10) NOT NULL, "
        "pop INTEGER, area REAL, kind INTEGER, founded DATETIME);"
        "INSERT INTO towns (NAME, pop, area, kind, founded) VALUES ('Alpha', 1500, 1234567.891, 1, "
        "'2020-05-01T10:00:00Z');"
        "CREATE TABLE gpkg_data_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL, name TEXT, "
        "title TEXT, description TEXT, mime_type TEXT, constraint_name TEXT, PRIMARY KEY (table_name, "
        "column_name));"
        "CREATE TABLE gpkg_data_column_constraints (constraint_name TEXT NOT NULL, constraint_type TEXT NOT "
        "NULL, value TEXT, min NUMERIC, min_is_inclusive BOOLEAN, max NUMERIC, max_is_inclusive BOOLEAN, "
        "description TEXT, CONSTRAINT gdcc_ntv UNIQUE (constraint_name, constraint_type, value));"
        "INSERT INTO gpkg_data_columns VALUES ('towns', 'pop', 'pop', 'Population', NULL, NULL, 'pops');"
        "INSERT INTO gpkg_data_columns VALUES ('towns', 'kind', 'kind', NULL, NULL, NULL, 'kinds');"
        "INSERT INTO gpkg_data_column_constraints VALUES ('pops', 'range', NULL, 0, 1, 100000, 1, NULL);"
        "INSERT INTO gpkg_data_column_constraints VALUES ('kinds', 'enum', '1', NULL, NULL, NULL, NULL, "
        "'Town');"
        "INSERT INTO gpkg_data_column_constraints VALUES ('kinds', 'enum', '2', NULL, NULL, NULL, NULL, "
        "'City');"
        "CREATE TABLE gpkg_extensions (table_name TEXT, column_name TEXT, extension_name TEXT NOT NULL, "
        "definition TEXT NOT NULL, scope TEXT NOT NULL);"
        "INSERT INTO gpkg_extensions VALUES ('gpkg_data_columns', NULL, 'gpkg_schema', "
        "'http://www.geopackage.org/spec121/#extension_schema', 'read-write');"
        "INSERT INTO gpkg_extensions VALUES ('gpkg_data_column_constraints', NULL, 'gpkg_schema', "
        "'http://www.geopackage.org/spec121/#extension_schema', 'read-write');"
        "PRAGMA application_id = 1196444487; PRAGMA user_version = 10300;");
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path, sql });
    // waitForFinished() also returns false when sqlite3 could not be started, and the exit code
    // means something once the process has ended, hence this order. The null string is what
    // initTestCase() checks for.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return path;
}

// Reads one value with a separate sqlite3 process, so a test sees what has reached the file and
// not what the feature holds in memory. Trimming removes the newline the tool prints. If the tool
// cannot run, the result is empty and the caller's comparison fails.
QString sqliteValue(const QString &path, const QString &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path, sql });
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Builds a field on its own, outside a definition. With the default arguments it gets no format
// object at all, which is a different case from a format holding default values: "area" without a
// format shows 1.234.567,891, while 2 decimals show 1.234.567,89.
std::shared_ptr<PopupFieldImpl> popupField(
    const QString &name, int decimals = -1, int dateFormat = -1, bool grouped = true)
{
    auto field = std::make_shared<PopupFieldImpl>();
    field->setFieldName(name);
    if (decimals >= 0 || dateFormat >= 0 || !grouped) {
        auto format = std::make_shared<PopupFieldFormatImpl>();
        // A date row passes decimals as -1, which is raised to 0 here so that the format never
        // receives a negative number of places. The date format is handed on unchanged, so -1
        // stays the value for "none".
        format->setDecimalPlaces(qMax(decimals, 0));
        format->setPopupDateFormat(dateFormat);
        format->setUseThousandsSeparator(grouped);
        field->setFormat(format);
    }
    return field;
}

} // namespace

// Holds the fixture that the slots share. Qt Test finds the slots through the meta-object, and a
// slot whose name ends in _data supplies the rows for the slot of the same name without that
// ending.
class TestPopups : public QObject
{
    Q_OBJECT

private:
    // Declared first and therefore destroyed last: the feature and the table below drop their
    // references before the directory with the database is removed.
    QTemporaryDir m_dir;
    QString m_path;
    std::shared_ptr<FeatureTableImpl> m_table;
    // One object for the whole run. Managers write accepted edits into it, so a test that starts
    // an edit and does not want to affect later ones has to cancel it, as qmlManager() does.
    std::shared_ptr<FeatureImpl> m_feature;

    // Wraps the shared feature in a new popup. Passing no definition is a case of its own: the
    // popup then supplies one derived from the feature's table, which derivedDefinition() checks.
    std::shared_ptr<PopupImpl> newPopup(const std::shared_ptr<PopupDefinitionImpl> &definition = nullptr)
    {
        auto popup = std::make_shared<PopupImpl>();
        popup->setGeoElement(m_feature);
        popup->setPopupDefinition(definition);
        return popup;
    }

    // Takes the table's own definition and adds one expression named x. Scripts are then reached
    // as "expression:x", both as a field name and inside a template. The rows below use return
    // type 0 where they expect text and 1 where they expect a number.
    std::shared_ptr<PopupDefinitionImpl> withExpression(const QString &script, int returnType)
    {
        auto definition = PopupDefinitionImpl::fromTable(*m_table);
        auto expression = std::make_shared<PopupExpressionImpl>();
        expression->setName(QStringLiteral("x"));
        expression->setExpression(script);
        expression->setReturnType(returnType);
        definition->appendExpression(expression);
        return definition;
    }

    // Puts two import lines before the body, so line numbers in a QML error are two higher than in
    // the body. Context properties the body uses must be set beforehand, because its bindings are
    // evaluated during create(). The caller owns the result and must delete it before the engine;
    // null means the body did not compile or could not be created, and the reason is logged.
    QObject *createQml(QQmlEngine &engine, const QByteArray &body, const QString &version = "100.3")
    {
        QQmlComponent component(&engine);
        component.setData(
            "import QtQml 2.15\nimport Qelvo.TerrikRuntime " + version.toUtf8() + "\n" + body, QUrl());
        QObject *object = component.create();
        if (!object)
            qWarning() << component.errorString();
        return object;
    }

private slots:
    void initTestCase()
    {
        m_path = writeTowns(m_dir);
        QVERIFY(!m_path.isEmpty());
        m_table = TestFactory::openFeatureTable(m_path, QStringLiteral("towns"));
        m_table->load();
        // Loading finishes through the event loop, so the status is polled for up to ten seconds
        // instead of being read once.
        QTRY_COMPARE_WITH_TIMEOUT(
            m_table->loadStatus(), Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded, 10000);
        // QSignalSpy stores signal arguments as QVariant, so this type has to be registered before
        // the spies in later tests record error signals.
        qRegisterMetaType<std::shared_ptr<ErrorImpl>>();
        std::shared_ptr<FeatureQueryResultImpl> result;
        connect(m_table.get(), &FeatureTableImpl::queryFeaturesCompleted, this,
            [&result](
                const QUuid &, const std::shared_ptr<FeatureQueryResultImpl> &answer) { result = answer; });
        // The parameters are left at their defaults, so no condition is set and the answer should
        // hold the whole table. With one row written, a size other than 1 means that the file or
        // the query is not what the later tests assume.
        m_table->queryFeatures(std::make_shared<QueryParametersImpl>());
        QTRY_VERIFY_WITH_TIMEOUT(result, 10000);
        const auto features = result->iterator()->features();
        QCOMPARE(features.size(), 1);
        m_feature = features.first();
    }

    // Shows what a popup gets when nobody gives it a definition: one field per non-geometry column
    // in table order, labelled with the column's title if there is one and otherwise with its
    // name.
    void derivedDefinition()
    {
        const auto definition = newPopup()->popupDefinition();
        QVERIFY(definition);
        QStringList names;
        for (const auto &field : definition->fields())
            names << field->fieldName() + QLatin1Char('=') + field->label();
        // The geometry is left out; the alias labels pop.
        QCOMPARE(names,
            QStringList(
                { "fid=fid", "NAME=NAME", "pop=Population", "area=area", "kind=kind", "founded=founded" }));
        // The derived title is a template and not a finished text. The popup fills it from the
        // feature, so "{NAME}" becomes "Alpha" two checks further down.
        QCOMPARE(definition->title(), QStringLiteral("{NAME}"));
        QVERIFY(
            definition->editingAllowed() && definition->deleteAllowed() && definition->editGeometryAllowed());
        QCOMPARE(newPopup()->title(), QStringLiteral("Alpha"));

        // A new definition allows nothing.
        PopupDefinitionImpl blank;
        // Contrast with the derived definition above, which permits editing: an empty definition
        // starts with these flags off, and the QML tests rely on that when they assign false to
        // deleteAllowed and expect no change signal.
        QVERIFY(!blank.editingAllowed() && !blank.deleteAllowed() && !blank.editGeometryAllowed()
            && !blank.showAttachments() && !blank.showEditSummary() && !blank.showRelatedRecords());
    }

    // In the two number columns -1 means "not given". A row with -1, -1 and true therefore goes
    // through popupField() without creating a format.
    void formattedValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("dateFormat");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("expected");
        // The stored 1234567.891 is rounded to two places and grouped by three digits:
        // 1.234.567,89. The next row switches grouping off and keeps the comma, so the separator
        // flag does not touch the decimal sign.
        QTest::newRow("real, 2 decimals") << "area" << 2 << -1 << true << "1.234.567,89";
        QTest::newRow("real, no separator") << "area" << 2 << -1 << false << "1234567,89";
        QTest::newRow("real without format") << "area" << -1 << -1 << true << "1.234.567,891";
        QTest::newRow("integer") << "pop" << -1 << -1 << true << "1.500";
        // A coded value shows its description: the row stores 1 and the popup shows Town.
        QTest::newRow("coded") << "kind" << -1 << -1 << true << "Town";
        // The column is NAME, so this row also shows that field names are matched without regard
        // to case.
        QTest::newRow("text") << "name" << -1 << -1 << true << "Alpha";
        // The stored 2020-05-01T10:00:00Z comes out with the day before the month, 1/5/2020, and
        // with the hour still at 10.
        QTest::newRow("short date, 24 h") << "founded" << -1 << 9 << true << "1/5/2020 10:00";
        QTest::newRow("long month year") << "founded" << -1 << 3 << true << "Mai 2020";
        QTest::newRow("year") << "founded" << -1 << 15 << true << "2020";
        // The AM marker stays as it is although the month name two rows up is German.
        QTest::newRow("12 h in German") << "founded" << -1 << 8 << true << "1/5/2020 10:00 AM";
        // A name the feature does not have gives an empty text, not an error text.
        QTest::newRow("unknown field") << "nope" << -1 << -1 << true << "";
    }

    // The field is a temporary passed as a raw pointer. It lives until the end of the full
    // expression, which covers the call.
    void formattedValues()
    {
        QFETCH(QString, field);
        QFETCH(int, decimals);
        QFETCH(int, dateFormat);
        QFETCH(bool, grouped);
        QFETCH(QString, expected);
        QCOMPARE(
            newPopup()->formattedValue(popupField(field, decimals, dateFormat, grouped).get()), expected);
    }

    // Covers two ways a value can be absent. A null attribute formats as an empty text, while a
    // placeholder with an unknown name is left in the template as written. So "{nope}" survives,
    // and a single "{" without a closing brace is copied through.
    void nullAndSubstitute()
    {
        // A newly created feature is used here so that setting pop to null does not touch the
        // shared one, whose 1500 is read a few lines below.
        auto element = m_table->createFeature();
        element->attributes()->replaceAttribute(QStringLiteral("pop"), QVariant());
        auto popup = std::make_shared<PopupImpl>();
        popup->setGeoElement(element);
        QCOMPARE(popup->formattedValue(popupField(QStringLiteral("pop")).get()), QString());
        QCOMPARE(newPopup()->substitute(QStringLiteral("{NAME} has {pop}, {nope}")),
            QStringLiteral("Alpha has 1.500, {nope}"));
        QCOMPARE(newPopup()->substitute(QStringLiteral("{name}{")), QStringLiteral("Alpha{"));
    }

    // An empty reason means that no error may be reported; otherwise it is a part of the message
    // that must appear. An empty expected text alone does not imply an error: "declarations only"
    // yields undefined, which is shown as nothing.
    void expressions_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("returnType");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("reason");
        // 1500 * 2 is 3000, and a numeric result is grouped like a field value, hence "3.000". The
        // same rule turns the year 2020 into "2.020" in the date row.
        QTest::newRow("number, grouped") << "feature.pop * 2" << 1 << "3.000"
                                         << "";
        QTest::newRow("text") << "feature.NAME + '!'" << 0 << "Alpha!"
                              << "";
        // typeof on a name that does not exist gives "undefined" instead of throwing, so four
        // missing host objects produce the word four times.
        QTest::newRow("no host objects")
            << "typeof Qt + typeof console + typeof XMLHttpRequest + typeof setTimeout" << 0
            << "undefinedundefinedundefinedundefined"
            << "";
        QTest::newRow("date as Date") << "feature.founded.getUTCFullYear()" << 1 << "2.020"
                                      << "";
        // In strict mode, assigning to an undeclared name throws. The next row relies on this mode
        // too: writing to a read-only property would otherwise be ignored silently and the script
        // would return 1500.
        QTest::newRow("strict") << "undeclared = 1" << 0 << ""
                                << "ReferenceError";
        QTest::newRow("read-only feature") << "feature.pop = 7; feature.pop" << 1 << ""
                                           << "TypeError";
        QTest::newRow("declarations only") << "var a = 1;" << 0 << ""
                                           << "";
        QTest::newRow("does not parse") << "feature.pop +" << 0 << ""
                                        << "SyntaxError";
        QTest::newRow("throws") << "throw new Error('boom')" << 0 << ""
                                << "boom";
        // A result has to be a plain value. Objects, arrays and functions are each refused with a
        // message containing "object", instead of being turned into text such as "[object
        // Object]".
        QTest::newRow("object") << "({ a: 1 })" << 0 << ""
                                << "object";
        QTest::newRow("array") << "[1, 2]" << 0 << ""
                               << "object";
        QTest::newRow("function") << "(function () {})" << 0 << ""
                                  << "object";
        // With return type 1 a text that is not numeric is an error, not zero and not an empty
        // success.
        QTest::newRow("no number") << "'ten'" << 1 << ""
                                   << "no number";

        // Texts the built-in functions make in one call are bounded; the process lives.
        const QString tooLong = QStringLiteral("RangeError: String longer than 4194304 characters");
        QTest::newRow("repeat, 2^30") << "'x'.repeat(1 << 30)" << 0 << "" << tooLong;
        // The script would return just a small number, but the long text exists on the way to it,
        // so the limit has to act inside repeat() and not merely on the result.
        QTest::newRow("repeat, 2^29") << "'x'.repeat(1 << 29).length" << 1 << "" << tooLong;
        QTest::newRow("padEnd") << "''.padEnd(2 ** 30, 'z')" << 0 << "" << tooLong;
        QTest::newRow("padStart") << "'a'.padStart(2 ** 30)" << 0 << "" << tooLong;
        // 1 << 22 is 4194304, exactly the limit and not longer than it. The three copies together
        // have 12582912 characters, so it is concat() that goes over.
        QTest::newRow("concat") << "var s = 'x'.repeat(1 << 22); s.concat(s, s)" << 0 << "" << tooLong;
        // The array has no elements, yet the separators alone would take 2 * (2^28 - 1) =
        // 536870910 characters. Counting elements without separators would miss this.
        QTest::newRow("join of a long array")
            << "var a = []; a.length = 1 << 28; a.join('ab')" << 0 << "" << tooLong;
        // Each piece has 1048576 characters and is well within the limit; 300 of them make
        // 314572800. The next row reaches the same join through the conversion of an array to
        // text.
        QTest::newRow("join of long texts")
            << "Array(300).fill('x'.repeat(1 << 20)).join('')" << 0 << "" << tooLong;
        QTest::newRow("array as text")
            << "String(Array(300).fill('x'.repeat(1 << 20)))" << 0 << "" << tooLong;
        // A million zeros take 1048576 characters and the separators 8 * 1048575, together
        // 9437176. Typed arrays have a join() of their own, so bounding the one on Array would not
        // cover it.
        QTest::newRow("typed array join") << "new Uint8Array(1 << 20).join('abcdefgh')" << 0 << "" << tooLong;
        // Each of the two matches returns 4194304 characters, which is allowed by itself. Just
        // their sum, 8388608, is too long, so the lengths have to be added up over the matches.
        QTest::newRow("replace by a function")
            << "'xx'.replace(/x/g, function () { return 'y'.repeat(1 << 22); })" << 0 << "" << tooLong;
        // Qt's engine crashed once a collection had freed a replacement the bounds had counted.
        QTest::newRow("replace by a function, often")
            << "var n = 0; for (var i = 0; i < 2000; ++i)"
               " n += 'ab'.replace(/a/g, function () { return 'c'; }).length; n"
            << 1 << "4.000"
            << "";
        // A text long enough to be counted, its replacement read in every form.
        QTest::newRow("counted replacement forms")
            << "var t = 'x'.repeat(3000) + 'ab';"
               " var r = t.replace(/(a)(b)/g, \"<$`|$'|$&|$2$1|$01$10$0|$$>\"); r.length + ' ' + "
               "r.slice(5995)"
            << 0 << "6017 xxxxxx||ab|ba|aa0$0|$>"
            << "";
        // Past the bound within the first matches, long before the watchdog: once it interrupts a replace,
        // Qt's own code may run on for long under a checking allocator.
        QTest::newRow("replace with the text before")
            << "('y'.repeat(20000) + 'x'.repeat(100)).replace(/x/g, '$`'.repeat(100))" << 0 << "" << tooLong;
        // Calls the pattern's own replace method and so does not pass through
        // String.prototype.replace. The replacement repeats "text after the match" 5000 times; at
        // the first match 999 characters follow, so that match alone would add 4995000 characters.
        QTest::newRow("replace through the pattern")
            << "/x/g[Symbol.replace]('x'.repeat(1000), '$\\''.repeat(5000))" << 0 << "" << tooLong;
        // Here the watchdog may end it first: an error all the same.
        QTest::newRow("String.raw") << "String.raw({ raw: { length: 1 << 28 } })" << 0 << ""
                                    << "failed: ";
        QTest::newRow("JSON of long texts")
            << "JSON.stringify(Array(300).fill('x'.repeat(1 << 20)))" << 0 << "" << tooLong;
        // A hole in an array is written as "null", so an array that holds nothing still gives 4
        // characters and a comma per place: 5 * 67108864 + 1 = 335544321 with the brackets.
        QTest::newRow("JSON of a long array") << "JSON.stringify(new Array(1 << 26))" << 0 << "" << tooLong;
        // The + operator calls no built-in function that could be bounded, so the limit must also
        // be applied to the final result, here 8388608 characters.
        QTest::newRow("concatenated result") << "var s = 'x'.repeat(1 << 22); s + s" << 0 << "" << tooLong;
        // Qt's engine overflowed its stack and crashed here; counting the pieces first may meet the watchdog.
        QTest::newRow("split into a million pieces") << "'x'.repeat(1 << 20).split(/x/).length" << 1 << ""
                                                     << "failed: ";
        // 131072 separators cut the text into one piece more than that, 131073, shown grouped.
        // This count is still accepted, in contrast to the 2^20 of the row before.
        QTest::newRow("split within the pieces") << "'x'.repeat(1 << 17).split(/x/).length" << 1 << "131.073"
                                                 << "";
        // Within the bound they work as ever.
        QTest::newRow("bounded functions at work")
            << "['ab'.repeat(2), 'a'.padStart(3, '-'), 'a'.concat(1, null), [1, [2, 3], null].join('/'), "
               "'a-b'.replace('-', '$$$&'), 'John Smith'.replace(/(\\w+) (\\w+)/, '$2, $1'), "
               "String.raw`x${1}y`, JSON.stringify({ a: [1, 'b'] }), 'a1b'.split(/\\d/)].join(' ')"
            << 0 << "abab --a a1null 1/2,3/ a$-b Smith, John x1y {\"a\":[1,\"b\"]} a,b"
            << "";
    }

    // Evaluates the script as a field and then within a template. When the script fails both must
    // degrade to an empty text, so the template gives "[]" and not the error or the placeholder.
    void expressions()
    {
        QFETCH(QString, script);
        QFETCH(int, returnType);
        QFETCH(QString, expected);
        QFETCH(QString, reason);
        auto popup = newPopup(withExpression(script, returnType));
        QSignalSpy errors(popup.get(), &ObjectImpl::errorOccurred);
        QCOMPARE(popup->formattedValue(popupField(QStringLiteral("expression:x")).get()), expected);
        // Counted before substitute() is called further down, since that evaluation may report the
        // same failure again.
        QCOMPARE(errors.size(), reason.isEmpty() ? 0 : 1);
        if (!reason.isEmpty()) {
            const QString message = errors.first().first().value<std::shared_ptr<ErrorImpl>>()->message();
            // The expression's name is part of the message, so a user with several expressions can
            // tell which one failed. Rows whose reason is just "failed: " accept whichever limit
            // stops the script first, the length or the time.
            QVERIFY2(message.startsWith(QStringLiteral("Expression \"x\" failed: ")), qPrintable(message));
            QVERIFY2(message.contains(reason), qPrintable(message));
        }
        // Through a template as well.
        QCOMPARE(popup->substitute(QStringLiteral("[{expression:x}]")),
            QLatin1Char('[') + expected + QLatin1Char(']'));
    }

    void expressionRunsAreBoundedAndForgetful()
    {
        // A loop that never ends by itself, so this line returns only if the run is interrupted
        // from outside the script.
        auto popup = newPopup(withExpression(QStringLiteral("while (true) {}"), 0));
        QSignalSpy errors(popup.get(), &ObjectImpl::errorOccurred);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(popup->formattedValue(popupField(QStringLiteral("expression:x")).get()), QString());
        // The script limit is 500 ms. The ten times larger margin allows for slow machines and
        // still tells an interrupted run from a hanging one.
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().first().value<std::shared_ptr<ErrorImpl>>()->message().contains(
            QStringLiteral("longer than 500 ms")));

        // Nothing a run leaves behind reaches the next one.
        auto counting = newPopup(
            withExpression(QStringLiteral("var g = Function('return this')(); g.n = (g.n || 0) + 1; "
                                          "Array.prototype.extra = ([].extra || 0) + 1; g.n + [].extra"),
                1));
        // Function('return this')() reaches the global object even from strict code. A fresh run
        // sets g.n to 1 and extra to 1, giving 2. If both survived, the second call would give 2 +
        // 2 = 4, and with just one of them surviving it would give 3.
        const auto field = popupField(QStringLiteral("expression:x"));
        QCOMPARE(counting->formattedValue(field.get()), QStringLiteral("2"));
        QCOMPARE(counting->formattedValue(field.get()), QStringLiteral("2"));
    }

    void qmlRegistration_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("expression") << QByteArray("PopupExpression {}")
                                    << "The Terrik type PopupExpression is not creatable";
    }

    // For types that QML knows by name but must not instantiate. The component is used directly
    // instead of through createQml(), because the test needs its error text after the failed
    // create().
    void qmlRegistration()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.3\n" + body, QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(!object);
        QVERIFY2(component.errorString().contains(error), qPrintable(component.errorString()));
    }

    // The same type is created under version 100.3 in qmlRelatedFeatures(). Under 100.0 the name
    // must be unknown altogether, which is a different message from "not creatable".
    void relatedFeaturesNotAt100_0()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nPopupRelatedFeaturesDefinition {}", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(!object);
        QVERIFY2(component.errorString().contains(QStringLiteral("is not a type")),
            qPrintable(component.errorString()));
    }

    void qmlPopup()
    {
        // The engine is declared before the objects that live in it, so it is destroyed after
        // them. The other QML tests keep the same order.
        QQmlEngine engine;
        std::unique_ptr<QmlObject> feature(QmlGeoElementFactory::create(m_feature));
        QVERIFY(feature);
        // Set before createQml(), because initGeoElement is bound to "towns" and that binding runs
        // while the popup is being created.
        engine.rootContext()->setContextProperty(QStringLiteral("towns"), feature.get());
        // The definition is declared as a child without being assigned to a property. The popup
        // takes it as its own, which the title "Town Alpha" and the non-null initPopupDefinition
        // below confirm.
        std::unique_ptr<QObject> popup(createQml(engine,
            "Popup { id: p\n"
            "  PopupDefinition { id: d; initGeoElement: towns; title: 'Town {NAME}' }\n"
            "  initGeoElement: towns\n"
            "  function again() { initGeoElement = towns; return error ? error.message : '' }\n"
            "  function noElement() { initGeoElement = d; return error ? error.message : '' }\n"
            "  function defAgain() { initPopupDefinition = d; return error ? error.message : '' }\n"
            "}"));
        QVERIFY(popup);
        QCOMPARE(popup->property("title").toString(), QStringLiteral("Town Alpha"));
        QVERIFY(popup->property("initGeoElement").value<QObject *>());
        QVERIFY(popup->property("initPopupDefinition").value<QObject *>());
        QVariant message;
        QMetaObject::invokeMethod(popup.get(), "again", Q_RETURN_ARG(QVariant, message));
        // again() assigns the very element that is already set. It is refused all the same, so the
        // property counts as used after its first assignment whatever the new value is.
        QCOMPARE(message.toString(),
            QStringLiteral("The initGeoElement property cannot be changed once assigned."));
        QMetaObject::invokeMethod(popup.get(), "defAgain", Q_RETURN_ARG(QVariant, message));
        QCOMPARE(message.toString(),
            QStringLiteral("The initPopupDefinition property cannot be changed once assigned."));
        // Each read returns a new wrapper for the definition. QML code can therefore not compare
        // two reads by identity or expect a handler attached to one wrapper to fire on another.
        QVERIFY(popup->property("popupDefinition").value<QObject *>()
            != popup->property("popupDefinition").value<QObject *>());
    }

    void qmlDefinition()
    {
        QQmlEngine engine;
        std::unique_ptr<QmlObject> feature(QmlGeoElementFactory::create(m_feature));
        engine.rootContext()->setContextProperty(QStringLiteral("towns"), feature.get());
        // Each property holds an independent case, so one refused assignment does not spoil the
        // others. The functions at the end read the error or carry out further assignments after
        // creation has finished.
        std::unique_ptr<QObject> root(createQml(engine,
            "QtObject {\n"
            "  property var late: PopupDefinition { title: 'x'; initGeoElement: towns }\n"
            "  property var wrongSource: PopupDefinition { initPopupSource: towns }\n"
            "  property var point: Popup { initGeoElement: Point { x: 1; y: 2 } }\n"
            "  property var flags: PopupDefinition { property int changes: 0; onDeleteAllowedChanged: "
            "changes++ }\n"
            "  property var declared: PopupDefinition { title: 't'\n"
            "    PopupField { fieldName: 'pop'; PopupFieldFormat { decimalPlaces: 2 } }\n"
            "    PopupField { fieldName: 'area'; label: 'Area' } }\n"
            "  property var field: PopupField { property int labels: 0; property int formats: 0\n"
            "    label: 'a'; onLabelChanged: labels++; onFormatChanged: formats++ }\n"
            "  property var fmt: PopupFieldFormat {}\n"
            "  function lateError() { return late.error.message }\n"
            "  function sourceError() { return wrongSource.error.message }\n"
            "  function pointError() { return point.error.message }\n"
            "  function sameFlag() { flags.deleteAllowed = false; flags.initGeoElement = towns;\n"
            "    return flags.changes + ' ' + (flags.error ? flags.error.message : '') }\n"
            "  function declaredFields() { return declared.fields.length + ' ' + "
            "declared.fields[0].format.decimalPlaces\n"
            "    + ' ' + declared.fields[1].label }\n"
            "  function clearFields() { var n = 0; declared.fieldsChanged.connect(function () { n++ });\n"
            "    declared.fields = []; declared.fields = []; return n + ' ' + declared.fields.length }\n"
            "  function fieldSignals() { field.label = 'a'; field.format = fmt; field.format = fmt;\n"
            "    return field.labels + ' ' + field.formats + ' ' + (field.format !== field.format) }\n"
            "}"));
        QVERIFY(root);
        // QML functions take and return QVariant, which the return argument must match. A misspelt
        // name leaves the result empty, so the comparison fails instead of passing unnoticed.
        const auto call = [&root](const char *name) {
            QVariant result;
            QMetaObject::invokeMethod(root.get(), name, Q_RETURN_ARG(QVariant, result));
            return result.toString();
        };
        QCOMPARE(call("lateError"),
            QStringLiteral("The initGeoElement property cannot be assigned after PopupDefintion is already "
                           "initialized."));
        // A feature is a GeoElement but not a PopupSource. In the line after this one a bare Point
        // fails in the opposite role, as it is not a GeoElement.
        QCOMPARE(call("sourceError"), QStringLiteral("'initPopupSource' does not inherit from PopupSource."));
        QCOMPARE(call("pointError"), QStringLiteral("initGeoElement is not a valid GeoElement."));
        // Writing false to a flag that is already false emits no change, hence the 0. It still
        // counts as initializing the definition, and so the initGeoElement that follows is
        // refused.
        QCOMPARE(call("sameFlag"),
            QStringLiteral("0 The initGeoElement property cannot be assigned after PopupDefintion is already "
                           "initialized."));
        // Children fill the matching property: two PopupField objects become the list of fields,
        // and a PopupFieldFormat inside a field becomes its format. The result reads as 2 fields,
        // 2 decimal places, and the label of the second field.
        QCOMPARE(call("declaredFields"), QStringLiteral("2 2 Area"));
        // Assigning an empty list to an already empty list signals again, so two assignments give
        // 2 signals.
        QCOMPARE(call("clearFields"), QStringLiteral("2 0"));
        // The label is compared and an equal text stays silent, giving 0. The format is not
        // compared, so assigning the same object twice gives 2. The final true shows that reading
        // format creates a new wrapper each time.
        QCOMPARE(call("fieldSignals"), QStringLiteral("0 2 true"));
    }

    void qmlRelatedFeatures()
    {
        QQmlEngine engine;
        std::unique_ptr<QObject> root(createQml(engine,
            "QtObject {\n"
            "  property var order: PopupRelatedFeaturesSortOrder { property int ids: 0; property int ints: "
            "0\n"
            "    onRelationshipIdChanged: ids++; onRelationshipIdAsIntChanged: ints++ }\n"
            "  property var related: PopupRelatedFeaturesDefinition {\n"
            "    PopupRelatedFeaturesSortOrder { relationshipId: '3' }\n"
            "    PopupRelatedFeaturesSortOrder { relationshipId: '5' } }\n"
            "  property var definition: PopupDefinition { relatedFeaturesDefinition: related }\n"
            "  function ids() { order.relationshipId = '7'; order.relationshipId = '7';\n"
            "    var a = order.relationshipIdAsInt + ' ' + order.ids + ' ' + order.ints;\n"
            "    order.relationshipIdAsInt = 2.5; var b = order.relationshipId;\n"
            "    order.relationshipIdAsInt = 1234567; var c = order.relationshipId;\n"
            "    order.relationshipId = 'seven'; return a + ' ' + b + ' ' + c + ' ' + order.relationshipId "
            "}\n"
            "  function children() { var s = definition.relatedFeaturesDefinition.sortOrder;\n"
            "    return s.length + ' ' + s[0].relationshipId + ' ' + s[1].relationshipId }\n"
            "}"));
        QVERIFY(root);
        QVariant result;
        QMetaObject::invokeMethod(root.get(), "ids", Q_RETURN_ARG(QVariant, result));
        // Traced through ids(): writing '7' twice signals 2 times for the text and 2 times for the
        // number, so equal values are not filtered out. 2.5 is no whole number and becomes 0,
        // 1234567 is written without separators, and 'seven' becomes 0 as well.
        QCOMPARE(result.toString(), QStringLiteral("7 2 2 0 1234567 0"));
        QMetaObject::invokeMethod(root.get(), "children", Q_RETURN_ARG(QVariant, result));
        // Two sort orders, kept in the order in which they were declared.
        QCOMPARE(result.toString(), QStringLiteral("2 3 5"));
    }

    void qmlManager()
    {
        QQmlEngine engine;
        std::unique_ptr<QmlObject> feature(QmlGeoElementFactory::create(m_feature));
        engine.rootContext()->setContextProperty(QStringLiteral("towns"), feature.get());
        // The popups are held in properties and not declared as plain children, so the manager
        // starts without one and nulls() can look at that state first.
        std::unique_ptr<QObject> manager(createQml(engine,
            "PopupManager {\n"
            "  id: m\n"
            "  function nulls() { return [displayedFields, editableFields, attachmentManager].join('|') }\n"
            "  property var first: Popup { initGeoElement: towns }\n"
            "  property var second: Popup { initGeoElement: towns }\n"
            "  property int completions: 0\n"
            "  onEditingCompleted: completions++\n"
            "  function accept() { popup = null; var noError = error === null; popup = first;\n"
            "    var same = displayedFields === displayedFields && editableFields === editableFields;\n"
            "    popup = second; return noError + ' ' + same + ' ' + error.message + ' ' + title }\n"
            "  function edit() { var name = fieldByName('NAME'); var pop = fieldByName('pop');\n"
            "    var started = startEditing();\n"
            "    var e = updateValue(null, name);\n"
            "    finishEditingAsync(); return started + ' ' + e.code + ' ' + rangeDomainValidationText(pop)\n"
            "      + ' ' + displayedFields.count + ' ' + editableFields.count }\n"
            "}"));
        QVERIFY(manager);
        QVariant nulls;
        QMetaObject::invokeMethod(manager.get(), "nulls", Q_RETURN_ARG(QVariant, nulls));
        // join() writes null as an empty text, so three nulls leave just the two separators.
        QCOMPARE(nulls.toString(), QStringLiteral("||"));
        QVariant result;
        QMetaObject::invokeMethod(manager.get(), "accept", Q_RETURN_ARG(QVariant, result));
        // Assigning null to an empty manager is no error. After the first popup a second one is
        // refused and the title stays with the first. Unlike popupDefinition on a popup, the two
        // field models are the same object on each read.
        QCOMPARE(result.toString(),
            QStringLiteral("true true The PopupManager already manages a Popup. A PopupManager cannot be "
                           "reinitialized with a different Popup. Alpha"));
        QMetaObject::invokeMethod(manager.get(), "edit", Q_RETURN_ARG(QVariant, result));
        // NAME is NOT NULL, so null is refused with 11001. The field id is displayed but cannot be
        // edited, which makes 6 displayed fields against 5 editable ones.
        QCOMPARE(result.toString(), QStringLiteral("true 11001 Enter a value between 0 and 100.000 6 5"));
        // finishEditingAsync() reports through the event loop. Finishing with a refused value
        // still completes once, but with an error, and leaves the edit open so that the user can
        // correct the value.
        QTRY_COMPARE_WITH_TIMEOUT(manager->property("completions").toInt(), 1, 5000);
        auto *editingError = manager->property("editingError").value<QObject *>();
        QVERIFY(editingError);
        QCOMPARE(editingError->property("code").toInt(), 11001);
        QVERIFY(manager->property("editing").toBool());
        // Ends the edit without writing, so editing() below still finds Alpha in the shared
        // feature.
        QMetaObject::invokeMethod(manager.get(), "cancelEditing");
        QVERIFY(!manager->property("editing").toBool());
    }

    void editing()
    {
        // Kept in a variable because the manager's methods take fields of this definition, which
        // are looked up by name below.
        auto definition = PopupDefinitionImpl::fromTable(*m_table);
        PopupManagerImpl manager(newPopup(definition));
        QVERIFY(manager.isGeoElementValid());
        QCOMPARE(manager.title(), QStringLiteral("Alpha"));
        // Not the object id.
        QCOMPARE(manager.editableFields().size(), 5);
        const auto name = definition->field(QStringLiteral("NAME"));
        const auto pop = definition->field(QStringLiteral("pop"));
        const auto kind = definition->field(QStringLiteral("kind"));
        // The length comes from TEXT(10). For a column that is not text the answer is 0, which
        // means no limit and not a limit of zero characters.
        QCOMPARE(manager.maxLength(name.get()), 10);
        QCOMPARE(manager.maxLength(pop.get()), 0);
        QCOMPARE(manager.fieldLabel(pop.get()), QStringLiteral("Population"));
        QCOMPARE(manager.rangeDomainValidationText(pop.get()),
            QStringLiteral("Enter a value between 0 and 100.000"));
        QCOMPARE(manager.rangeDomainValidationText(name.get()), QString());

        QVERIFY(!manager.updateValue(QStringLiteral("Beta"), name.get())->message().isEmpty()); // not editing
        QSignalSpy editingChanged(&manager, &PopupManagerImpl::editingChanged);
        QVERIFY(manager.startEditing());
        // A second start is refused and must not signal, which the count of 1 in the next check
        // proves.
        QVERIFY(!manager.startEditing());
        QCOMPARE(editingChanged.size(), 1);

        struct Case
        {
            QVariant value;
            std::shared_ptr<PopupFieldImpl> field;
            int code;
        };
        // One case per kind of refusal: null in a NOT NULL column is 11001; a 13-character text in
        // a column of 10 is 11003; a number out of range, a text that is no number and a code
        // missing from the list are all 11002.
        const QList<Case> refused
            = { { QVariant(), name, 11001 }, { QStringLiteral("Thirteen char"), name, 11003 },
                  { 200000, pop, 11002 }, { QStringLiteral("many"), pop, 11002 }, { 3, kind, 11002 } };
        for (const Case &c : refused) {
            const auto error = manager.updateValue(c.value, c.field.get());
            QVERIFY(error);
            QCOMPARE(error->code(), c.code);
            QVERIFY2(error->message().contains(c.field->fieldName()), qPrintable(error->message()));
            // The refusal is also remembered per field, so the reason can still be asked for after
            // updateValue() has returned.
            QCOMPARE(manager.validationError(c.field.get())->code(), c.code);
        }

        QSignalSpy completed(&manager, &PopupManagerImpl::editingCompleted);
        manager.finishEditing();
        // wait() counts signals that arrive after it has been called, so this passes only if
        // completion comes through the event loop and not from within finishEditing().
        QVERIFY(completed.wait(5000));
        QVERIFY(completed.first().first().value<std::shared_ptr<ErrorImpl>>());
        QVERIFY(manager.isEditing());

        // A null result means the value was accepted. Accepting it also removes the earlier 11003
        // that was remembered for this field.
        QVERIFY(!manager.updateValue(QStringLiteral("Beta"), name.get()));
        QVERIFY(!manager.validationError(name.get()));
        // A text typed by a user is converted to the column's type: "2500" is accepted here and
        // read back below as the number 2500.
        QVERIFY(!manager.updateValue(QStringLiteral("2500"), pop.get()));
        QVERIFY(!manager.updateValue(2, kind.get()));
        // The buffer shows while editing.
        QCOMPARE(manager.formattedValue(kind.get()), QStringLiteral("City"));
        QCOMPARE(manager.fieldValue(pop.get()), QVariant(2500));
        // Without clearing, first() below would return the failed completion from before.
        completed.clear();
        manager.finishEditing();
        QVERIFY(completed.wait(5000));
        QVERIFY(!completed.first().first().value<std::shared_ptr<ErrorImpl>>());
        QVERIFY(!manager.isEditing());
        // The values are read back from the file, where kind is stored as the code 2 and not as
        // the description City.
        QCOMPARE(sqliteValue(m_path, QStringLiteral("SELECT NAME || ',' || pop || ',' || kind FROM towns")),
            QStringLiteral("Beta,2500,2"));

        // Cancel discards.
        QVERIFY(manager.startEditing());
        QVERIFY(!manager.updateValue(QStringLiteral("Gamma"), name.get()));
        manager.cancelEditing();
        // The name is Beta and no longer Alpha, as the finished edit above has become the state
        // that cancelling returns to.
        QCOMPARE(manager.formattedValue(name.get()), QStringLiteral("Beta"));

        // A popup without a feature.
        PopupManagerImpl empty(std::make_shared<PopupImpl>());
        QVERIFY(!empty.isGeoElementValid());
        QVERIFY(!empty.startEditing());
        // A popup without an element still answers with an error, 11000, instead of dereferencing
        // nothing. The field comes from the other definition, as this popup has none to offer.
        QCOMPARE(empty.updateValue(1, pop.get())->code(), 11000);
    }

    // A builder declared before the popup is the edit's; it starts from the feature's geometry (none here),
    // an empty sketch is refused, a valid one reaches the row. A GeoPackage feature has no attachments.
    void geometryBuilder()
    {
        QQmlEngine engine;
        std::unique_ptr<QmlObject> feature(QmlGeoElementFactory::create(m_feature));
        engine.rootContext()->setContextProperty(QStringLiteral("towns"), feature.get());
        std::unique_ptr<QObject> manager(createQml(engine,
            "PopupManager {\n"
            "  PointBuilder { id: builder; x: 1; y: 2 }\n"
            "  property var p: Popup { initGeoElement: towns }\n"
            "  property var completed: []\n"
            "  onEditingCompleted: completed.push(editingError ? editingError.message : 'ok')\n"
            "  function start() { var before = editingGeometryBuilder.x; popup = p;\n"
            "    var kept = editingGeometryBuilder !== null && editingGeometryBuilder !== "
            "editingGeometryBuilder;\n"
            "    var started = startEditing(); return [before, kept, started, builder.empty, "
            "attachmentManager,\n"
            "      showAttachments, featureTypes.length].join(' ') }\n"
            "  function place() { builder.setXY(5, 6); finishEditingAsync() }\n"
            "}"));
        QVERIFY(manager);
        QVariant result;
        QMetaObject::invokeMethod(manager.get(), "start", Q_RETURN_ARG(QVariant, result));
        // The first 1 is the builder's x before the edit. Starting the edit replaces the declared
        // point with the feature's missing geometry, so builder.empty is true. The two spaces in a
        // row come from the null attachmentManager, which join() writes as an empty text.
        QCOMPARE(result.toString(), QStringLiteral("1 true true true  false 0"));
        QMetaObject::invokeMethod(manager.get(), "finishEditingAsync");
        QTRY_COMPARE_WITH_TIMEOUT(manager->property("completed").toStringList(),
            QStringList({ "The edited geometry is not valid." }), 5000);
        // An invalid sketch ends the attempt and not the edit, so place() can set a point and
        // finish again without a new start.
        QVERIFY(manager->property("editing").toBool());
        QMetaObject::invokeMethod(manager.get(), "place");
        QTRY_COMPARE_WITH_TIMEOUT(manager->property("completed").toStringList().size(), 2, 5000);
        QCOMPARE(manager->property("completed").toStringList().last(), QStringLiteral("ok"));
        // The cast gives null for another kind of geometry as well as for none, so the check after
        // it covers both.
        const auto point = std::dynamic_pointer_cast<PointImpl>(m_feature->geometry());
        QVERIFY(point);
        QCOMPARE(point->x(), 5.0);
        // length() of a NULL column is NULL, which sqlite3 prints as an empty text. The answer 1
        // therefore means that a geometry was really written to the row.
        QCOMPARE(
            sqliteValue(m_path, QStringLiteral("SELECT length(geom) > 0 FROM towns")), QStringLiteral("1"));
    }

    // Rows of a manager's fields: format roles read and write the field's format, value writes go through
    // the manager, and once the manager is gone its roles read neutral values.
    void attributeListModel()
    {
        auto definition = PopupDefinitionImpl::fromTable(*m_table);
        auto manager = std::make_shared<PopupManagerImpl>(newPopup(definition));
        const auto fields = manager->displayedFields();
        QVERIFY(fields.size() >= 3);
        // indexOf() compares shared pointers, so this works only because the manager lists the
        // definition's own field objects and not copies of them.
        const int name = fields.indexOf(definition->field(QStringLiteral("NAME")));
        const int pop = fields.indexOf(definition->field(QStringLiteral("pop")));
        QVERIFY(name >= 0 && pop >= 0);
        auto format = std::make_shared<PopupFieldFormatImpl>();
        format->setDecimalPlaces(2);
        fields.at(pop)->setFormat(format);
        // The two rows are deliberately different: pop has a format that can be written to, NAME
        // has none and must fall back to defaults.
        fields.at(name)->setFormat(nullptr);
        QObject owner;
        auto *model = new QmlPopupAttributeListModel(fields, manager, &owner);
        // Checks the model's answers and signals for consistency whenever the model emits one. It
        // is declared after the owner and so is destroyed before the model.
        QAbstractItemModelTester tester(model);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QSignalSpy errors(model, &QmlListModel::errorChanged);
        QSignalSpy counts(model, &QmlListModel::countChanged);
        using M = QmlPopupAttributeListModel;
        const auto at = [model](int row, int role) { return model->data(model->index(row), role); };

        QCOMPARE(model->count(), fields.size());
        QCOMPARE(model->roleNames().size(), 18);
        QCOMPARE(model->roleNames().value(M::AttributeVisibleRole), QByteArray("attributeVisible"));
        QCOMPARE(at(name, M::FieldNameRole).toString(), QStringLiteral("NAME"));
        QCOMPARE(at(pop, M::LabelRole).toString(), QStringLiteral("Population"));
        QCOMPARE(at(name, M::MaxLengthRole).toInt(), 10);
        QCOMPARE(at(pop, M::RangeDomainValidationTextRole).toString(),
            QStringLiteral("Enter a value between 0 and 100.000"));
        QCOMPARE(at(pop, M::AttributeVisibleRole), at(pop, M::VisibleRole));
        // Without a format: the defaults.
        QCOMPARE(at(name, M::DecimalPlacesRole).toInt(), 6);
        QCOMPARE(at(name, M::UseThousandsSeparatorRole).toBool(), true);
        QCOMPARE(at(name, M::PopupDateFormatRole).toInt(), -1);
        // Without a format there is nothing to write to. The call still returns true, but no
        // change is signalled, so the return value does not tell whether something was stored.
        QVERIFY(model->setData(model->index(name), 3, M::DecimalPlacesRole));
        QCOMPARE(changed.count(), 0);

        // Format writes are not compared: an equal value is written and told again.
        QVERIFY(model->setData(model->index(pop), 2, M::DecimalPlacesRole));
        QVERIFY(model->setData(model->index(pop), false, M::UseThousandsSeparatorRole));
        QCOMPARE(changed.count(), 2);
        // The third argument of dataChanged lists the affected roles. Naming just the one role
        // keeps views from refreshing the rest of the row.
        QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), QVector<int>({ M::DecimalPlacesRole }));
        QCOMPARE(format->decimalPlaces(), 2);
        QCOMPARE(format->useThousandsSeparator(), false);

        // Visibility and editability belong to the definition.
        QVERIFY(model->setData(model->index(pop), false, M::VisibleRole));
        // A write to a visibility role also returns true, yet the field stays visible. The refusal
        // can be seen only through the model's error.
        QCOMPARE(errors.count(), 1);
        QVERIFY(fields.at(pop)->isVisible());
        // Each call to error() creates a new object that belongs to the caller, hence the
        // unique_ptr for both and the check that they differ.
        std::unique_ptr<QmlError> first(model->error());
        std::unique_ptr<QmlError> second(model->error());
        QVERIFY(first && first.get() != second.get());
        QCOMPARE(first->message(),
            QStringLiteral(
                "Visible/Editable are not modifiable via the model. Use PopupDefinition instead."));

        // A value the manager takes is told; one it refuses is not, and shows in the validation text.
        QVERIFY(manager->startEditing());
        changed.clear();
        QVERIFY(model->setData(model->index(pop), 2500, M::FieldValueRole));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), QVector<int>({ M::FieldValueRole }));
        QCOMPARE(at(pop, M::FieldValueRole), QVariant(2500));
        // Beyond the range of 100000, so the manager refuses it. setData() returns true here too,
        // but the count of signals stays at 1.
        QVERIFY(model->setData(model->index(pop), 200000, M::FieldValueRole));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!at(pop, M::ValidationErrorTextRole).toString().isEmpty());
        manager->cancelEditing();
        QVERIFY(!model->setData(QModelIndex(), 1, M::FieldValueRole));

        QPointer<QmlPopupField> got = model->get(0);
        QVERIFY(got && got != model->get(0));
        // An index equal to the count is already past the end and gives null.
        QVERIFY(!model->get(model->count()));

        // The model does not keep the manager alive.
        manager.reset();
        QCOMPARE(at(pop, M::FieldNameRole).toString(), QString());
        QCOMPARE(at(pop, M::LabelRole).toString(), QString());
        QCOMPARE(at(pop, M::FieldTypeRole).toInt(), -1);
        QCOMPARE(at(pop, M::MaxLengthRole).toInt(), -1);
        QCOMPARE(at(pop, M::NullableRole).toBool(), false);
        // The format belongs to the field and not to the manager, so the 2 set earlier can still
        // be read, while roles answered by the manager fall back to empty texts, -1 or false.
        QCOMPARE(at(pop, M::DecimalPlacesRole).toInt(), 2);
        QVERIFY(model->setData(model->index(pop), 7, M::FieldValueRole));
        // Neither the writes nor the loss of the manager may change the number of rows, so the
        // count has not been signalled during the whole test.
        QCOMPARE(counts.count(), 0);
    }
};

// Supplies main() and runs the slots in order. The moc output has to be included after it because
// the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(TestPopups)
#include "tst_popups.moc"
