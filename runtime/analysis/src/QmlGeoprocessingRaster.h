/*
 * Declares the QML type of a raster parameter, which adds one writable property, format, to its
 * data file base.
 */
#pragma once

#include "QmlGeoprocessingDataFile.h"

namespace QGVImpl {
class GeoprocessingRasterImpl;
} // namespace QGVImpl

class QmlGeoprocessingRaster : public QmlGeoprocessingDataFile
{
    Q_OBJECT

    Q_PROPERTY(QString format READ format WRITE setFormat NOTIFY formatChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingRaster(QObject *parent = nullptr);
    // Wraps a raster the core already has and shares its ownership, whereas the constructor above
    // makes a new one.
    QmlGeoprocessingRaster(const std::shared_ptr<QGVImpl::GeoprocessingRasterImpl> &impl, QObject *parent);
    ~QmlGeoprocessingRaster() override;

    QGVImpl::GeoprocessingRasterImpl *rtGeoprocessingRasterImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingRasterImpl> rtGeoprocessingRasterImplSP() const;

    QString format() const;
    void setFormat(const QString &format);

signals:
    void formatChanged();
};
