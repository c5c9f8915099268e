import QtQuick 2.12
import QtQuick.Controls 2.12

import "community.js" as Community
import "gallery.js" as Gallery

// A post: its text links to its page on the social site. An item without a post (the one a list without
// posts holds) shows emptyText.
Label {
    id: delegate

    property var status: null
    property string fontFamily
    property string emptyText
    readonly property bool empty: !status || (status.text === undefined && status.id_str === undefined)

    wrapMode: Text.Wrap
    textFormat: empty ? Text.PlainText : Text.RichText
    horizontalAlignment: empty ? Text.AlignHCenter : Text.AlignLeft
    font.family: fontFamily
    text: empty ? emptyText
                : '<a href="%1">%2</a>'.arg(Community.escapeHtml(Community.statusUrl(status)))
                                       .arg(Community.escapeHtml(status.text))
    onLinkActivated: {
        if (Gallery.isWebLink(link))
            Qt.openUrlExternally(link)
    }
}
