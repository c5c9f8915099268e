import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Dialogs 1.3 as FileDialogs
import Terrik.Corvala 1.0
import Terrik.Pallforge.Controls 1.0

// The qmake executable of every target this host can build and the Qt installer framework folder.
// OK stores every listed row, empty ones too; Cancel stores nothing.
Dialog {
    id: dialog

    // What the host builds: an object with hostCan(capability), capabilities "android", "ios", "linux",
    // "macos", "win32", "win64", "uwp", and fallbackQmakePath(key), the qmake a target takes when none is set.
    property var host: null
    property string ifwPath: ""

    signal stored()

    readonly property var allRows: [
        { label: qsTr("Android (ARMv7)"), key: "Android", needs: "android" },
        { label: qsTr("Android (ARMv8)"), key: "AndroidArmv8", needs: "android" },
        { label: qsTr("Android (x86)"), key: "Androidx86", needs: "android" },
        { label: qsTr("iOS"), key: "IOS", needs: "ios" },
        { label: qsTr("Ubuntu (64 bit)"), key: "Linux64", needs: "linux" },
        { label: qsTr("macOS"), key: "MacOS", needs: "macos" },
        { label: qsTr("Windows (32 bit)"), key: "Win32", needs: "win32" },
        { label: qsTr("Windows (64 bit)"), key: "Win64", needs: "win64" },
        { label: qsTr("Universal Windows Platform (32 bit)"), key: "UWP32", needs: "uwp" },
        { label: qsTr("Universal Windows Platform (64 bit)"), key: "UWP64", needs: "uwp" },
        { label: qsTr("Universal Windows Platform (ARM)"), key: "UWPArm", needs: "uwp" }
    ]

    function refresh() {
        rowModel.clear();
        for (var i = 0; i < allRows.length; ++i) {
            if (!host || !host.hostCan(allRows[i].needs))
                continue;
            rowModel.append({ label: allRows[i].label, key: allRows[i].key,
                              path: String(Corvala.settings.value("QMAKE/" + allRows[i].key, "") || ""),
                              fallback: host.fallbackQmakePath(allRows[i].key) });
        }
        ifwField.text = String(Corvala.settings.value("IFW/installPath", "") || "");
    }

    function store() {
        for (var i = 0; i < rowModel.count; ++i)
            Corvala.settings.setValue("QMAKE/" + rowModel.get(i).key, rowModel.get(i).path);
        Corvala.settings.setValue("IFW/installPath", ifwField.text);
        stored();
    }

    objectName: "localMakeSettingsDialog"
    title: qsTr("Local Make Settings")
    modal: true
    anchors.centerIn: parent
    standardButtons: Dialog.Ok | Dialog.Cancel

    onAccepted: store()

    ListModel {
        id: rowModel
    }

    ColumnLayout {
        spacing: 8

        Label {
            text: qsTr("Select the appropriate qmake executable")
            font.bold: true
        }

        Repeater {
            objectName: "qmakeRows"
            model: rowModel

            delegate: RowLayout {
                Label {
                    Layout.preferredWidth: 240
                    text: model.label
                }

                ThemeTextField {
                    objectName: "qmake_" + model.key
                    Layout.preferredWidth: 320
                    text: model.path
                    // What an empty row builds with.
                    placeholderText: model.fallback
                    onTextChanged: rowModel.setProperty(index, "path", text)
                }

                Button {
                    text: qsTr("Browse")
                    onClicked: {
                        qmakeDialog.row = index;
                        qmakeDialog.open();
                    }
                }
            }
        }

        Label {
            text: qsTr("Select Qt IFW installation folder")
            font.bold: true
        }

        RowLayout {
            ThemeTextField {
                id: ifwField

                objectName: "ifwField"
                Layout.preferredWidth: 560
            }

            Button {
                text: qsTr("Browse")
                onClicked: ifwDialog.open()
            }
        }
    }

    FileDialogs.FileDialog {
        id: qmakeDialog

        property int row: -1

        title: qsTr("Select a qmake Executable")
        nameFilters: [ "qmake (qmake*)" ]
        onAccepted: rowModel.setProperty(row, "path", Corvala.urlInfo(fileUrl).localFile)
    }

    FileDialogs.FileDialog {
        id: ifwDialog

        title: qsTr("Select Qt IFW installation folder")
        selectFolder: true
        onAccepted: ifwField.text = Corvala.urlInfo(fileUrl).localFile
    }
}
