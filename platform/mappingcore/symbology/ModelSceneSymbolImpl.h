#pragma once

#include "MarkerSceneSymbolImpl.h"
#include "ModelFile.h"
#include "RemoteFileResource.h"

namespace QGVImpl {

class ErrorImpl;

// A 3D model at a point ("modelSceneSymbol", members "url" and "scale" besides the marker scene ones),
// loaded from its URL (RemoteFileResource) and read by ModelFile; any failure ends the load with "Failed to
// load the model <url>: <reason>". A width, height or depth left at 0 (the default) takes the model's own
// extent times its scale once loaded, when the file gives bounds; the model's bytes are not kept.
class ModelSceneSymbolImpl : public MarkerSceneSymbolImpl, public RemoteFileResource
{
    Q_OBJECT

public:
    ModelSceneSymbolImpl();
    ~ModelSceneSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypeModelSceneSymbol;
    }

    float scale() const { return m_scale; }
    void setScale(float scale) { m_scale = scale; }
    // What the load read of the file; empty before.
    ModelFileInfo model() const { return m_model; }

    Qelvo::TerrikRuntime::LoadStatus loadStatus() const { return resourceLoadStatus(); }
    std::shared_ptr<ErrorImpl> loadError() const { return resourceLoadError(); }
    void load() { startLoad(this); }
    void cancelLoad() { cancelResourceLoad(); }
    void retryLoad() { retryResourceLoad(this); }

signals:
    void loadStatusChanged(Qelvo::TerrikRuntime::LoadStatus loadStatus);
    void doneLoading(const std::shared_ptr<QGVImpl::ErrorImpl> &error);

protected:
    QPainterPath frontView(const QSizeF &size) const override;
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

    qint64 maximumBytes() const override { return ModelFile::MaximumBytes; }
    bool takeContent(const QByteArray &bytes, QString *reason) override;
    QString failureMessage(const QString &url, const QString &reason) const override;
    void notifyLoadStatus(Qelvo::TerrikRuntime::LoadStatus status) override
    {
        emit loadStatusChanged(status);
    }
    void notifyDoneLoading(const std::shared_ptr<ErrorImpl> &error) override { emit doneLoading(error); }

private:
    float m_scale = 1.0f;
    ModelFileInfo m_model;
};

} // namespace QGVImpl
