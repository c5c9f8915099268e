import QtQuick 2.12
import QtQuick.Dialogs 1.3

// A dialog window of the tools, modal to the whole application.
Dialog {
    modality: Qt.ApplicationModal
}
