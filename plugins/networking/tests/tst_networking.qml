import QtQuick 2.15
import QtTest 1.2
import Terrik.Corvala.Networking 1.0

// The module's registrations and value types as QML sees them.
TestCase {
    id: testCase
    name: "Networking"

    function createError(source) {
        try {
            var object = Qt.createQmlObject("import Terrik.Corvala.Networking 1.0\n" + source, testCase);
            object.destroy();
            return "";
        } catch (e) {
            return e.qmlErrors.map(function(error) { return error.message; }).join("\n");
        }
    }

    function test_uncreatable_data() {
        return [
            { tag: "NetworkInterface", source: "NetworkInterface {}",
              message: "The Terrik type NetworkInterface is not creatable" },
            { tag: "NetworkConfiguration", source: "NetworkConfiguration {}",
              message: "The Terrik type NetworkConfiguration is not creatable" },
            { tag: "AbstractSocket", source: "AbstractSocket {}",
              message: "The Terrik type AbstractSocket is not creatable" },
            // The singleton, registered after its uncreatable twin, wins the name.
            { tag: "Networking", source: "Networking {}", message: "Element is not creatable." }
        ];
    }

    function test_uncreatable(data) {
        compare(createError(data.source), data.message);
    }

    function test_creatable_data() {
        return [
            { tag: "NetworkAddress", source: "NetworkAddress {}" },
            { tag: "NetworkHost", source: "NetworkHost {}" },
            { tag: "TcpSocket", source: "TcpSocket {}" },
            { tag: "UdpSocket", source: "UdpSocket {}" }
        ];
    }

    function test_creatable(data) {
        compare(createError(data.source), "");
    }

    function test_enumerations_data() {
        return [
            { tag: "accessible", value: Networking.NetworkAccessibilityAccessible, expected: 1 },
            { tag: "unknown accessibility", value: Networking.NetworkAccessibilityUnknownAccessibility, expected: -1 },
            { tag: "DER", value: Networking.EncodingFormatDer, expected: 1 },
            { tag: "wildcard", value: Networking.PatternSyntaxWildcard, expected: 1 },
            { tag: "W3C XML schema", value: Networking.PatternSyntaxW3CXmlSchema11, expected: 5 },
            { tag: "bound", value: AbstractSocket.StateBound, expected: 4 },
            { tag: "closing", value: AbstractSocket.StateClosing, expected: 6 },
            { tag: "text open mode", value: AbstractSocket.OpenModeText, expected: 16 },
            { tag: "reuse address", value: AbstractSocket.BindModeReuseAddressHint, expected: 4 },
            { tag: "unknown error", value: AbstractSocket.ErrorUnknown, expected: -1 },
            { tag: "temporary error", value: AbstractSocket.ErrorTemporary, expected: 22 },
            { tag: "unknown text encoding", value: AbstractSocket.TextEncodingUnknown, expected: -1 },
            { tag: "local 8-bit", value: AbstractSocket.TextEncodingLocal8Bit, expected: 2 },
            { tag: "socket IPv6", value: AbstractSocket.ProtocolIPv6, expected: 1 },
            { tag: "address IPv6", value: NetworkAddress.ProtocolIPv6, expected: 1 },
            { tag: "address unknown", value: NetworkAddress.ProtocolUnknown, expected: -1 },
            { tag: "invalid configuration", value: NetworkConfiguration.TypeInvalid, expected: 3 },
            { tag: "service specific", value: NetworkConfiguration.PurposeServiceSpecific, expected: 3 },
            { tag: "active", value: NetworkConfiguration.StateActive, expected: 14 },
            { tag: "discovered", value: NetworkConfiguration.StateDiscovered, expected: 6 },
            { tag: "4G", value: NetworkConfiguration.Bearer4G, expected: 12 }
        ];
    }

    function test_enumerations(data) {
        compare(data.value, data.expected);
    }

    Component {
        id: addressComponent
        NetworkAddress {}
    }

    SignalSpy {
        id: addressSpy
        signalName: "addressChanged"
    }

    function test_address() {
        var address = createTemporaryObject(addressComponent, testCase);
        compare(address.address, "");
        compare(address.protocol, NetworkAddress.ProtocolUnknown);
        verify(address.isNull);

        addressSpy.target = address;
        addressSpy.clear();
        address.address = "::1";
        address.address = "::1";
        compare(addressSpy.count, 1);
        compare(address.protocol, NetworkAddress.ProtocolIPv6);
        verify(address.isLoopback);

        address.address = "x";
        compare(address.address, "");
        verify(address.isNull);
        compare(addressSpy.count, 2);
    }

    Component {
        id: hostComponent
        NetworkHost {}
    }

    function test_hostKeepsALiteralName() {
        var host = createTemporaryObject(hostComponent, testCase, { hostName: "127.0.0.1" });
        tryVerify(function() { return host.addresses.length === 1; }, 10000);
        compare(host.addresses[0].address, "127.0.0.1");
        compare(host.hostName, "127.0.0.1");
        verify(host.addresses[0] !== host.addresses[0]);
    }

    function test_singletonLists() {
        var texts = [];
        for (var i = 0; i < Networking.addresses.length; ++i)
            texts.push(Networking.addresses[i].address);
        verify(texts.indexOf(Networking.localHostAddress) >= 0, texts.join(" "));
        verify(Networking.interfaces.length >= 1);
        verify(Networking.isSpecialAddress("0.0.0.0"));
        verify(!Networking.isSpecialAddress("192.168.1.10"));
    }
}
