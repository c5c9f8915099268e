import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala.Sql 1.0

TestCase {
    name: "ScriptFunctions"

    Component {
        id: withFunctions
        SqlDatabase {
            databaseName: ":memory:"
            property alias echo: echoFunction

            SqlScalarFunction {
                name: "twice"
                method: function (x) { return x * 2 }
            }
            SqlScalarFunction {
                id: echoFunction
                name: "echo"
                method: function (x) { return x }
            }
            // Reports what script received: its type and its text.
            SqlScalarFunction {
                name: "seen"
                method: function (x) {
                    if (x === null)
                        return "null"
                    if (x instanceof ArrayBuffer)
                        return "ArrayBuffer:" + x.byteLength
                    if (x instanceof Date)
                        return "Date:" + (isNaN(x.getTime()) ? "invalid" : x.toISOString())
                    return typeof x + ":" + String(x)
                }
            }
            SqlAggregateFunction {
                name: "total"
                initialize: function () { return { sum: 0 } }
                iterate: function (state, x) { state.sum += x }
                finalize: function (state) { return state.sum }
            }
            SqlAggregateFunction {
                name: "lost"
                initialize: function () { return 10 }
                iterate: function (state, x) { return state + x }
                finalize: function (state) { return state }
            }
            SqlAggregateFunction {
                name: "bare"
                iterate: function (state, x) { }
                finalize: function (state) { return state === undefined ? "undefined" : "defined" }
            }
            SqlAggregateFunction {
                name: "badIterate"
                iterate: function (state, x) { throw new Error("iterate broke") }
                finalize: function (state) { return 0 }
            }
            SqlAggregateFunction {
                name: "badInitialize"
                initialize: function () { throw new TypeError("initialize broke") }
                iterate: function (state, x) { }
                finalize: function (state) { return 0 }
            }
        }
    }

    Component {
        id: typed
        SqlScalarFunction {
            name: "typed"
            method: function (x) {
                if (x === null)
                    return "null"
                if (x instanceof Date)
                    return "Date:" + (isNaN(x.getTime()) ? "invalid" : x.toISOString())
                return typeof x + ":" + String(x)
            }
        }
    }

    function openDatabase() {
        const db = createTemporaryObject(withFunctions, this)
        verify(db.open())
        db.query("CREATE TABLE t (g INTEGER, x)")
        db.query("INSERT INTO t VALUES (1, 1), (1, 2), (2, 10)")
        db.query("CREATE TABLE empty (x)")
        return db
    }

    function row(db, sql) {
        const q = db.query(sql)
        compare(q.error, undefined, sql + ": " + (q.error ? q.error.text : ""))
        verify(q.first(), sql)
        return q.values
    }

    function failure(db, sql) {
        ignoreWarning(/SQL Error:/)
        ignoreWarning(/SQL Error:/)
        const q = db.query(sql)
        verify(q.error !== undefined, sql)
        return q.error.databaseText
    }

    function test_scalarAcrossReopen() {
        const db = openDatabase()
        let v = row(db, "SELECT twice(21) AS r, typeof(twice(21)) AS t")
        compare(v.r, 42)
        compare(v.t, "real")
        db.close()
        verify(db.open())
        v = row(db, "SELECT twice(21) AS r, typeof(twice(21)) AS t")
        compare(v.r, 42)
        compare(v.t, "real")
        // A second open while open equips the new handle too.
        verify(db.open())
        compare(row(db, "SELECT twice(2) AS r").r, 4)
    }

    function test_results_data() {
        return [
            { tag: "number is real", method: function () { return 42 }, value: 42, type: "real" },
            { tag: "string", method: function () { return "42" }, value: "42", type: "text" },
            { tag: "true", method: function () { return true }, value: 1, type: "integer" },
            { tag: "false", method: function () { return false }, value: 0, type: "integer" },
            { tag: "null", method: function () { return null }, value: null, type: "null" },
            { tag: "undefined", method: function () { }, value: null, type: "null" },
            { tag: "NaN", method: function () { return NaN }, value: null, type: "null" },
            { tag: "Infinity", method: function () { return -Infinity }, value: null, type: "null" },
            { tag: "big integer", method: function () { return 4294967297 }, value: 4294967297, type: "real" },
            { tag: "thrown string", method: function () { throw "oops" }, value: "oops", type: "text" },
            { tag: "color", method: function () { return Qt.rgba(1, 0, 0, 128 / 255) }, value: "#80ff0000",
              type: "text" },
        ]
    }

    function test_results(data) {
        const db = openDatabase()
        db.echo.method = data.method
        const v = row(db, "SELECT echo(1) AS r, typeof(echo(1)) AS t")
        compare(v.r, data.value)
        compare(v.t, data.type)
    }

    function test_refusedResults_data() {
        return [
            { tag: "array", method: function () { return [1, 2] },
              message: "Unsupported result value type: QVariantList" },
            { tag: "object", method: function () { return {} },
              message: "Unsupported result value type: QVariantMap" },
            { tag: "thrown Error", method: function () { throw new Error("no") },
              message: "Unsupported result value type: QVariantMap" },
        ]
    }

    function test_refusedResults(data) {
        const db = openDatabase()
        db.echo.method = data.method
        compare(failure(db, "SELECT echo(1)"), data.message)
    }

    function test_argumentsByStorageClass_data() {
        return [
            { tag: "integer", sql: "42", seen: "number:42" },
            { tag: "big integer", sql: "4294967297", seen: "number:4294967297" },
            { tag: "real", sql: "2.5", seen: "number:2.5" },
            { tag: "text", sql: "'abc'", seen: "string:abc" },
            { tag: "blob", sql: "x'00010203'", seen: "ArrayBuffer:4" },
            { tag: "null", sql: "NULL", seen: "null" },
        ]
    }

    function test_argumentsByStorageClass(data) {
        const db = openDatabase()
        compare(row(db, "SELECT seen(" + data.sql + ") AS r").r, data.seen)
    }

    function test_identityKeepsBigIntegers() {
        const db = openDatabase()
        compare(row(db, "SELECT echo(4294967297) = 4294967297 AS same").same, 1)
        compare(row(db, "SELECT echo(-9007199254740991) AS r").r, -9007199254740991)
    }

    function test_declaredTypes_data() {
        return [
            { tag: "int of text", types: ["int"], sql: "'12abc'", seen: "number:0" },
            { tag: "int of real", types: ["int"], sql: "-2.7", seen: "number:-2" },
            { tag: "int out of range", types: ["int"], sql: "4294967297", seen: "number:0" },
            { tag: "double of text", types: ["double"], sql: "'x'", seen: "number:NaN" },
            { tag: "number of blob", types: ["number"], sql: "x'01'", seen: "number:NaN",
              warning: /toDouble.*Unhandled value type: 4/ },
            { tag: "real of integer", types: ["real"], sql: "4294967297", seen: "number:4294967297" },
            { tag: "string of integer", types: ["string"], sql: "5", seen: "string:5" },
            { tag: "string of real", types: ["string"], sql: "3.14159265", seen: "string:3.14159" },
            { tag: "bool FALSE", types: ["bool"], sql: "'FALSE'", seen: "boolean:false" },
            { tag: "boolean no", types: ["boolean"], sql: "'no'", seen: "boolean:true" },
            { tag: "bool empty", types: ["bool"], sql: "''", seen: "boolean:false" },
            { tag: "date", types: ["date"], sql: "'2020-01-02T03:04:05Z'", seen: "Date:2020-01-02T03:04:05.000Z" },
            { tag: "date of integer", types: ["date"], sql: "5", seen: "Date:invalid" },
            { tag: "url", types: ["url"], sql: "'https://example.org/a b'", seen: "object:https://example.org/a b" },
            { tag: "var", types: ["var"], sql: "7", seen: "number:7" },
            { tag: "null of any type", types: ["int"], sql: "NULL", seen: "null" },
        ]
    }

    function test_declaredTypes(data) {
        if (data.warning)
            ignoreWarning(data.warning)
        const db = createTemporaryObject(withFunctions, this)
        const f = createTemporaryObject(typed, db, { argumentTypes: data.types })
        db.functions.push(f)
        verify(db.open())
        compare(row(db, "SELECT typed(" + data.sql + ") AS r").r, data.seen)
    }

    function test_colorArgument() {
        const db = createTemporaryObject(withFunctions, this)
        const f = createTemporaryObject(typed, db, { argumentTypes: ["color"] })
        f.method = function (c) { return c.a }
        db.functions.push(f)
        verify(db.open())
        fuzzyCompare(row(db, "SELECT typed('#80ff0000') AS r").r, 128 / 255, 0.001)
    }

    function test_argumentCounts() {
        const db = createTemporaryObject(withFunctions, this)
        const two = createTemporaryObject(typed, db, { name: "two", argumentTypes: ["int", "string"] })
        two.method = function (a, b) { return arguments.length }
        const none = createTemporaryObject(typed, db, { name: "none", argumentTypes: [] })
        none.method = function () { return arguments.length }
        db.functions.push(two)
        db.functions.push(none)
        verify(db.open())
        compare(row(db, "SELECT two(1, 'a') AS r").r, 2)
        compare(row(db, "SELECT none() AS r").r, 0)
        verify(failure(db, "SELECT two(1, 'a', 3)").indexOf("two") >= 0)
        // Any number by default.
        compare(row(db, "SELECT seen() AS a, seen(1, 2) AS b").b, "number:1")
    }

    function test_unknownTypeName() {
        ignoreWarning(/Argument type not recognized: Int/)
        const f = createTemporaryObject(typed, this, { argumentTypes: ["Int", "string"] })
        compare(f.argumentTypes, ["Int", "string"])
    }

    function test_refusedSettings() {
        const f = createTemporaryObject(typed, this)
        ignoreWarning(/Name must not be empty/)
        f.name = ""
        compare(f.name, "typed")
        const former = f.method
        ignoreWarning(/method is not a callable function: QVariant\(QString, "text"\)/)
        f.method = "text"
        verify(f.method === former)
    }

    function test_aggregates_data() {
        return [
            { tag: "state object", sql: "SELECT total(x) AS r FROM t", value: 13 },
            { tag: "groups", sql: "SELECT group_concat(s) AS r FROM (SELECT total(x) AS s FROM t GROUP BY g)",
              value: "3.0,10.0" },
            { tag: "returned value dropped", sql: "SELECT lost(x) AS r FROM t", value: 10 },
            { tag: "no initialize", sql: "SELECT bare(x) AS r FROM t", value: "undefined" },
            // A group without rows gets the state initialize makes.
            { tag: "empty group", sql: "SELECT total(x) AS r FROM empty", value: 0 },
            { tag: "empty group without initialize", sql: "SELECT bare(x) AS r FROM empty", value: "undefined" },
        ]
    }

    function test_aggregates(data) {
        const db = openDatabase()
        compare(row(db, data.sql).r, data.value)
    }

    function test_aggregateErrorsFailTheStatement_data() {
        return [
            { tag: "iterate throws", sql: "SELECT badIterate(x) FROM t", message: "Error: iterate broke" },
            { tag: "initialize throws", sql: "SELECT badInitialize(x) FROM t",
              message: "TypeError: initialize broke" },
            { tag: "initialize throws, empty group", sql: "SELECT badInitialize(x) FROM empty",
              message: "TypeError: initialize broke" },
        ]
    }

    function test_aggregateErrorsFailTheStatement(data) {
        const db = openDatabase()
        compare(failure(db, data.sql), data.message)
    }

    Component {
        id: withoutFinalize
        SqlDatabase {
            databaseName: ":memory:"
            SqlAggregateFunction {
                name: "unfinished"
                iterate: function (state, x) { }
            }
        }
    }

    function test_aggregateWithoutFinalizeIsNotRegistered() {
        const db = createTemporaryObject(withoutFinalize, this)
        ignoreWarning(/finalize not callable: unfinished/)
        ignoreWarning(/Unable to register function: unfinished Error: 1/)
        verify(db.open())
        verify(failure(db, "SELECT unfinished(1)").indexOf("no such function") >= 0)
    }

    function test_newMethodUsedAtOnce() {
        const db = openDatabase()
        compare(row(db, "SELECT echo(3) AS r").r, 3)
        db.echo.method = function (x) { return x + 1 }
        compare(row(db, "SELECT echo(3) AS r").r, 4)
    }

    Component {
        id: reentrant
        SqlDatabase {
            id: self
            databaseName: ":memory:"
            SqlScalarFunction { name: "closing"; method: function (x) { self.close(); return x } }
            SqlScalarFunction { name: "reopening"; method: function (x) { return self.open() } }
            SqlScalarFunction {
                name: "nested"
                method: function (x) {
                    const q = self.query("SELECT ? + 1", x)
                    return q.first() ? q.value(0) : -1
                }
            }
        }
    }

    // The statement that calls the function must not be finalized under it.
    function test_functionCannotCloseItsDatabase_data() {
        return [
            { tag: "close", sql: "SELECT closing(7)", value: 7, warning: /close\(\) refused while an SQL function runs/ },
            { tag: "open", sql: "SELECT reopening(7)", value: 0, warning: /open\(\) refused while an SQL function runs/ },
        ]
    }

    function test_functionCannotCloseItsDatabase(data) {
        const db = createTemporaryObject(reentrant, this)
        verify(db.open())
        ignoreWarning(data.warning)
        compare(row(db, data.sql + " AS r").r, data.value)
        verify(db.isOpen)
        compare(row(db, "SELECT nested(1) AS r").r, 2)
        db.close()
        verify(!db.isOpen)
    }
}
