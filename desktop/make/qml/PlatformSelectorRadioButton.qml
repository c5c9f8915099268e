import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// A local target: one of an exclusive group, with its qmake setting key and label and, when chosen
// and its signing is on, a key button that opens its signing popup.
RowLayout {
    id: selector

    property alias text: button.text
    property alias checked: button.checked
    property alias buttonEnabled: button.enabled
    property ButtonGroup group: null
    property string platformName: ""
    property string qmakeKey: ""
    property string qmakeLabel: ""
    property bool beta: false
    property bool signingOn: false
    property bool passwordsMissing: false

    signal keyClicked()

    RadioButton {
        id: button

        objectName: "button"
        ButtonGroup.group: selector.group
    }

    SigningKeyButton {
        visible: button.checked && selector.signingOn
        enabled: visible
        missing: selector.passwordsMissing
        onClicked: selector.keyClicked()
    }

    BetaLink {
        visible: selector.beta
    }
}
