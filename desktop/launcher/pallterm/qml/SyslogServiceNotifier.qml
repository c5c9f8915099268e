import QtQuick 2.12
import Terrik.Corvala 1.0

// Announces a syslog receiver by SSDP while it listens: its host name and bound port.
SSDPSender {
    id: notifier

    property string urn: "pallora.qelvo.com"
    property string uuid: Corvala.createUuidString(1)
    property string serviceType: "syslog"
    property string serviceVersion: "0"
    readonly property string nt: "urn:" + urn + ":service:" + serviceType + ":" + serviceVersion
    readonly property string usn: "uuid:" + uuid + "::" + nt
    property int maxAge: 10
    property string productName: "Syslog Service"
    // The launcher's product version, the one every tool announces (no property of this type shadows it).
    readonly property string launcherVersion: typeof productVersion !== "undefined" ? String(productVersion) : ""
    property var syslogService: null
    readonly property string osName: Corvala.osName
    readonly property string osVersion: Corvala.osVersion

    function buildMessage() {
        if (!syslogService) {
            message = null
            return
        }
        var headers = {}
        headers["NTS"] = "ssdp:alive"
        headers["SERVER"] = "%1/%2, UPnP/1.0, %3/%4".arg(osName).arg(osVersion).arg(productName).arg(launcherVersion)
        headers["NT"] = nt
        headers["USN"] = usn
        headers["CACHE-CONTROL"] = "max-age=%1".arg(maxAge)
        headers["SYSLOG-HOSTNAME." + urn.toUpperCase()] = syslogService.hostname
        headers["SYSLOG-PORT." + urn.toUpperCase()] = syslogService.port
        message = headers
    }

    interval: maxAge * 1000
    active: syslogService !== null && syslogService.active

    onAboutToSend: buildMessage()
    onSyslogServiceChanged: buildMessage()
    onUsnChanged: buildMessage()
    onProductNameChanged: buildMessage()
    onLauncherVersionChanged: buildMessage()
    Component.onCompleted: buildMessage()

    Connections {
        target: notifier.syslogService
        function onPortChanged() { notifier.buildMessage() }
        function onHostnameChanged() { notifier.buildMessage() }
    }
}
