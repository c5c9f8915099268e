#pragma once

#include "MultipartBuilderImpl.h"

namespace QGVImpl {

class PolygonBuilderImpl : public MultipartBuilderImpl
{
    Q_OBJECT

public:
    PolygonBuilderImpl();
    ~PolygonBuilderImpl() override;

    std::shared_ptr<GeometryImpl> toGeometry() const override;
};

} // namespace QGVImpl
