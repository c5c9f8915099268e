import QtQuick 2.12
import Terrik.Corvala 1.0

// A text field for a file path that marks whether the file exists (and has one of the extensions).
ThemeTextField {
    id: field

    // Each with its dot, as ".qml".
    property var fileExtensions: []
    property bool testFileExtension: false
    property bool valid: false

    function validate() {
        if (text === "")
            return
        if (testFileExtension) {
            var dot = text.lastIndexOf(".")
            var extension = dot < 0 ? "" : text.substring(dot)
            var known = false
            for (var i = 0; i < fileExtensions.length; ++i) {
                if (fileExtensions[i] === extension)
                    known = true
            }
            if (!known) {
                valid = false
                return
            }
        }
        valid = Corvala.fileInfo(text).exists
    }

    rightPadding: mark.width + 12
    color: valid ? PalloraTheme.primaryForeground : PalloraTheme.palloraRed1
    onTextChanged: validate()
    onFileExtensionsChanged: validate()
    onTestFileExtensionChanged: validate()

    PalloraIcon {
        id: mark

        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        visible: field.text !== ""
        icon: field.valid ? PalloraTheme.icon.checkmark : PalloraTheme.icon.close
        color: field.valid ? "green" : PalloraTheme.palloraRed1
        iconFontSizeMultiplier: 0.7
    }
}
