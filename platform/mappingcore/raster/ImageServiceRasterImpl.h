#pragma once

#include "RasterImpl.h"
#include "RemoteResourceImpl.h"

#include <memory>

namespace QGVImpl {

class RenderingRuleImpl;
class TerrikImageServiceInfoImpl;

// A raster served by an image service. Loading asks GET <url>?f=json (the request configuration and the
// credential's token through ServiceRequest) and reads the answer as the service's description; network
// and HTTP errors, an answer that is no JSON object and an answer with an "error" member fail the load
// with that reason. The extent and spatial reference come from the description. The raster holds no
// cells of its own: the service draws it (exportImage).
class ImageServiceRasterImpl : public RasterImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    ImageServiceRasterImpl();
    ~ImageServiceRasterImpl() override;

    // The largest description answer taken.
    static constexpr qint64 MaximumDescriptionBytes = 4 * 1024 * 1024;

    Qelvo::TerrikRuntime::RasterType rasterType() const override
    {
        return Qelvo::TerrikRuntime::RasterType::RasterTypeImageServiceRaster;
    }

    std::shared_ptr<RenderingRuleImpl> renderingRule() const { return m_renderingRule; }
    void setRenderingRule(const std::shared_ptr<RenderingRuleImpl> &rule) { m_renderingRule = rule; }
    // Null until loaded.
    std::shared_ptr<TerrikImageServiceInfoImpl> serviceInfo() const { return m_serviceInfo; }

    // Reads a description answer: the service info, or null with the reason.
    static std::shared_ptr<TerrikImageServiceInfoImpl> readDescription(
        const QByteArray &body, QString *error);

protected:
    void loadContent(const LoadDone &done) override;

private:
    std::shared_ptr<RenderingRuleImpl> m_renderingRule;
    std::shared_ptr<TerrikImageServiceInfoImpl> m_serviceInfo;
};

} // namespace QGVImpl
