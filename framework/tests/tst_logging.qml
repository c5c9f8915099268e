import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    name: "LoggingType"

    function test_uncreatable() {
        let message = ""
        try {
            Qt.createQmlObject("import Terrik.Corvala 1.0\nLogging {}", this)
        } catch (e) {
            message = e.qmlErrors[0].message
        }
        compare(message, "The Terrik type Logging is not creatable")
    }
}
