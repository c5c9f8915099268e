import QtQuick 2.12
import Terrik.Corvala 1.0

import "deployment.js" as Deployment

// The settings the desktop tools share (earlier form): the portal, the content groups, the tools'
// colours, and the installation id and user agent that every portal request carries.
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

    readonly property var oldSamplesGroupIds: Deployment.value(Corvala, "oldSamplesGroupIds", [])
    readonly property var oldProFormaGroupIds: Deployment.value(Corvala, "oldTemplatesGroupIds", [])
    readonly property string defaultFeaturedGroupId: Deployment.value(Corvala, "featuredGroupId", "")
    readonly property string defaultSamplesGroupId: oldSamplesGroupIds.length > 0 ? oldSamplesGroupIds[0] : ""
    readonly property string defaultProFormaGroupId: oldProFormaGroupIds.length > 0 ? oldProFormaGroupIds[0] : ""

    readonly property string contentGroup: "Content/"
    property string contentPortalUrl: defaultPortalUrl
    property string featuredGroupId: defaultFeaturedGroupId
    property string samplesGroupId: defaultSamplesGroupId
    property string proFormaGroupId: defaultProFormaGroupId

    property color bannerColor: "#7213b4"
    property color bannerTextColor: "white"
    property color backgroundColor: "#efeeef"
    property color textColor: "#4c4c4c"
    property color highlightColor: "#8000b2ff"

    Component.onCompleted: load()

    function store() {
        return settings ? settings : Corvala.settings
    }

    function load() {
        var s = store()
        udid = readUdid()
        userAgent = buildUserAgent(udid)
        console.log("AppToolConfig userAgent:", userAgent)
        portalUrl = s.value(portalGroup + "portalUrl", defaultPortalUrl)
        portalName = s.value(portalGroup + "name", defaultPortalName)
        ignoreSslErrors = s.boolValue(portalGroup + "ignoreSslErrors", false)
        showPortalUrl = portalUrl !== defaultPortalUrl
        console.log("AppToolConfig portal:", portalName, portalUrl)
        contentPortalUrl = s.value(contentGroup + "portalUrl", defaultPortalUrl)
        featuredGroupId = s.value(contentGroup + "featuredGroupId", defaultFeaturedGroupId)
        samplesGroupId = s.value(contentGroup + "samplesGroupId", defaultSamplesGroupId)
        proFormaGroupId = s.value(contentGroup + "templatesGroupId", defaultProFormaGroupId)
    }

    function save() {
        var s = store()
        s.setValue(portalGroup + "portalUrl", portalUrl, defaultPortalUrl)
        s.setValue(portalGroup + "name", portalName, defaultPortalName)
        s.setValue(portalGroup + "ignoreSslErrors", ignoreSslErrors, false)
        s.setValue(contentGroup + "portalUrl", contentPortalUrl || defaultPortalUrl, defaultPortalUrl)
        s.setValue(contentGroup + "featuredGroupId", featuredGroupId || defaultFeaturedGroupId, defaultFeaturedGroupId)
        s.setValue(contentGroup + "samplesGroupId", samplesGroupId || defaultSamplesGroupId, defaultSamplesGroupId)
        s.setValue(contentGroup + "templatesGroupId", proFormaGroupId || defaultProFormaGroupId, defaultProFormaGroupId)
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

    function osDisplayName(platform) {
        switch (platform) {
        case "osx":
        case "macos":
            return "macOS"
        case "android":
            return "Android"
        case "ios":
            return "iOS"
        case "windows":
            return "Windows"
        case "linux":
            return "Linux"
        case "tvos":
            return "tvOS"
        case "unix":
            return "Unix Other"
        case "winrt":
            return "WinRT | UWP"
        default:
            return "Unknown OS"
        }
    }

    function orPlaceholder(value, placeholder) {
        return value === undefined || value === null || String(value) === "" ? placeholder : String(value)
    }

    function buildUserAgent(id) {
        var osName = osDisplayName(Qt.platform.os)
        return "%1/%2 (%3 %4; %5; %6; %7) %8/%9 (%10; %11; %12) %13/%14"
            .arg("Corvala")
            .arg(Corvala.version)
            .arg(osName)
            .arg(orPlaceholder(Corvala.osVersion, "_osVersion"))
            .arg(orPlaceholder(Qt.locale().name, "_unknownLocale"))
            .arg(orPlaceholder(Corvala.currentCpuArchitecture, "_cpuArchitecture"))
            .arg(id)
            .arg(orPlaceholder(Qt.application.name, "Pallora1"))
            .arg(orPlaceholder(Qt.application.version, "_appVersion"))
            .arg("Qt " + Corvala.qtVersion)
            .arg(orPlaceholder(Corvala.buildAbi, "_buildAbi"))
            .arg(orPlaceholder(Corvala.osDisplayName, "_osDisplayName"))
            .arg(orPlaceholder(Corvala.kernelType, "_kernalType"))
            .arg(orPlaceholder(Corvala.kernelVersion, "_kernalVersion"))
    }
}
