/*
 * Declares the QML elevation source that reads raster files, adding a writable file list and a
 * read-only extent to the general elevation source.
 */
#pragma once

#include "QmlElevationSource.h"

#include <QVariantList>

namespace QGVImpl {
class RasterElevationSourceImpl;
} // namespace QGVImpl

class QmlEnvelope;

// Heights from local raster files ("RasterElevationSource"); the files are fixed once the source loads.
class QmlRasterElevationSource : public QmlElevationSource
{
    Q_OBJECT

    Q_PROPERTY(QVariantList fileUrls READ fileUrls WRITE setFileUrls NOTIFY fileUrlsChanged)
    Q_PROPERTY(QmlEnvelope *fullExtent READ fullExtent NOTIFY fullExtentChanged REVISION 3)

public:
    Q_INVOKABLE explicit QmlRasterElevationSource(QObject *parent = nullptr);
    // Accepts the general implementation type, while the accessors below return the raster type,
    // so callers must pass a raster implementation.
    QmlRasterElevationSource(const std::shared_ptr<QGVImpl::ElevationSourceImpl> &impl, QObject *parent);
    ~QmlRasterElevationSource() override;

    void emitLoadablePropertiesChanged() override;

    QGVImpl::RasterElevationSourceImpl *rtRasterElevationSourceImpl() const;
    std::shared_ptr<QGVImpl::RasterElevationSourceImpl> rtRasterElevationSourceImplSP() const;

    QVariantList fileUrls() const;
    void setFileUrls(const QVariantList &urls);
    QmlEnvelope *fullExtent() const;

signals:
    void fileUrlsChanged();
    // Tagged like its property, so both appear together from the registration with revision 3
    // onwards.
    Q_REVISION(3) void fullExtentChanged();
};
