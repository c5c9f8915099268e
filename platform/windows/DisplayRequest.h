#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace PalloraWindows {

// The Windows Runtime display request that keeps the display on while a request is active. On Linux
// it is the freedesktop screen-saver inhibit on the session bus: RequestActive asks
// org.freedesktop.ScreenSaver to Inhibit in the application's name, RequestRelease hands the cookie
// of the latest active request back through UnInhibit.
class DisplayRequest
{
public:
    DisplayRequest(const DisplayRequest &) = delete;
    DisplayRequest &operator=(const DisplayRequest &) = delete;
    // Ending the object does not release its active requests; the bus does so when the process ends.
    ~DisplayRequest();

    // A new display request; null when the system has none to give (no session bus).
    static std::unique_ptr<DisplayRequest> activate();

    // False when the call fails; errorString() then says why.
    bool requestActive();
    // Releases the latest active request; with none active there is nothing to do and it succeeds.
    bool requestRelease();
    int activeRequests() const { return int(m_cookies.size()); }

    QString errorString() const { return m_errorString; }

private:
    DisplayRequest() = default;

    std::vector<quint32> m_cookies;
    QString m_errorString;
};

} // namespace PalloraWindows
