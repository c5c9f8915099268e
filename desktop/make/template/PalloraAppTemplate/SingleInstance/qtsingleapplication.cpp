/*
 * Joins a QApplication to a QtLocalPeer created with the same id: calls go down to the peer, and
 * messages it receives come back out as this object's own signal.
 */
#include "qtsingleapplication.h"

#include "qtlocalpeer.h"

#include <QWindow>

namespace SharedTools {

QtSingleApplication::QtSingleApplication(const QString &id, int &argc, char **argv)
    : QApplication(argc, argv)
    , m_peer(new QtLocalPeer(this, id))
{
    connect(m_peer, &QtLocalPeer::messageReceived, this, &QtSingleApplication::messageReceived);
}

// More than a query: when no other instance holds the lock, the peer starts listening here.
bool QtSingleApplication::isRunning()
{
    return m_peer->isClient();
}

QString QtSingleApplication::id() const
{
    return m_peer->applicationId();
}

bool QtSingleApplication::sendMessage(const QString &message, int timeout)
{
    return m_peer->sendMessage(message, timeout);
}

void QtSingleApplication::setActivationWindow(QWindow *window, bool activateOnMessage)
{
    m_window = window;
    // The unique connection keeps repeated calls from stacking up, so one message activates the
    // window once.
    if (activateOnMessage)
        connect(m_peer, &QtLocalPeer::messageReceived, this, &QtSingleApplication::activateWindow,
                Qt::UniqueConnection);
    else
        disconnect(m_peer, &QtLocalPeer::messageReceived, this, &QtSingleApplication::activateWindow);
}

void QtSingleApplication::activateWindow()
{
    // The QPointer turns null when the window is destroyed, so a late message does nothing here.
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

} // namespace SharedTools
