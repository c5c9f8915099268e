#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The syslog line of one log message in the RFC 5424 and RFC 3164 forms, and the grammar both forms
// must follow. Pure functions of their arguments (clock and host come in as values), so every rule can
// be checked on its own.
class SyslogFormat
{
public:
    SyslogFormat() = delete;

    // What a line is made of apart from the message text.
    struct Header
    {
        QtMsgType type = QtInfoMsg;
        // RFC 5424 only: the UTC time; RFC 3164: the local time.
        QDateTime time;
        QString hostName;
        QString appName;
        qint64 processId = 0;
    };

    // The structured-data id of the framework's own element: product name, at sign, private
    // enterprise number (the one set aside for documentation).
    static QString structuredDataId();

    // Facility 1 (user-level messages) plus the severity of the message type.
    static int priority(QtMsgType type);
    // The machine's name cut before its first dot (unless it starts with one); 127.0.0.1 when empty.
    static QString hostName(const QString &machineName);
    // The name with every blank replaced by "_".
    static QString appName(const QString &name);

    // "<PRI>VERSION TIMESTAMP HOSTNAME APP-NAME PROCID - STRUCTURED-DATA MSG"; an empty structured data
    // is written as "-".
    static QString rfc5424Line(
        int version, const Header &header, const QString &structuredData, const QString &message);
    // "<PRI>Mmm dd hh:mm:ss HOSTNAME APP-NAME: MSG".
    static QString rfc3164Line(const Header &header, const QString &message);

    // The framework's element for a message context: [id category=".." function=".." filename=".."
    // line=".."], each parameter only when the context has it; empty without any of them.
    static QString defaultElement(const char *category, const char *function, const char *file, int line);
    // The element "[userData]" with %{category}, %{function}, %{file}, %{filename} and %{line} replaced
    // by the context's escaped values; empty when the result is no well-formed element.
    static QString userDataElement(
        const QString &userData, const char *category, const char *function, const char *file, int line);

    // Inside a PARAM-VALUE the characters '"', '\' and ']' are escaped with a backslash.
    static QString escapeParamValue(const QString &value);
    // RFC 5424 STRUCTURED-DATA: one or more elements (the nil value "-" is not covered here).
    static bool isStructuredData(const QString &text);
    static bool isRfc5424Line(const QString &line);
    static bool isRfc3164Line(const QString &line);

    // The line cut to at most maxSize bytes, never inside a UTF-8 sequence.
    static QByteArray truncated(const QByteArray &line, int maxSize);
};
