#pragma once

#include "CoreEnums.h"
#include "GeometryModel.h"

namespace QGVImpl {

// Spatial tests of the feature store, through GEOS's C API.
class SpatialGeos
{
public:
    SpatialGeos() = delete;

    // Tests geometries against one query geometry: "<geometry> <relationship> <query geometry>". The two
    // envelope relations compare bounding boxes only. Relate (it needs a pattern) matches nothing.
    class Filter
    {
    public:
        Filter(const GeometryModel &query, Qelvo::TerrikRuntime::SpatialRelationship relationship);
        ~Filter();
        Filter(const Filter &) = delete;
        Filter &operator=(const Filter &) = delete;

        bool matches(const GeometryModel &geometry) const;

    private:
        struct Private;
        Private *d;
    };
};

} // namespace QGVImpl
