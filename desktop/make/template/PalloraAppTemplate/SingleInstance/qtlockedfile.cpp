/*
 * Keeps a QLockFile named after the app in the folder that lockFolder() gives, and answers a lock
 * attempt at once instead of waiting.
 */
#include "qtlockedfile.h"

#include <QDir>

namespace SharedTools {

QtLockedFile::QtLockedFile(const QString &name)
    : m_lock(new QLockFile(QDir(lockFolder()).filePath(name + QStringLiteral(".lock"))))
{
    // Zero turns off expiry by age, so a long-running first instance keeps its lock.
    m_lock->setStaleLockTime(0);
}

bool QtLockedFile::tryLock()
{
    return m_lock->tryLock(0);
}

bool QtLockedFile::isLocked() const
{
    return m_lock->isLocked();
}

void QtLockedFile::unlock()
{
    m_lock->unlock();
}

} // namespace SharedTools
