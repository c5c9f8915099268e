#pragma once

#include <QHostAddress>
#include <QObject>
#include <QUrl>

class QFile;
class QUdpSocket;

// The process's Qt message handler while enabled: every log message of the process goes, as one syslog
// line, to a log file or over UDP to a syslog receiver.
class Logging : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    // Empty: a new file in ~/Terrik/Pallora/Logs; "syslog[N]://host[:port]": UDP; anything else: a file.
    Q_PROPERTY(QUrl outputLocation READ outputLocation WRITE setOutputLocation NOTIFY outputLocationChanged)
    Q_PROPERTY(bool append READ append WRITE setAppend NOTIFY appendChanged)
    Q_PROPERTY(
        QString messagePattern READ messagePattern WRITE setMessagePattern NOTIFY messagePatternChanged)
    // The syslog APP-NAME; empty means the application name.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // The body of an extra structured-data element; %{category}, %{function}, %{file}, %{filename} and
    // %{line} are replaced per message.
    Q_PROPERTY(QString userData READ userData WRITE setUserData NOTIFY userDataChanged)

public:
    explicit Logging(QObject *parent = nullptr);
    ~Logging() override;

    // The process-wide object, made on first use unless noCreate is true.
    static Logging *instance(bool noCreate = false);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    QUrl outputLocation() const { return m_outputLocation; }
    void setOutputLocation(const QUrl &outputLocation);

    bool append() const { return m_append; }
    void setAppend(bool append);

    QString messagePattern() const { return m_messagePattern; }
    void setMessagePattern(const QString &messagePattern);

    QString name() const { return m_name; }
    void setName(const QString &name);

    QString userData() const { return m_userData; }
    void setUserData(const QString &userData);

    QString syslogHostName();
    QString syslogAppName() const;
    QString syslogFormat(QtMsgType type, const QMessageLogContext &context, const QString &message);

    bool resolveOutputHost(quint16 defaultPort);
    bool syslogOpen();

signals:
    void enabledChanged();
    void outputLocationChanged();
    void appendChanged();
    void messagePatternChanged();
    void nameChanged();
    void userDataChanged();

private:
    enum class Output { None, File, Udp };

    bool openOutput();
    void closeOutput();
    bool openLogFile();
    void writeHeader();
    void writeEntry(const QString &name, const QString &value);
    void output(QtMsgType type, const QMessageLogContext &context, const QString &message);
    void write(QtMsgType type, const QMessageLogContext &context, const QString &message);
    void flush();

    static void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    bool m_enabled = false;
    QUrl m_outputLocation;
    bool m_append = false;
    QString m_messagePattern = QStringLiteral("%{if-category}%{category}: %{endif}%{message}");
    QString m_name;
    QString m_userData;

    Output m_output = Output::None;
    bool m_active = false;
    int m_syslogVersion = 1;
    QFile *m_file = nullptr;
    QUdpSocket *m_socket = nullptr;
    QHostAddress m_remoteAddress;
    quint16 m_remotePort = 0;
    QString m_hostName;
    QtMessageHandler m_previousHandler = nullptr;
};
