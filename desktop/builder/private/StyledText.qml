import QtQuick 2.12

// Text in the tools' earlier look.
Text {
    color: "#4c4c4c"
    font.pointSize: 13
    elide: Text.ElideRight
}
