#pragma once

#include "ObjectImpl.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QStringList>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class SpatialReferenceImpl;
struct WmsLayerCapabilities;

// One layer of a WMS, as its capabilities describe it (OgcCapabilities says what is read and inherited).
// A value: it never changes once made.
class WmsLayerInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using References = QHash<int, std::shared_ptr<SpatialReferenceImpl>>;

    WmsLayerInfoImpl();
    // references holds the spatial references already made for the document, so its layers share them.
    WmsLayerInfoImpl(const WmsLayerCapabilities &layer, References *references);
    ~WmsLayerInfoImpl() override;

    QString name() const { return m_name; }
    QString title() const { return m_title; }
    QString description() const { return m_description; }
    QStringList keywords() const { return m_keywords; }
    QStringList styles() const { return m_styles; }
    bool queryable() const { return m_queryable; }
    bool opaque() const { return m_opaque; }
    int fixedImageWidth() const { return m_fixedImageWidth; }
    int fixedImageHeight() const { return m_fixedImageHeight; }
    QList<std::shared_ptr<SpatialReferenceImpl>> spatialReferences() const { return m_spatialReferences; }
    // A WGS 84 envelope; null when the layer and its parents state none.
    std::shared_ptr<EnvelopeImpl> extent() const { return m_extent; }
    QList<std::shared_ptr<WmsLayerInfoImpl>> sublayerInfos() const { return m_sublayerInfos; }
    // The time dimension's values as the capabilities write them; empty without one.
    QString timeExtent() const { return m_timeExtent; }
    // The scale denominators the service draws the layer between; 0 where it states none.
    double minScaleDenominator() const { return m_minScaleDenominator; }
    double maxScaleDenominator() const { return m_maxScaleDenominator; }

private:
    QString m_name;
    QString m_title;
    QString m_description;
    QStringList m_keywords;
    QStringList m_styles;
    bool m_queryable = false;
    bool m_opaque = false;
    int m_fixedImageWidth = 0;
    int m_fixedImageHeight = 0;
    QList<std::shared_ptr<SpatialReferenceImpl>> m_spatialReferences;
    std::shared_ptr<EnvelopeImpl> m_extent;
    QList<std::shared_ptr<WmsLayerInfoImpl>> m_sublayerInfos;
    QString m_timeExtent;
    double m_minScaleDenominator = 0;
    double m_maxScaleDenominator = 0;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::WmsLayerInfoImpl>)
