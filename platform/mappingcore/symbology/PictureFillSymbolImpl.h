#pragma once

#include "FillSymbolImpl.h"
#include "PictureResource.h"

namespace QGVImpl {

class ErrorImpl;

// A picture tiled over an area (PictureResource loads it): one tile is width x height device-independent
// pixels (a side of 0 takes the picture's own), scaled by scaleX and scaleY and turned by angle (degrees,
// counter-clockwise), drawn with opacity 0-1; the outline is the fill's and the fill colour is unused. JSON
// type "pictureFillSymbol", members "url", "width", "height", "opacity", "angle", "scaleX", "scaleY" and the
// fill's "outline".
class PictureFillSymbolImpl : public FillSymbolImpl, public PictureResource
{
    Q_OBJECT

public:
    PictureFillSymbolImpl();
    ~PictureFillSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypePictureFillSymbol;
    }

    float width() const { return m_width; }
    void setWidth(float width) { m_width = width; }
    float height() const { return m_height; }
    void setHeight(float height) { m_height = height; }
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity) { m_opacity = opacity; }
    double angle() const { return m_angle; }
    void setAngle(double angle) { m_angle = angle; }
    double scaleX() const { return m_scaleX; }
    void setScaleX(double scale) { m_scaleX = scale; }
    double scaleY() const { return m_scaleY; }
    void setScaleY(double scale) { m_scaleY = scale; }

    Qelvo::TerrikRuntime::LoadStatus loadStatus() const { return pictureLoadStatus(); }
    std::shared_ptr<ErrorImpl> loadError() const { return pictureLoadError(); }
    void load() { startLoad(this); }
    void cancelLoad() { cancelPictureLoad(); }
    void retryLoad() { retryPictureLoad(this); }

    void drawParts(QPainter &painter, const SwatchPainting::FittedGeometry &parts) const override;

signals:
    void loadStatusChanged(Qelvo::TerrikRuntime::LoadStatus loadStatus);
    void doneLoading(const std::shared_ptr<QGVImpl::ErrorImpl> &error);

protected:
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;
    void notifyLoadStatus(Qelvo::TerrikRuntime::LoadStatus status) override
    {
        emit loadStatusChanged(status);
    }
    void notifyDoneLoading(const std::shared_ptr<ErrorImpl> &error) override { emit doneLoading(error); }

private:
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_opacity = 1.0f;
    double m_angle = 0.0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
};

} // namespace QGVImpl
