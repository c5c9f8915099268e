import QtQuick 2.12
import Terrik.Corvala 1.0

// The active app in brief: thumbnail, title, version, owner and dates.
Item {
    id: summary

    readonly property real unit: Corvala.displayScaleFactor

    property AppInfo appInfo: null

    signal moreDetails()

    function shortDate(date) {
        if (!date || isNaN(date.getTime()) || date.getTime() <= 0)
            return qsTr("n/a")
        return Qt.formatDate(date, Qt.locale().dateFormat(Locale.ShortFormat))
    }

    implicitHeight: 100 * unit
    implicitWidth: 400 * unit

    Row {
        anchors.fill: parent
        spacing: 10 * summary.unit
        layoutDirection: PalloraTheme.rtl ? Qt.RightToLeft : Qt.LeftToRight

        Image {
            width: 133 * summary.unit
            height: parent.height
            source: summary.appInfo ? summary.appInfo.thumbnail : ""
            fillMode: Image.PreserveAspectCrop
            clip: true
        }

        Column {
            width: parent.width - 143 * summary.unit
            spacing: 2 * summary.unit

            Text {
                objectName: "title"
                width: parent.width
                text: summary.appInfo ? summary.appInfo.title : ""
                color: PalloraTheme.primaryForeground
                font.family: PalloraTheme.uiFontDemi
                font.pointSize: PalloraTheme.mediumFontSizePoint
                elide: Text.ElideRight
            }

            Text {
                text: qsTr("Version %1").arg(summary.appInfo ? summary.appInfo.version : "")
                color: PalloraTheme.secondaryForeground
                font.family: PalloraTheme.uiFont
                font.pointSize: PalloraTheme.smallFontSizePoint
            }

            Text {
                visible: summary.appInfo !== null && summary.appInfo.owner !== ""
                text: qsTr("By %1").arg(summary.appInfo ? summary.appInfo.owner : "")
                color: PalloraTheme.secondaryForeground
                font.family: PalloraTheme.uiFont
                font.pointSize: PalloraTheme.smallFontSizePoint
            }

            Text {
                text: PalloraTheme.rtl
                    ? qsTr("%1 :Created").arg(summary.shortDate(summary.appInfo ? summary.appInfo.created : null))
                    : qsTr("Created: %1").arg(summary.shortDate(summary.appInfo ? summary.appInfo.created : null))
                color: PalloraTheme.secondaryForeground
                font.family: PalloraTheme.uiFont
                font.pointSize: PalloraTheme.smallFontSizePoint
            }

            Text {
                text: PalloraTheme.rtl
                    ? qsTr("%1 :Last modified").arg(summary.shortDate(summary.appInfo ? summary.appInfo.modified : null))
                    : qsTr("Last modified: %1").arg(summary.shortDate(summary.appInfo ? summary.appInfo.modified : null))
                color: PalloraTheme.secondaryForeground
                font.family: PalloraTheme.uiFont
                font.pointSize: PalloraTheme.smallFontSizePoint
            }

            Text {
                visible: false
                text: "<a href=\"#\">" + qsTr("More item details") + "</a>"
                linkColor: PalloraTheme.hyperlinkColor
                onLinkActivated: summary.moreDetails()
            }
        }
    }
}
