#pragma once

#include "QmlTerrikSublayer.h"

// A sublayer of a cached map service ("TerrikTiledSublayer").
class QmlTerrikTiledSublayer : public QmlTerrikSublayer
{
    Q_OBJECT

public:
    QmlTerrikTiledSublayer(const std::shared_ptr<QGVImpl::TerrikSublayerImpl> &impl, QObject *parent);
    ~QmlTerrikTiledSublayer() override;
};
