import QtQuick 2.15
import QtTest 1.2
import Terrik.Corvala.WebView 1.0

// Two web views over pages from the local HTTP server, driven through the module's QML surface.
TestCase {
    id: testCase
    name: "WebViews"
    width: 800
    height: 600
    visible: true
    when: windowShown

    readonly property int timeout: 30000

    Component {
        id: viewComponent
        WebView {
            width: 390
            height: 290
            property int succeeded: 0
            property int failed: 0
            onLoadingChanged: {
                if (loadRequest.status === WebView.LoadSucceededStatus)
                    ++succeeded;
                else if (loadRequest.status === WebView.LoadFailedStatus)
                    ++failed;
            }
        }
    }

    function newView(x) {
        var view = createTemporaryObject(viewComponent, testCase, { x: x });
        verify(view);
        return view;
    }

    function load(view, path) {
        var before = view.succeeded;
        view.url = httpServer + path;
        tryVerify(function() { return view.succeeded > before || view.failed > 0; }, timeout);
        compare(view.failed, 0);
        compare(view.url, httpServer + path);
    }

    // The script's result, once its callback has run.
    function scriptResult(view, script) {
        var result = { done: false };
        view.runJavaScript(script, function(value) {
            result.value = value;
            result.done = true;
        });
        tryVerify(function() { return result.done; }, timeout);
        return result.value;
    }

    // The request headers the server echoed into the page.
    function echoedHeaders(view) {
        return JSON.parse(scriptResult(view, "document.body.innerText")).headers;
    }

    function test_twoViewsAgentsScriptsAndHtml() {
        verify(httpServer !== "", "the local HTTP server did not start");
        var first = newView(0);
        var second = newView(400);
        load(first, "/echo");
        load(second, "/echo?view=second");
        var defaultAgent = first.userAgent;
        verify(defaultAgent.indexOf("QtWebEngine") >= 0, defaultAgent);
        compare(echoedHeaders(first)["User-Agent"], defaultAgent);

        second.userAgent = "Pallora-Test/1.0";
        compare(second.userAgent, "Pallora-Test/1.0");
        compare(first.userAgent, defaultAgent);
        load(second, "/echo?agent=changed");
        compare(echoedHeaders(second)["User-Agent"], "Pallora-Test/1.0");
        compare(scriptResult(second, "navigator.userAgent"), "Pallora-Test/1.0");
        compare(scriptResult(first, "navigator.userAgent"), defaultAgent);
        compare(scriptResult(first, "[6 * 7, 'x']"), [42, "x"]);

        first.loadHtml("<html><head><title>Local</title></head><body>html</body></html>");
        tryCompare(first, "title", "Local", timeout);
        compare(scriptResult(first, "document.body.textContent"), "html");
        second.loadHtml("<title>Based</title>", httpServer + "/base/");
        tryCompare(second, "title", "Based", timeout);
        compare(scriptResult(second, "document.baseURI"), httpServer + "/base/");
    }

    // Views come and go in one window; each new one still works.
    function test_viewsAfterTheOthersAreGone() {
        for (var round = 0; round < 3; ++round) {
            var view = newView(round * 100);
            view.loadHtml("<title>Round " + round + "</title>");
            tryCompare(view, "title", "Round " + round, timeout);
        }
    }
}
