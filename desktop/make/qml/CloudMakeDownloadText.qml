import QtQuick 2.15
import QtQuick.Controls 2.15

// Where the installation files of a cloud build can be fetched.
Label {
    property string downloadSite
    property string consoleSite

    wrapMode: Text.WordWrap
    textFormat: Text.RichText
    text: qsTr("To download installation files, do one of the following:<br>")
          + qsTr("&bull; Download the files directly onto your device from ")
          + "<a href=\"" + downloadSite + "\">" + downloadSite + "</a><br>"
          + qsTr("&bull; Scan the QR code for the installation files from the app console page at ")
          + "<a href=\"" + consoleSite + "\">" + consoleSite + "</a>"
    onLinkActivated: Qt.openUrlExternally(link)
}
