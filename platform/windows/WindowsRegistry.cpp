/*
 * Looks up two facts about a Windows build machine, a numeric registry value and the presence of a
 * build tool installation. The functions share no state, and a missing or unusable answer counts
 * as false.
 */
#include "WindowsRegistry.h"

#ifdef Q_OS_WIN
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#endif

namespace PalloraWindows {
namespace WindowsRegistry {

bool readDword(const QString &key, const QString &name, quint32 *value)
{
#ifdef Q_OS_WIN
    const QSettings registry(key, QSettings::NativeFormat);
    const QVariant stored = registry.value(name);
    bool ok = false;
    const uint number = stored.toUInt(&ok);
    if (!stored.isValid() || !ok)
        return false;
    // A null pointer is allowed for a caller that only asks whether the value exists; on failure
    // the target stays untouched.
    if (value)
        *value = number;
    return true;
#else
    Q_UNUSED(key)
    Q_UNUSED(name)
    Q_UNUSED(value)
    return false;
#endif
}

bool hasVisualStudioWithMsBuild()
{
#ifdef Q_OS_WIN
    const QString programFiles = qEnvironmentVariable("ProgramFiles(x86)");
    const QString vswhere
        = QDir(programFiles).filePath(QStringLiteral("Microsoft Visual Studio/Installer/vswhere.exe"));
    // With the variable empty, the path would be relative and searched for in the working
    // directory.
    if (programFiles.isEmpty() || !QFileInfo::exists(vswhere))
        return false;
    QProcess process;
    process.start(vswhere,
        { QStringLiteral("-latest"), QStringLiteral("-requires"),
            QStringLiteral("Microsoft.Component.MSBuild"), QStringLiteral("-property"),
            QStringLiteral("installationPath") });
    // Blocks the caller for up to 30 seconds; a timeout counts as no installation.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return false;
    // A normal exit is not enough: empty output means nothing matched.
    return !process.readAllStandardOutput().trimmed().isEmpty();
#else
    return false;
#endif
}

} // namespace WindowsRegistry
} // namespace PalloraWindows
