import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala.Sql 1.0

TestCase {
    name: "Module"

    function errorOf(source) {
        try {
            const object = Qt.createQmlObject("import Terrik.Corvala.Sql 1.0\n" + source, this)
            object.destroy()
        } catch (e) {
            return e.qmlErrors[0].message
        }
        return ""
    }

    function test_uncreatable_data() {
        return [
            { tag: "SqlAbstractFunction" }, { tag: "SqlFieldList" }, { tag: "SqlIndex" },
            { tag: "SqlTable" }, { tag: "SqlTableModel" }, { tag: "SqlQuery" }, { tag: "SqlQueryModel" },
        ]
    }

    function test_uncreatable(data) {
        compare(errorOf(data.tag + " {}"), "The Terrik type " + data.tag + " is not creatable")
    }

    // The singleton wins its name, so declaring it fails with Qt's own text.
    function test_singletonNotDeclarable_data() {
        return [{ tag: "Sql" }, { tag: "ST" }, { tag: "Coordinate" }]
    }

    function test_singletonNotDeclarable(data) {
        compare(errorOf(data.tag + " {}"), "Element is not creatable.")
    }

    function test_creatable_data() {
        return [{ tag: "SqlDatabase" }, { tag: "SqlScalarFunction" }, { tag: "SqlAggregateFunction" }]
    }

    function test_creatable(data) {
        compare(errorOf(data.tag + " {}"), "")
    }

    function test_singletons() {
        verify(Sql.availableDrivers.indexOf("QSQLITE") >= 0)
        verify(Array.isArray(Sql.connections()))
        verify(ST !== null && ST !== undefined)
        verify(Coordinate !== null && Coordinate !== undefined)
    }

    Component {
        id: declared
        SqlDatabase {
            databaseName: ":memory:"
            userName: "reader"
            password: "s3cret"
            port: 5433
        }
    }

    function connectionsNamed(name) {
        return Sql.connections().filter(function (c) { return c.connectionName === name })
    }

    function test_declaredDatabaseIsListed() {
        const db = createTemporaryObject(declared, this)
        verify(/^\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\}$/.test(db.connectionName),
               db.connectionName)
        const listed = connectionsNamed(db.connectionName)
        compare(listed.length, 1)
        const c = listed[0]
        compare(Object.keys(c).sort(), ["connectOptions", "connectionName", "databaseName", "driverName",
                                        "hostName", "isOpen", "isValid", "port", "userName"])
        compare(c.driverName, "QSQLITE")
        compare(c.databaseName, ":memory:")
        compare(c.userName, "reader")
        compare(c.port, 5433)
        compare(c.isOpen, false)
        compare(c.isValid, true)
        verify(JSON.stringify(Sql.connections()).indexOf("s3cret") < 0)

        verify(db.open())
        compare(connectionsNamed(db.connectionName)[0].isOpen, true)
    }

    function test_namesAreUniqueAndGoWithTheObject() {
        const a = createTemporaryObject(declared, this)
        const b = createTemporaryObject(declared, this)
        verify(a.connectionName !== b.connectionName)
        const name = a.connectionName
        a.destroy()
        tryVerify(function () { return connectionsNamed(name).length === 0 })
        compare(connectionsNamed(b.connectionName).length, 1)
    }
}
