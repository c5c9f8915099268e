import QtWebEngine 1.10

// The page item of the desktop back-end. Load events and script results travel as plain values, and
// script results as JSON text, so that they take the same decoding as on Android.
WebEngineView {
    signal loadEvent(url url, int status, string errorString, int errorCode, int errorDomain)
    signal scriptResult(int callbackId, string json)

    function runScript(script, callbackId) {
        if (callbackId < 0) {
            runJavaScript(script);
            return;
        }
        runJavaScript(script, function(result) {
            var json = JSON.stringify(result);
            scriptResult(callbackId, json === undefined ? "null" : json);
        });
    }

    onLoadingChanged: loadEvent(loadRequest.url, loadRequest.status, loadRequest.errorString,
                                loadRequest.errorCode, loadRequest.errorDomain)
}
