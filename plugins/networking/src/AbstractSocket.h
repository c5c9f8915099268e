#pragma once

#include <QAbstractSocket>
#include <QHostAddress>
#include <QJSValue>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QVariant>

class NetworkAddress;

// The base of the QML sockets: exchanges script values (text lines or bytes) over an owned Qt socket.
// Other modules bind to it by signal name: dataReceived(QVariant), errorChanged() and, on UDP sockets,
// datagramReceived(QVariant,QString,quint16). Those signatures must not change.
class AbstractSocket : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool valid READ isValid NOTIFY stateChanged)
    Q_PROPERTY(SocketState state READ state NOTIFY stateChanged)
    // A new address object at every read.
    Q_PROPERTY(NetworkAddress *localAddress READ localAddress NOTIFY stateChanged)
    Q_PROPERTY(quint16 localPort READ localPort NOTIFY stateChanged)
    Q_PROPERTY(QString remoteName READ remoteName NOTIFY remoteChanged)
    // A new address object at every read.
    Q_PROPERTY(NetworkAddress *remoteAddress READ remoteAddress NOTIFY remoteChanged)
    Q_PROPERTY(quint16 remotePort READ remotePort NOTIFY remotePortChanged)
    Q_PROPERTY(SocketError error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorChanged)
    // The Qt socket's text flag: "\r\n" arrives as "\n"; read and sent data are lines of text.
    Q_PROPERTY(bool textMode READ textMode WRITE setTextMode NOTIFY textModeChanged)
    // Stored as written: the framework's conversion also knows 3 (UTF-16) and warns about other numbers.
    Q_PROPERTY(TextEncoding textEncoding READ textEncoding WRITE setTextEncoding NOTIFY textEncodingChanged)

public:
    enum SocketState {
        StateUnconnected = 0,
        StateHostLookup = 1,
        StateConnecting = 2,
        StateConnected = 3,
        StateBound = 4,
        StateListening = 5,
        StateClosing = 6,
    };
    Q_ENUM(SocketState)

    enum OpenMode {
        OpenModeReadOnly = 1,
        OpenModeWriteOnly = 2,
        OpenModeReadWrite = 3,
        OpenModeText = 16,
    };
    Q_ENUM(OpenMode)

    enum BindMode {
        BindModeDefaultForPlatform = 0,
        BindModeShareAddress = 1,
        BindModeDontShareAddress = 2,
        BindModeReuseAddressHint = 4,
    };
    Q_ENUM(BindMode)

    enum Protocol {
        ProtocolIPv4 = 0,
        ProtocolIPv6 = 1,
        ProtocolAny = 2,
        ProtocolUnknown = -1,
    };
    Q_ENUM(Protocol)

    enum SocketError {
        ErrorUnknown = -1,
        ErrorConnectionRefused = 0,
        ErrorRemoteHostClosed = 1,
        ErrorHostNotFound = 2,
        ErrorSocketAccess = 3,
        ErrorSocketResource = 4,
        ErrorSocketTimeout = 5,
        ErrorDatagramTooLarge = 6,
        ErrorNetwork = 7,
        ErrorAddressInUse = 8,
        ErrorSocketAddressNotAvailable = 9,
        ErrorUnsupportedSocketOperation = 10,
        ErrorUnfinishedSocketOperation = 11,
        ErrorProxyAuthenticationRequired = 12,
        ErrorSslHandshakeFailed = 13,
        ErrorProxyConnectionRefused = 14,
        ErrorProxyConnectionClosed = 15,
        ErrorProxyConnectionTimeout = 16,
        ErrorProxyNotFound = 17,
        ErrorProxyProtocol = 18,
        ErrorOperation = 19,
        ErrorSslInternal = 20,
        ErrorSslInvalidUserData = 21,
        ErrorTemporary = 22,
    };
    Q_ENUM(SocketError)

    // The framework's text encoding numbers; 3 (UTF-16) passes through as well.
    enum TextEncoding {
        TextEncodingUnknown = -1,
        TextEncodingUtf8 = 0,
        TextEncodingLatin1 = 1,
        TextEncodingLocal8Bit = 2,
    };
    Q_ENUM(TextEncoding)

    explicit AbstractSocket(QObject *parent = nullptr);

    // The address rule: null, undefined and text that is no address literal give the null address
    // (names are not resolved); a NetworkAddress gives its address; anything else warns and gives null.
    static QHostAddress hostAddress(const QJSValue &value);

    virtual QAbstractSocket *socket() = 0;
    virtual const QAbstractSocket *socket() const = 0;

    bool isValid() const;
    SocketState state() const;
    NetworkAddress *localAddress() const;
    quint16 localPort() const;
    QString remoteName() const;
    NetworkAddress *remoteAddress() const;
    quint16 remotePort() const;
    SocketError error() const;
    QString errorString() const;
    virtual bool textMode() const;
    virtual void setTextMode(bool textMode);
    TextEncoding textEncoding() const { return static_cast<TextEncoding>(m_textEncoding); }
    void setTextEncoding(TextEncoding textEncoding);

    Q_INVOKABLE void connectToHost(const QString &hostName, quint16 port,
        int mode = OpenModeReadWrite | OpenModeText, int protocol = ProtocolAny);
    Q_INVOKABLE void disconnectFromHost();
    Q_INVOKABLE void close();
    Q_INVOKABLE bool bind(
        const QJSValue &address = QJSValue(), quint16 port = 0, int mode = BindModeDefaultForPlatform);
    Q_INVOKABLE void sendData(const QJSValue &data);

signals:
    void stateChanged();
    void errorChanged();
    void remoteChanged();
    void remotePortChanged();
    void textModeChanged();
    void textEncodingChanged();
    void dataReceived(const QVariant &data);

protected slots:
    // The stream read path.
    virtual void onReadyRead();

protected:
    virtual void connectSignals();
    virtual void disconnectSignals();

    // A script value as bytes to send: text in the socket's encoding, or what Qt can turn into bytes.
    QByteArray toData(const QJSValue &data) const;

private:
    int m_textEncoding = TextEncodingUtf8;
    QList<QMetaObject::Connection> m_connections;
};
