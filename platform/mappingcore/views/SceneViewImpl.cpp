#include "SceneViewImpl.h"

#include <atomic>

namespace QGVImpl {

namespace {

std::atomic<quint64> sceneMemoryLimit { 0 };

} // namespace

quint64 SceneViewImpl::memoryLimit()
{
    return sceneMemoryLimit.load();
}

void SceneViewImpl::setMemoryLimit(quint64 limit)
{
    sceneMemoryLimit.store(limit);
}

} // namespace QGVImpl
