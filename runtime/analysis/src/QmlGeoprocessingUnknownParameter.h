#pragma once

#include "QmlGeoprocessingParameter.h"

namespace QGVImpl {
class GeoprocessingUnknownParameterImpl;
} // namespace QGVImpl

// A value of a type this client does not know, kept as the service sent it; made by the core only.
class QmlGeoprocessingUnknownParameter : public QmlGeoprocessingParameter
{
    Q_OBJECT

public:
    QmlGeoprocessingUnknownParameter(
        const std::shared_ptr<QGVImpl::GeoprocessingUnknownParameterImpl> &impl, QObject *parent);
    ~QmlGeoprocessingUnknownParameter() override;

    QGVImpl::GeoprocessingUnknownParameterImpl *rtGeoprocessingUnknownParameterImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingUnknownParameterImpl> rtGeoprocessingUnknownParameterImplSP() const;
};
