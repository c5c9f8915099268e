#pragma once

#include <QProcess>
#include <QString>

// The test display's windows as "xwininfo -root -tree" lists them, names and classes included. A window
// that closes while xwininfo walks the tree stops it with an X error and a part of the tree, which could
// leave out a window that is there: xwininfo is asked again then.
inline QString xWindowTree()
{
    QString tree;
    for (int attempt = 0; attempt < 5; ++attempt) {
        QProcess xwininfo;
        xwininfo.start(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") });
        const bool finished = xwininfo.waitForFinished(10000);
        if (!finished) {
            xwininfo.kill();
            xwininfo.waitForFinished();
        }
        tree = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
        if (finished && xwininfo.exitStatus() == QProcess::NormalExit && xwininfo.exitCode() == 0)
            break;
    }
    return tree;
}
