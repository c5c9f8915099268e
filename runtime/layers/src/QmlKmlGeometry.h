/*
 * Declares a read-only QML view of a core geometry. The properties are constant, so QML bindings
 * read them once and are not told of later changes. The two static functions serve as callbacks of
 * a list property owned by another object.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class KmlGeometryImpl;
} // namespace QGVImpl

class QmlGeometry;

// One KML geometry of a placemark ("KmlGeometry").
class QmlKmlGeometry : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::KmlAltitudeMode altitudeMode READ altitudeMode CONSTANT)
    // A new wrapper on every read.
    Q_PROPERTY(QmlGeometry *geometry READ geometry CONSTANT)
    Q_PROPERTY(bool extruded READ extruded CONSTANT)
    Q_PROPERTY(bool tessellated READ tessellated CONSTANT)
    Q_PROPERTY(QmlEnums::KmlGeometryType type READ type CONSTANT)

public:
    QmlKmlGeometry(const std::shared_ptr<QGVImpl::KmlGeometryImpl> &impl, QObject *parent);
    ~QmlKmlGeometry() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QmlEnums::KmlAltitudeMode altitudeMode() const;
    QmlGeometry *geometry() const;
    bool extruded() const;
    bool tessellated() const;
    QmlEnums::KmlGeometryType type() const;

    // data() is a QList<std::shared_ptr<QGVImpl::KmlGeometryImpl>>; elements are new wrappers.
    static int listCount(QQmlListProperty<QmlKmlGeometry> *list);
    // Two calls with the same index return different objects, so keep the result if identity
    // matters.
    static QmlKmlGeometry *listAt(QQmlListProperty<QmlKmlGeometry> *list, int index);

private:
    // Shared ownership keeps the core geometry alive as long as this wrapper, even after the list
    // it came from is gone.
    std::shared_ptr<QGVImpl::KmlGeometryImpl> m_geometry;
};
