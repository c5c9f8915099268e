#include "QmlKmlPlacemark.h"

#include "GeometryImpl.h"
#include "KmlGeometryImpl.h"
#include "KmlPlacemarkImpl.h"
#include "QmlAttributeListModel.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlKmlGeometry.h"
#include "QmlPropertyConnection.h"

#include <QPointer>

QmlKmlPlacemark::QmlKmlPlacemark(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent)
    : QmlKmlNode(impl, parent)
{ }

QmlKmlPlacemark::~QmlKmlPlacemark() = default;

QGVImpl::KmlPlacemarkImpl *QmlKmlPlacemark::rtKmlPlacemarkImpl() const
{
    return dynamic_cast<QGVImpl::KmlPlacemarkImpl *>(rtKmlNodeImplSP().get());
}

std::shared_ptr<QGVImpl::KmlPlacemarkImpl> QmlKmlPlacemark::rtKmlPlacemarkImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::KmlPlacemarkImpl>(rtKmlNodeImplSP());
}

const QGVImpl::GeoElementImpl *QmlKmlPlacemark::rtGeoElementImpl() const
{
    return rtKmlPlacemarkImpl();
}

QGVImpl::GeoElementImpl *QmlKmlPlacemark::rtGeoElementImpl()
{
    return rtKmlPlacemarkImpl();
}

std::shared_ptr<QGVImpl::GeoElementImpl> QmlKmlPlacemark::rtGeoElementImplSP()
{
    return rtKmlPlacemarkImplSP();
}

std::shared_ptr<QGVImpl::GeoElementImpl> QmlKmlPlacemark::rtGeoElementImplSP() const
{
    return rtKmlPlacemarkImplSP();
}

QmlGeometry *QmlKmlPlacemark::geometry() const
{
    const auto *placemark = rtKmlPlacemarkImpl();
    return placemark ? QmlGeometryFactory::create(placemark->geometry()) : nullptr;
}

void QmlKmlPlacemark::setGeometry(QmlGeometry *geometry)
{
    auto *placemark = rtKmlPlacemarkImpl();
    if (!placemark)
        return;
    // Dropped also for null: a link kept for an earlier geometry would put it back on its next change.
    QmlPropertyConnection::drop(placemark, "geometry");
    if (geometry) {
        const std::weak_ptr<QGVImpl::KmlPlacemarkImpl> weak = rtKmlPlacemarkImplSP();
        QPointer<QmlGeometry> source(geometry);
        const auto connection = connect(geometry, &QmlObject::objectChanged, this, [this, weak, source] {
            const auto target = weak.lock();
            if (!target || !source)
                return;
            target->setGeometry(source->rtGeometryImplSP());
            emit geometryChanged();
        });
        QmlPropertyConnection::keep(placemark, "geometry", connection);
    }
    placemark->setGeometry(geometry ? geometry->rtGeometryImplSP() : nullptr);
    emit geometryChanged();
}

QmlAttributeListModel *QmlKmlPlacemark::attributes() const
{
    if (!m_attributes) {
        const auto *placemark = rtKmlPlacemarkImpl();
        if (!placemark)
            return nullptr;
        m_attributes
            = new QmlAttributeListModel(placemark->attributes(), const_cast<QmlKmlPlacemark *>(this));
    }
    return m_attributes;
}

QQmlListProperty<QmlKmlGeometry> QmlKmlPlacemark::geometries()
{
    if (m_geometries.isEmpty()) {
        if (const auto *placemark = rtKmlPlacemarkImpl())
            m_geometries = placemark->geometries();
    }
    return QQmlListProperty<QmlKmlGeometry>(
        this, &m_geometries, &QmlKmlGeometry::listCount, &QmlKmlGeometry::listAt);
}

QmlEnums::KmlGraphicType QmlKmlPlacemark::graphicType() const
{
    const auto *placemark = rtKmlPlacemarkImpl();
    return placemark ? static_cast<QmlEnums::KmlGraphicType>(placemark->graphicType())
                     : QmlEnums::KmlGraphicType::KmlGraphicTypeUnknown;
}
