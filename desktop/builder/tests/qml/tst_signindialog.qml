import QtQuick 2.12
import QtTest 1.12
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0 as Controls
import Terrik.Pallforge.Private 1.0 as Private

// The sign-in dialogs over pages of the local peer: the page title hands back the code, or says the
// user cancelled; a success title from another host hands back nothing.
Item {
    id: root

    readonly property int timeout: 30000

    Component {
        id: controlsDialog

        Controls.SignInDialog {}
    }

    Component {
        id: privateDialog

        Private.SignInDialog {}
    }

    SignalSpy {
        id: acceptedSpy

        signalName: "accepted"
    }

    SignalSpy {
        id: rejectedSpy

        signalName: "rejected"
    }

    TestCase {
        name: "SignInDialog"

        function open(component, url) {
            var dialog = createTemporaryObject(component, root, { authorizationUrl: url })
            verify(dialog)
            acceptedSpy.clear()
            acceptedSpy.target = dialog
            rejectedSpy.clear()
            rejectedSpy.target = dialog
            dialog.open()
            compare(dialog.visible, true)
            return dialog
        }

        function test_titles_data() {
            var rows = []
            var variants = [{ name: "Controls", component: controlsDialog }, { name: "Private", component: privateDialog }]
            for (var i = 0; i < variants.length; ++i) {
                rows.push({ tag: variants[i].name + " success", component: variants[i].component,
                            path: "/oauth/success", accepted: 1, rejected: 0, code: "abc" })
                rows.push({ tag: variants[i].name + " denied", component: variants[i].component,
                            path: "/oauth/denied", accepted: 0, rejected: 1, code: "" })
            }
            return rows
        }

        function test_titles(data) {
            var dialog = open(data.component, httpServer + data.path)
            if (data.accepted)
                acceptedSpy.wait(timeout)
            else
                rejectedSpy.wait(timeout)
            compare(acceptedSpy.count, data.accepted)
            compare(rejectedSpy.count, data.rejected)
            compare(dialog.authorizationCode, data.code)
            compare(dialog.visible, false)
        }

        function test_successFromAnotherHost_data() {
            return [{ tag: "Controls", component: controlsDialog }, { tag: "Private", component: privateDialog }]
        }

        function test_successFromAnotherHost(data) {
            // The authorization page sends the browser on to the other listener's success page.
            var dialog = open(data.component, httpServer + "/redirect/302?to="
                              + encodeURIComponent(otherServer + "/oauth/success"))
            tryVerify(function() {
                return dialog.webView.title === "SUCCESS code=abc" && !dialog.webView.loading
            }, timeout)
            compare(String(dialog.webView.url), otherServer + "/oauth/success")
            compare(acceptedSpy.count, 0)
            compare(rejectedSpy.count, 0)
            compare(dialog.authorizationCode, "")
            compare(dialog.visible, true)
        }
    }
}
