#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the log messages of its lifetime as "<category>|<type>|<text>" lines; the previous handler
// still receives them. Function signatures that messages name are kept in GCC's spelling ("const QString&",
// "QObject*") whichever compiler built the code, so tests can name them one way.
class LogCapture
{
public:
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }

    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    QStringList lines() const
    {
        QMutexLocker locker(&m_mutex);
        return m_lines;
    }

    // Lines whose text contains the given part.
    QStringList matching(const QString &part) const { return lines().filter(part); }

    bool contains(const QString &part) const { return !matching(part).isEmpty(); }

    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_lines.clear();
    }

private:
    static QString typeName(QtMsgType type)
    {
        switch (type) {
        case QtDebugMsg:
            return QStringLiteral("debug");
        case QtInfoMsg:
            return QStringLiteral("info");
        case QtWarningMsg:
            return QStringLiteral("warning");
        case QtCriticalMsg:
            return QStringLiteral("critical");
        case QtFatalMsg:
            return QStringLiteral("fatal");
        }
        return QString();
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        LogCapture *capture = s_current;
        if (!capture)
            return;
        {
            QMutexLocker locker(&capture->m_mutex);
            capture->m_lines.append(QString::fromLatin1(context.category ? context.category : "")
                + QLatin1Char('|') + typeName(type) + QLatin1Char('|') + gccSpelling(message));
        }
        if (capture->m_previous)
            capture->m_previous(type, context, message);
    }

public:
    // Clang writes "QObject *Foo::bar(const QString &, Foo::Kind) [T = int]" where GCC writes "QObject*
    // Foo::bar(const QString&, Kind) [with T = int]": a signature that starts the message takes GCC's
    // spelling.
    static QString gccSpelling(const QString &message)
    {
        static const QRegularExpression signature(QStringLiteral("^([^()]*::[~\\w]+)\\(([^()]*)\\)"));
        static const QRegularExpression returned(QStringLiteral("([\\w>\\]]) ([&*]+)(?=[\\w~])"));
        static const QRegularExpression spaced(QStringLiteral("([\\w>\\]]) ([&*]+)(?=[,&*]|$)"));
        static const QRegularExpression scope(QStringLiteral("([\\w:]+)::[~\\w]+$"));
        static const QRegularExpression templated(QStringLiteral("^((?: const)? \\[)(?!with )"));
        const QRegularExpressionMatch match = signature.match(message);
        if (!match.hasMatch())
            return message;
        QString name = match.captured(1);
        name.replace(returned, QStringLiteral("\\1\\2 "));
        QString parameters = match.captured(2);
        parameters.replace(spaced, QStringLiteral("\\1\\2"));
        // GCC names the function's own nested types without their class.
        const QString owner = scope.match(name).captured(1);
        if (!owner.isEmpty())
            parameters.replace(QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(owner)
                                   + QStringLiteral("::(?=\\w)")),
                QString());
        QString rest = message.mid(match.capturedEnd(0));
        rest.replace(templated, QStringLiteral("\\1with "));
        return name + QLatin1Char('(') + parameters + QLatin1Char(')') + rest;
    }

private:
    inline static LogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};
