#pragma once

#include "QmlGeoElement.h"
#include "QmlKmlNode.h"

namespace QGVImpl {
class GeoElementImpl;
class KmlGeometryImpl;
class KmlPlacemarkImpl;
} // namespace QGVImpl

class QmlAttributeListModel;
class QmlGeometry;
class QmlKmlGeometry;

// A placemark ("KmlPlacemark"): a KML node and a geo element. The geometry's change link is kept on the
// core placemark ("Qelvo_geometry"), so the next assignment through any wrapper of it drops the earlier
// one; assigning null drops it too, so a cleared geometry stays cleared.
class QmlKmlPlacemark : public QmlKmlNode, public QmlGeoElement
{
    Q_OBJECT

    Q_PROPERTY(QQmlListProperty<QmlKmlGeometry> geometries READ geometries CONSTANT)
    Q_PROPERTY(QmlEnums::KmlGraphicType graphicType READ graphicType CONSTANT)
    // Made on the first read; later reads give the same model.
    Q_PROPERTY(QmlAttributeListModel *attributes READ attributes CONSTANT)
    Q_PROPERTY(QmlGeometry *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)

public:
    QmlKmlPlacemark(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent);
    ~QmlKmlPlacemark() override;

    QGVImpl::KmlPlacemarkImpl *rtKmlPlacemarkImpl() const;
    std::shared_ptr<QGVImpl::KmlPlacemarkImpl> rtKmlPlacemarkImplSP() const;

    const QGVImpl::GeoElementImpl *rtGeoElementImpl() const override;
    QGVImpl::GeoElementImpl *rtGeoElementImpl() override;
    std::shared_ptr<QGVImpl::GeoElementImpl> rtGeoElementImplSP() override;
    std::shared_ptr<QGVImpl::GeoElementImpl> rtGeoElementImplSP() const override;
    QmlGeometry *geometry() const override;
    void setGeometry(QmlGeometry *geometry) override;
    QmlAttributeListModel *attributes() const override;

    QQmlListProperty<QmlKmlGeometry> geometries();
    QmlEnums::KmlGraphicType graphicType() const;

signals:
    void geometryChanged();

private:
    mutable QmlAttributeListModel *m_attributes = nullptr;
    QList<std::shared_ptr<QGVImpl::KmlGeometryImpl>> m_geometries;
};
