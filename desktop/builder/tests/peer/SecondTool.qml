import QtQuick 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

// The second tool of the two-tool test: says on its log what its portal and the shared object do, and
// ends once it has seen the other tool sign out.
AppWindow {
    property bool wasSignedIn: false

    appTitle: "Second Tool"
    appRequired: false
    visible: true

    onSignInDialogChanged: {
        if (signInDialog)
            console.log("SECONDTOOL dialog")
    }

    Connections {
        target: portal
        function onSignedInChanged() {
            console.log("SECONDTOOL signedIn", portal.signedIn)
            if (portal.signedIn)
                wasSignedIn = true
        }
    }

    Connections {
        target: Pallforge.sharedData
        function onDataChanged() {
            var signedIn = Pallforge.sharedData.object.signedIn
            console.log("SECONDTOOL shared", signedIn)
            if (wasSignedIn && signedIn === false) {
                console.log("SECONDTOOL still", portal.signedIn)
                Qt.callLater(Qt.quit)
            }
        }
    }

    Component.onCompleted: console.log("SECONDTOOL started")
}
