pragma Singleton

import QtQuick 2.12
import Terrik.Corvala 1.0

// Colours, fonts, font sizes, button styles and icons of every desktop tool, in a dark and a light
// variant. The choice is kept in the tools' common settings.
Item {
    id: theme

    property bool useDarkTheme: Corvala.settings.boolValue("useDarkTheme", true)
    onUseDarkThemeChanged: Corvala.settings.setValue("useDarkTheme", useDarkTheme)
    signal switchTheme()
    onSwitchTheme: useDarkTheme = !useDarkTheme

    // Icons are glyphs of the icon font, except on Windows and when the font does not load.
    property bool useIconFont: Qt.platform.os !== "windows" && iconFontLoader.status !== FontLoader.Error
    readonly property string iconFont: iconFontLoader.status === FontLoader.Ready ? iconFontLoader.name : "Pallora-16px"

    readonly property string uiFontFamily: "Open Sans"
    readonly property string uiFont: familyOf(regularLoader)
    readonly property string uiFontItalic: familyOf(italicLoader)
    readonly property string uiFontLight: familyOf(lightLoader)
    readonly property string uiFontLightItalic: familyOf(lightItalicLoader)
    readonly property string uiFontDemi: familyOf(demiLoader)
    readonly property string uiFontDemiItalic: familyOf(demiItalicLoader)
    readonly property string uiFontBold: familyOf(boldLoader)
    readonly property string uiFontBoldItalic: familyOf(boldItalicLoader)

    readonly property var localeInfo: Corvala.localeInfo(Qt.locale().uiLanguages[0])
    readonly property bool rtl: localeInfo.qelvoName === "ar" || localeInfo.qelvoName === "he"

    readonly property string defaultUserImage: "images/no_user.png"
    readonly property string noAppsImage: useDarkTheme ? "images/no_apps_dark.png" : "images/no_apps_light.png"
    readonly property string noSearchResultsImage: useDarkTheme ? "images/no_search_results_dark.png"
                                                                : "images/no_search_results_light.png"

    // Font sizes in points.
    readonly property real baseFontSizePoint: Qt.platform.os === "osx" ? 16 : 12
    readonly property real xSmallFontSizePoint: 9
    readonly property real smallFontSizePoint: Math.max(baseFontSizePoint * 0.8, 10)
    readonly property real mediumFontSizePoint: baseFontSizePoint * 1.2
    readonly property real largeFontSizePoint: baseFontSizePoint * 1.4
    readonly property real xLargeFontSizePoint: baseFontSizePoint * 1.8

    // Palette.
    readonly property color marluneGray050: "#ffffff"
    readonly property color marluneGray100: "#f8f8f8"
    readonly property color marluneGray200: "#efefef"
    readonly property color marluneGray300: "#e0e0e0"
    readonly property color marluneGray700: "#323232"
    readonly property color marlunePurple150: "#c4bcdc"
    readonly property color brandPurple100: "#DFCCE3"
    readonly property color brandPurple200: "#8f499c"
    readonly property color brandPurple250: "#6b1978"
    readonly property color brandBlue200: "#007ac2"
    readonly property color palloraGray100: "#d1d1d1"
    readonly property color palloraGray200: "#CCCCCC"
    readonly property color palloraGray300: "#BDBDBD"
    readonly property color palloraGray600: "#5C5C5C"
    readonly property color palloraGray650: "#4C4C4C"
    readonly property color palloraGray700: "#404040"
    readonly property color palloraGray750: "#3B3B3B"
    readonly property color palloraGray800: "#333333"
    readonly property color palloraGray900: "#242424"
    readonly property color palloraPurple100: "#DFA8FF"
    readonly property color palloraRed1: "#FF6D3B"
    readonly property color palloraRed2: "#AB3C16"
    readonly property color palloraRed3: "#8C2907"

    // Role colours.
    readonly property color primaryBackground: useDarkTheme ? palloraGray900 : marluneGray100
    readonly property color secondaryBackground: useDarkTheme ? palloraGray800 : marluneGray200
    readonly property color tertiaryBackground: useDarkTheme ? palloraGray700 : marluneGray050
    readonly property color floatingPanelBackground: tertiaryBackground
    readonly property color galleryCardBackground: useDarkTheme ? secondaryBackground : tertiaryBackground
    readonly property color primaryDividerColor: useDarkTheme ? palloraGray700 : marluneGray300
    readonly property color secondaryDividerColor: useDarkTheme ? palloraGray600 : marluneGray300
    readonly property color tertiaryDividerColor: secondaryDividerColor
    readonly property color floatingPanelDividerColor: secondaryDividerColor
    readonly property color primaryForeground: useDarkTheme ? palloraGray100 : palloraGray650
    readonly property color secondaryForeground: primaryForeground
    readonly property color tertiaryForeground: primaryForeground
    readonly property color primaryBorderColor: useDarkTheme ? palloraGray300 : palloraGray200
    readonly property color secondaryBorderColor: useDarkTheme ? palloraGray600 : palloraGray200
    readonly property color floatingPanelBorderColor: secondaryBorderColor
    readonly property color highlightBorderColor: useDarkTheme ? palloraPurple100 : brandPurple200
    readonly property color appActionButtonHoverBackground: useDarkTheme ? palloraGray650 : marluneGray300
    readonly property color primaryButtonBackground: brandPurple200
    readonly property color primaryButtonForeground: marluneGray100
    readonly property color hyperlinkColor: brandBlue200
    // The plain controls' palette (AppWindow): fields, buttons and placeholders.
    readonly property color inputBackground: useDarkTheme ? palloraGray700 : marluneGray050
    readonly property color buttonBackground: useDarkTheme ? palloraGray650 : marluneGray300
    readonly property color buttonPressedBackground: useDarkTheme ? palloraGray600 : palloraGray100
    readonly property color buttonForeground: useDarkTheme ? marluneGray050 : marluneGray700

    // Button styles.
    readonly property color disabledGray: useDarkTheme ? "#5a5a5a" : "#c7c7c7"
    readonly property var filledButton: buttonStyle(
        [primaryButtonBackground, brandPurple250, disabledGray],
        [primaryButtonBackground, brandPurple250, disabledGray], 1, 1,
        [primaryButtonForeground, marluneGray050, secondaryBackground])
    readonly property var dangerButton: buttonStyle(
        [palloraRed2, palloraRed3, disabledGray],
        [palloraRed2, palloraRed3, disabledGray], 1, 1,
        [marluneGray100, palloraGray100, secondaryBackground])
    readonly property var outlineButton: buttonStyle(
        ["transparent", "transparent", "transparent"],
        useDarkTheme ? [palloraGray100, marluneGray050, disabledGray] : [palloraGray650, marluneGray700, disabledGray], 1, 2,
        useDarkTheme ? [palloraGray100, marluneGray050, disabledGray] : [palloraGray650, palloraGray650, disabledGray])
    readonly property var textButton: buttonStyle(
        ["transparent", "transparent", "transparent"],
        ["transparent", "transparent", "transparent"], 0, 0,
        useDarkTheme ? [palloraGray100, palloraPurple100, secondaryBackground]
                     : [palloraGray650, brandPurple200, secondaryBackground])
    readonly property var hyperlinkButton: buttonStyle(
        ["transparent", "transparent", "transparent"],
        ["transparent", "transparent", "transparent"], 0, 0,
        useDarkTheme ? [palloraPurple100, palloraGray100, secondaryBackground]
                     : [brandPurple200, palloraGray650, secondaryBackground])

    function buttonStyle(backgrounds, borders, borderWidth, borderWidthFocused, texts) {
        return {
            "backgroundColor": backgrounds[0],
            "backgroundColorFocused": backgrounds[1],
            "backgroundColorDisabled": backgrounds[2],
            "borderColor": borders[0],
            "borderColorFocused": borders[1],
            "borderColorDisabled": borders[2],
            "textColor": texts[0],
            "textColorFocused": texts[1],
            "textColorDisabled": texts[2],
            "borderWidth": borderWidth,
            "borderWidthFocused": borderWidthFocused,
            "borderRadius": 0
        }
    }

    function familyOf(loader) {
        return loader.status === FontLoader.Ready ? loader.name : uiFontFamily
    }

    // One entry per icon: a glyph of the icon font, or the path of its SVG file.
    readonly property QtObject icon: QtObject {
        id: iconTable

        readonly property string pallora: theme.useIconFont ? "\ue904" : "images/pallora.svg"
        readonly property string make_tool: theme.useIconFont ? "\ue914" : "images/make.svg"
        readonly property string console_tool: theme.useIconFont ? "\ue90e" : "images/console.svg"
        readonly property string run_tool: theme.useIconFont ? "\ue906" : "images/player.svg"
        readonly property string deploy_tool: theme.useIconFont ? "\ue924" : "images/upload.svg"
        readonly property string settings_tool: theme.useIconFont ? "\ue913" : "images/cog.svg"
        readonly property string edit_tool: theme.useIconFont ? "\ue91d" : "images/code.svg"
        readonly property string terrik_online: theme.useIconFont ? "\ue905" : "images/terrik.svg"
        readonly property string virtual_device: theme.useIconFont ? "\ue918" : "images/device.svg"
        readonly property string trash_bin: theme.useIconFont ? "\ue923" : "images/trash_bin.svg"
        readonly property string download: theme.useIconFont ? "\ue90f" : "images/download.svg"
        readonly property string download2: theme.useIconFont ? "\ue947" : "images/download2.svg"
        readonly property string chevron: theme.useIconFont ? "\ue90a" : "images/chevron.svg"
        readonly property string caret: theme.useIconFont ? "\ue90a" : "images/chevron.svg"
        readonly property string filter: theme.useIconFont ? "\ue911" : "images/filter.svg"
        readonly property string duplicate: theme.useIconFont ? "\ue910" : "images/duplicate.svg"
        readonly property string folder: theme.useIconFont ? "\ue912" : "images/folder.svg"
        readonly property string question: theme.useIconFont ? "\ue91e" : "images/help.svg"
        readonly property string information: theme.useIconFont ? "\ue915" : "images/info.svg"
        readonly property string refresh: theme.useIconFont ? "\ue91f" : "images/refresh.svg"
        readonly property string pencil: theme.useIconFont ? "\ue91a" : "images/edit.svg"
        readonly property string search: theme.useIconFont ? "\ue917" : "images/search.svg"
        readonly property string close: theme.useIconFont ? "\ue925" : "images/close.svg"
        readonly property string warning: theme.useIconFont ? "\ue903" : "images/warning.svg"
        readonly property string qr_code: theme.useIconFont ? "\ue91c" : "images/qrcode.svg"
        readonly property string plus: theme.useIconFont ? "\ue91b" : "images/plus.svg"
        readonly property string sign_in: theme.useIconFont ? "\ue920" : "images/sign_in.svg"
        readonly property string sign_out: theme.useIconFont ? "\ue921" : "images/sign_out.svg"
        readonly property string checkmark: theme.useIconFont ? "\ue909" : "images/checkmark.svg"
        readonly property string portal: theme.useIconFont ? "\ue919" : "images/portal.svg"
        readonly property string sort_by_date: theme.useIconFont ? "\ue90b" : "images/date.svg"
        readonly property string sort_by_date_desc: theme.useIconFont ? "\ue90c" : "images/date_desc.svg"
        readonly property string sort_by_date_asc: theme.useIconFont ? "\ue90d" : "images/date_asc.svg"
        readonly property string sort_by_alpha: theme.useIconFont ? "\ue900" : "images/alpha.svg"
        readonly property string sort_by_alpha_desc: theme.useIconFont ? "\ue901" : "images/alpha_desc.svg"
        readonly property string sort_by_alpha_asc: theme.useIconFont ? "\ue902" : "images/alpha_asc.svg"
        readonly property string banana: theme.useIconFont ? "\ue907" : "images/banana.svg"
        readonly property string sliders: theme.useIconFont ? "\ue922" : "images/sliders.svg"
        readonly property string android: theme.useIconFont ? "\ue927" : "images/android.svg"
        readonly property string apple: theme.useIconFont ? "\ue926" : "images/apple.svg"
        readonly property string usb: theme.useIconFont ? "\ue916" : "images/linked.svg"
        readonly property string chainlink: theme.useIconFont ? "\ue916" : "images/linked.svg"
        readonly property string arrow: theme.useIconFont ? "\ue92f" : "images/arrow.svg"
        readonly property string key: theme.useIconFont ? "\ue92d" : "images/key.svg"
        readonly property string alert: theme.useIconFont ? "\ue92e" : "images/alert.svg"
        readonly property string cut: theme.useIconFont ? "\ue935" : "images/cut.svg"
        readonly property string copy: theme.useIconFont ? "\ue937" : "images/copy.svg"
        readonly property string paste: theme.useIconFont ? "\ue936" : "images/paste.svg"
        readonly property string wifi: theme.useIconFont ? "\ue942" : "images/network.svg"
        readonly property string location: theme.useIconFont ? "\ue93d" : "images/location.svg"
        readonly property string camera: theme.useIconFont ? "\ue941" : "images/camera.svg"
        readonly property string audio: theme.useIconFont ? "\uea26" : "images/audio.svg"
        readonly property string microphone: theme.useIconFont ? "\uf130" : "images/microphone.svg"
        readonly property string bluetooth: theme.useIconFont ? "\uf293" : "images/bluetooth.svg"
        readonly property string external_storage: theme.useIconFont ? "\ue964" : "images/external_storage.svg"
        readonly property string file_sharing: theme.useIconFont ? "\ue944" : "images/file_sharing.svg"
        readonly property string vibration: theme.useIconFont ? "\ue93f" : "images/vibration.svg"
        readonly property string local_notification: theme.useIconFont ? "\ue940" : "images/local_notifications.svg"
        readonly property string background_location: theme.useIconFont ? "\ue93e" : "images/background_location.svg"
        readonly property string high_accuracy_location: theme.useIconFont ? "\ue945" : "images/high_accuracy_location.svg"
        readonly property string desktop: theme.useIconFont ? "\ue93c" : "images/desktop.svg"
        readonly property string tablet: theme.useIconFont ? "\ue95a" : "images/tablet.svg"
        readonly property string devices: theme.useIconFont ? "\ue938" : "images/devices.svg"
        readonly property string portrait: theme.useIconFont ? "\ue93b" : "images/phone.svg"
        readonly property string landscape: theme.useIconFont ? "\ue93a" : "images/landscape.svg"
        readonly property string status_bar: theme.useIconFont ? "\ue939" : "images/statusbar.svg"
        readonly property string biometric_authentication: theme.useIconFont ? "\ue943" : "images/fingerprint.svg"
        readonly property string beacon: theme.useIconFont ? "\ue946" : "images/beacon.svg"
        readonly property string community: theme.useIconFont ? "\ue932" : "images/community.svg"
        readonly property string fendrel: theme.useIconFont ? "\ue930" : "images/fendrel.svg"
        readonly property string fendrel_questions: theme.useIconFont ? "\ue928" : "images/fendrel_questions.svg"
        readonly property string blog: theme.useIconFont ? "\ue931" : "images/blog.svg"
        readonly property string twitter: theme.useIconFont ? "\ue933" : "images/twitter.svg"
        readonly property string youtube: theme.useIconFont ? "\ue934" : "images/youtube.svg"
        readonly property string process1: theme.useIconFont ? "\ue92c" : "images/process_one.svg"
        readonly property string process2: theme.useIconFont ? "\ue92b" : "images/process_two.svg"
        readonly property string process3: theme.useIconFont ? "\ue92a" : "images/process_three.svg"
        readonly property string process4: theme.useIconFont ? "\ue929" : "images/process_four.svg"

        function getIconByName(name) {
            return iconTable[name]
        }
    }

    FontLoader { id: iconFontLoader; source: "fonts/Pallora.ttf" }
    FontLoader { id: lightLoader; source: "fonts/OpenSans-Light.ttf" }
    FontLoader { id: lightItalicLoader; source: "fonts/OpenSans-LightItalic.ttf" }
    FontLoader { id: regularLoader; source: "fonts/OpenSans-Regular.ttf" }
    FontLoader { id: italicLoader; source: "fonts/OpenSans-Italic.ttf" }
    FontLoader { id: demiLoader; source: "fonts/OpenSans-Semibold.ttf" }
    FontLoader { id: demiItalicLoader; source: "fonts/OpenSans-SemiboldItalic.ttf" }
    FontLoader { id: boldLoader; source: "fonts/OpenSans-Bold.ttf" }
    FontLoader { id: boldItalicLoader; source: "fonts/OpenSans-BoldItalic.ttf" }
}
