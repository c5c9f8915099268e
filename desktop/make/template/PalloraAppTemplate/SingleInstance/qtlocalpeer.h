#pragma once

#include "qtlockedfile.h"

#include <QObject>
#include <QString>

class QLocalServer;

namespace SharedTools {

// One end of the talk between instances of an app: the first instance holds the lock and listens on a
// local socket named after the app id; a later one finds the lock taken and sends its message there.
class QtLocalPeer : public QObject
{
    Q_OBJECT

public:
    explicit QtLocalPeer(QObject *parent, const QString &appId);

    // True when another instance holds the app's lock; otherwise this one starts listening.
    bool isClient();
    bool sendMessage(const QString &message, int timeout);
    QString applicationId() const { return m_id; }

signals:
    void messageReceived(const QString &message);

private:
    void receiveConnection();

    QString m_id;
    QString m_socketName;
    QtLockedFile m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace SharedTools
