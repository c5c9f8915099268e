#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

#include <csignal>

// A desktop session of the test's own for xdg-utils: which program handles a link, and what it does
// when xdg-open hands it one.
namespace TestXdg {

// The environment of a session kept in `home` (its configuration and data folders inside), whose system
// data folders are `dataDirs` and whose desktop is of no known kind, so xdg-utils takes its generic way.
// Programs started from it log their debug lines.
inline QProcessEnvironment session(QProcessEnvironment env, const QString &home, const QString &dataDirs)
{
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), dataDirs);
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString());
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.debug=true"));
    return env;
}

// The desktop entry that handles the type by default; empty when none does.
inline QByteArray defaultHandler(const QProcessEnvironment &env, const QString &mimeType, int timeout)
{
    QProcess query;
    query.setProcessEnvironment(env);
    query.start(QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("default"), mimeType });
    return query.waitForFinished(timeout) ? query.readAllStandardOutput().trimmed() : QByteArray();
}

// Opens the link with xdg-open and returns what the handler it starts writes to its error output, until
// `until` appears in it or xdg-open ends. It runs in a process group of its own, which ends with the
// handler afterwards, so that no program runs on after the test.
inline QByteArray openLink(
    const QProcessEnvironment &env, const QString &url, const QByteArray &until, int timeout)
{
    QProcess open;
    open.setProcessEnvironment(env);
    open.start(QStringLiteral("setsid"), { QStringLiteral("xdg-open"), url });
    QByteArray log;
    // A timeout leaves `until` out of the log, which is the caller's to judge.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            return (log += open.readAllStandardError()).contains(until)
                || open.state() == QProcess::NotRunning;
        },
        timeout));
    log += open.readAllStandardError();
    if (open.processId() > 0)
        ::kill(-static_cast<pid_t>(open.processId()), SIGTERM);
    open.waitForFinished(timeout);
    return log;
}

} // namespace TestXdg
