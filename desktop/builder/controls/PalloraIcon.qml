import QtQuick 2.12
import QtGraphicalEffects 1.0

// One icon of the theme's icon table: a glyph of the icon font, or its SVG file tinted in the colour.
Item {
    id: root

    property bool useIconFont: PalloraTheme.useIconFont
    property color color: PalloraTheme.primaryForeground
    property real iconFontSizeMultiplier: 1.0
    property real iconImageSize: 21
    property string icon
    property bool forceIconWidth: false
    property bool forceIconHeight: false
    property alias iconImage: iconImage
    property alias iconFont: iconFont

    implicitWidth: useIconFont ? iconFont.implicitWidth : iconImage.width
    implicitHeight: useIconFont ? iconFont.implicitHeight : iconImage.height

    Text {
        id: iconFont

        anchors.centerIn: parent
        visible: root.useIconFont
        text: root.useIconFont ? root.icon : ""
        font.family: PalloraTheme.iconFont
        font.pointSize: PalloraTheme.largeFontSizePoint * root.iconFontSizeMultiplier
        color: root.color
    }

    Image {
        id: iconImage

        readonly property real side: root.iconImageSize * root.iconFontSizeMultiplier

        anchors.centerIn: parent
        visible: false
        source: !root.useIconFont && root.icon !== "" ? root.icon : ""
        sourceSize.width: root.forceIconHeight ? 0 : side
        sourceSize.height: root.forceIconWidth ? 0 : side
        fillMode: Image.PreserveAspectFit
        mipmap: true
    }

    ColorOverlay {
        anchors.fill: iconImage
        source: iconImage
        color: root.color
        visible: !root.useIconFont && iconImage.status === Image.Ready
    }
}
