#pragma once

#include "QmlObject.h"

#include <QVariantMap>
#include <memory>

namespace QGVImpl {
class GeoprocessingResultImpl;
} // namespace QGVImpl

class QmlTerrikMapImageLayer;

// What a job gave back ("GeoprocessingResult"): the outputs by parameter name and, when the service
// draws the result, a map image layer over it.
class QmlGeoprocessingResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QVariantMap outputs READ outputs CONSTANT)
    Q_PROPERTY(QmlTerrikMapImageLayer *mapImageLayer READ mapImageLayer CONSTANT)

public:
    QmlGeoprocessingResult(const std::shared_ptr<QGVImpl::GeoprocessingResultImpl> &impl, QObject *parent);
    ~QmlGeoprocessingResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QVariantMap outputs() const;
    QmlTerrikMapImageLayer *mapImageLayer() const;

private:
    std::shared_ptr<QGVImpl::GeoprocessingResultImpl> m_impl;
};
