#pragma once

#include "QmlObject.h"

#include <QUrl>

#include <memory>

namespace QGVImpl {
class MapServiceInfoImpl;
class MapServiceSublayerInfoImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlSpatialReference;
class QmlTileInfo;

// What a map service says of itself ("TerrikMapServiceInfo"), as far as this core reads it.
class QmlTerrikMapServiceInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QString mapName READ mapName CONSTANT)
    Q_PROPERTY(QString serviceDescription READ serviceDescription CONSTANT)
    Q_PROPERTY(QString attribution READ attribution CONSTANT)
    Q_PROPERTY(QmlEnvelope *fullExtent READ fullExtent CONSTANT)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)
    Q_PROPERTY(QmlTileInfo *tileInfo READ tileInfo CONSTANT)

public:
    QmlTerrikMapServiceInfo(const std::shared_ptr<QGVImpl::MapServiceInfoImpl> &impl, QObject *parent);
    ~QmlTerrikMapServiceInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::MapServiceInfoImpl> rtTerrikMapServiceInfoImplSP() const { return m_impl; }

    QUrl url() const;
    QString mapName() const;
    QString serviceDescription() const;
    QString attribution() const;
    QmlEnvelope *fullExtent() const;
    QmlSpatialReference *spatialReference() const;
    QmlTileInfo *tileInfo() const;

private:
    std::shared_ptr<QGVImpl::MapServiceInfoImpl> m_impl;
};

// One sublayer of a map service as the service describes it ("TerrikMapServiceSublayerInfo").
class QmlTerrikMapServiceSublayerInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QString sublayerId READ sublayerId CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(bool defaultVisibility READ defaultVisibility CONSTANT)
    Q_PROPERTY(double minScale READ minScale CONSTANT)
    Q_PROPERTY(double maxScale READ maxScale CONSTANT)

public:
    QmlTerrikMapServiceSublayerInfo(
        const std::shared_ptr<QGVImpl::MapServiceSublayerInfoImpl> &impl, QObject *parent);
    ~QmlTerrikMapServiceSublayerInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QUrl url() const;
    QString sublayerId() const;
    QString name() const;
    bool defaultVisibility() const;
    double minScale() const;
    double maxScale() const;

private:
    std::shared_ptr<QGVImpl::MapServiceSublayerInfoImpl> m_impl;
};
