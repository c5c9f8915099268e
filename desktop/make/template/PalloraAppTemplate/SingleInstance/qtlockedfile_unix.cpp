#include "qtlockedfile.h"

#include <QDir>
#include <QStandardPaths>

namespace SharedTools {

QString QtLockedFile::lockFolder()
{
    // The runtime folder is the user's own; the temporary folder is the fallback.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace SharedTools
