/*
 * Keeps the display on through blocking D-Bus calls to the desktop's screen-saver service. Each
 * successful Inhibit pushes the cookie the service returned, and a release hands back the newest
 * one, so requests and releases pair up like a stack. A failed call leaves its reason in
 * m_errorString, and a successful one clears it.
 */
#include "DisplayRequest.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace PalloraWindows {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

DisplayRequest::~DisplayRequest() = default;

std::unique_ptr<DisplayRequest> DisplayRequest::activate()
{
    // Only the bus is checked here; a missing screen-saver service shows up later as a failed
    // requestActive().
    if (!QDBusConnection::sessionBus().isConnected())
        return nullptr;
    return std::unique_ptr<DisplayRequest>(new DisplayRequest);
}

bool DisplayRequest::requestActive()
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("The app keeps the display on");
    const QDBusReply<quint32> reply = QDBusConnection::sessionBus().call(call);
    if (!reply.isValid()) {
        m_errorString = reply.error().message();
        return false;
    }
    m_cookies.push_back(reply.value());
    m_errorString.clear();
    return true;
}

bool DisplayRequest::requestRelease()
{
    // Returns without touching m_errorString, so the text of an earlier failure stays readable.
    if (m_cookies.empty())
        return true;
    QDBusMessage call
        = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << m_cookies.back();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        m_errorString = reply.errorMessage();
        return false;
    }
    // The cookie is dropped only after the service has accepted it, so a failed release can be
    // tried again.
    m_cookies.pop_back();
    m_errorString.clear();
    return true;
}

} // namespace PalloraWindows
