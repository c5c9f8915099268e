import QtQuick 2.12
import Terrik.Corvala 1.0

import "portalutil.js" as PortalUtil

// A request to a signed-in portal's REST interface: the token and the JSON format go with the fields,
// the portal's user agent and certificate rule with the request. Logs never show a credential.
NetworkRequest {
    id: request

    property var portal: null
    property bool trace: false

    signal success()
    signal failed(var error)

    method: "POST"
    responseType: "json"
    ignoreSslErrors: portal ? portal.ignoreSslErrors : false

    function sendRequest(formData) {
        var fields = {}
        for (var key in formData)
            fields[key] = formData[key]
        if (portal)
            fields.token = portal.token
        if (responseType === "json")
            fields.f = "pjson"
        if (trace)
            console.log("PortalRequest", PortalUtil.maskText(String(url)), PortalUtil.maskJson(fields))
        headers.userAgent = portal ? portal.userAgent : ""
        send(fields)
    }

    // A download that brought a portal error instead of the data: the error, or null.
    function fileError(path) {
        var info = Corvala.fileInfo(path)
        if (!info.exists || info.size > 65536)
            return null
        var text = info.folder.readTextFile(info.fileName)
        if (!/^\s*\{/.test(text))
            return null
        try {
            var json = JSON.parse(text)
            return json && json.error ? json.error : null
        } catch (e) {
            return null
        }
    }

    function removeFile(path) {
        var info = Corvala.fileInfo(path)
        if (info.exists)
            info.folder.removeFile(info.fileName)
    }

    function fail(error) {
        console.error("PortalRequest failed:", PortalUtil.maskText(String(url)), PortalUtil.maskJson(error))
        failed(error)
    }

    onReadyStateChanged: {
        if (readyState !== NetworkRequest.ReadyStateComplete)
            return
        if (errorCode !== 0 && status === 0)
            console.error("portalRequest:", PortalUtil.maskText(String(url)), PortalUtil.maskText(errorText))
        if (status === 200) {
            if (responsePath !== "") {
                var error = fileError(responsePath)
                if (error) {
                    removeFile(responsePath)
                    fail(error)
                } else {
                    success()
                }
            } else if (response && typeof response === "object" && response.error) {
                fail(response.error)
            } else {
                success()
            }
            return
        }
        console.error("PortalRequest status:", status, statusText)
        if (responsePath !== "")
            removeFile(responsePath)
        fail({ code: status, message: status === 0 ? PortalUtil.maskText(errorText) : statusText })
    }
}
