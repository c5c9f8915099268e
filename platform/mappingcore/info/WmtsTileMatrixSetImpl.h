#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QMetaType>
#include <QStringList>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class SpatialReferenceImpl;
class WmtsTileMatrixImpl;
struct WmtsTileMatrixSetCapabilities;

// A tiling scheme of a WMTS. Its extent is the set's bounding box in its spatial reference, x and y in
// that reference's x and y: corners written latitude first (a geographic EPSG reference other than CRS84)
// are swapped. A value.
class WmtsTileMatrixSetImpl : public ObjectImpl
{
    Q_OBJECT

public:
    WmtsTileMatrixSetImpl();
    explicit WmtsTileMatrixSetImpl(const WmtsTileMatrixSetCapabilities &set);
    ~WmtsTileMatrixSetImpl() override;

    QString id() const { return m_id; }
    QString title() const { return m_title; }
    QString description() const { return m_description; }
    QStringList keywords() const { return m_keywords; }
    QString wellKnownScaleSetId() const { return m_wellKnownScaleSetId; }
    // Null for a reference this core does not read.
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    // Null without a bounding box.
    std::shared_ptr<EnvelopeImpl> extent() const { return m_extent; }
    QList<std::shared_ptr<WmtsTileMatrixImpl>> tileMatrices() const { return m_tileMatrices; }

private:
    QString m_id;
    QString m_title;
    QString m_description;
    QStringList m_keywords;
    QString m_wellKnownScaleSetId;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    std::shared_ptr<EnvelopeImpl> m_extent;
    QList<std::shared_ptr<WmtsTileMatrixImpl>> m_tileMatrices;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::WmtsTileMatrixSetImpl>)
