#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace SharedTools {

// The lock that marks the first instance of an app: held for the life of that process, released by
// the system when it ends, so a crashed instance never blocks a new start.
class QtLockedFile
{
public:
    explicit QtLockedFile(const QString &name);
    bool tryLock();
    bool isLocked() const;
    void unlock();

    // Where the lock files live: a folder private to the user on each system.
    static QString lockFolder();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace SharedTools
