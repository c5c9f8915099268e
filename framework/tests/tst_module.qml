import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    name: "Module"

    // Every uncreatable type of the module, by its QML name.
    function test_uncreatable_data() {
        return [
            // The singleton is registered after its uncreatable twin and wins: Qt's own message.
            { tag: "Corvala", message: "Element is not creatable." },
            { tag: "CorvalaObject" },
            { tag: "CorvalaError" },
            { tag: "AppPlayer" },
            { tag: "AppPlayerSettings" },
            { tag: "Environment" },
            { tag: "Logging" },
            { tag: "Network" },
            { tag: "NetworkProxy" },
            { tag: "AppDependency" },
            { tag: "StandardPaths" },
            { tag: "Clipboard" },
        ]
    }

    function test_uncreatable(data) {
        let message = ""
        try {
            Qt.createQmlObject("import Terrik.Corvala 1.0\n" + data.tag + " {}", this)
        } catch (e) {
            message = e.qmlErrors[0].message
        }
        compare(message, data.message || "The Terrik type " + data.tag + " is not creatable")
    }
}
