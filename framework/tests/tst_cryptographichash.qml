import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    name: "Hashes"

    readonly property string jefeText: "what do ya want for nothing?"
    readonly property string jefeSha256: "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"

    Component {
        id: hashComponent
        CryptographicHash {}
    }

    Component {
        id: macComponent
        MessageAuthenticationCode {}
    }

    Component {
        id: binaryComponent
        BinaryData {}
    }

    CryptographicHash {
        id: declared
        algorithm: CryptographicHash.Md5
        data: "abc"
        readonly property string text: result.stringData()
    }

    BinaryData {
        id: jefe
        data: "Jefe"
    }

    MessageAuthenticationCode {
        id: declaredMac
        algorithm: CryptographicHash.Sha_256
        key: jefe
        data: "what do ya want for nothing?"
    }

    function test_declared() {
        verify(declared.resultValid)
        compare(declared.text, "900150983cd24fb0d6963f7d28e17f72")
        compare(declaredMac.result.stringData(), jefeSha256)
        compare(declaredMac.key.stringData(), "Jefe")
    }

    function test_digests_data() {
        return [
            { tag: "md5 text", algorithm: CryptographicHash.Md5, data: "abc", hex: "900150983cd24fb0d6963f7d28e17f72" },
            { tag: "sha1 text", algorithm: CryptographicHash.Sha1, data: "abc", hex: "a9993e364706816aba3e25717850c26c9cd0d89d" },
            { tag: "sha3-256 text", algorithm: CryptographicHash.Sha3_256, data: "abc", hex: "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532" },
            { tag: "md5 array buffer", algorithm: CryptographicHash.Md5, data: new Uint8Array([97, 98, 99]).buffer, hex: "900150983cd24fb0d6963f7d28e17f72" },
            { tag: "md5 number", algorithm: CryptographicHash.Md5, data: 42, hex: "a1d0c6e83f027327d8461063f4ac58a6" },
            { tag: "md5 text past a NUL, as UTF-8", algorithm: CryptographicHash.Md5, data: "a\u0000b\u20ac", hex: "2a297d6a86bb7ee655c00ee8c2482571" },
        ]
    }

    function test_digests(row) {
        const hash = createTemporaryObject(hashComponent, this, { algorithm: row.algorithm })
        const spy = createTemporaryObject(spyComponent, this, { target: hash, signalName: "resultChanged" })
        hash.data = row.data
        compare(spy.count, 1)
        verify(hash.resultValid)
        compare(hash.result.stringData(), row.hex)
        hash.hexOutput = false
        compare(hash.result.size, row.hex.length / 2)
    }

    function test_binaryDataAsData() {
        const bytes = createTemporaryObject(binaryComponent, this, { data: "abc" })
        const hash = createTemporaryObject(hashComponent, this, { algorithm: CryptographicHash.Md5 })
        hash.data = bytes
        compare(hash.result.stringData(), "900150983cd24fb0d6963f7d28e17f72")
    }

    // The data only points at its object (one the script engine collects once unreferenced, or one
    // destroyed): once it is gone, the data and the result go too, and nothing reads it afterwards.
    function test_destroyedDataObject_data() {
        return [
            { tag: "hash", component: hashComponent, algorithm: CryptographicHash.Md5, then: CryptographicHash.Sha1 },
            { tag: "mac", component: macComponent, algorithm: CryptographicHash.Sha_256, then: CryptographicHash.Md5 },
        ]
    }

    function test_destroyedDataObject(row) {
        const target = createTemporaryObject(row.component, this, { algorithm: row.algorithm })
        const bytes = binaryComponent.createObject(null, { data: "abc" })
        target.data = bytes
        verify(target.resultValid)
        bytes.destroy()
        tryCompare(target, "resultValid", false)
        compare(target.data, undefined)
        target.algorithm = row.then
        verify(!target.resultValid)
        compare(target.result.size, 0)
    }

    function test_wrongType() {
        const hash = createTemporaryObject(hashComponent, this, { algorithm: CryptographicHash.Md5, data: "abc" })
        ignoreWarning(new RegExp("Wrong type for data\\.$"))
        hash.data = { a: 1 }
        compare(hash.error, "Wrong type for data.")
        compare(hash.data, "abc")
    }

    function test_reset() {
        const hash = createTemporaryObject(hashComponent, this, { algorithm: CryptographicHash.Md5, data: "abc" })
        hash.reset()
        compare(hash.algorithm, CryptographicHash.Unknown)
        verify(!hash.resultValid)
        compare(hash.result.size, 0)
    }

    function test_hmacSHA256_data() {
        return [
            { tag: "key object as text", key: "Jefe", keyAsBytes: false },
            { tag: "key object as hexadecimal", key: "4a656665", keyAsBytes: true },
        ]
    }

    function test_hmacSHA256(row) {
        const mac = createTemporaryObject(macComponent, this)
        const key = createTemporaryObject(binaryComponent, this, { data: row.key })
        compare(mac.hmacSHA256(jefeText, key, row.keyAsBytes).stringData(), jefeSha256)
        verify(!mac.resultValid)
    }

    function test_hmacSHA256DefaultsToHexadecimalKey() {
        const mac = createTemporaryObject(macComponent, this)
        const key = createTemporaryObject(binaryComponent, this, { data: "4a656665" })
        compare(mac.hmacSHA256(jefeText, key).stringData(), jefeSha256)
        compare(mac.hmacSHA256(jefeText, "Jefe", false).stringData(), jefeSha256)
    }

    function test_keyAsBytes() {
        const key = createTemporaryObject(binaryComponent, this, { data: "Jefe" })
        const mac = createTemporaryObject(macComponent, this, { algorithm: CryptographicHash.Sha_256, key: key, data: jefeText })
        compare(mac.result.stringData(), jefeSha256)
        mac.keyAsBytes = false
        compare(mac.key.stringData(), "4a656665")
        verify(mac.result.stringData() !== jefeSha256)
        mac.keyAsBytes = true
        compare(mac.key.stringData(), "Jefe")
        compare(mac.result.stringData(), jefeSha256)
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
