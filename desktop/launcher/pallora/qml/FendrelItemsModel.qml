import QtQuick 2.12
import QtQuick.XmlListModel 2.12

// The items of a community-site RSS feed.
XmlListModel {
    id: feedModel

    property string sourceName: "fendrel"
    readonly property bool isLoading: status === XmlListModel.Loading

    signal ready()

    query: "/rss/channel/item"
    namespaceDeclarations: "declare namespace dc = 'http://purl.org/dc/elements/1.1/'; "
        + "declare namespace clearspace = 'http://pallora.example/xmlns/community/rss';"

    onStatusChanged: {
        if (status === XmlListModel.Ready)
            ready()
        else if (status === XmlListModel.Error)
            console.warn("Feed error:", errorString())
    }

    XmlRole { name: "date"; query: "dc:date/string()" }
    XmlRole { name: "guid"; query: "guid/string()" }
    XmlRole { name: "title"; query: "title/string()" }
    XmlRole { name: "description"; query: "description/string()" }
    XmlRole { name: "link"; query: "link/string()" }
    XmlRole { name: "dateToText"; query: "clearspace:dateToText/string()" }
    XmlRole { name: "replyCount"; query: "clearspace:replyCount/string()" }
}
