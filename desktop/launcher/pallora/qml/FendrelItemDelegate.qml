import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12

import "community.js" as Community
import "gallery.js" as Gallery

// A community-site entry: its title links to it; expanded, its date, replies and description.
ColumnLayout {
    id: delegate

    property string title
    property string link
    property string dateToText
    property string replyCount
    property string description
    property string communitySiteUrl
    property string fontFamily
    property bool expanded: false
    readonly property string fullLink: Community.itemLink(link, communitySiteUrl)

    function openLink(url) {
        if (Gallery.isWebLink(url))
            Qt.openUrlExternally(url)
        else
            console.warn("Not a web link, not opened:", url)
    }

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
            text: '<a href="%1">%2</a>'.arg(Community.escapeHtml(delegate.fullLink)).arg(Community.escapeHtml(delegate.title))
            onLinkActivated: delegate.openLink(link)
        }
    }
    Label {
        visible: delegate.expanded
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        textFormat: Text.RichText
        font.family: delegate.fontFamily
        text: Community.escapeHtml(delegate.dateToText)
              + (delegate.replyCount !== "" ? " " + qsTr("(<a href=\"%1#comments\">%2 comments</a>)")
                  .arg(Community.escapeHtml(delegate.fullLink)).arg(Community.escapeHtml(delegate.replyCount)) : "")
        onLinkActivated: delegate.openLink(link)
    }
    Label {
        visible: delegate.expanded
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        textFormat: Text.RichText
        font.family: delegate.fontFamily
        text: delegate.description
        onLinkActivated: delegate.openLink(link)
    }
}
