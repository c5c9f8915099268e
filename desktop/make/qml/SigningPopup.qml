import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Terrik.Pallforge.Controls 1.0

// The passwords of one target's signing, in fields that do not echo. The values live only in memory,
// in `passwords` (label order).
Popup {
    id: popup

    property var labels: []
    property var passwords: []

    signal passwordEdited(int index, string text)

    padding: 12

    ColumnLayout {
        spacing: 6

        Repeater {
            model: popup.labels

            delegate: ColumnLayout {
                Label {
                    text: modelData
                }

                ThemeTextField {
                    objectName: "password" + index
                    Layout.preferredWidth: 260
                    echoMode: TextInput.Password
                    text: popup.passwords[index] || ""
                    onTextEdited: popup.passwordEdited(index, text)
                }
            }
        }
    }
}
