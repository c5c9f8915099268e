import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import QtQuick.Dialogs 1.3 as Dialogs
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

import "settings.js" as SettingsUtil

// The app's own "properties": one form per schema category over a shared property set, and the
// table "Other Properties" for every property the schema does not describe.
SettingsTab {
    id: tab

    // The schema's "propertiesInfo", handed in by the window; may be absent.
    property var propertiesInfo
    readonly property var categories: propertiesInfo && Array.isArray(propertiesInfo.categoryInfos)
                                      ? propertiesInfo.categoryInfos : []
    readonly property var describedNames: SettingsUtil.schemaNames(propertiesInfo)
    property alias propertySet: set
    property alias rows: rowsModel
    property alias tabBar: bar
    property alias messageBox: messageBoxObject
    property int selectedRow: -1
    property int currentIndex: 0

    name: "properties"
    title: propertiesInfo && typeof propertiesInfo.title === "string" && propertiesInfo.title !== ""
           ? propertiesInfo.title : qsTr("Properties")

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    function isDescribed(key) {
        return describedNames.indexOf(key) >= 0
    }

    function setValue(key, value) {
        var json = {}
        json[key] = value
        set.json = json
    }

    // Rows keep the stored value as JSON, so an untouched row goes back exactly as it came.
    function loadRows() {
        rowsModel.clear()
        selectedRow = -1
        if (!appInfo || !appInfo.isValid)
            return
        var properties = SettingsUtil.copyObject(appInfo.value("properties", {}))
        for (var key in properties) {
            if (isDescribed(key))
                continue
            var value = properties[key]
            rowsModel.append({ name: key, type: SettingsUtil.valueType(value), value: SettingsUtil.valueText(value),
                               stored: JSON.stringify(value === undefined ? null : value), loadedName: key,
                               edited: false })
        }
    }

    function addRow(type) {
        var names = { string: "stringProperty", number: "numericProperty", boolean: "boolProperty" }
        var values = { string: "", number: "0", boolean: "false" }
        rowsModel.append({ name: names[type] + (rowsModel.count + 1), type: type, value: values[type], stored: "null",
                           loadedName: "", edited: true })
        selectedRow = rowsModel.count - 1
    }

    function removeRow() {
        if (selectedRow < 0 || selectedRow >= rowsModel.count)
            return
        var row = rowsModel.get(selectedRow)
        if (row.name !== "")
            setValue(row.name, null)
        if (row.loadedName !== "" && row.loadedName !== row.name)
            setValue(row.loadedName, null)
        rowsModel.remove(selectedRow)
        selectedRow = -1
    }

    // A cell edited in place. Renaming a loaded row drops its earlier name; an object value is
    // read-only.
    function setCell(row, role, text) {
        var current = rowsModel.get(row)
        if (!current || current[role] === text)
            return
        if (role === "value" && current.type === "object")
            return
        if (role === "name" && current.loadedName !== "" && current.loadedName !== text) {
            setValue(current.loadedName, null)
        }
        rowsModel.setProperty(row, role, text)
        if (role === "value")
            rowsModel.setProperty(row, "edited", true)
    }

    onUpdate: {
        if (!appInfo || !appInfo.isValid)
            return
        set.json = SettingsUtil.copyObject(appInfo.value("properties", {}))
        loadRows()
    }

    onApply: {
        if (!appInfo || !appInfo.isValid)
            return
        var properties = {}
        for (var i = 0; i < rowsModel.count; ++i) {
            var row = rowsModel.get(i)
            if (row.name === "" || isDescribed(row.name))
                continue
            properties[row.name] = row.edited ? SettingsUtil.convertValue(row.type, row.value) : JSON.parse(row.stored)
        }
        appInfo.setValue("properties", properties)
        loadRows()

        properties = SettingsUtil.copyObject(appInfo.value("properties", {}))
        var json = set.json
        for (var key in json) {
            if (key === "" || properties.hasOwnProperty(key))
                continue
            var value = json[key]
            if (value !== null && value !== undefined)
                properties[key] = value
            else
                delete properties[key]
        }
        appInfo.setValue("properties", properties)
    }

    onDescribedNamesChanged: loadRows()

    PropertySet {
        id: set
    }

    ListModel {
        id: rowsModel
    }

    MessageBox {
        id: messageBoxObject
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: tab.sf(6)

        Label {
            objectName: "propertiesTitle"
            text: tab.title
            font.pointSize: PalloraTheme.mediumFontSizePoint
        }

        TabBar {
            id: bar

            objectName: "propertiesTabBar"
            Layout.fillWidth: true
            visible: tab.categories.length > 0
            currentIndex: tab.currentIndex
            onCurrentIndexChanged: tab.currentIndex = currentIndex

            Repeater {
                model: tab.categories.length > 0 ? tab.categories.length + 1 : 0

                delegate: TabButton {
                    text: index < tab.categories.length ? String(tab.categories[index].title || "")
                                                        : qsTr("Other Properties")
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tab.currentIndex

            Repeater {
                model: tab.categories

                delegate: Loader {
                    id: categoryLoader

                    property bool shown: false

                    objectName: "category_" + index
                    active: shown
                    Component.onCompleted: shown = tab.currentIndex === index
                    Connections {
                        target: tab
                        function onCurrentIndexChanged() {
                            if (tab.currentIndex === index)
                                categoryLoader.shown = true
                        }
                    }

                    sourceComponent: Flickable {
                        contentHeight: controls.height + tab.sf(20)
                        clip: true
                        ScrollBar.vertical: ScrollBar {}

                        Column {
                            id: controls

                            x: tab.sf(10)
                            y: tab.sf(10)
                            width: parent.width - tab.sf(20)
                            spacing: tab.sf(10)

                            Repeater {
                                model: Array.isArray(modelData.propertyInfos) ? modelData.propertyInfos : []

                                delegate: PropertyControl {
                                    width: controls.width
                                    info: modelData || {}
                                    set: tab.propertySet
                                    appFolder: tab.appFolder
                                    messageBox: messageBoxObject
                                }
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                objectName: "otherProperties"

                Label {
                    visible: tab.categories.length === 0
                    text: qsTr("Other Properties")
                    font.bold: true
                }

                Row {
                    Layout.fillWidth: true

                    Repeater {
                        model: [{ t: qsTr("Name"), w: 0.3 }, { t: qsTr("Type"), w: 0.2 }, { t: qsTr("Value"), w: 0.5 }]
                        delegate: Label { width: table.width * modelData.w; text: modelData.t; font.bold: true }
                    }
                }

                ListView {
                    id: table

                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: rowsModel
                    ScrollBar.vertical: ScrollBar {}

                    delegate: Rectangle {
                        id: rowItem

                        readonly property int row: index
                        readonly property var cells: ({ name: model.name, type: model.type, value: model.value })
                        readonly property bool objectValue: model.type === "object"

                        width: table.width
                        height: tab.sf(30)
                        color: row === tab.selectedRow ? PalloraTheme.secondaryBackground : "transparent"

                        Row {
                            anchors.fill: parent

                            Repeater {
                                model: [{ role: "name", w: 0.3, placeholder: qsTr("Name") },
                                        { role: "type", w: 0.2, placeholder: qsTr("Type") },
                                        { role: "value", w: 0.5, placeholder: qsTr("Value") }]

                                delegate: Row {
                                    width: table.width * modelData.w
                                    height: parent.height

                                    ThemeTextField {
                                        width: parent.width - (modelData.role === "value" ? tab.sf(70) : 0)
                                        height: parent.height
                                        text: rowItem.cells[modelData.role]
                                        readOnly: modelData.role === "type" || (modelData.role === "value" && rowItem.objectValue)
                                        placeholderText: modelData.placeholder
                                        placeholderTextColor: "lightgrey"
                                        font.italic: text === ""
                                        selectByMouse: true
                                        onActiveFocusChanged: if (activeFocus) tab.selectedRow = rowItem.row
                                        onEditingFinished: tab.setCell(rowItem.row, modelData.role, text)
                                    }

                                    ToolButton {
                                        visible: modelData.role === "value" && !rowItem.objectValue
                                        width: tab.sf(35)
                                        height: parent.height
                                        text: "\u2026"
                                        onClicked: {
                                            tab.selectedRow = rowItem.row
                                            cellFileDialog.open()
                                        }
                                    }

                                    ToolButton {
                                        visible: modelData.role === "value" && !rowItem.objectValue
                                        width: tab.sf(35)
                                        height: parent.height
                                        text: "\u25d1"
                                        onClicked: {
                                            tab.selectedRow = rowItem.row
                                            cellColorDialog.color = rowItem.cells.value
                                            cellColorDialog.open()
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                Row {
                    spacing: tab.sf(8)
                    height: tab.sf(30)

                    MaterialButton { buttonText: qsTr("Add String"); onClicked: tab.addRow("string") }
                    MaterialButton { buttonText: qsTr("Add Numeric"); onClicked: tab.addRow("number") }
                    MaterialButton { buttonText: qsTr("Add Boolean"); onClicked: tab.addRow("boolean") }
                    MaterialButton {
                        buttonText: qsTr("Remove")
                        enabled: tab.selectedRow >= 0
                        onClicked: tab.removeRow()
                    }
                }
            }
        }
    }

    // A file for the selected row's value: inside the app folder its relative path; outside, after
    // a question, a copy saved where the user chooses inside the app folder.
    function chooseCellFile(fileUrl) {
        var path = Corvala.resolvedPath(fileUrl)
        var relative = appFolder.relativeFilePath(path)
        if (relative.indexOf("../") !== 0) {
            setCell(selectedRow, "value", relative)
            return
        }
        pendingCopy = path
        messageBoxObject.confirmYesNo(qsTr("Copy File?"),
                                      qsTr("The file you selected is outside of the project folder. For the app to work cross platform, the file must be in the project folder. Do you want to copy the file to the project folder?"),
                                      function() { cellSaveDialog.open() })
    }

    function saveCellCopy(fileUrl) {
        var target = Corvala.resolvedPath(fileUrl)
        var relative = appFolder.relativeFilePath(target)
        if (relative.indexOf("../") === 0) {
            messageBoxObject.confirmYesNo(qsTr("Copy File?"),
                                          qsTr("The folder you selected is outside the project folder. For the app to work cross platform, the file must be copied to the project folder. Do you want to copy the file to the project folder?"),
                                          function() { cellSaveDialog.open() })
            return
        }
        if (appFolder.copyFile(pendingCopy, target))
            setCell(selectedRow, "value", relative)
    }

    property string pendingCopy

    Dialogs.FileDialog {
        id: cellFileDialog

        folder: tab.appFolder ? tab.appFolder.url : ""
        onAccepted: tab.chooseCellFile(fileUrl)
    }

    Dialogs.FileDialog {
        id: cellSaveDialog

        selectExisting: false
        folder: tab.appFolder ? tab.appFolder.url : ""
        onAccepted: tab.saveCellCopy(fileUrl)
    }

    Dialogs.ColorDialog {
        id: cellColorDialog

        showAlphaChannel: true
        onAccepted: tab.setCell(tab.selectedRow, "value", color.toString())
    }
}
