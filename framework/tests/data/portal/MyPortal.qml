import QtQuick 2.15

// Shaped like a portal, but not one by its name.
QtObject {
    property string url
    property string token
    property bool signedIn: true
}
