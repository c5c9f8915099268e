#pragma once

#include <QApplication>
#include <QPointer>
#include <QWindow>

namespace SharedTools {

class QtLocalPeer;

// An application of which one instance runs per user: later starts hand their message to the first
// and end.
class QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    QtSingleApplication(const QString &id, int &argc, char **argv);

    bool isRunning();
    QString id() const;

    void setActivationWindow(QWindow *window, bool activateOnMessage = false);
    QWindow *activationWindow() const { return m_window; }

public slots:
    bool sendMessage(const QString &message, int timeout = 5000);
    void activateWindow();

signals:
    void messageReceived(const QString &message);

private:
    QtLocalPeer *m_peer = nullptr;
    QPointer<QWindow> m_window;
};

} // namespace SharedTools
