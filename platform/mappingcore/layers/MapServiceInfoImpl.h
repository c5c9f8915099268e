#pragma once

#include "TerrikMapServiceInfoImpl.h"
#include "TerrikMapServiceSublayerInfoImpl.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

namespace QGVImpl {

// The description of one sublayer of a map service as the map service layers read it from the service's
// description: the sublayer description with the values those layers use.
class MapServiceSublayerInfoImpl : public TerrikMapServiceSublayerInfoImpl
{
    Q_OBJECT

public:
    MapServiceSublayerInfoImpl(qint64 id, const QString &name, qint64 parentId, bool defaultVisibility,
        double minScale, double maxScale, const QUrl &url);
    ~MapServiceSublayerInfoImpl() override;

    qint64 id() const { return serviceLayerId(); }
    QString name() const { return serviceLayerName(); }
    qint64 parentId() const { return m_parentId; }

private:
    qint64 m_parentId;
};

// The description of a map service, as read from its URL, with the sublayer descriptions of its layer
// entries in listed order.
class MapServiceInfoImpl : public TerrikMapServiceInfoImpl
{
    Q_OBJECT

public:
    MapServiceInfoImpl();
    ~MapServiceInfoImpl() override;

    QList<std::shared_ptr<MapServiceSublayerInfoImpl>> sublayerDescriptions() const { return m_sublayers; }
    void setSublayerDescriptions(const QList<std::shared_ptr<MapServiceSublayerInfoImpl>> &sublayers)
    {
        m_sublayers = sublayers;
    }

private:
    QList<std::shared_ptr<MapServiceSublayerInfoImpl>> m_sublayers;
};

} // namespace QGVImpl
