import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    name: "LocaleInfo"

    Component {
        id: localeComponent
        LocaleInfo {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function test_properties_data() {
        return [
            { tag: "pt_BR", input: "pt_BR", name: "pt_BR", qelvoName: "pt-BR", ietfName: "pt",
              languageName: "Portuguese", countryName: "Brazil", scriptName: "Latin",
              languageCode: "pt", countryCode: "BR", scriptCode: "Latn" },
            { tag: "de_AT", input: "de_AT", name: "de_AT", qelvoName: "de", ietfName: "de-AT",
              languageName: "German", countryName: "Austria", scriptName: "Latin",
              languageCode: "de", countryCode: "AT", scriptCode: "Latn" },
            { tag: "language outside the table", input: "sw_KE", name: "sw_KE", qelvoName: "en",
              ietfName: "sw-KE", languageName: "Swahili", countryName: "Kenya", scriptName: "Latin",
              languageCode: "sw", countryCode: "KE", scriptCode: "Latn" },
            { tag: "sr_Cyrl_RS", input: "sr_Cyrl_RS", name: "sr_RS", qelvoName: "sr", ietfName: "sr",
              languageName: "Serbian", countryName: "Serbia", scriptName: "Cyrillic",
              languageCode: "sr", countryCode: "RS", scriptCode: "Cyrl" },
            { tag: "C locale", input: "C", name: "C", qelvoName: "en", ietfName: "en",
              languageName: "C", countryName: "Default", scriptName: "Default",
              languageCode: "C", countryCode: "", scriptCode: "" },
        ]
    }

    function test_properties(data) {
        const info = createTemporaryObject(localeComponent, this, { name: data.input })
        verify(info)
        const keys = ["name", "qelvoName", "ietfName", "languageName", "countryName", "scriptName",
                      "languageCode", "countryCode", "scriptCode"]
        for (const key of keys)
            compare(info[key], data[key], key)
    }

    function test_defaultIsSystemLocale() {
        const info = createTemporaryObject(localeComponent, this)
        compare(info.name, Qt.locale().name)
    }

    function test_nameChanges_data() {
        return [
            { tag: "other locale", from: "fr_FR", to: "zh_TW", count: 1, name: "zh_TW", qelvoName: "zh-TW" },
            { tag: "same name", from: "fr_FR", to: "fr_FR", count: 0, name: "fr_FR", qelvoName: "fr" },
            { tag: "same locale, other text", from: "en_US", to: "en-US", count: 1, name: "en_US",
              qelvoName: "en" },
        ]
    }

    function test_nameChanges(data) {
        const info = createTemporaryObject(localeComponent, this, { name: data.from })
        compare(info.qelvoName, data.from === "fr_FR" ? "fr" : "en")
        const spy = createTemporaryObject(spyComponent, this, { target: info, signalName: "localeChanged" })
        info.name = data.to
        compare(spy.count, data.count)
        compare(info.name, data.name)
        compare(info.qelvoName, data.qelvoName)
    }

    function test_readOnly_data() {
        return [
            { tag: "qelvoName", property: "qelvoName" },
            { tag: "languageCode", property: "languageCode" },
            { tag: "scriptCode", property: "scriptCode" },
        ]
    }

    function test_readOnly(data) {
        const info = createTemporaryObject(localeComponent, this, { name: "de_DE" })
        const before = info[data.property]
        let failed = false
        try {
            info[data.property] = "xx"
        } catch (e) {
            failed = true
        }
        verify(failed)
        compare(info[data.property], before)
    }
}
