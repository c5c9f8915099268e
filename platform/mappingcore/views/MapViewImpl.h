#pragma once

#include "GeoViewImpl.h"

namespace QGVImpl {

// A 2D view. Without a map it has no scale (NaN) and no rotation (0).
class MapViewImpl : public GeoViewImpl
{
    Q_OBJECT

public:
    MapViewImpl(int width, int height);
    ~MapViewImpl() override;

    double scale() const;
    double rotation() const { return 0.0; }
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::MapViewImpl>)
