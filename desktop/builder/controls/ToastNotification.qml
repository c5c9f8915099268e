import QtQuick 2.12
import QtQuick.Controls 2.12

// A message strip that shows, and with hideAutomatically hides again after hideAfter milliseconds.
Rectangle {
    id: toast

    property bool hideAutomatically: false
    property bool showDismissButton: false
    property bool showArrow: false
    property bool narrowLineHeight: false
    property bool useFadeAnimation: true
    property int hideAfter: 30000
    property real containerHeight: 50
    property real statusTextFontSize: 14
    property real indicatorBorderWidth: 1
    property color statusTextFontColor: "#111"
    property alias message: statusText.text
    property alias statusTextObject: statusText
    property var messageType: success

    readonly property var success: { "backgroundColor": "#295429", "borderColor": "#295429" }
    readonly property var info: { "backgroundColor": "#D2E9F9", "borderColor": "#3B8FC4" }
    readonly property var warning: { "backgroundColor": "#F3EDC7", "borderColor": "#D9BF2B" }
    readonly property var error: { "backgroundColor": PalloraTheme.palloraRed3, "borderColor": PalloraTheme.palloraRed3 }

    signal show()
    signal hide()
    signal linkClicked(string link)

    visible: false
    height: containerHeight
    color: messageType.backgroundColor
    border.color: messageType.borderColor
    border.width: indicatorBorderWidth

    onShow: {
        fade.stop()
        hideTimer.stop()
        opacity = 1
        visible = true
        if (hideAutomatically)
            hideTimer.restart()
    }

    onHide: {
        hideTimer.stop()
        if (useFadeAnimation) {
            fade.restart()
        } else {
            fade.stop()
            visible = false
        }
    }

    Timer {
        id: hideTimer

        interval: toast.hideAfter
        repeat: false
        onTriggered: toast.hide()
    }

    NumberAnimation {
        id: fade

        target: toast
        property: "opacity"
        from: 1
        to: 0
        duration: 1000
        easing.type: Easing.Linear
        onFinished: {
            toast.visible = false
            hideTimer.stop()
        }
    }

    Row {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8
        layoutDirection: PalloraTheme.rtl ? Qt.RightToLeft : Qt.LeftToRight

        PalloraIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: toast.showArrow
            icon: PalloraTheme.icon.arrow
            color: toast.statusTextFontColor
        }

        Text {
            id: statusText

            width: parent.width - (toast.showDismissButton ? dismiss.width + parent.spacing : 0)
                   - (toast.showArrow ? 30 : 0)
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.RichText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            lineHeight: toast.narrowLineHeight ? 0.9 : 1.0
            color: toast.statusTextFontColor
            font.family: PalloraTheme.uiFont
            font.pixelSize: toast.statusTextFontSize
            onLinkActivated: {
                toast.linkClicked(link)
                Qt.openUrlExternally(link)
            }
        }

        AbstractButton {
            id: dismiss

            anchors.verticalCenter: parent.verticalCenter
            visible: toast.showDismissButton
            width: 24
            height: 24
            onClicked: toast.hide()

            contentItem: PalloraIcon {
                icon: PalloraTheme.icon.close
                color: toast.statusTextFontColor
            }
        }
    }
}
