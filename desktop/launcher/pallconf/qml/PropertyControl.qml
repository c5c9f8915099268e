import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.3 as Dialogs
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

// One schema-described property of the Properties page: the control its type asks for, reading and
// writing the shared property set under the descriptor's name.
Item {
    id: control

    property var info: ({})
    property var set: null
    property var appFolder: null
    property var messageBox: null
    readonly property string type: info && info.type ? String(info.type) : ""
    readonly property string propertyName: info && info.name ? String(info.name) : ""
    // Raised on every change of the set's value under our name: a key the set did not hold when this
    // binding was made would not be noticed otherwise.
    property int revision: 0
    readonly property var storedValue: revision >= 0 && set && propertyName !== "" ? set.value(propertyName) : undefined
    readonly property bool grouped: type !== "note" && type !== "boolean" && type !== "webmap"
                                    && type !== "itemgroup" && known
    readonly property bool known: ["note", "string", "number", "boolean", "richtext", "options", "color", "file",
                                   "image", "webmap", "itemgroup"].indexOf(type) >= 0
    property alias loader: controlLoader

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    function store(value) {
        if (!set || propertyName === "")
            return
        var json = {}
        json[propertyName] = value
        set.json = json
    }

    function textOf(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    function finite(value) {
        return value !== undefined && value !== null && value !== "" && isFinite(Number(value))
    }

    // The folder the property's files go to: its "folder" inside the app folder, or the app folder.
    function propertyFolder() {
        var sub = info && info.folder ? String(info.folder) : ""
        return sub === "" ? appFolder : appFolder.folder(sub)
    }

    // A chosen file: inside the app folder its relative path is stored; otherwise, after a question,
    // a copy in the property's folder.
    function chooseFile(fileUrl) {
        var path = Corvala.resolvedPath(fileUrl)
        var fileInfo = Corvala.fileInfo(path)
        var appPath = appFolder.path
        if (fileInfo.path.indexOf(appPath) === 0) {
            store(appFolder.relativeFilePath(path))
            return
        }
        var target = propertyFolder()
        var fileName = fileInfo.fileName
        var ask = qsTr("%1 is not in the app's folder.").arg(path) + "\n\n"
            + qsTr("Do you want to continue and copy %2 to %3 ?").arg(fileName).arg(target.path)
        messageBox.confirmYesNo(qsTr("Copy file"), ask, function() {
            target.makeFolder()
            if (target.copyFile(path, target.filePath(fileName)))
                store(appFolder.relativeFilePath(target.filePath(fileName)))
            else
                messageBox.message(null, qsTr("Copy error"), qsTr("%1 failed to copy to %2").arg(path).arg(target.path))
        })
    }

    Connections {
        target: control.set
        function onValueChanged(key, value) {
            if (key === control.propertyName)
                control.revision += 1
        }
    }

    Component.onCompleted: {
        if (!known) {
            console.log("Unhandled propertyInfo:", JSON.stringify(info, null, 2))
            return
        }
        if (propertyName !== "" && (storedValue === undefined || storedValue === null)
                && info.value !== undefined && info.value !== null)
            store(info.value)
    }

    width: parent ? parent.width : sf(400)
    height: known ? frame.height : 0
    visible: known

    Rectangle {
        id: frame

        width: parent.width
        height: column.height + control.sf(16)
        color: "transparent"
        border.color: control.grouped ? PalloraTheme.primaryDividerColor : "transparent"
        radius: control.sf(4)

        Column {
            id: column

            x: control.sf(8)
            y: control.sf(8)
            width: parent.width - control.sf(16)
            spacing: control.sf(4)

            Label {
                visible: control.grouped && text !== ""
                width: parent.width
                text: control.info.label || ""
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                font.pointSize: 14
                onLinkActivated: Qt.openUrlExternally(link)
            }

            Label {
                visible: control.grouped && text !== ""
                width: parent.width
                text: control.info.hint || ""
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                font.pointSize: 12
                font.italic: true
                color: "#404040"
                onLinkActivated: Qt.openUrlExternally(link)
            }

            Loader {
                id: controlLoader

                width: parent.width
                sourceComponent: ({
                    note: noteComponent, string: stringComponent, number: numberComponent,
                    boolean: booleanComponent, richtext: richTextComponent, options: optionsComponent,
                    color: colorComponent, file: fileComponent, image: fileComponent,
                    webmap: notImplementedComponent, itemgroup: notImplementedComponent
                })[control.type] || null
            }
        }
    }

    Component {
        id: noteComponent

        Label {
            text: control.info.text || ""
            textFormat: Text.RichText
            wrapMode: Text.WordWrap
            onLinkActivated: Qt.openUrlExternally(link)
        }
    }

    Component {
        id: notImplementedComponent

        Label {
            objectName: "notImplemented"
            text: control.type === "webmap" ? qsTr("WebMap Control Not Impleted Yet") : qsTr("Group Control Not Impleted Yet")
            color: "red"
            font.bold: true
            font.italic: true
        }
    }

    Component {
        id: stringComponent

        Column {
            readonly property string pattern: control.info.regex ? String(control.info.regex) : ""
            readonly property var compiled: {
                if (pattern === "")
                    return null
                try {
                    return new RegExp(pattern)
                } catch (e) {
                    return undefined
                }
            }
            property alias field: field
            property RegExpValidator regexValidator: RegExpValidator { regExp: compiled ? compiled : /.*/ }

            spacing: control.sf(4)

            ThemeTextField {
                id: field

                objectName: "stringField"
                width: parent.width
                text: control.textOf(control.storedValue)
                placeholderText: control.info.placeholder || ""
                validator: parent.compiled ? parent.regexValidator : null
                color: acceptableInput ? PalloraTheme.primaryForeground : "red"
                onEditingFinished: control.store(text)
            }

            Label {
                visible: parent.compiled === undefined
                text: qsTr("Invalid regular expression %1").arg(parent.pattern)
                color: "red"
            }

            Label {
                visible: !field.acceptableInput
                text: control.info.error || qsTr("Invalid value")
                color: "red"
                font.italic: true
            }
        }
    }

    Component {
        id: numberComponent

        Column {
            readonly property bool limited: control.finite(control.info.minimum) || control.finite(control.info.maximum)
                                            || control.finite(control.info.precision)
            property alias field: field
            property DoubleValidator numberValidator: DoubleValidator {
                bottom: control.finite(control.info.minimum) ? Number(control.info.minimum) : -Infinity
                top: control.finite(control.info.maximum) ? Number(control.info.maximum) : Infinity
                decimals: control.finite(control.info.precision) ? Number(control.info.precision) : 1000
                notation: DoubleValidator.StandardNotation
            }

            spacing: control.sf(4)

            ThemeTextField {
                id: field

                objectName: "numberField"
                width: parent.width
                text: control.textOf(control.storedValue)
                placeholderText: control.info.placeholder || ""
                validator: parent.limited ? parent.numberValidator : null
                color: acceptableInput ? PalloraTheme.primaryForeground : "red"
                // Stored on every edit, so an emptied field (which the validator never accepts)
                // still removes the property.
                onTextEdited: control.store(control.finite(text) ? Number(text) : null)
                onEditingFinished: control.store(control.finite(text) ? Number(text) : null)

            }

            Label {
                visible: !field.acceptableInput
                text: control.info.error || qsTr("Value is out of the range %1 to %2").arg(parent.numberValidator.bottom).arg(parent.numberValidator.top)
                color: "red"
                font.italic: true
            }
        }
    }

    Component {
        id: booleanComponent

        Row {
            spacing: control.sf(8)

            ThemeSwitch {
                objectName: "booleanSwitch"
                checked: !!control.storedValue
                onToggled: control.store(checked)
            }

            Column {
                Label {
                    text: control.info.label || ""
                    textFormat: Text.RichText
                    font.pointSize: 14
                    onLinkActivated: Qt.openUrlExternally(link)
                }
                Label {
                    text: control.info.hint || ""
                    textFormat: Text.RichText
                    font.pointSize: 12
                    font.italic: true
                    color: "#404040"
                    onLinkActivated: Qt.openUrlExternally(link)
                }
            }
        }
    }

    Component {
        id: richTextComponent

        Rectangle {
            height: control.sf(100)
            color: "white"
            border.color: PalloraTheme.primaryDividerColor

            ThemeTextArea {
                id: area

                objectName: "richTextArea"
                anchors.fill: parent
                textFormat: TextEdit.RichText
                wrapMode: TextEdit.Wrap
                text: control.textOf(control.storedValue)
                // Only the user's changes: loading the stored text must not rewrite it.
                onTextChanged: {
                    if (activeFocus)
                        control.store(length > 0 ? text : null)
                }
            }

            Label {
                anchors { left: parent.left; top: parent.top; margins: control.sf(6) }
                visible: area.length === 0
                text: control.info.placeholder || ""
                color: "darkgrey"
            }
        }
    }

    Component {
        id: optionsComponent

        ThemeComboBox {
            readonly property var options: Array.isArray(control.info.options) ? control.info.options : []

            function indexOfValue(value) {
                for (var i = 0; i < options.length; ++i) {
                    // Loose on purpose: a stored "1" selects the option of value 1.
                    if (options[i] && options[i].value == value)
                        return i
                }
                return -1
            }

            objectName: "optionsBox"
            width: Math.min(parent.width, control.sf(300))
            model: options.map(function(option) { return option && option.label !== undefined ? String(option.label) : "" })
            currentIndex: control.storedValue === undefined || control.storedValue === null ? -1 : indexOfValue(control.storedValue)
            onActivated: control.store(index >= 0 && options[index] ? options[index].value : null)
        }
    }

    Component {
        id: colorComponent

        Row {
            spacing: control.sf(8)

            Rectangle {
                width: control.sf(35)
                height: width
                radius: control.sf(5)
                color: control.textOf(control.storedValue) !== "" ? control.textOf(control.storedValue) : "white"
                border.color: PalloraTheme.primaryDividerColor

                MouseArea {
                    anchors.fill: parent
                    onClicked: colorDialog.open()
                }
            }

            ThemeTextField {
                objectName: "colorField"
                width: control.sf(150)
                text: control.textOf(control.storedValue)
                onEditingFinished: control.store(text)
            }

            MaterialButton {
                buttonType: PalloraTheme.outlineButton
                buttonText: qsTr("Color")
                onClicked: colorDialog.open()
            }

            Dialogs.ColorDialog {
                id: colorDialog

                title: control.info.label || ""
                showAlphaChannel: true
                onAccepted: control.store(color.toString())
            }
        }
    }

    Component {
        id: fileComponent

        Row {
            spacing: control.sf(8)

            Image {
                visible: control.type === "image"
                width: visible ? Math.max(control.sf(35), Math.min(control.sf(120), implicitWidth)) : 0
                height: width
                fillMode: Image.PreserveAspectFit
                source: visible && control.textOf(control.storedValue) !== "" && control.appFolder
                        ? control.appFolder.fileUrl(control.textOf(control.storedValue)) : ""

                MouseArea {
                    anchors.fill: parent
                    onClicked: fileDialog.open()
                }
            }

            ThemeTextField {
                objectName: "fileField"
                width: control.sf(300)
                text: control.textOf(control.storedValue)
                onEditingFinished: control.store(text)
            }

            MaterialButton {
                buttonType: PalloraTheme.outlineButton
                buttonText: qsTr("Browse")
                onClicked: fileDialog.open()
            }

            Dialogs.FileDialog {
                id: fileDialog

                folder: control.appFolder ? control.propertyFolder().url : ""
                nameFilters: Array.isArray(control.info.filters) ? control.info.filters
                    : control.type === "image" ? [qsTr("Images (*.png *.jpg *.jpeg *.bmp *.gif)"), qsTr("PNG images (*.png)"),
                                                  qsTr("JPEG images (*.jpg *.jpeg)"), qsTr("Windows Bitmaps (*.bmp)"),
                                                  qsTr("GIF Images (*.gif)")]
                    : []
                onAccepted: control.chooseFile(fileUrl)
            }
        }
    }
}
