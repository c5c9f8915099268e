import QtQuick 2.12
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4

// Tabs in the tools' earlier look; disabled tabs can be left out of the bar.
TabView {
    id: tabView

    property color tabsTextColor: "white"
    property color tabsBackgroundColor: "darkgrey"
    property color backgroundColor: "#efeeef"
    property color frameColor: "#aaa"
    property real tabsPadding: 4
    property real textSize: 13
    property int tabsAlignment: Qt.AlignHCenter
    property bool hideDisabled: true

    function visibleTabCount() {
        var n = 0
        for (var i = 0; i < count; ++i) {
            var tab = getTab(i)
            if (tab && (tab.enabled || !hideDisabled))
                ++n
        }
        return Math.max(1, n)
    }

    style: TabViewStyle {
        tabsAlignment: tabView.tabsAlignment
        frame: Rectangle {
            color: tabView.backgroundColor
            border.color: tabView.frameColor
        }
        tab: Rectangle {
            readonly property bool shown: styleData.enabled || !tabView.hideDisabled
            implicitWidth: shown ? tabView.width / tabView.visibleTabCount() : 0
            implicitHeight: shown ? label.implicitHeight + 2 * tabView.tabsPadding : 0
            visible: shown
            color: styleData.selected ? tabView.backgroundColor : tabView.tabsBackgroundColor

            Text {
                id: label

                anchors.centerIn: parent
                text: styleData.title
                color: styleData.selected ? "black" : tabView.tabsTextColor
                font.pointSize: tabView.textSize
            }
        }
    }
}
