import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    name: "App"

    Component {
        id: appComponent

        App {}
    }

    function test_folderIsConstantAndReadOnly() {
        const app = createTemporaryObject(appComponent, this)
        const folder = app.folder
        verify(folder)
        const path = folder.path

        ignoreWarning(/This is a constant folder/)
        folder.path = "/"
        compare(folder.path, path)

        ignoreWarning(/This is a read only folder/)
        verify(!folder.writeTextFile("written-by-test.txt", "x"))
        verify(!folder.fileExists("written-by-test.txt"))

        // A file reached through the app's folder is read-only too.
        const file = folder.file("tst_app.qml")
        ignoreWarning(/read only/)
        verify(!file.open(File.OpenModeWriteOnly))
        verify(folder.readTextFile("tst_app.qml").indexOf("TestCase") >= 0)
    }

    function test_backButtonActionIsStored() {
        const app = createTemporaryObject(appComponent, this)
        compare(app.backButtonAction, App.BackButtonQuit)
        app.backButtonAction = App.BackButtonSignal
        compare(app.backButtonAction, App.BackButtonSignal)
        compare(app.releaseType, "")
    }

    function test_argumentsOnlyForTheRootObject() {
        const app = createTemporaryObject(appComponent, this)
        ignoreWarning(/App is not the root object/)
        compare(app.arguments.length, 0)
    }
}
