import QtQuick 2.12
import Terrik.Corvala.Networking 1.0

// Sends one SSDP message as a UDP datagram, at once when it becomes active and then every interval,
// to the group address and to the loopback address (so emulators on this machine hear it too).
Item {
    id: sender

    property string address: "239.255.255.250"
    property int port: 1900
    property int interval: 10000
    property bool active: false
    property string type: "NOTIFY"
    // Header names and values, in insertion order.
    property var message: null
    readonly property string datagram: buildDatagram(message)
    property string loopbackAddress: "127.0.0.1"

    // Just before each sending, so a subclass can bring the message up to date.
    signal aboutToSend()
    signal sent(string datagram)

    visible: false

    function buildDatagram(headers) {
        if (!headers)
            return ""
        var lines = ["%1 * HTTP/1.1".arg(type), "HOST: %1:%2".arg(address).arg(port)]
        for (var name in headers)
            lines.push("%1: %2".arg(name).arg(headers[name]))
        return lines.join("\r\n")
    }

    function send() {
        aboutToSend()
        if (datagram === "")
            return
        // A datagram that cannot be sent is dropped; the next period tries again.
        socket.sendDatagram(datagram, address, port)
        socket.sendDatagram(datagram, loopbackAddress, port)
        sent(datagram)
    }

    onActiveChanged: {
        if (active)
            send()
    }

    UdpSocket {
        id: socket
    }

    Timer {
        interval: sender.interval
        repeat: true
        running: sender.active
        onTriggered: sender.send()
    }
}
