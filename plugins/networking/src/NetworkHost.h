#pragma once

#include <QHostInfo>
#include <QObject>
#include <QQmlListProperty>

class NetworkAddress;

// A host name and the addresses a lookup found for it.
class NetworkHost : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString hostName READ hostName WRITE setHostName NOTIFY hostNameChanged)
    // Whether writing hostName starts a lookup; on by default.
    Q_PROPERTY(bool autoLookup READ autoLookup WRITE setAutoLookup)
    // A new address object at every element read.
    Q_PROPERTY(QQmlListProperty<NetworkAddress> addresses READ addresses NOTIFY addressesChanged)

public:
    explicit NetworkHost(QObject *parent = nullptr);

    QString hostName() const;
    void setHostName(const QString &hostName);
    bool autoLookup() const { return m_autoLookup; }
    void setAutoLookup(bool autoLookup) { m_autoLookup = autoLookup; }
    QQmlListProperty<NetworkAddress> addresses();

    // Looks up the name, or the held name when it is empty; the held name changes when the result comes.
    Q_INVOKABLE void lookup(const QString &hostName = QString());

signals:
    void hostNameChanged();
    void addressesChanged();

private slots:
    void onLookupFinished(const QHostInfo &info);

private:
    void startLookup(const QString &hostName);
    static int addressCount(QQmlListProperty<NetworkAddress> *list);
    static NetworkAddress *addressAt(QQmlListProperty<NetworkAddress> *list, int index);

    QHostInfo m_info;
    bool m_autoLookup = true;
    // Only the latest lookup counts: an earlier one that finishes later must not bring its name back.
    int m_lookupId = -1;
    QString m_lookupName;
};
