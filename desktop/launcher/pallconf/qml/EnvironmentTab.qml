import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

import "settings.js" as SettingsUtil

// The app's environment variables as a two-column table; Apply writes "environment" and reloads.
SettingsTab {
    id: tab

    property alias rows: rowsModel
    property int selectedRow: -1

    name: "environment"
    title: qsTr("Environment")

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    function load() {
        rowsModel.clear()
        selectedRow = -1
        if (!appInfo || !appInfo.isValid)
            return
        var environment = SettingsUtil.copyObject(appInfo.value("environment", {}))
        for (var key in environment)
            rowsModel.append({ name: key, value: SettingsUtil.valueText(environment[key]) })
    }

    function addRow() {
        rowsModel.append({ name: "VALUE_NAME" + (rowsModel.count + 1), value: "value" })
        selectedRow = rowsModel.count - 1
    }

    function removeRow() {
        if (selectedRow < 0 || selectedRow >= rowsModel.count)
            return
        rowsModel.remove(selectedRow)
        selectedRow = -1
    }

    function setCell(row, role, text) {
        rowsModel.setProperty(row, role, text)
    }

    onUpdate: load()

    onApply: {
        if (!appInfo || !appInfo.isValid)
            return
        var environment = {}
        for (var i = 0; i < rowsModel.count; ++i) {
            var row = rowsModel.get(i)
            if (row.name !== "")
                environment[row.name] = String(row.value)
        }
        appInfo.setValue("environment", environment)
        load()
    }

    ListModel {
        id: rowsModel
    }

    Column {
        anchors.fill: parent
        spacing: tab.sf(6)

        Label { text: tab.title; font.pointSize: PalloraTheme.mediumFontSizePoint }

        Row {
            width: parent.width

            Label { width: parent.width / 2; text: qsTr("Variable"); font.bold: true }
            Label { width: parent.width / 2; text: qsTr("Value"); font.bold: true }
        }

        ListView {
            id: table

            width: parent.width
            height: parent.height - tab.sf(120)
            clip: true
            model: rowsModel
            ScrollBar.vertical: ScrollBar {}

            delegate: Rectangle {
                id: rowItem

                readonly property int row: index
                readonly property var cells: ({ name: model.name, value: model.value })

                width: table.width
                height: tab.sf(30)
                color: row === tab.selectedRow ? PalloraTheme.secondaryBackground : "transparent"

                Row {
                    anchors.fill: parent

                    Repeater {
                        model: [{ role: "name", placeholder: qsTr("Variable") }, { role: "value", placeholder: qsTr("Value") }]

                        delegate: ThemeTextField {
                            width: table.width / 2
                            height: parent.height
                            text: rowItem.cells[modelData.role]
                            placeholderText: modelData.placeholder
                            placeholderTextColor: "lightgrey"
                            font.italic: text === ""
                            selectByMouse: true
                            onActiveFocusChanged: if (activeFocus) tab.selectedRow = rowItem.row
                            onEditingFinished: tab.setCell(rowItem.row, modelData.role, text)
                        }
                    }
                }
            }
        }

        Row {
            spacing: tab.sf(8)

            MaterialButton {
                objectName: "addButton"
                buttonText: qsTr("Add")
                onClicked: tab.addRow()
            }

            MaterialButton {
                objectName: "removeButton"
                buttonText: qsTr("Remove")
                enabled: tab.selectedRow >= 0
                onClicked: tab.removeRow()
            }
        }
    }
}
