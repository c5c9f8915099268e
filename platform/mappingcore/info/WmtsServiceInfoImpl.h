#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QMetaType>
#include <QStringList>

#include <memory>

namespace QGVImpl {

class WmtsLayerInfoImpl;
class WmtsTileMatrixSetImpl;
struct WmtsCapabilities;

// A WMTS as its capabilities describe it: the service's texts and version, its layers and its tile matrix
// sets. A value.
class WmtsServiceInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    WmtsServiceInfoImpl();
    explicit WmtsServiceInfoImpl(const WmtsCapabilities &capabilities);
    ~WmtsServiceInfoImpl() override;

    QString title() const { return m_title; }
    QString description() const { return m_description; }
    QStringList keywords() const { return m_keywords; }
    QString version() const { return m_version; }
    QList<std::shared_ptr<WmtsLayerInfoImpl>> layerInfos() const { return m_layerInfos; }
    QList<std::shared_ptr<WmtsTileMatrixSetImpl>> tileMatrixSets() const { return m_tileMatrixSets; }

private:
    QString m_title;
    QString m_description;
    QStringList m_keywords;
    QString m_version;
    QList<std::shared_ptr<WmtsLayerInfoImpl>> m_layerInfos;
    QList<std::shared_ptr<WmtsTileMatrixSetImpl>> m_tileMatrixSets;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::WmtsServiceInfoImpl>)
