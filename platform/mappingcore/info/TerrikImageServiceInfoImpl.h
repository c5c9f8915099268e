#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class FieldImpl;
class LayerTimeInfoImpl;
class RenderingRuleInfoImpl;
class SpatialReferenceImpl;

// What an image service says of itself. pixelType is numbered as the wrappers' PixelType (-1 when
// missing). JSON: "name", "fields", "extent" (fullExtent; without a spatial reference it takes the
// service's), "rasterFunctionInfos" [RenderingRuleInfoImpl's form], "timeInfo" (LayerTimeInfoImpl's form);
// every other member named after its getter. Other members are kept and written back.
class TerrikImageServiceInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    TerrikImageServiceInfoImpl();
    ~TerrikImageServiceInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<TerrikImageServiceInfoImpl> fromJson(const QString &json);
    static std::shared_ptr<TerrikImageServiceInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    QString attribution() const { return m_attribution; }
    QString currentVersion() const { return m_currentVersion; }
    QList<std::shared_ptr<FieldImpl>> fields() const { return m_fields; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    std::shared_ptr<EnvelopeImpl> fullExtent() const { return m_fullExtent; }
    double maxScale() const { return m_maxScale; }
    double minScale() const { return m_minScale; }
    QString name() const { return m_name; }
    int pixelType() const { return m_pixelType; }
    QList<std::shared_ptr<RenderingRuleInfoImpl>> renderingRuleInfos() const { return m_renderingRuleInfos; }
    QUrl url() const { return m_url; }
    std::shared_ptr<LayerTimeInfoImpl> timeInfo() const { return m_timeInfo; }

private:
    QString m_attribution;
    QString m_currentVersion;
    QList<std::shared_ptr<FieldImpl>> m_fields;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    std::shared_ptr<EnvelopeImpl> m_fullExtent;
    double m_maxScale = 0.0;
    double m_minScale = 0.0;
    QString m_name;
    int m_pixelType = -1;
    QList<std::shared_ptr<RenderingRuleInfoImpl>> m_renderingRuleInfos;
    QUrl m_url;
    std::shared_ptr<LayerTimeInfoImpl> m_timeInfo;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TerrikImageServiceInfoImpl>)
