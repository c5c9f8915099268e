import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.3 as Dialogs
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

// A certificate or key-store path: the checked field and its Browse button, whose file dialog enters
// the chosen file's local path.
Column {
    id: pathField

    property string label
    property string dialogTitle
    property var nameFilters: []
    property alias fileExtensions: field.fileExtensions
    property alias text: field.text
    property alias valid: field.valid
    property alias field: field

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    function choose(fileUrl) {
        field.text = Corvala.resolvedPath(fileUrl)
    }

    spacing: sf(4)

    Label { text: pathField.label }

    Row {
        spacing: pathField.sf(6)

        ThemeTextFieldWithFilePathValidation {
            id: field

            objectName: pathField.objectName + "_field"
            width: pathField.sf(400)
            testFileExtension: true
        }

        MaterialButton {
            buttonType: PalloraTheme.outlineButton
            buttonText: qsTr("Browse")
            onClicked: dialog.open()
        }
    }

    Dialogs.FileDialog {
        id: dialog

        title: pathField.dialogTitle
        nameFilters: pathField.nameFilters
        onAccepted: pathField.choose(fileUrl)
    }
}
