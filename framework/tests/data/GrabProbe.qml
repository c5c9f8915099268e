import QtQuick 2.15

// What the window-capture tests grab: red, with a blue rectangle at (10, 10, 20, 30).
Rectangle {
    width: 100
    height: 80
    color: "red"

    Rectangle {
        x: 10
        y: 10
        width: 20
        height: 30
        color: "blue"
    }
}
