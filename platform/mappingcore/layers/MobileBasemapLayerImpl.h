#pragma once

#include "LayerContentImpl.h"

#include <QList>
#include <QString>

namespace QGVImpl {

// A basemap layer read from a local GeoPackage: each row of gpkg_contents is a sublayer, with its rowid as
// id. A file that is no GeoPackage (no readable gpkg_contents table) fails the load.
class MobileBasemapLayerImpl : public LayerImpl
{
    Q_OBJECT

public:
    explicit MobileBasemapLayerImpl(const QString &path);
    ~MobileBasemapLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeMobileBasemapLayer;
    }

    QString path() const { return m_path; }
    // In rowid order; empty before loading.
    QList<qint64> subLayerIds() const { return m_subLayerIds; }

protected:
    void loadContent(const LoadDone &done) override;

private:
    QString m_path;
    QList<qint64> m_subLayerIds;
};

} // namespace QGVImpl
