import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12

import "community.js" as Community
import "gallery.js" as Gallery

// A video entry: its title links to the video; expanded, its description.
ColumnLayout {
    id: delegate

    property string title
    property string link
    property string description
    property string fontFamily
    property bool expanded: false

    RowLayout {
        Layout.fillWidth: true

        ToolButton {
            text: delegate.expanded ? "\u25BE" : "\u25B8"
            onClicked: delegate.expanded = !delegate.expanded
        }
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.RichText
            font.family: delegate.fontFamily
            text: '<a href="%1">%2</a>'.arg(Community.escapeHtml(delegate.link)).arg(Community.escapeHtml(delegate.title))
            onLinkActivated: {
                if (Gallery.isWebLink(link))
                    Qt.openUrlExternally(link)
            }
        }
    }
    Label {
        visible: delegate.expanded
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font.family: delegate.fontFamily
        text: delegate.description
    }
}
