/*
 * Gives QML read access to one KML geometry and provides the list callbacks for a set of them.
 * Values are read from the core on each call, and a missing core geometry yields Unknown, false or
 * null. The owner of a list passes a pointer to its own list of core geometries, and listAt wraps
 * an element only when QML asks for it.
 */
#include "QmlKmlGeometry.h"

#include "GeometryImpl.h"
#include "KmlGeometryImpl.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"

using KmlGeometryList = QList<std::shared_ptr<QGVImpl::KmlGeometryImpl>>;

QmlKmlGeometry::QmlKmlGeometry(const std::shared_ptr<QGVImpl::KmlGeometryImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_geometry(impl)
{ }

QmlKmlGeometry::~QmlKmlGeometry() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlKmlGeometry::rtObjectImplSP() const
{
    return m_geometry;
}

QmlEnums::KmlAltitudeMode QmlKmlGeometry::altitudeMode() const
{
    return m_geometry ? static_cast<QmlEnums::KmlAltitudeMode>(m_geometry->altitudeMode())
                      : QmlEnums::KmlAltitudeMode::KmlAltitudeModeUnknown;
}

QmlGeometry *QmlKmlGeometry::geometry() const
{
    return m_geometry ? QmlGeometryFactory::create(m_geometry->geometry()) : nullptr;
}

bool QmlKmlGeometry::extruded() const
{
    return m_geometry && m_geometry->isExtruded();
}

bool QmlKmlGeometry::tessellated() const
{
    return m_geometry && m_geometry->isTessellated();
}

QmlEnums::KmlGeometryType QmlKmlGeometry::type() const
{
    return m_geometry ? static_cast<QmlEnums::KmlGeometryType>(m_geometry->type())
                      : QmlEnums::KmlGeometryType::KmlGeometryTypeUnknown;
}

int QmlKmlGeometry::listCount(QQmlListProperty<QmlKmlGeometry> *list)
{
    // The pointer is untyped, so the owner must have stored exactly this list type; another type
    // would be misread without an error.
    const auto *geometries = static_cast<const KmlGeometryList *>(list->data);
    return geometries ? geometries->size() : 0;
}

QmlKmlGeometry *QmlKmlGeometry::listAt(QQmlListProperty<QmlKmlGeometry> *list, int index)
{
    const auto *geometries = static_cast<const KmlGeometryList *>(list->data);
    // With 3 geometries, indexes 0 to 2 give a wrapper, while -1 and 3 give null.
    if (!geometries || index < 0 || index >= geometries->size())
        return nullptr;
    return javaScriptOwned<QmlKmlGeometry>(geometries->at(index));
}
