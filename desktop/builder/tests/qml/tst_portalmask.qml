import QtQuick 2.12
import QtTest 1.12
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Private 1.0

import "qrc:/imports/Terrik/Pallforge/Private/portalutil.js" as PortalUtil

// What the portal types write to the log in place of credentials, and which sign-in page may hand over
// a code.
TestCase {
    name: "PortalMask"

    function test_maskText_data() {
        return [
            { tag: "token in a query", text: "https://h/x?f=json&token=abc.def&q=1", expected: "https://h/x?f=json&token=****&q=1" },
            { tag: "refresh token in a form", text: "grant_type=refresh_token&refresh_token=rt-1", expected: "grant_type=refresh_token&refresh_token=****" },
            { tag: "code", text: "code=abc&redirect_uri=x", expected: "code=****&redirect_uri=x" },
            { tag: "client secret", text: "a=1&client_secret=s3", expected: "a=1&client_secret=****" },
            { tag: "nothing secret", text: "f=pjson&num=10", expected: "f=pjson&num=10" },
            { tag: "a key that ends in code", text: "zipcode=123", expected: "zipcode=123" },
        ]
    }

    function test_maskText(data) {
        compare(PortalUtil.maskText(data.text), data.expected)
    }

    function test_maskValue() {
        var masked = PortalUtil.maskValue({
            token: "t1", refresh_token: "r1", refreshToken: "r2", code: "c1", client_secret: "s1",
            error: { code: 498, message: "Invalid token=t1" }, list: [{ token: "t2" }], empty: { token: "" }
        })
        compare(masked.token, "****")
        compare(masked.refresh_token, "****")
        compare(masked.refreshToken, "****")
        compare(masked.code, "****")
        compare(masked.client_secret, "****")
        compare(masked.error.code, 498)
        compare(masked.error.message, "Invalid token=****")
        compare(masked.list[0].token, "****")
        compare(masked.empty.token, "")
        verify(PortalUtil.maskJson({ refreshToken: "secret-r" }).indexOf("secret-r") < 0)
    }

    function test_signInTitle_data() {
        var auth = "http://127.0.0.1:4000/sharing/rest/oauth2/authorize/?client_id=x"
        return [
            { tag: "success", title: "SUCCESS code=abc", page: "http://127.0.0.1:4000/oauth/success", code: "abc", denied: false },
            { tag: "denied", title: "Denied error=access_denied", page: "http://127.0.0.1:4000/d", code: undefined, denied: true },
            { tag: "other port", title: "SUCCESS code=abc", page: "http://127.0.0.1:4001/oauth/success", code: undefined, denied: false },
            { tag: "other host", title: "SUCCESS code=abc", page: "http://localhost:4000/oauth/success", code: undefined, denied: false },
            { tag: "other scheme", title: "SUCCESS code=abc", page: "https://127.0.0.1:4000/", code: undefined, denied: false },
            { tag: "user info", title: "SUCCESS code=abc", page: "http://evil@127.0.0.1:4000/", code: "abc", denied: false },
            { tag: "other title", title: "Sign in", page: "http://127.0.0.1:4000/", code: undefined, denied: false },
            { tag: "no page", title: "SUCCESS code=abc", page: "", code: undefined, denied: false },
        ]
    }

    function test_signInTitle(data) {
        var auth = "http://127.0.0.1:4000/sharing/rest/oauth2/authorize/?client_id=x"
        var result = PortalUtil.readSignInTitle(data.title, data.page, auth)
        if (data.code === undefined && !data.denied) {
            compare(result, null)
            return
        }
        verify(result !== null)
        compare(result.code, data.code)
        compare(!!result.denied, data.denied)
    }
}
