import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

import "CloudMakeIcons.js" as CloudMakeIcons

// One finding of the analysis: an icon in its colour, a rich-text line and an optional second line
// that may hold links.
RowLayout {
    id: record

    property string icon: "info"
    property color iconColor: "gold"
    property string message1: ""
    property string message2: ""

    // A link of the first line (`second` false) or of the second line.
    signal linkActivated(string link, bool second)

    spacing: 10

    Label {
        Layout.alignment: Qt.AlignTop
        text: CloudMakeIcons.glyph(record.icon)
        color: record.iconColor
        font.pixelSize: 20
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        Label {
            Layout.fillWidth: true
            text: record.message1
            textFormat: Text.RichText
            wrapMode: Text.WordWrap
            onLinkActivated: record.linkActivated(link, false)
        }

        Label {
            Layout.fillWidth: true
            visible: record.message2.length > 0
            text: record.message2
            textFormat: Text.RichText
            wrapMode: Text.WordWrap
            onLinkActivated: record.linkActivated(link, true)
        }
    }
}
