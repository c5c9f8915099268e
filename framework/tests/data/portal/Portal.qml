import QtQuick 2.15

// What the desktop tools' portal component offers the framework.
QtObject {
    property string url
    property string token
    property bool signedIn: false
}
