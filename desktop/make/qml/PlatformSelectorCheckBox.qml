import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// A cloud target: a check box with the platform name sent to the service and, when the target is
// checked and its signing is on, a key button that opens its signing popup.
RowLayout {
    id: selector

    property alias text: box.text
    property alias checked: box.checked
    property alias boxEnabled: box.enabled
    property string platformName: ""
    property string settingsKey: ""
    property bool beta: false
    property bool signingOn: false
    property bool passwordsMissing: false

    signal toggled()
    signal keyClicked()

    CheckBox {
        id: box

        objectName: "box"
        onToggled: selector.toggled()
    }

    SigningKeyButton {
        visible: box.checked && selector.signingOn
        enabled: visible
        missing: selector.passwordsMissing
        onClicked: selector.keyClicked()
    }

    BetaLink {
        visible: selector.beta
    }
}
