#pragma once

// Files the tests make with Debian's sqlite3 program, from a script of any length given on its input.
#include <QByteArray>
#include <QProcess>
#include <QString>

// Empty on success, else sqlite3's complaint.
inline QString runSqliteScript(const QString &path, const QByteArray &script)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path });
    process.write(script);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString();
}
