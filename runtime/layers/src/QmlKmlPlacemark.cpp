/*
 * Presents a KML placemark to QML both as a node of the tree and as a geo element. Both roles rest
 * on the one core object held by the base node, which is cast to the placemark kind on each
 * access. The geometry is read from and assigned to the core, while the attribute model and the
 * list of KML geometries are kept here once they have been fetched.
 */
#include "QmlKmlPlacemark.h"

#include "GeometryImpl.h"
#include "KmlGeometryImpl.h"
#include "KmlPlacemarkImpl.h"
#include "QmlAttributeListModel.h"
#include "QmlFollowedGeometry.h"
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
    // The placemark pointer converts to its geo element base implicitly, which needs the full
    // definition of KmlPlacemarkImpl; a null stays null.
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
    assignFollowedGeometry(this, rtKmlPlacemarkImplSP(), geometry, &QmlKmlPlacemark::geometryChanged);
}

QmlAttributeListModel *QmlKmlPlacemark::attributes() const
{
    // Filled from a const getter, hence the mutable member. If the cast fails nothing is stored,
    // so the next read tries again.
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
    // An empty list also means "not fetched yet": a placemark without geometries asks the core
    // again on each call, while a list with entries is kept and not refreshed.
    if (m_geometries.isEmpty()) {
        if (const auto *placemark = rtKmlPlacemarkImpl())
            m_geometries = placemark->geometries();
    }
    // The list property gets the address of m_geometries, not a copy, so it is usable only as long
    // as this wrapper exists.
    return QQmlListProperty<QmlKmlGeometry>(
        this, &m_geometries, &QmlKmlGeometry::listCount, &QmlKmlGeometry::listAt);
}

QmlEnums::KmlGraphicType QmlKmlPlacemark::graphicType() const
{
    const auto *placemark = rtKmlPlacemarkImpl();
    return placemark ? static_cast<QmlEnums::KmlGraphicType>(placemark->graphicType())
                     : QmlEnums::KmlGraphicType::KmlGraphicTypeUnknown;
}
