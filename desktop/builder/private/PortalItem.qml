import QtQuick 2.12
import Terrik.Corvala 1.0

import "portalutil.js" as PortalUtil

// An item of the signed-in user's content: add, update, delete, describe, download its data and its
// thumbnail. Every operation runs one request of its own.
Item {
    id: item

    property var portal: null
    property string folderId
    property string itemId
    readonly property url itemUrl: portal ? portal.owningSystemUrl + "/home/item.html?id=" + itemId : ""
    readonly property url userContentUrl: portal
        ? portal.restUrl + "/content/users/" + portal.username + (folderId !== "" ? "/" + folderId : "")
        : ""
    readonly property url contentUrl: portal ? portal.restUrl + "/content/items/" + itemId : ""
    property var itemInfo: null
    property real progress: 0

    signal added()
    signal updated()
    signal deleted()
    signal downloaded(string path)
    signal thumbnailDownloaded(string path)
    signal failed(var error)

    // The portal takes lists (tags, type keywords) as comma-separated text.
    function prepareFields(info) {
        var fields = {}
        for (var key in info) {
            var value = info[key]
            fields[key] = Array.isArray(value) ? value.join(", ") : value
        }
        return fields
    }

    // fields null: the URL carries everything, nothing is added to it.
    function start(requestUrl, properties, fields, onSuccess) {
        var props = properties || {}
        props.portal = portal
        props.url = requestUrl
        var request = requestComponent.createObject(item, props)
        request.progressChanged.connect(function() { item.progress = request.progress })
        request.success.connect(function() {
            onSuccess(request)
            request.destroy()
        })
        request.failed.connect(function(error) {
            item.failed(error)
            request.destroy()
        })
        progress = 0
        if (fields === null) {
            request.headers.userAgent = portal ? portal.userAgent : ""
            request.send()
        } else {
            request.sendRequest(fields)
        }
        return request
    }

    function addItem(info) {
        start(userContentUrl + "/addItem", null, prepareFields(info), function(request) {
            var id = request.response ? request.response.id : undefined
            itemId = typeof id === "string" ? id : typeof id === "number" ? String(id) : ""
            added()
        })
    }

    function update(info) {
        if (info && info.id)
            itemId = info.id
        start(userContentUrl + "/items/" + itemId + "/update", null, prepareFields(info), function() {
            updated()
        })
    }

    function deleteItem(id) {
        if (id)
            itemId = id
        start(userContentUrl + "/items/" + itemId + "/delete", null, {}, function() {
            deleted()
        })
    }

    function requestInfo(id, user) {
        if (id)
            itemId = id
        var requestUrl = user ? userContentUrl + "/" + itemId : contentUrl
        start(requestUrl, null, {}, function(request) {
            if (user)
                console.log("PortalItem user item:", PortalUtil.maskJson(request.response))
            else
                itemInfo = request.response
        })
    }

    function download(id, filePath) {
        if (id)
            itemId = id
        start(contentUrl + "/data", { method: "GET", responseType: "zip", responsePath: filePath }, {},
              function() { downloaded(filePath) })
    }

    function downloadThumbnail(info, filePath) {
        itemId = info.id
        var requestUrl = contentUrl + "/info/" + info.thumbnail
        if (portal && portal.token)
            requestUrl += "?token=" + portal.token
        start(requestUrl, { method: "GET", responseType: "image", responsePath: filePath }, null,
              function() { thumbnailDownloaded(filePath) })
    }

    Component {
        id: requestComponent

        PortalRequest {}
    }
}
