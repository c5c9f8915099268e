import QtQuick 2.12
import Terrik.Corvala 1.0

import "../Private/deployment.js" as Deployment

// The settings the desktop tools share: which portal and content groups they work with, and the
// installation id and user agent that every portal request carries.
Item {
    id: config

    property Settings settings: null

    readonly property string clientId: Deployment.value(Corvala, "clientId", "")
    property string udid
    property string userAgent

    readonly property string defaultPortalUrl: Deployment.value(Corvala, "portalUrl", "https://portal.pallora.example")
    readonly property string defaultPortalName: "Terrik Online"
    readonly property string portalGroup: "Portal/"
    property string portalUrl: defaultPortalUrl
    property string portalName: defaultPortalName
    property bool ignoreSslErrors: false
    property bool showPortalUrl: false

    readonly property string defaultFeaturedGroupId: Deployment.value(Corvala, "featuredGroupId", "")
    readonly property string defaultSamplesGroupId: Deployment.value(Corvala, "samplesGroupId", "")
    readonly property string defaultProFormaGroupId: Deployment.value(Corvala, "templatesGroupId", "")
    readonly property string palloraAppsPublicGroupId: Deployment.value(Corvala, "appsPublicGroupId", "")
    readonly property var oldSamplesGroupIds: Deployment.value(Corvala, "oldSamplesGroupIds", [])
    readonly property var oldProFormaGroupIds: Deployment.value(Corvala, "oldTemplatesGroupIds", [])

    readonly property string contentGroup: "Content/"
    property string contentPortalUrl: defaultPortalUrl
    property string featuredGroupId: defaultFeaturedGroupId
    property string samplesGroupId: defaultSamplesGroupId
    property string proFormaGroupId: defaultProFormaGroupId

    signal loadComplete()
    signal saveComplete()

    Component.onCompleted: load()

    function store() {
        return settings ? settings : Corvala.settings
    }

    function load() {
        var s = store()
        udid = readUdid()
        userAgent = buildUserAgent(udid)
        portalUrl = s.value(portalGroup + "portalUrl", defaultPortalUrl)
        portalName = s.value(portalGroup + "name", defaultPortalName)
        ignoreSslErrors = s.boolValue(portalGroup + "ignoreSslErrors", false)
        showPortalUrl = portalUrl !== defaultPortalUrl
        contentPortalUrl = s.value(contentGroup + "portalUrl", defaultPortalUrl)
        featuredGroupId = s.value(contentGroup + "featuredGroupId", defaultFeaturedGroupId)
        samplesGroupId = s.value(contentGroup + "samplesGroupId", defaultSamplesGroupId)
        proFormaGroupId = s.value(contentGroup + "templatesGroupId", defaultProFormaGroupId)
        loadComplete()
    }

    function save() {
        var s = store()
        s.setValue(portalGroup + "portalUrl", portalUrl, defaultPortalUrl)
        s.setValue(portalGroup + "name", portalName, defaultPortalName)
        s.setValue(portalGroup + "ignoreSslErrors", ignoreSslErrors, false)
        s.setValue(contentGroup + "portalUrl", contentPortalUrl || defaultPortalUrl)
        s.setValue(contentGroup + "featuredGroupId", featuredGroupId || defaultFeaturedGroupId)
        s.setValue(contentGroup + "samplesGroupId", samplesGroupId || defaultSamplesGroupId)
        s.setValue(contentGroup + "templatesGroupId", proFormaGroupId || defaultProFormaGroupId)
    }

    // One id per user and computer, made on the first start.
    function readUdid() {
        var s = store()
        var id = s.value("udid", "")
        if (!id) {
            id = Corvala.createUuidString(2)
            s.setValue("udid", id)
        }
        return id
    }

    // "name/version (comment; comment)": blanks leave name and version, an empty comment is skipped,
    // a product without a name is left out.
    function product(name, version, comments) {
        name = String(name || "").replace(/\s/g, "")
        version = String(version || "").replace(/\s/g, "")
        if (name === "")
            return ""
        var text = name
        if (version !== "")
            text += "/" + version
        if (comments && comments.length > 0 && comments[0]) {
            var kept = comments.filter(function(c) { return c !== undefined && c !== null && String(c) !== "" })
            text += " (" + kept.join("; ") + ")"
        }
        return text
    }

    function buildUserAgent(id) {
        var products = [
            product(Qt.application.name, Qt.application.version,
                    [Qt.locale().name, Corvala.currentCpuArchitecture, id]),
            product(Qt.platform.os, Corvala.osVersion, [Corvala.osDisplayName]),
            product("Corvala", Corvala.version, ["Qt " + Corvala.qtVersion, Corvala.buildAbi]),
            product(Corvala.kernelType, Corvala.kernelVersion, [])
        ]
        return products.filter(function(p) { return p !== "" }).join(" ")
    }
}
