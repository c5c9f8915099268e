import QtQuick 2.12
import QtQuick.Controls 2.12

// One button per channel. Pressing the selected channel's button reloads it; another selects it.
Flow {
    id: bar

    property var channels: []
    property var newContent: []
    property int currentIndex: 0

    signal reload()

    function press(index) {
        if (index === currentIndex)
            reload()
        else
            currentIndex = index
    }

    Repeater {
        model: bar.channels

        delegate: ToolButton {
            objectName: "channel_" + modelData.icon
            text: modelData.label + (bar.newContent[index] ? " \u2022" : "")
            checked: index === bar.currentIndex
            ToolTip.visible: hovered
            ToolTip.text: modelData.tooltip
            onClicked: bar.press(index)
        }
    }
}
