#pragma once

#include "QmlGeometry.h"

namespace QGVImpl {
class MultipartBuilderImpl;
class MultipartImpl;
} // namespace QGVImpl

class QmlImmutablePartCollection;

// Base of polylines and polygons ("Multipart"). QML gives them content through json; their parts read
// through parts.
class QmlMultipart : public QmlGeometry
{
    Q_OBJECT

    // A new collection on every read.
    Q_PROPERTY(QmlImmutablePartCollection *parts READ parts CONSTANT)

public:
    QmlMultipart(const std::shared_ptr<QGVImpl::MultipartImpl> &multipart, QObject *parent);
    ~QmlMultipart() override;

    QmlSpatialReference *spatialReference() const override;
    void setSpatialReference(QmlSpatialReference *spatialReference) override;
    void setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference) override;

    QmlImmutablePartCollection *parts() const;
    void setMultipartFromBuilder();

    QGVImpl::MultipartImpl *rtMultipartImpl();
    const QGVImpl::MultipartImpl *rtMultipartImpl() const;
    std::shared_ptr<QGVImpl::MultipartImpl> rtMultipartImplSP() const;

protected:
    // For QML: an empty geometry and an empty builder of the subclass's kind.
    QmlMultipart(const std::shared_ptr<QGVImpl::MultipartImpl> &multipart,
        const std::shared_ptr<QGVImpl::MultipartBuilderImpl> &builder, QObject *parent);

private:
    std::shared_ptr<QGVImpl::MultipartBuilderImpl> m_builder;
    QMetaObject::Connection m_spatialReferenceConnection;
};
