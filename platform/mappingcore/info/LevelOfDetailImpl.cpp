/*
 * Stores the level, resolution and scale it is given, without checking or relating them.
 */
#include "LevelOfDetailImpl.h"

namespace QGVImpl {

LevelOfDetailImpl::LevelOfDetailImpl(int level, double resolution, double scale)
    : m_level(level)
    , m_resolution(resolution)
    , m_scale(scale)
{ }

LevelOfDetailImpl::~LevelOfDetailImpl() = default;

} // namespace QGVImpl
