import QtQuick 2.15
import QtTest 1.2
import Terrik.Corvala 1.0
import Terrik.Corvala.WebView 1.0

// The in-app browser panel, over pages on disk.
TestCase {
    id: testCase
    name: "BrowserView"
    width: 800
    height: 600
    visible: true
    when: windowShown

    readonly property url firstPage: Qt.resolvedUrl("data/first.html")
    readonly property url secondPage: Qt.resolvedUrl("data/second.html")

    Component {
        id: browserComponent
        BrowserView {
            width: 600
            height: 500
        }
    }

    function createError(source) {
        try {
            var object = Qt.createQmlObject("import Terrik.Corvala.WebView 1.0\n" + source, testCase);
            object.destroy();
            return "";
        } catch (e) {
            return e.qmlErrors.map(function(error) { return error.message; }).join("\n");
        }
    }

    function newBrowser() {
        var browser = createTemporaryObject(browserComponent, testCase, { url: firstPage });
        verify(browser);
        return browser;
    }

    function test_loadRequestIsNotCreatable() {
        compare(createError("WebViewLoadRequest {}"), "Cannot create separate instance of WebViewLoadRequest");
    }

    function test_hiddenUntilShown() {
        var browser = newBrowser();
        verify(!browser.visible);
        var webView = findChild(browser, "webView");
        tryCompare(webView, "loading", false, 30000);
        browser.url = secondPage;
        tryCompare(webView, "title", "Second", 30000);

        // show() loads the address the panel was made with again.
        browser.show();
        verify(browser.visible);
        tryCompare(webView, "title", "First", 30000);
        compare(browser.url, firstPage);

        findChild(browser, "closeButton").clicked();
        verify(!browser.visible);
        compare(browser.url, firstPage);
    }

    function test_backAndForwardFollowTheHistory() {
        var browser = newBrowser();
        browser.show();
        var webView = findChild(browser, "webView");
        var back = findChild(browser, "backButton");
        var forward = findChild(browser, "forwardButton");
        tryCompare(webView, "title", "First", 30000);
        verify(!back.enabled);
        verify(!forward.enabled);
        verify(Qt.colorEqual(back.imageColor, "gray"));
        verify(Qt.colorEqual(forward.imageColor, "gray"));

        browser.url = secondPage;
        tryCompare(back, "enabled", true, 30000);
        verify(Qt.colorEqual(back.imageColor, "#0079c1"));
        back.clicked();
        tryCompare(webView, "title", "First", 30000);
        tryCompare(forward, "enabled", true, 30000);
        verify(Qt.colorEqual(forward.imageColor, "#0079c1"));
    }

    function test_progressLineAndAddress() {
        var browser = newBrowser();
        browser.show();
        var webView = findChild(browser, "webView");
        var line = findChild(browser, "progressLine");
        var header = findChild(browser, "header");
        tryCompare(webView, "loadProgress", 100, 30000);
        verify(!line.visible);
        compare(line.width, header.width);
        compare(findChild(browser, "urlLabel").text, firstPage.toString());
    }

    function test_copyShowsAToast() {
        var browser = newBrowser();
        browser.show();
        var toast = findChild(browser, "toast");
        compare(toast.state, "default");
        toast.intervalTime = 100;
        findChild(browser, "copyButton").clicked();
        compare(toast.text, "Copied to clipboard");
        compare(toast.state, "displayToast");
        tryCompare(toast, "state", "default", 5000);
        compare(toast.text, "");
    }

    function test_footerSpacers_data() {
        return [
            { tag: "no room", footerWidth: 224 },
            { tag: "room", footerWidth: 524 }
        ];
    }

    function test_footerSpacers(data) {
        var browser = newBrowser();
        var s = Corvala.displayScaleFactor;
        browser.width = data.footerWidth * s;
        var spacer = findChild(browser, "spacer");
        var footer = findChild(browser, "footer");
        // The layout puts the footer on whole pixels.
        fuzzyCompare(footer.width, data.footerWidth * s, 0.5);
        compare(spacer.width, (footer.width - 224 * s) / 3);
        fuzzyCompare(spacer.width, (data.footerWidth - 224) * s / 3, 0.5);
        fuzzyCompare(footer.height, 48 * s, 0.5);
    }

    Component {
        id: iconComponent
        Image {}
    }

    function test_icons_data() {
        return [
            { tag: "back", size: 96 },
            { tag: "next", size: 96 },
            { tag: "refresh", size: 96 },
            { tag: "close", size: 96 },
            { tag: "share", size: 96 },
            { tag: "lock", size: 96 },
            { tag: "copy", size: 48 }
        ];
    }

    function test_icons(data) {
        var image = createTemporaryObject(iconComponent, testCase, { source: "qrc:/assets/" + data.tag + ".png" });
        tryCompare(image, "status", Image.Ready);
        compare(image.implicitWidth, data.size);
        compare(image.implicitHeight, data.size);
    }
}
