// What the desktop tools' QML reads from a portal and from the documentation site: the token answer,
// the portal's and the user's descriptions, an item's answers, the published versions and the sign-in
// page's title. Whatever they say, the sign-in ends (busy clears), a sign-in without an access token
// stays signed out, and no answer puts a credential into the masked log forms.
#include "FuzzNetwork.h"
#include "FuzzSupport.h"

#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QTimer>

#include <cstdint>
#include <memory>

namespace {

// Holds the current input, cut into six parts, and is what the rest of the code works around. Each
// run replaces the list, builds fresh QML objects from the one compiled component, and starts a
// sign-in, a version check and an item upload in turn. Every request is answered from parts 0 to 4
// by its URL path, while part 5 never goes over the network and serves as page title and log text.
// The list is global because the route reads it when a request is made.
QList<QByteArray> answers;

class Factory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override
    {
        auto manager = new FuzzManager;
        manager->setParent(parent);
        // The first match wins, so the order counts: a path with "/community/users/" gets part 2
        // even if it ends in "versions.json". What matches nothing, such as the item's requests,
        // gets part 4. An index past the list gives an empty body.
        manager->route = [](const QUrl &url) {
            const QString path = url.path();
            if (path.endsWith(QLatin1String("/oauth2/token")))
                return answers.value(0);
            if (path.endsWith(QLatin1String("/portals/self")))
                return answers.value(1);
            if (path.contains(QLatin1String("/community/users/")))
                return answers.value(2);
            if (path.endsWith(QLatin1String("versions.json")))
                return answers.value(3);
            return answers.value(4);
        };
        return manager;
    }
};

// Both item outcomes raise itemDone, so a wait on it ends on success and on failure alike.
// masked() plants credentials beside the input's text, as JSON fields and as query parameters;
// text that is no JSON goes in as a plain string.
const char kQml[] = R"(
import QtQuick 2.12
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0
import Terrik.Pallforge.Private 1.0
import "qrc:/imports/Terrik/Pallforge/Private/portalutil.js" as PortalUtil

Item {
    property alias portal: portal
    property alias check: check
    property alias item: item
    property int itemDone: 0

    Portal { id: portal; url: "http://portal.fuzz"; clientId: "fuzzclient" }
    PalloraVersionCheck { id: check }
    PortalItem {
        id: item
        portal: portal
        onAdded: ++itemDone
        onFailed: ++itemDone
    }

    function readTitle(title) {
        return PortalUtil.readSignInTitle(title, "http://portal.fuzz/x", portal.authorizationUrl)
    }

    function masked(text) {
        var value
        try { value = JSON.parse(text) } catch (e) { value = text }
        return PortalUtil.maskJson({ token: "SECRET-T", refresh_token: "SECRET-R", answer: value })
            + PortalUtil.maskText(String(text) + "&token=SECRET-T&code=SECRET-C")
    }
}
)";

QQmlEngine *engine = nullptr;
std::unique_ptr<QQmlComponent> component;
Factory factory;

// Spins a local event loop until done() holds. The zero-interval timer asks again on each pass of
// the loop, so network replies and QML bindings keep running in between; after 20 seconds the
// check fails with the given text.
template<typename Done>
void runUntil(Done done, const char *what)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    timer.start(20000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(0);
    loop.exec();
    FUZZ_CHECK(!timedOut, QString::fromLatin1(what));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize(true);
    engine = new QQmlEngine;
    // Set before any QML object exists, so that no request can leave through a real network
    // manager. The engine does not own the factory, which is why it is a static object.
    engine->setNetworkAccessManagerFactory(&factory);
    engine->addImportPath(QStringLiteral(PALLORA_QML_DIR));
    component = std::make_unique<QQmlComponent>(engine);
    component->setData(kQml, QUrl(QStringLiteral("file:///fuzz/PortalFuzz.qml")));
    // Stops at startup, so that a mistake in the QML is not taken for a finding of some input.
    if (!component->isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(component->errorString()));
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    answers = FuzzSupport::parts(data, size, 6);
    std::unique_ptr<QObject> root(component->create());
    FUZZ_CHECK(root, component->errorString());
    QObject *portal = root->property("portal").value<QObject *>();
    QObject *check = root->property("check").value<QObject *>();
    QObject *item = root->property("item").value<QObject *>();

    QMetaObject::invokeMethod(portal, "setAuthorizationCode", Q_ARG(QVariant, QStringLiteral("fuzzcode")));
    // The token answer and, after it, the two descriptions: busy ends either way.
    runUntil([&] { return !portal->property("busy").toBool() || portal->property("signedIn").toBool(); },
        "the sign-in never ended");
    // The first wait may end through signedIn while work is still going on, so this one waits for
    // the request itself before the token is looked at.
    runUntil([&] { return !portal->property("isBusy").toBool(); }, "the token request never ended");
    if (portal->property("token").toString().isEmpty())
        FUZZ_CHECK(!portal->property("signedIn").toBool(), QStringLiteral("signed in without a token"));

    QMetaObject::invokeMethod(check, "send");
    runUntil([&] { return check->property("readyState").toInt() == 4; }, "the version check never ended");

    QVariantMap info { { QStringLiteral("title"), QStringLiteral("t") },
        { QStringLiteral("tags"), QVariantList { QStringLiteral("a"), QStringLiteral("b") } } };
    QMetaObject::invokeMethod(item, "addItem", Q_ARG(QVariant, info));
    runUntil([&] { return root->property("itemDone").toInt() > 0; }, "the item request never ended");

    // Bytes that are not valid UTF-8 become replacement characters here, so the QML functions get
    // a well-formed string.
    const QString title = QString::fromUtf8(answers.value(5));
    QVariant result;
    QMetaObject::invokeMethod(
        root.get(), "readTitle", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, title));
    QVariant masked;
    QMetaObject::invokeMethod(root.get(), "masked", Q_RETURN_ARG(QVariant, masked), Q_ARG(QVariant, title));
    const QString maskedText = masked.toString();
    // The planted values share the prefix "SECRET-", so one search finds whichever of them got
    // through.
    FUZZ_CHECK(!maskedText.contains(QLatin1String("SECRET-")), maskedText);
    // The engine lives through all inputs, so script objects left by this one are collected now
    // rather than piling up.
    engine->collectGarbage();
    return 0;
}
