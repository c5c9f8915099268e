#pragma once

#include "RasterImpl.h"
#include "RemoteResourceImpl.h"

#include <QUrl>

#include <memory>

namespace QGVImpl {

class RenderingRuleImpl;
struct ViewState;
class TerrikImageServiceInfoImpl;

// A raster served by an image service. Loading asks GET <url>?f=json (the request configuration and the
// credential's token through ServiceRequest) and reads the answer as the service's description; network
// and HTTP errors, an answer that is no JSON object and an answer with an "error" member fail the load
// with that reason. The extent and spatial reference come from the description. The raster holds no
// cells of its own: the service draws it, one image per view (see exportImageUrl), whatever renderer the
// layer has.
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

    // The image of a view: GET <url>/exportImage?bbox=<xmin>,<ymin>,<xmax>,<ymax>&bboxSR=<sr>
    // &size=<width>,<height>&imageSR=<sr>&format=png&transparent=true&f=image, the view's extent and its
    // size in device pixels, the view's reference (the raster's when the view has none) as its wkid, else
    // its JSON; then renderingRule=<the rule's JSON> when a rule with JSON is set. Empty before loading.
    QUrl exportImageUrl(const ViewState &view) const;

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
