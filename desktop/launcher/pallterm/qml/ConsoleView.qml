import QtQuick 2.12
import QtQuick.Controls 2.13
import QtQuick.Layouts 1.12
import QtQuick.Dialogs 1.3 as Dialogs
import Terrik.Corvala 1.0
import Terrik.Corvala.Networking 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

// The body of the console: the receiver and its announcer, the address lists and top bar with the QR
// code of the syslog URL, the message table and the detail pane.
Item {
    id: view

    property bool autoStart: true
    property alias service: syslogService
    property alias notifier: notifierObject
    property alias qrCode: qrCodeObject
    property alias qrDialog: qrDialogObject
    property var hostAddresses: []
    property var listenAddresses: []
    property int hostIndex: 0
    property int listenIndex: 0
    property int currentRow: -1
    // The message shown in the detail pane, -1 for none.
    property int selectedRow: -1
    readonly property string hostAddress: hostAddresses.length > 0 && hostIndex >= 0 ? hostAddresses[hostIndex].value : ""
    readonly property string syslogUrl: "syslog://%1:%2".arg(hostAddress).arg(syslogService.port)
    readonly property var severityColors: [
        { text: "white", background: "red" }, { text: "white", background: "orangered" },
        { text: "white", background: "darkorange" }, { text: "black", background: "orange" },
        { text: "black", background: "gold" }, { text: "black", background: "greenyellow" },
        { text: "white", background: "dodgerblue" }, { text: "black", background: "lightgrey" }
    ]
    readonly property string logsFolder: Corvala.userHomePath + "/Terrik/Pallora/Logs"

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    function usableAddress(address) {
        return address && address.protocol === NetworkAddress.ProtocolIPv4 && !Networking.isSpecialAddress(address.address)
            && !address.isLoopback && !address.isMulticast
    }

    function buildAddressLists() {
        var hosts = []
        var interfaces = Networking.interfaces
        for (var i = 0; i < interfaces.length; ++i) {
            var networkInterface = interfaces[i]
            if (networkInterface.isLoopback)
                continue
            var addresses = networkInterface.addresses
            for (var j = 0; j < addresses.length; ++j) {
                if (usableAddress(addresses[j]))
                    hosts.push({ label: addresses[j].address + " (" + networkInterface.displayName + ")", value: addresses[j].address })
            }
        }
        hostAddresses = hosts
        hostIndex = 0
        var listen = [{ label: qsTr("Any address (%1)").arg(Networking.anyIPv4Address), value: Networking.anyIPv4Address }]
        var all = Networking.addresses
        for (var k = 0; k < all.length; ++k) {
            if (usableAddress(all[k]))
                listen.push({ label: all[k].address, value: all[k].address })
        }
        listenAddresses = listen
        listenIndex = 0
    }

    // 514 first; where it cannot be bound, a port of the system's choice.
    function startDefault() {
        if (syslogService.start(Networking.anyIPv4Address, syslogService.defaultPort))
            return true
        return syslogService.start(Networking.anyIPv4Address, -1)
    }

    // The Start button: 0 or less (an empty field too) asks for a port of the system's choice, a text
    // that is not a number for 514.
    function startFromFields(portText) {
        var text = String(portText).trim()
        var number = text === "" ? 0 : Number(text)
        var port = !isFinite(number) ? syslogService.defaultPort : number <= 0 ? -1 : number
        var address = listenAddresses.length > 0 ? listenAddresses[Math.max(0, listenIndex)].value : Networking.anyIPv4Address
        return syslogService.start(address, port)
    }

    function toggle() {
        if (syslogService.active)
            syslogService.stop()
        else
            startFromFields(portField.text)
    }

    function clearMessages() {
        selectedRow = -1
        currentRow = -1
        syslogService.clear()
    }

    function messagesText() {
        var lines = []
        var model = syslogService.messages
        for (var i = 0; i < model.count; ++i)
            lines.push(model.get(i).messageData + "\n")
        return lines.join("")
    }

    function saveTo(path) {
        var info = Corvala.fileInfo(path)
        var ok = Corvala.fileFolder(info.path).writeTextFile(info.fileName, messagesText())
        console.log("save:", path, "ok:", ok)
        if (ok)
            Qt.openUrlExternally(Corvala.resolvedPathUrl(path))
        return ok
    }

    Component.onCompleted: {
        buildAddressLists()
        if (autoStart)
            startDefault()
    }

    SyslogService {
        id: syslogService
    }

    // The table follows the newest message while no message is selected.
    Connections {
        target: syslogService.messages

        function onRowsInserted() {
            if (view.selectedRow < 0)
                view.currentRow = syslogService.messages.count - 1
        }
    }

    SyslogServiceNotifier {
        id: notifierObject

        syslogService: syslogService
        productName: "Pallora Console"
    }

    QRCodeDialog {
        id: qrDialogObject

        url: view.syslogUrl
    }

    Dialogs.FileDialog {
        id: saveDialog

        title: qsTr("Save Messages")
        selectExisting: false
        folder: Corvala.resolvedPathUrl(view.logsFolder)
        nameFilters: [qsTr("Log files (*.log)"), qsTr("Text Files (*.txt)"), qsTr("All files (*)")]
        onAccepted: view.saveTo(Corvala.resolvedPath(fileUrl))
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            id: topBar

            Layout.fillWidth: true
            Layout.preferredHeight: view.sf(125)
            Layout.margins: view.sf(6)
            spacing: view.sf(12)

            // White around the symbol: a reader needs a quiet zone on every side.
            Rectangle {
                Layout.preferredWidth: view.sf(113)
                Layout.preferredHeight: view.sf(113)
                color: qrCodeObject.visible ? "white" : "transparent"

                QRCode {
                    id: qrCodeObject

                    objectName: "qrCode"
                    anchors { fill: parent; margins: view.sf(8) }
                    visible: syslogService.active && !qrDialogObject.visible
                    level: "L"
                    value: view.syslogUrl

                    MouseArea {
                        anchors.fill: parent
                        onClicked: qrDialogObject.open()
                    }
                }
            }

            ColumnLayout {
                Label { text: qsTr("Host name"); color: PalloraTheme.secondaryForeground }
                ThemeTextField {
                    objectName: "hostNameField"
                    Layout.preferredWidth: view.sf(200)
                    readOnly: true
                    text: syslogService.hostname
                }
                Label {
                    text: qsTr("%1 IPv4 address(es)").arg(view.hostAddresses.length)
                    color: PalloraTheme.secondaryForeground
                }
                ComboBox {
                    objectName: "hostAddressBox"
                    Layout.preferredWidth: view.sf(260)
                    model: view.hostAddresses.map(function(entry) { return entry.label })
                    currentIndex: view.hostIndex
                    onActivated: view.hostIndex = index
                }
            }

            ColumnLayout {
                Label { text: qsTr("Listen address"); color: PalloraTheme.secondaryForeground }
                ComboBox {
                    objectName: "listenAddressBox"
                    Layout.preferredWidth: view.sf(220)
                    enabled: !syslogService.active
                    model: view.listenAddresses.map(function(entry) { return entry.label })
                    currentIndex: view.listenIndex
                    onActivated: view.listenIndex = index
                }
                Label { text: qsTr("Listen port"); color: PalloraTheme.secondaryForeground }
                ThemeTextField {
                    id: portField

                    objectName: "portField"
                    Layout.preferredWidth: view.sf(100)
                    enabled: !syslogService.active
                    text: syslogService.active ? String(syslogService.port) : text
                    selectByMouse: true
                }
            }

            Item { Layout.fillWidth: true }

            ColumnLayout {
                id: buttons

                readonly property real buttonWidth: Math.max(view.sf(100), Math.max(startMetrics.width, clearMetrics.width, saveMetrics.width, stopMetrics.width) + view.sf(20))

                TextMetrics { id: startMetrics; text: qsTr("Start") }
                TextMetrics { id: stopMetrics; text: qsTr("Stop") }
                TextMetrics { id: clearMetrics; text: qsTr("Clear") }
                TextMetrics { id: saveMetrics; text: qsTr("Save") }

                MaterialButton {
                    objectName: "startButton"
                    Layout.preferredWidth: buttons.buttonWidth
                    buttonText: syslogService.active ? qsTr("Stop") : qsTr("Start")
                    onClicked: view.toggle()
                }
                MaterialButton {
                    objectName: "clearButton"
                    Layout.preferredWidth: buttons.buttonWidth
                    buttonType: PalloraTheme.outlineButton
                    buttonText: qsTr("Clear")
                    enabled: syslogService.messages.count > 0
                    onClicked: view.clearMessages()
                }
                MaterialButton {
                    objectName: "saveButton"
                    Layout.preferredWidth: buttons.buttonWidth
                    buttonType: PalloraTheme.outlineButton
                    buttonText: qsTr("Save")
                    enabled: syslogService.messages.count > 0
                    onClicked: {
                        Corvala.fileFolder(view.logsFolder).makeFolder()
                        saveDialog.open()
                    }
                }
            }
        }

        SplitView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: Qt.Vertical

            ListView {
                id: table

                objectName: "messageTable"
                SplitView.fillHeight: true
                clip: true
                model: syslogService.messages
                currentIndex: view.currentRow
                ScrollBar.vertical: ScrollBar {}

                header: Row {
                    height: view.sf(22)
                    Repeater {
                        model: [{ t: "", w: 20 }, { t: "", w: 20 }, { t: qsTr("Timestamp"), w: 120 }, { t: qsTr("Address"), w: 80 },
                                { t: qsTr("Host"), w: 80 }, { t: qsTr("App"), w: 100 }, { t: qsTr("Message"), w: 500 }]
                        delegate: Label { width: view.sf(modelData.w); text: modelData.t; font.bold: true; font.pointSize: 9 }
                    }
                }

                delegate: Rectangle {
                    id: messageRow

                    readonly property int severity: model.severity
                    readonly property var colors: view.severityColors[Math.max(0, Math.min(7, severity))]
                    readonly property var cells: [{ v: model.timestamp, w: 120 }, { v: model.address, w: 80 },
                                                  { v: model.hostname, w: 80 }, { v: model.appName, w: 100 },
                                                  { v: model.message, w: 500 }]

                    width: table.width
                    height: view.sf(20)
                    color: index === view.selectedRow ? PalloraTheme.secondaryBackground : "transparent"

                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            view.currentRow = index
                            view.selectedRow = index
                        }
                    }

                    Row {
                        anchors.fill: parent

                        Rectangle {
                            width: view.sf(20)
                            height: parent.height
                            color: "transparent"
                            Rectangle {
                                anchors.centerIn: parent
                                width: view.sf(12)
                                height: width
                                radius: messageRow.severity <= 3 ? width / 2 : view.sf(2)
                                color: messageRow.colors.background
                                border.color: "grey"
                            }
                        }
                        Rectangle {
                            width: view.sf(20)
                            height: parent.height
                            color: messageRow.colors.background
                            Label {
                                anchors.centerIn: parent
                                text: messageRow.severity
                                color: messageRow.colors.text
                                font.pointSize: 9
                            }
                        }
                        Repeater {
                            model: messageRow.cells
                            delegate: Label {
                                width: view.sf(modelData.w)
                                height: parent.height
                                verticalAlignment: Text.AlignVCenter
                                leftPadding: view.sf(3)
                                text: String(modelData.v).split(/\r\n|\r|\n/)[0]
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pointSize: 9
                            }
                        }
                    }
                }
            }

            MessageView {
                id: detail

                objectName: "messageView"
                SplitView.preferredHeight: view.sf(200)
                visible: view.selectedRow >= 0 && view.selectedRow < syslogService.messages.count
                message: visible ? syslogService.messages.get(view.selectedRow) : null
                onHideRequested: view.selectedRow = -1
            }
        }
    }
}
