#pragma once

#include <memory>

namespace QGVImpl {
class ElevationSourceImpl;
} // namespace QGVImpl

class QmlElevationSource;

// The one wrapper of an elevation source of a known kind: the registered one, else a new one (registered,
// owned by the script engine); null for an empty pointer and for a kind without wrapper.
class QmlElevationSourceFactory
{
public:
    QmlElevationSourceFactory() = delete;
    static QmlElevationSource *create(const std::shared_ptr<QGVImpl::ElevationSourceImpl> &impl);
};
