import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    name: "NetworkTypes"

    function test_uncreatable_data() {
        return [
            { tag: "Network" },
            { tag: "NetworkProxy" },
        ]
    }

    function test_uncreatable(data) {
        let message = ""
        try {
            Qt.createQmlObject("import Terrik.Corvala 1.0\n" + data.tag + " {}", this)
        } catch (e) {
            message = e.qmlErrors[0].message
        }
        compare(message, "The Terrik type " + data.tag + " is not creatable")
    }

    function test_enumerations_data() {
        return [
            { tag: "ConfigurationTypeUserChoice", value: Network.ConfigurationTypeUserChoice, expected: 2 },
            { tag: "ConfigurationPurposeServiceSpecific", value: Network.ConfigurationPurposeServiceSpecific, expected: 3 },
            { tag: "ConfigurationStateDiscovered", value: Network.ConfigurationStateDiscovered, expected: 6 },
            { tag: "ConfigurationStateActive", value: Network.ConfigurationStateActive, expected: 14 },
            { tag: "Bearer4G", value: Network.Bearer4G, expected: 12 },
            { tag: "ProtocolUnknown", value: Network.ProtocolUnknown, expected: -1 },
            { tag: "ProtocolAny", value: Network.ProtocolAny, expected: 2 },
            { tag: "Socks5Proxy", value: NetworkProxy.Socks5Proxy, expected: 1 },
            { tag: "HttpProxy", value: NetworkProxy.HttpProxy, expected: 3 },
            { tag: "FtpCachingProxy", value: NetworkProxy.FtpCachingProxy, expected: 5 },
        ]
    }

    function test_enumerations(data) {
        compare(data.value, data.expected)
    }
}
