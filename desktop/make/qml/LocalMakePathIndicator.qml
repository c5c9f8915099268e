import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// A stored tool path: the path with a green check, or "path not set" with a red cross and "Set Path".
RowLayout {
    id: indicator

    property string label
    property string path

    signal setPathClicked()

    Label {
        text: indicator.label
        font.bold: true
    }

    Label {
        text: indicator.path.length ? "\u2714" : "\u2716"
        color: indicator.path.length ? "green" : "red"
    }

    Label {
        objectName: "pathText"
        Layout.fillWidth: true
        elide: Text.ElideMiddle
        text: indicator.path.length ? indicator.path : qsTr("path not set")
    }

    Button {
        visible: !indicator.path.length
        text: qsTr("Set Path")
        onClicked: indicator.setPathClicked()
    }
}
