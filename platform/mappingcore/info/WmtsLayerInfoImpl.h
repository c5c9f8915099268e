#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"
#include "OgcCapabilities.h"

#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QVector>

#include <memory>

namespace QGVImpl {

class WmtsTileMatrixSetImpl;

// One layer of a WMTS with the tile matrix sets it is offered in (the service's own set objects, matched
// by identifier; links to no set are left out). A value.
class WmtsLayerInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    WmtsLayerInfoImpl();
    WmtsLayerInfoImpl(
        const WmtsLayerCapabilities &layer, const QList<std::shared_ptr<WmtsTileMatrixSetImpl>> &serviceSets);
    ~WmtsLayerInfoImpl() override;

    QString wmtsLayerId() const { return m_wmtsLayerId; }
    QString title() const { return m_title; }
    QString description() const { return m_description; }
    QStringList keywords() const { return m_keywords; }
    QStringList styles() const { return m_styles; }
    QList<Qelvo::TerrikRuntime::TileImageFormat> imageFormats() const { return m_imageFormats; }
    QList<std::shared_ptr<WmtsTileMatrixSetImpl>> tileMatrixSets() const { return m_tileMatrixSets; }
    // The layer's tile templates, in document order.
    QVector<WmtsResourceUrl> resourceUrls() const { return m_resourceUrls; }

private:
    QString m_wmtsLayerId;
    QString m_title;
    QString m_description;
    QStringList m_keywords;
    QStringList m_styles;
    QList<Qelvo::TerrikRuntime::TileImageFormat> m_imageFormats;
    QList<std::shared_ptr<WmtsTileMatrixSetImpl>> m_tileMatrixSets;
    QVector<WmtsResourceUrl> m_resourceUrls;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::WmtsLayerInfoImpl>)
