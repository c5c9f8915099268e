import QtQuick 2.12
import QtQuick.XmlListModel 2.12
import Terrik.Corvala 1.0

import "qrc:/imports/Terrik/Pallforge/Private/deployment.js" as Deployment

// The entries of the product's video channel feed (Atom).
XmlListModel {
    id: feedModel

    property string sourceName: "youtube"
    readonly property bool isLoading: status === XmlListModel.Loading

    signal ready()

    source: Deployment.value(Corvala, "videoFeedUrl", "")
    query: "/feed/entry"
    namespaceDeclarations: "declare namespace yt = 'http://www.youtube.com/xml/schemas/2015'; "
        + "declare namespace media = 'http://search.yahoo.com/mrss/'; "
        + "declare default element namespace 'http://www.w3.org/2005/Atom';"

    onStatusChanged: {
        if (status === XmlListModel.Ready)
            ready()
        else if (status === XmlListModel.Error)
            console.warn("Video feed error:", errorString())
    }

    XmlRole { name: "title"; query: "title/string()" }
    XmlRole { name: "link"; query: "link/@href/string()" }
    XmlRole { name: "description"; query: "media:group/media:description/string()" }
    XmlRole { name: "guid"; query: "link/@href/string()" }
}
