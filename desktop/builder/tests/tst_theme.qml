import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

// The theme singleton. Nothing here reads it before initTestCase has cleared the stored choice.
TestCase {
    id: testCase

    name: "Theme"

    property string controlsFolder: "qrc:/imports/Terrik/Pallforge/Controls/"

    Component {
        id: imageComponent

        Image {}
    }

    function initTestCase() {
        Corvala.settings.remove("useDarkTheme")
    }

    function test_1_darkByDefaultAndSwitched() {
        compare(PalloraTheme.useDarkTheme, true)
        verify(Qt.colorEqual(PalloraTheme.primaryBackground, "#242424"))
        verify(Qt.colorEqual(PalloraTheme.filledButton.backgroundColorDisabled, "#5a5a5a"))
        PalloraTheme.switchTheme()
        compare(PalloraTheme.useDarkTheme, false)
        verify(Qt.colorEqual(PalloraTheme.primaryBackground, "#f8f8f8"))
        verify(Qt.colorEqual(PalloraTheme.filledButton.backgroundColorDisabled, "#c7c7c7"))
        compare(PalloraTheme.noAppsImage, "images/no_apps_light.png")
        compare(Corvala.settings.boolValue("useDarkTheme", true), false)
        PalloraTheme.switchTheme()
        compare(PalloraTheme.useDarkTheme, true)
        compare(Corvala.settings.boolValue("useDarkTheme", false), true)
    }

    function test_fontsAndSizes() {
        compare(PalloraTheme.baseFontSizePoint, 12)
        compare(PalloraTheme.smallFontSizePoint, 10)
        compare(PalloraTheme.xSmallFontSizePoint, 9)
        compare(PalloraTheme.largeFontSizePoint, 12 * 1.4)
        tryCompare(PalloraTheme, "iconFont", "Pallora-16px")
        var families = [PalloraTheme.uiFont, PalloraTheme.uiFontItalic, PalloraTheme.uiFontLight,
                        PalloraTheme.uiFontLightItalic, PalloraTheme.uiFontDemi, PalloraTheme.uiFontDemiItalic,
                        PalloraTheme.uiFontBold, PalloraTheme.uiFontBoldItalic]
        for (var i = 0; i < families.length; ++i)
            compare(families[i], "Open Sans")
        compare(PalloraTheme.useIconFont, true)
    }

    function test_buttonStyles_data() {
        return [
            { tag: "filledButton", style: "filledButton", background: "#8f499c", focused: "#6b1978", widths: [1, 1] },
            { tag: "dangerButton", style: "dangerButton", background: "#AB3C16", focused: "#8C2907", widths: [1, 1] },
            { tag: "outlineButton", style: "outlineButton", background: "transparent", focused: "transparent", widths: [1, 2] },
            { tag: "textButton", style: "textButton", background: "transparent", focused: "transparent", widths: [0, 0] },
            { tag: "hyperlinkButton", style: "hyperlinkButton", background: "transparent", focused: "transparent", widths: [0, 0] }
        ]
    }

    function test_buttonStyles(data) {
        var style = PalloraTheme[data.style]
        compare(Object.keys(style).length, 12)
        verify(Qt.colorEqual(style.backgroundColor, data.background))
        verify(Qt.colorEqual(style.backgroundColorFocused, data.focused))
        compare([style.borderWidth, style.borderWidthFocused], data.widths)
        compare(style.borderRadius, 0)
    }

    function test_icons() {
        compare(PalloraTheme.icon.qr_code, "\ue91c")
        compare(PalloraTheme.icon.getIconByName("qr_code"), "\ue91c")
        compare(PalloraTheme.icon.caret, PalloraTheme.icon.chevron)
        compare(PalloraTheme.icon.microphone, "\uf130")
    }

    // Without the icon font every entry is an SVG file under images/ that loads.
    function test_everyIconHasItsSvg() {
        PalloraTheme.useIconFont = false
        var names = []
        for (var name in PalloraTheme.icon) {
            var value = PalloraTheme.icon[name]
            if (typeof value === "string" && name !== "objectName")
                names.push(name)
        }
        compare(names.length, 78)
        for (var i = 0; i < names.length; ++i) {
            var path = PalloraTheme.icon[names[i]]
            verify(path.indexOf("images/") === 0 && path.slice(-4) === ".svg", names[i] + ": " + path)
            var image = createTemporaryObject(imageComponent, testCase, { source: controlsFolder + path })
            compare(image.status, Image.Ready, path)
        }
        PalloraTheme.useIconFont = true
        compare(PalloraTheme.icon.qr_code, "\ue91c")
    }

    function test_pictures_data() {
        return [
            { tag: "defaultUserImage", path: PalloraTheme.defaultUserImage },
            { tag: "noAppsImage", path: PalloraTheme.noAppsImage },
            { tag: "noSearchResultsImage", path: PalloraTheme.noSearchResultsImage },
            { tag: "no_apps_light", path: "images/no_apps_light.png" },
            { tag: "no_search_results_light", path: "images/no_search_results_light.png" }
        ]
    }

    function test_pictures(data) {
        var image = createTemporaryObject(imageComponent, testCase, { source: controlsFolder + data.path })
        compare(image.status, Image.Ready)
    }

    function test_rtlFollowsTheLanguage() {
        compare(PalloraTheme.rtl, false)
    }
}
