import QtQuick 2.12

// The contract of every page of the settings editor: update() loads the page from the app's
// description, apply() stores it there. The window binds appInfo and appFolder.
Item {
    property string name
    property string title
    property bool isValid: true
    property var appInfo: null
    property var appFolder: null

    signal update()
    signal apply()
}
