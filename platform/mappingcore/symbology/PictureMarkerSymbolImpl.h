#pragma once

#include "MarkerSymbolImpl.h"
#include "PictureResource.h"

namespace QGVImpl {

class ErrorImpl;

// A picture at a point (PictureResource loads it). Drawn at width x height device-independent pixels (a
// side of 0 takes the picture's own), with opacity 0-1. JSON type "pictureMarkerSymbol", members "url",
// "width", "height", "opacity" besides the marker's; the picture's bytes are never written into the JSON.
class PictureMarkerSymbolImpl : public MarkerSymbolImpl, public PictureResource
{
    Q_OBJECT

public:
    PictureMarkerSymbolImpl();
    ~PictureMarkerSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypePictureMarkerSymbol;
    }

    float width() const { return m_width; }
    void setWidth(float width) { m_width = width; }
    float height() const { return m_height; }
    void setHeight(float height) { m_height = height; }
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity) { m_opacity = opacity; }

    Qelvo::TerrikRuntime::LoadStatus loadStatus() const { return pictureLoadStatus(); }
    std::shared_ptr<ErrorImpl> loadError() const { return pictureLoadError(); }
    void load() { startLoad(this); }
    void cancelLoad() { cancelPictureLoad(); }
    void retryLoad() { retryPictureLoad(this); }

signals:
    void loadStatusChanged(Qelvo::TerrikRuntime::LoadStatus loadStatus);
    void doneLoading(const std::shared_ptr<QGVImpl::ErrorImpl> &error);

protected:
    void drawMarker(QPainter &painter) const override;
    qreal markerExtent() const override;
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;
    void notifyLoadStatus(Qelvo::TerrikRuntime::LoadStatus status) override
    {
        emit loadStatusChanged(status);
    }
    void notifyDoneLoading(const std::shared_ptr<ErrorImpl> &error) override { emit doneLoading(error); }

private:
    QSizeF drawnSize() const;

    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_opacity = 1.0f;
};

} // namespace QGVImpl
