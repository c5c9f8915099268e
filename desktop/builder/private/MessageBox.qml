import QtQuick 2.12
import QtQuick.Dialogs 1.3

// A message or a yes-or-no question (Qt Quick Dialogs), with a function called for the answer.
MessageDialog {
    id: box

    property var acceptedCallback: null
    property var rejectedCallback: null
    property var yesCallback: null
    property var noCallback: null

    function confirmYesNo(title, text, onYes, onNo) {
        acceptedCallback = null
        rejectedCallback = null
        yesCallback = onYes || null
        noCallback = onNo || null
        box.icon = StandardIcon.Question
        box.title = title || ""
        box.text = text || ""
        box.informativeText = ""
        box.detailedText = ""
        box.standardButtons = StandardButton.Yes | StandardButton.No
        open()
    }

    function message(icon, title, text, informativeText, detailedText, onAccepted, onRejected) {
        yesCallback = null
        noCallback = null
        acceptedCallback = onAccepted || null
        rejectedCallback = onRejected || onAccepted || null
        box.icon = icon !== undefined && icon !== null ? icon : StandardIcon.NoIcon
        box.title = title || ""
        box.text = text || ""
        box.informativeText = informativeText || ""
        box.detailedText = detailedText || ""
        box.standardButtons = StandardButton.Ok
        open()
    }

    function call(callback) {
        if (typeof callback === "function")
            callback()
    }

    onYes: call(yesCallback)
    onNo: call(noCallback)
    onAccepted: call(acceptedCallback)
    onRejected: call(rejectedCallback)
}
