#pragma once

#include <QStandardPaths>
#include <QString>

namespace TestPython {

// Debian's own interpreter (the python3 package), whose modules the build's dependency list installs, when
// there is one: a wrapper found first on a PATH can take seconds to start, and runs another Python.
inline QString interpreter()
{
    const QString system
        = QStandardPaths::findExecutable(QStringLiteral("python3"), { QStringLiteral("/usr/bin") });
    return system.isEmpty() ? QStringLiteral("python3") : system;
}

} // namespace TestPython
