/*
 * Declares the multipart builder whose finished geometry is a polyline; editing the parts is left
 * to the base class.
 */
#pragma once

#include "MultipartBuilderImpl.h"

namespace QGVImpl {

class PolylineBuilderImpl : public MultipartBuilderImpl
{
    Q_OBJECT

public:
    PolylineBuilderImpl();
    ~PolylineBuilderImpl() override;

    Qelvo::TerrikRuntime::GeometryBuilderType geometryBuilderType() const override;
    std::shared_ptr<GeometryImpl> toGeometry() const override;

protected:
    Qelvo::TerrikRuntime::GeometryType geometryKind() const override;
};

} // namespace QGVImpl
