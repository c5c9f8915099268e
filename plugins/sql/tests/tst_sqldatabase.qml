import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala.Sql 1.0

TestCase {
    name: "SqlDatabase"

    Component {
        id: memory
        SqlDatabase { databaseName: ":memory:" }
    }

    SignalSpy { id: spy }

    function openDatabase() {
        const db = createTemporaryObject(memory, this)
        verify(db.open())
        return db
    }

    function test_connectionPropertiesFixedWhileOpen_data() {
        return [
            { tag: "connectOptions", value: "QSQLITE_BUSY_TIMEOUT=10" },
            { tag: "databaseName", value: "other.db" },
            { tag: "hostName", value: "example.org" },
            { tag: "port", value: 99 },
            { tag: "userName", value: "someone" },
            { tag: "password", value: "secret" },
        ]
    }

    function test_connectionPropertiesFixedWhileOpen(data) {
        const db = openDatabase()
        const former = db[data.tag]
        spy.clear()
        spy.target = db
        spy.signalName = data.tag + "Changed"
        ignoreWarning(new RegExp("Property:\\s*\"?" + data.tag + "\"?\\s*cannot be changed when database is open"))
        db[data.tag] = data.value
        compare(db[data.tag], former)
        compare(spy.count, 0)

        db.close()
        db[data.tag] = data.value
        compare(db[data.tag], data.value)
        compare(spy.count, 1)
        // The same value again changes nothing.
        db[data.tag] = data.value
        compare(spy.count, 1)
    }

    function test_identityFixedAfterCreation_data() {
        return [{ tag: "driverName", value: "QPSQL" }, { tag: "connectionName", value: "another" }]
    }

    function test_identityFixedAfterCreation(data) {
        const db = createTemporaryObject(memory, this)
        const former = db[data.tag]
        ignoreWarning(new RegExp("Property:\\s*\"?" + data.tag + "\"?\\s*cannot be changed after initialization"))
        db[data.tag] = data.value
        compare(db[data.tag], former)
    }

    function test_duplicateConnectionName() {
        const first = createTemporaryObject(memory, this)
        ignoreWarning(new RegExp("Duplicate connectionName:\\s*\"?" + first.connectionName.replace(/[{}]/g, "\\$&")))
        const second = createTemporaryObject(memory, this, { connectionName: first.connectionName })
        verify(second.connectionName !== first.connectionName)
        verify(/^\{[0-9a-f-]{36}\}$/.test(second.connectionName))
        verify(second.open())
        verify(first.open())
    }

    function test_openAndClose() {
        const db = createTemporaryObject(memory, this)
        compare(db.isOpen, false)
        compare(db.isValid, true)
        compare(db.driverName, "QSQLITE")
        compare(db.port, -1)
        compare(db.error, undefined)
        spy.clear()
        spy.target = db
        spy.signalName = "databaseChanged"
        verify(db.open())
        compare(db.isOpen, true)
        compare(spy.count, 1)
        db.close()
        compare(db.isOpen, false)
        compare(spy.count, 2)
        db.close()
        compare(spy.count, 2)
    }

    function test_queryWithoutArgumentsIsUnexecuted() {
        const db = openDatabase()
        const q = db.query()
        compare(q.isActive, false)
        compare(q.isPrepared, false)
        compare(q.error, undefined)
    }

    function test_failedStatementStillGivesAnObject_data() {
        return [
            { tag: "query", call: function (db) { return db.query("SELEC 1") } },
            { tag: "queryModel", call: function (db) { return db.queryModel("SELEC 1") } },
        ]
    }

    function test_failedStatementStillGivesAnObject(data) {
        const db = openDatabase()
        ignoreWarning(/SQL Error:/)
        ignoreWarning(/SQL Error:/)
        const result = data.call(db)
        verify(result !== null && result !== undefined)
        verify(result.error.toString().indexOf("SqlError:2 text:") === 0, result.error.toString())
        // A statement error is the result's, not the database's.
        compare(db.error, undefined)
    }

    function test_tables() {
        const db = openDatabase()
        db.query("CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT NOT NULL, photo BLOB)")
        db.query("CREATE TABLE plain (a, b)")
        db.query("CREATE VIEW names AS SELECT name FROM people")
        compare(db.tableNames().sort(), ["names", "people", "plain"])
        compare(db.tableNames(SqlDatabase.Views), ["names"])
        verify(db.tableNames(SqlDatabase.SystemTables).indexOf("sqlite_master") >= 0)
        verify(db.tableNames().indexOf("sqlite_master") < 0)

        const people = db.table("people")
        compare(people.fields.count, 3)
        compare(people.fields.field(0).toString(), "SqlField:id type:int (2) length:-1 precision:-1")
        compare(people.fields.field("name").typeName, "string")
        compare(people.fields.field("photo").typeName, "blob")
        compare(people.primaryKey.count, 1)
        compare(people.primaryKey.fieldName(0), "id")
        verify(people.primaryKey.field(0).toString().indexOf("SqlIndexField:id") === 0)
        compare(db.table("plain").primaryKey.count, 0)
        compare(db.table("nowhere").fields.count, 0)
    }

    function test_transactions() {
        const db = openDatabase()
        db.query("CREATE TABLE t (x)")
        verify(db.beginTransaction())
        db.query("INSERT INTO t VALUES (1)")
        verify(db.rollbackTransaction())
        const q = db.query("SELECT count(*) AS n FROM t")
        verify(q.first())
        compare(q.values.n, 0)
        q.finish()

        verify(db.beginTransaction())
        db.query("INSERT INTO t VALUES (1)")
        verify(db.commitTransaction())
        spy.clear()
        spy.target = db
        spy.signalName = "errorChanged"
        verify(!db.commitTransaction())
        compare(spy.count, 1)
        verify(db.error !== undefined)
        compare(db.error.type, 3)
    }

    function test_identifiers_data() {
        return [
            { tag: "table with blank", id: "a table", type: SqlDatabase.TableName, escaped: "\"a table\"" },
            { tag: "field with quote", id: "we\"ird", type: SqlDatabase.FieldName, escaped: "\"we\"\"ird\"" },
            { tag: "already escaped", id: "\"x\"", type: SqlDatabase.FieldName, escaped: "\"x\"" },
        ]
    }

    function test_identifiers(data) {
        const db = openDatabase()
        const escaped = db.escapeIdentifier(data.id, data.type)
        compare(escaped, data.escaped)
        verify(db.isIdentifierEscaped(escaped, data.type))
        verify(!db.isIdentifierEscaped("plain", data.type))
        compare(db.unescapeIdentifier("\"plain\"", data.type), "plain")
        // The escaped name works as a name.
        db.query("CREATE TABLE " + escaped + " (" + escaped + ")")
        verify(db.tableNames().length === 1)
    }

    function test_formatValue() {
        const db = openDatabase()
        db.query("CREATE TABLE t (name TEXT, n INTEGER)")
        const fields = db.table("t").fields
        compare(db.formatValue(fields.field("name"), "it's"), "'it''s'")
        compare(db.formatValue(fields.field("n"), 42), "42")
        compare(db.formatValue(fields.field("name"), undefined), "NULL")
    }

    function test_tableModel() {
        const db = openDatabase()
        db.query("CREATE TABLE t (a INTEGER, b TEXT)")
        db.query("INSERT INTO t VALUES (1, 'one'), (2, 'two'), (3, NULL)")
        const model = db.tableModel("t", "a > 1")
        compare(model.tableName, "t")
        compare(model.roleNames, ["a", "b"])
        compare(model.rowCount(), 2)
        compare(model.get(0).b, "two")
        compare(model.get(1).b, null)
        compare(model.error, undefined)

        const unselected = db.tableModel("t", "", false)
        compare(unselected.rowCount(), 0)
        verify(unselected.select())
        compare(unselected.rowCount(), 3)
    }

    function test_tableNameChangeSignals() {
        const db = openDatabase()
        db.query("CREATE TABLE t (a)")
        db.query("CREATE TABLE u (x, y)")
        const model = db.tableModel("t")
        const order = []
        model.fieldsChanged.connect(function () { order.push("fields") })
        model.roleNamesChanged.connect(function () { order.push("roleNames") })
        model.tableNameChanged.connect(function () { order.push("tableName") })
        model.tableName = "t"
        compare(order, [])
        model.tableName = "u"
        compare(order, ["fields", "roleNames", "tableName"])
        compare(model.roleNames, ["x", "y"])
        compare(model.rowCount(), 0)
    }

    function test_queryModel() {
        const db = openDatabase()
        db.query("CREATE TABLE t (a INTEGER, b TEXT)")
        db.query("INSERT INTO t VALUES (1, 'one'), (2, NULL)")
        const model = db.queryModel("SELECT a, b FROM t WHERE a >= ?", 1)
        compare(model.roleNames, ["a", "b"])
        compare(model.count, 2)
        compare(model.get(0).b, "one")
        compare(model.get(1).b, null)
        compare(model.lastQuery, "SELECT a, b FROM t WHERE a >= ?")
        compare(model.fields.count, 2)

        const order = []
        model.lastQueryChanged.connect(function () { order.push("lastQuery") })
        model.roleNamesChanged.connect(function () { order.push("roleNames") })
        model.rowCountChanged.connect(function () { order.push("rowCount") })
        model.errorChanged.connect(function () { order.push("error") })
        // Taking the new result fetches its first rows, which counts as a row count change too.
        verify(model.execute("SELECT b AS only FROM t"))
        compare(order.slice(-3), ["lastQuery", "roleNames", "rowCount"])
        compare(order.indexOf("error"), -1)
        compare(model.roleNames, ["only"])

        order.length = 0
        verify(!model.execute("SELEC"))
        compare(order, ["error"])
        compare(model.roleNames, ["only"])
        verify(model.error !== undefined)
    }

    function test_resultsOutliveTheDatabase() {
        const db = memory.createObject(this)
        verify(db.open())
        db.query("CREATE TABLE t (a)")
        db.query("INSERT INTO t VALUES (1), (2)")
        const q = db.query("SELECT a FROM t")
        const model = db.queryModel("SELECT a FROM t")
        const tableModel = db.tableModel("t")
        const name = db.connectionName
        ignoreWarning(new RegExp("connection '" + name.replace(/[{}]/g, "\\$&") + "' is still in use"))
        db.destroy()
        tryVerify(function () {
            return Sql.connections().every(function (c) { return c.connectionName !== name })
        })
        // They no longer reach the database, and say so.
        ignoreWarning(/SQL Error:/)
        verify(!q.execute("SELECT a FROM t"))
        verify(q.error !== undefined)
        verify(!model.execute("SELECT a FROM t"))
        verify(!tableModel.select())
        ignoreWarning(/Database gone/)
        tableModel.tableName = "other"
        compare(tableModel.rowCount(), 0)
        compare(model.count, 0)
        compare(q.values, {})
        compare(q.rowsAffected, -1)
        compare(q.insertId, undefined)
    }
}
