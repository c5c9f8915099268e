#pragma once

#include <QtGlobal>

namespace QGVImpl {

// The scene views' process-wide settings. The memory limit (bytes, 0: no limit) is shared by every scene view
// of the process; this core keeps no caches that grow with it, so it only stores the value.
class SceneViewImpl
{
public:
    SceneViewImpl() = delete;

    // Any thread.
    static quint64 memoryLimit();
    static void setMemoryLimit(quint64 limit);
};

} // namespace QGVImpl
