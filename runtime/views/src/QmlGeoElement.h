#pragma once

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class GeoElementImpl;
} // namespace QGVImpl

class QObject;
class QmlAttributeListModel;
class QmlGeometry;
class QmlObject;

// The face that features and graphics share: attributes and a geometry. QML sees the elements as
// RuntimeObject; fromQObject finds this face of one.
class QmlGeoElement
{
public:
    virtual ~QmlGeoElement();

    virtual const QGVImpl::GeoElementImpl *rtGeoElementImpl() const = 0;
    virtual QGVImpl::GeoElementImpl *rtGeoElementImpl() = 0;
    virtual std::shared_ptr<QGVImpl::GeoElementImpl> rtGeoElementImplSP() = 0;
    virtual std::shared_ptr<QGVImpl::GeoElementImpl> rtGeoElementImplSP() const = 0;
    virtual QmlGeometry *geometry() const = 0;
    virtual void setGeometry(QmlGeometry *geometry) = 0;
    virtual QmlAttributeListModel *attributes() const = 0;

    // Null for null and for objects that are no geo element.
    static QmlGeoElement *fromQObject(QObject *object);

    // A list property of geo elements over a QList<std::shared_ptr<QGVImpl::GeoElementImpl>>.
    static int listCount(QQmlListProperty<QmlObject> *list);
    static QmlObject *listAt(QQmlListProperty<QmlObject> *list, int index);
    static void listAppend(QQmlListProperty<QmlObject> *list, QmlObject *object);
    static void listClear(QQmlListProperty<QmlObject> *list);
};

class QmlGeoElementFactory
{
public:
    QmlGeoElementFactory() = delete;

    // A new wrapper of the element's kind, owned by JavaScript; null for null or an unknown kind.
    static QmlObject *create(const std::shared_ptr<QGVImpl::GeoElementImpl> &element);
};
