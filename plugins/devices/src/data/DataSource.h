#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

// Text from a device or a socket, bound by member names at run time (the device data contract):
// `readData` with `readDataChanged`, `errorChanged`, the writable `writeData`, and the sockets'
// `dataReceived` and `datagramReceived`. Whatever the source lacks takes no part.
class DataSource : public QObject
{
    Q_OBJECT

    // A device or a socket; not owned. When the object is destroyed the source reads null.
    Q_PROPERTY(QVariant source READ source WRITE setSource NOTIFY sourceChanged)
    // The latest received text, trimmed.
    Q_PROPERTY(QString receivedData READ receivedData NOTIFY receivedDataChanged)
    // Writing it sends the text followed by `endOfLine` to the source's `writeData`.
    Q_PROPERTY(QString sendData READ sendData WRITE setSendData NOTIFY sendDataChanged)
    Q_PROPERTY(QString endOfLine MEMBER m_endOfLine WRITE setEndOfLine NOTIFY endOfLineChanged)

public:
    explicit DataSource(QObject *parent = nullptr);
    ~DataSource() override;

    QVariant source() const { return m_source; }
    QString receivedData() const { return m_receivedData; }
    QString sendData() const { return m_sendData; }
    void setSendData(const QString &text);
    // Emits `endOfLineChanged` every time.
    void setEndOfLine(const QString &endOfLine);

signals:
    void sourceChanged();
    void receivedDataChanged();
    void endOfLineChanged();
    void sendDataChanged();

public slots:
    void onReadDataChanged();
    void onErrorChanged();
    void onDataReceived(const QVariant &data, const QString &address = QString(), quint16 port = 0);

public:
    virtual void connectSignals(QObject *object);
    virtual void disconnectSignals(QObject *object);
    virtual void setSource(const QVariant &value);

protected:
    // The object a `source` value holds, or null.
    static QObject *objectOf(const QVariant &value);
    static bool isNullValue(const QVariant &value);
    QObject *sourceObject() const { return m_sourceObject; }
    // Holds `object` (or nothing) as the source, watching for its destruction.
    void holdSource(const QVariant &value, QObject *object);
    // Called when the held object has been destroyed.
    virtual void sourceDestroyed();
    bool writeToSource(const QString &text);
    // Disconnects `signal` of `object` from `method` when the object has that signal.
    void disconnectSignal(QObject *object, const char *signal, const char *method);

private:
    QVariant m_source;
    QString m_receivedData;
    QString m_sendData;
    QString m_endOfLine;
    QPointer<QObject> m_sourceObject;
    QMetaObject::Connection m_destroyedConnection;
};
