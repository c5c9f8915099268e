import QtQuick 2.12
import QtQuick.Controls 2.12

// A dialog of the tools: modal, centred in its window and drawn in the window's theme colours, with its
// title in the header. Escape or a press outside rejects it. Its content is a child that fills it: a
// layout given as the content item loops on its implicit width.
Dialog {
    modal: true
    anchors.centerIn: Overlay.overlay
}
