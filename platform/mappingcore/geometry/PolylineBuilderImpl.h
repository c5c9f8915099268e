#pragma once

#include "MultipartBuilderImpl.h"

namespace QGVImpl {

class PolylineBuilderImpl : public MultipartBuilderImpl
{
    Q_OBJECT

public:
    PolylineBuilderImpl();
    ~PolylineBuilderImpl() override;

    std::shared_ptr<GeometryImpl> toGeometry() const override;
};

} // namespace QGVImpl
