import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    name: "Module"

    function test_uncreatable_data() {
        return [
            { tag: "CorvalaObject", source: "CorvalaObject {}" },
            { tag: "CorvalaError", source: "CorvalaError {}" },
            { tag: "Clipboard", source: "Clipboard {}" },
        ]
    }

    function test_uncreatable(data) {
        let message = ""
        try {
            Qt.createQmlObject("import Terrik.Corvala 1.0\n" + data.source, this)
        } catch (e) {
            message = e.qmlErrors[0].message
        }
        compare(message, "The Terrik type " + data.tag + " is not creatable")
    }
}
