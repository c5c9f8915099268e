import QtQuick 2.15
import QtQuick.Window 2.15

// The build tool's window; its views come with the local and cloud build screens.
Window {
    width: 960
    height: 640
    title: "Pallora Make"
}
