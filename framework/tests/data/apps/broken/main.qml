import QtQuick 2.15

// Deliberately broken: the rectangle is never closed and a property has no value.
Rectangle {
    width: 320
    height:
    Text { text: "never shown"
