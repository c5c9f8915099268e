import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0

// A message or a yes-or-no question, with a function called for the answer.
Dialog {
    id: box

    readonly property real unit: Corvala.displayScaleFactor

    property string text
    property string informativeText
    property string detailedText
    property bool yesNo: false
    property bool acceptReject: false
    property var acceptedCallback: null
    property var rejectedCallback: null
    property var yesCallback: null
    property var noCallback: null

    signal yes()
    signal no()

    function confirmYesNo(title, text, onYes, onNo) {
        yesNo = true
        acceptReject = false
        yesCallback = onYes || null
        noCallback = onNo || null
        if (title !== undefined)
            box.title = title
        if (text !== undefined)
            box.text = text
        informativeText = ""
        detailedText = ""
        open()
    }

    // The icon is taken and not shown.
    function message(icon, title, text, informativeText, detailedText, onAccepted, onRejected) {
        yesNo = false
        acceptReject = true
        box.title = title || ""
        box.text = text || ""
        box.informativeText = informativeText || ""
        box.detailedText = detailedText || ""
        acceptedCallback = onAccepted || null
        rejectedCallback = onRejected || onAccepted || null
        open()
    }

    function finish(callback) {
        yesNo = false
        acceptReject = false
        if (typeof callback === "function")
            callback()
    }

    function answerYes() {
        var callback = yesCallback
        box.yes()
        close()
        finish(callback)
    }

    function answerNo() {
        var callback = noCallback
        box.no()
        close()
        finish(callback)
    }

    width: 300 * unit
    height: 200 * unit
    modal: true
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0

    onAccepted: finish(acceptedCallback)
    onRejected: finish(rejectedCallback)

    background: Rectangle {
        color: PalloraTheme.secondaryBackground
        border.color: PalloraTheme.secondaryBorderColor
    }

    header: Text {
        visible: box.title !== ""
        padding: 12
        text: box.title
        color: PalloraTheme.primaryForeground
        font.family: PalloraTheme.uiFontDemi
        font.pointSize: PalloraTheme.mediumFontSizePoint
        elide: Text.ElideRight
    }

    contentItem: Flickable {
        clip: true
        contentHeight: texts.implicitHeight

        Column {
            id: texts

            width: parent.width
            spacing: 8

            Repeater {
                model: [box.text, box.informativeText, box.detailedText]

                Text {
                    width: texts.width
                    visible: modelData !== ""
                    text: modelData
                    color: PalloraTheme.primaryForeground
                    font.family: PalloraTheme.uiFont
                    font.pointSize: PalloraTheme.baseFontSizePoint
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    footer: Row {
        padding: 12
        spacing: 8
        layoutDirection: PalloraTheme.rtl ? Qt.LeftToRight : Qt.RightToLeft

        MaterialButton {
            objectName: "okButton"
            visible: !box.yesNo
            buttonText: qsTr("OK")
            onClicked: box.accept()
        }

        MaterialButton {
            objectName: "yesButton"
            visible: box.yesNo
            buttonText: qsTr("Yes")
            onClicked: box.answerYes()
        }

        MaterialButton {
            objectName: "noButton"
            visible: box.yesNo
            buttonType: PalloraTheme.outlineButton
            buttonText: qsTr("No")
            onClicked: box.answerNo()
        }
    }
}
