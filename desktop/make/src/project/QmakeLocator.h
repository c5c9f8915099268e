#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The qmake a Linux build takes when none is set: the system's Qt 5 qmake (Debian's qt5-qmake). "qmake"
// on the search path is often qtchooser's front end, so the qmake of the Qt 5 binaries folder that it
// (or qtpaths) names is taken: the kit's other tools, such as qmlimportscanner, lie beside that one.
class QmakeLocator
{
public:
    // The qmake, or an empty text when the search path holds none. searchPath: the folders PATH lists.
    static QString find(const QStringList &searchPath);

    // The folder that "qmake -query QT_INSTALL_BINS" or "qtpaths --binaries-dir" printed: its first line
    // when that is a clean absolute path; else an empty text.
    static QString binariesFolder(const QByteArray &answer);

private:
    static QByteArray ask(const QString &program, const QStringList &arguments);
    static QString qmakeIn(const QString &folder);
};
