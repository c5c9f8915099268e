import QtQuick 2.12
import QtQuick.XmlListModel 2.12

// The entries of the product's video channel feed (Atom). Nothing loads until a source is set (the
// community panel sets its video feed when the channel is shown).
XmlListModel {
    id: feedModel

    property string sourceName: "youtube"
    readonly property bool isLoading: status === XmlListModel.Loading

    signal ready()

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
