#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

// The openssl command line as an independent peer for digests and HMACs.
namespace OpensslPeer {

inline bool isInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty();
}

// Lower-case hexadecimal digest that `openssl dgst <arguments>` prints for the input, or empty on failure.
inline QByteArray digest(const QStringList &arguments, const QByteArray &input)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), QStringList { QStringLiteral("dgst") } + arguments);
    if (!openssl.waitForStarted())
        return QByteArray();
    openssl.write(input);
    openssl.closeWriteChannel();
    if (!openssl.waitForFinished() || openssl.exitCode() != 0)
        return QByteArray();
    const QByteArray output = openssl.readAllStandardOutput().trimmed();
    const int separator = output.lastIndexOf("= ");
    return separator < 0 ? QByteArray() : output.mid(separator + 2);
}

} // namespace OpensslPeer
