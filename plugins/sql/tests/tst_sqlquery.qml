import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala.Sql 1.0

TestCase {
    name: "SqlQuery"

    Component {
        id: memory
        SqlDatabase { databaseName: ":memory:" }
    }

    function openDatabase() {
        const db = createTemporaryObject(memory, this)
        verify(db.open())
        return db
    }

    function thrown(f) {
        try {
            f()
        } catch (e) {
            return e
        }
        return null
    }

    function test_closedDatabaseThrows_data() {
        return [
            { tag: "query", call: function (db) { return db.query("SELECT 1") } },
            { tag: "queryModel", call: function (db) { return db.queryModel("SELECT 1") } },
            { tag: "query without arguments", call: function (db) { return db.query() } },
        ]
    }

    function test_closedDatabaseThrows(data) {
        const db = createTemporaryObject(memory, this)
        const e = thrown(function () { data.call(db) })
        verify(e instanceof Error)
        compare(e.message, "Database not open")
    }

    function test_argumentErrors_data() {
        return [
            { tag: "queryModel()", call: function (db) { return db.queryModel() },
              message: "Insufficient arguments" },
            { tag: "execute()", call: function (db) { return db.query().execute() },
              message: "Insufficient arguments" },
            { tag: "execute(42)", call: function (db) { return db.query().execute(42) },
              message: "First argument must be a SQL statement string" },
            { tag: "execute(String object)",
              call: function (db) { return db.query().execute(new String("SELECT 1")) },
              message: "First argument must be a SQL statement string" },
            { tag: "query(42, 1)", call: function (db) { return db.query(42, 1) },
              message: "First argument must be a SQL statement string" },
            { tag: "queryModel(null)", call: function (db) { return db.queryModel(null) },
              message: "First argument must be a SQL statement string" },
        ]
    }

    function test_argumentErrors(data) {
        const db = openDatabase()
        const e = thrown(function () { data.call(db) })
        verify(e instanceof TypeError, String(e))
        compare(e.message, data.message)
    }

    function test_unexecutedQuery() {
        const db = openDatabase()
        const q = db.query()
        compare(q.isActive, false)
        compare(q.isPrepared, false)
        compare(q.error, undefined)
        verify(q.prepare("SELECT :a + :b AS s"))
        compare(q.isPrepared, true)
        verify(q.executePrepared({ a: 2, b: 3 }))
        verify(q.first())
        compare(q.values.s, 5)
        // No arguments: the values bound before are used again.
        verify(q.executePrepared())
        verify(q.first())
        compare(q.values.s, 5)
        // A single argument runs the text directly.
        verify(q.execute("SELECT 1 AS one"))
        compare(q.isPrepared, false)
    }

    function test_binding_data() {
        const proto = { id: 7 }
        return [
            { tag: "named", sql: "SELECT :id AS x", args: [{ id: 7 }], expected: [7] },
            { tag: "named with colon", sql: "SELECT :id AS x", args: [{ ":id": 7 }], expected: [7] },
            { tag: "inherited", sql: "SELECT :id AS x", args: [Object.create(proto)], expected: [7] },
            { tag: "own shadows inherited", sql: "SELECT :id AS x",
              args: [(function () { const o = Object.create(proto); o.id = 8; return o })()], expected: [8] },
            { tag: "index key", sql: "SELECT ? AS x", args: [{ 0: "x" }], expected: ["x"] },
            { tag: "positional", sql: "SELECT ? AS x, ? AS y", args: [1, "a"], expected: [1, "a"] },
            { tag: "array, rest ignored", sql: "SELECT ? AS x, ? AS y", args: [[1, "a"], 99],
              expected: [1, "a"] },
            { tag: "null", sql: "SELECT ? AS x", args: [null], expected: [null] },
            { tag: "undefined", sql: "SELECT ? AS x", args: [undefined], expected: [null] },
            { tag: "boolean", sql: "SELECT ? AS x", args: [true], expected: [1] },
            { tag: "real", sql: "SELECT ? AS x", args: [2.5], expected: [2.5] },
            { tag: "text", sql: "SELECT ? AS x", args: ["it's"], expected: ["it's"] },
            // The storage class each script value binds as.
            { tag: "integer binds as integer", sql: "SELECT typeof(?) AS x", args: [7], expected: ["integer"] },
            { tag: "fraction binds as real", sql: "SELECT typeof(?) AS x", args: [2.5], expected: ["real"] },
            { tag: "number past 32 bits binds as real", sql: "SELECT typeof(?) AS x", args: [Math.pow(2, 40)],
              expected: ["real"] },
            { tag: "boolean binds as integer", sql: "SELECT typeof(?) AS x", args: [false],
              expected: ["integer"] },
            { tag: "digits text binds as text", sql: "SELECT typeof(?) AS x", args: ["7"], expected: ["text"] },
        ]
    }

    function test_binding(data) {
        const db = openDatabase()
        const q = db.query.apply(db, [data.sql].concat(data.args))
        compare(q.error, undefined)
        verify(q.isPrepared)
        verify(q.first())
        const names = ["x", "y"]
        for (let i = 0; i < data.expected.length; ++i)
            compare(q.values[names[i]], data.expected[i], names[i])
    }

    function test_boundValues() {
        const db = openDatabase()
        const q = db.query("SELECT :a AS a, :b AS b", { a: 1, b: "two" })
        compare(q.boundValue(":a"), 1)
        compare(q.boundValue(1), "two")
        compare(q.boundValues[":b"], "two")
    }

    function test_statementErrors_data() {
        return [
            { tag: "syntax", args: ["SELEC 1"] },
            { tag: "syntax, prepared", args: ["SELEC ?", 1] },
            { tag: "more values than placeholders", args: ["SELECT ?", 1, 2] },
            { tag: "unknown table", args: ["SELECT * FROM nowhere"] },
            { tag: "Date binds nothing", args: ["SELECT ?", new Date()] },
        ]
    }

    function test_statementErrors(data) {
        const db = openDatabase()
        ignoreWarning(/SQL Error:/)
        ignoreWarning(/SQL Error:/)
        const q = db.query.apply(db, data.args)
        verify(q !== null)
        verify(q.error !== undefined)
        compare(q.error.isValid, true)
        compare(q.error.type, 2)
        verify(q.error.toString().indexOf("SqlError:2 text:") === 0, q.error.toString())
        compare(q.isActive, false)
    }

    function test_errorClearedBySuccess() {
        const db = openDatabase()
        const q = db.query()
        ignoreWarning(/SQL Error:/)
        verify(!q.execute("SELEC 1"))
        verify(q.error !== undefined)
        verify(q.execute("SELECT 1"))
        compare(q.error, undefined)
    }

    SignalSpy { id: anySpy }

    function test_insertSignalOrder() {
        const db = openDatabase()
        db.query("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)")
        const q = db.query()
        const order = []
        q.insertIdChanged.connect(function () { order.push("insertId") })
        q.fieldsChanged.connect(function () { order.push("fields") })
        q.queryChanged.connect(function () { order.push("query") })
        q.currentIndexChanged.connect(function () { order.push("currentIndex") })
        q.errorChanged.connect(function () { order.push("error") })
        // Before the first row, then after the last: a statement without rows moves the index.
        verify(q.execute("INSERT INTO t (v) VALUES (?)", "a"))
        compare(order, ["insertId", "fields", "query", "currentIndex"])
        compare(q.insertId, 1)
        compare(q.rowsAffected, 1)

        order.length = 0
        verify(q.execute("INSERT INTO t (v) VALUES (?)", "b"))
        compare(order, ["insertId", "fields", "query"])
        compare(q.insertId, 2)

        // executePrepared keeps the snapshot: only a new id is announced.
        verify(q.prepare("UPDATE t SET v = ? WHERE id = 1"))
        verify(q.executePrepared("c"))
        order.length = 0
        verify(q.executePrepared("d"))
        compare(order, ["fields", "query"])

        order.length = 0
        verify(!q.prepare("SELEC"))
        compare(order, ["query", "error"])
    }

    function test_navigation() {
        const db = openDatabase()
        const q = db.query("SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3")
        compare(q.isSelect, true)
        compare(q.isForwardOnly, false)
        compare(q.count, -1)
        let moves = 0
        q.currentIndexChanged.connect(function () { ++moves })
        verify(q.first())
        compare(q.currentIndex, 0)
        compare(moves, 1)
        compare(q.value(0), 1)
        compare(q.value("n"), 1)
        verify(q.last())
        compare(q.values.n, 3)
        moves = 0
        verify(!q.next())
        compare(moves, 0)
        q.currentIndex = 1
        compare(q.values.n, 2)
        compare(moves, 1)
        q.currentIndex = 1
        compare(moves, 1)
        verify(q.seek(-1, true))
        compare(q.values.n, 1)
        q.finish()
        compare(q.isActive, false)
        compare(moves, 3)
    }

    function test_nullValuesAreNull() {
        const db = openDatabase()
        const q = db.query("SELECT NULL AS n, '' AS e, 4294967297 AS big")
        verify(q.first())
        compare(q.values.n, null)
        verify(q.values.hasOwnProperty("n"))
        compare(q.values.e, "")
        compare(q.values.big, 4294967297)
    }

    function test_fields() {
        const db = openDatabase()
        db.query("CREATE TABLE t (id INTEGER, name TEXT, data BLOB)")
        const q = db.query("SELECT id, name, data FROM t")
        compare(q.fields.count, 3)
        compare(q.fields.fieldName(1), "name")
        compare(q.fields.fieldName(99), "")
        compare(q.fields.indexOf("data"), 2)
        compare(q.fields.indexOf("nope"), -1)
        compare(q.fields.field(99).toString(), "SqlField: invalid")
        compare(q.fields.field(99).isValid, false)
        compare(q.fields.field("name").name, "name")
    }
}
