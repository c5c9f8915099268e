import QtQuick 2.12
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import Terrik.Corvala 1.0

// Sign in or out of the portal with one button: orange while signed out, grey while signed in.
Button {
    id: button

    property var portal: null
    readonly property bool signedIn: portal ? portal.signedIn : false

    text: signedIn ? qsTr("Sign out") : qsTr("Sign in")
    tooltip: signedIn ? qsTr("Sign out %1").arg(portal.user ? portal.user.fullName : portal.username) : qsTr("Sign In")
    enabled: Corvala.network.isOnline || signedIn
    width: 110

    onClicked: {
        if (!portal) {
            console.error("portal not set")
            return
        }
        if (signedIn)
            portal.signOut()
        else
            portal.signIn()
    }

    style: ButtonStyle {
        background: Rectangle {
            radius: 4
            implicitHeight: 30
            color: button.signedIn
                ? (control.hovered || control.pressed ? "darkgray" : "lightgray")
                : (control.hovered || control.pressed ? "#e36b00" : "#e98d32")
        }
        label: Text {
            text: control.text.toUpperCase()
            font.pointSize: 13
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: !control.enabled ? "grey" : button.signedIn ? "dimgray" : "white"
        }
    }
}
