import QtQuick 2.15
import QtTest 1.2
import Terrik.Corvala.Networking 1.0

// Datagrams between two sockets of the module, as an app writes them.
TestCase {
    id: testCase
    name: "Sockets"

    Component {
        id: udpComponent
        UdpSocket {}
    }

    SignalSpy {
        id: datagramSpy
        signalName: "datagramReceived"
    }

    function test_datagram_data() {
        return [
            { tag: "text", encoding: AbstractSocket.TextEncodingUtf8, textMode: false },
            { tag: "text in text mode", encoding: AbstractSocket.TextEncodingUtf8, textMode: true },
            { tag: "bytes", encoding: AbstractSocket.TextEncodingUnknown, textMode: false }
        ];
    }

    function test_datagram(data) {
        var receiver = createTemporaryObject(udpComponent, testCase, { textEncoding: data.encoding });
        var sender = createTemporaryObject(udpComponent, testCase);
        verify(receiver.bind(Networking.localHostAddress));
        compare(receiver.state, AbstractSocket.StateBound);
        // Only a connected socket is in text mode (the default open mode); it may send elsewhere.
        if (data.textMode)
            sender.connectToHost(Networking.localHostAddress, receiver.localPort);
        else
            verify(sender.bind(Networking.localHostAddress));
        tryVerify(function() { return sender.localPort !== 0; });
        compare(sender.textMode, data.textMode);

        datagramSpy.target = receiver;
        datagramSpy.clear();
        sender.sendDatagram("ping", Networking.localHostAddress, receiver.localPort);
        datagramSpy.wait(10000);
        var received = datagramSpy.signalArguments[0];
        if (data.encoding === AbstractSocket.TextEncodingUnknown) {
            verify(received[0] instanceof ArrayBuffer);
            compare(received[0].byteLength, 4);
            compare(new Uint8Array(received[0])[0], "p".charCodeAt(0));
        } else {
            compare(received[0], "ping");
        }
        compare(received[1], "127.0.0.1");
        compare(received[2], sender.localPort);
        compare(sender.localAddress.address, "127.0.0.1");
    }

    function test_bindRefusesText() {
        var socket = createTemporaryObject(udpComponent, testCase);
        verify(!socket.bind("not-an-address"));
        compare(socket.state, AbstractSocket.StateUnconnected);
        verify(!socket.joinMulticastGroup("nope"));
    }

    function test_textModeRefusesNumbers() {
        var peer = createTemporaryObject(udpComponent, testCase);
        verify(peer.bind(Networking.localHostAddress));
        var socket = createTemporaryObject(udpComponent, testCase);
        socket.connectToHost(Networking.localHostAddress, peer.localPort);
        tryCompare(socket, "state", AbstractSocket.StateConnected);
        verify(socket.textMode);
        ignoreWarning(/Unable to send non-text data when textMode is enabled/);
        socket.sendData(42);
    }
}
