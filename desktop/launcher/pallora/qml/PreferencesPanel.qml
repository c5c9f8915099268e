import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import Terrik.Pallforge.Controls 1.0

// The studio window's preferences: each choice takes effect and is stored at once (by the window and
// the theme, which own the settings).
Popup {
    id: panel

    // The studio window.
    property var mainWindow: null

    padding: 12

    contentItem: ColumnLayout {
        Label {
            text: qsTr("Pallora Preferences")
            font.bold: true
        }

        Label { text: qsTr("THEME") }
        RowLayout {
            RadioButton {
                objectName: "themeLight"
                text: qsTr("Light")
                checked: !PalloraTheme.useDarkTheme
                onClicked: PalloraTheme.useDarkTheme = false
            }
            RadioButton {
                objectName: "themeDark"
                text: qsTr("Dark")
                checked: PalloraTheme.useDarkTheme
                onClicked: PalloraTheme.useDarkTheme = true
            }
        }

        Label { text: qsTr("GALLERY CARD SIZE") }
        RowLayout {
            // A small card (0.8) exists but is not offered.
            RadioButton {
                objectName: "cardSmall"
                visible: false
                text: qsTr("Small")
                checked: panel.mainWindow && panel.mainWindow.galleryCardSizeRatio === 0.8
                onClicked: panel.mainWindow.galleryCardSizeRatio = 0.8
            }
            RadioButton {
                objectName: "cardNormal"
                text: qsTr("Normal")
                checked: panel.mainWindow && panel.mainWindow.galleryCardSizeRatio === 1.0
                onClicked: panel.mainWindow.galleryCardSizeRatio = 1.0
            }
            RadioButton {
                objectName: "cardLarge"
                text: qsTr("Large")
                checked: panel.mainWindow && panel.mainWindow.galleryCardSizeRatio === 1.2
                onClicked: panel.mainWindow.galleryCardSizeRatio = 1.2
            }
        }

        Label { text: qsTr("SIDE PANEL") }
        RowLayout {
            RadioButton {
                objectName: "sideLeft"
                text: qsTr("Left")
                checked: panel.mainWindow && !panel.mainWindow.sidePanelOnRight
                onClicked: panel.mainWindow.sidePanelOnRight = false
            }
            RadioButton {
                objectName: "sideRight"
                text: qsTr("Right")
                checked: panel.mainWindow && panel.mainWindow.sidePanelOnRight
                onClicked: panel.mainWindow.sidePanelOnRight = true
            }
        }

        Label { text: qsTr("AUTO REFRESH APPS") }
        RowLayout {
            RadioButton {
                objectName: "autoRefreshYes"
                text: qsTr("Yes")
                checked: panel.mainWindow && panel.mainWindow.autoRefreshAppGallery
                onClicked: panel.mainWindow.autoRefreshAppGallery = true
            }
            RadioButton {
                objectName: "autoRefreshNo"
                text: qsTr("No")
                checked: panel.mainWindow && !panel.mainWindow.autoRefreshAppGallery
                onClicked: panel.mainWindow.autoRefreshAppGallery = false
            }
        }
    }
}
