import QtQuick 2.12
import QtQuick.Controls 2.12

import "community.js" as Community
import "gallery.js" as Gallery

// A post: its text links to its page on the social site.
Label {
    id: delegate

    property var status: null
    property string fontFamily

    wrapMode: Text.Wrap
    textFormat: Text.RichText
    font.family: fontFamily
    text: status ? '<a href="%1">%2</a>'.arg(Community.escapeHtml(Community.statusUrl(status)))
                                      .arg(Community.escapeHtml(status.text)) : ""
    onLinkActivated: {
        if (Gallery.isWebLink(link))
            Qt.openUrlExternally(link)
    }
}
