#include "qtlockedfile.h"

#include <QDir>

namespace SharedTools {

QString QtLockedFile::lockFolder()
{
    // The temporary folder on Windows is per user.
    return QDir::tempPath();
}

} // namespace SharedTools
