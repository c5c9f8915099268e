import QtQuick 2.12
import Terrik.Corvala 1.0

import "qrc:/imports/Terrik/Pallforge/Private/deployment.js" as Deployment

// The known portals, stored as JSON text in the setting "<settingsGroup>/portals". A missing or
// malformed list reads as the one public portal of the tool configuration.
Item {
    id: portalsList

    property var settings: Corvala.settings
    property string settingsGroup: "Portal"
    property string publicPortalUrl: Deployment.value(Corvala, "portalUrl", "")
    property alias model: portalsModel
    readonly property int count: portalsModel.count

    // The lowest REST version of a portal we work with, as major + minor / 1000.
    readonly property real minimumVersion: 3.010

    Component.onCompleted: read()

    function settingsKey() {
        return settingsGroup + "/portals"
    }

    function defaultEntry() {
        return { url: publicPortalUrl, name: "Terrik Online", ignoreSslErrors: false, isPortal: false,
                 supportsOAuth: true }
    }

    function entry(value) {
        return {
            url: String(value.url === undefined || value.url === null ? "" : value.url),
            name: String(value.name === undefined || value.name === null ? "" : value.name),
            ignoreSslErrors: value.ignoreSslErrors === true,
            isPortal: value.isPortal === true,
            supportsOAuth: value.supportsOAuth === undefined ? true : value.supportsOAuth === true
        }
    }

    function read() {
        var list = null
        try {
            list = JSON.parse(String(settings.value(settingsKey(), "")))
        } catch (e) {
            list = null
        }
        var entries = []
        if (Array.isArray(list)) {
            for (var i = 0; i < list.length; i++) {
                if (list[i] !== null && typeof list[i] === "object" && !Array.isArray(list[i]))
                    entries.push(entry(list[i]))
            }
        }
        if (entries.length === 0)
            entries.push(defaultEntry())
        portalsModel.clear()
        for (var k = 0; k < entries.length; k++)
            portalsModel.append(entries[k])
    }

    function entries() {
        var list = []
        for (var i = 0; i < portalsModel.count; i++)
            list.push(entry(portalsModel.get(i)))
        return list
    }

    function write() {
        settings.setValue(settingsKey(), JSON.stringify(entries()))
    }

    function append(value) {
        portalsModel.append(entry(value))
        write()
        return portalsModel.count - 1
    }

    function remove(index) {
        if (index < 0 || index >= portalsModel.count)
            return
        portalsModel.remove(index)
        write()
    }

    function find(url) {
        for (var i = 0; i < portalsModel.count; i++) {
            if (portalsModel.get(i).url === String(url))
                return i
        }
        return -1
    }

    // "3.10" reads 3.010; missing parts count as 0.
    function versionNumber(text) {
        var parts = String(text === undefined || text === null ? "" : text).split(".")
        var major = parseInt(parts[0], 10) || 0
        var minor = parts.length > 1 ? (parseInt(parts[1], 10) || 0) : 0
        return major + minor / 1000
    }

    function isSupportedVersion(text) {
        return versionNumber(text) >= minimumVersion - 1e-9
    }

    ListModel {
        id: portalsModel
    }
}
