/*
 * Converts between core geo elements and their QML wrappers. A list property holds core elements
 * as shared pointers: reading an entry sends it through the factory to be wrapped, while appending
 * goes the other way, from the QML object through fromQObject to the core element it wraps. The
 * list functions share the element list behind the property's data pointer and do nothing, or
 * answer zero or null, when that pointer is null.
 */
#include "QmlGeoElement.h"

#include "EncFeatureImpl.h"
#include "FeatureImpl.h"
#include "GraphicImpl.h"
#include "KmlPlacemarkImpl.h"
#include "QmlEncFeature.h"
#include "QmlFeature.h"
#include "QmlGraphic.h"
#include "QmlJavaScriptOwned.h"
#include "QmlKmlNode.h"
#include "QmlKmlPlacemark.h"
#include "QmlWmsFeature.h"
#include "WmsFeatureImpl.h"

QmlGeoElement::~QmlGeoElement() = default;

QmlGeoElement *QmlGeoElement::fromQObject(QObject *object)
{
    // QmlGeoElement is no QObject, so qobject_cast cannot aim at it directly. Each cast finds a
    // concrete wrapper instead, and the return converts it to this base. A new kind of wrapper
    // needs a branch here and one in the factory.
    if (auto *graphic = qobject_cast<QmlGraphic *>(object))
        return graphic;
    if (auto *feature = qobject_cast<QmlFeature *>(object))
        return feature;
    if (auto *wms = qobject_cast<QmlWmsFeature *>(object))
        return wms;
    if (auto *placemark = qobject_cast<QmlKmlPlacemark *>(object))
        return placemark;
    if (auto *enc = qobject_cast<QmlEncFeature *>(object))
        return enc;
    return nullptr;
}

namespace {

using ElementList = QList<std::shared_ptr<QGVImpl::GeoElementImpl>>;

ElementList *elements(QQmlListProperty<QmlObject> *list)
{
    return static_cast<ElementList *>(list->data);
}

} // namespace

int QmlGeoElement::listCount(QQmlListProperty<QmlObject> *list)
{
    return elements(list) ? elements(list)->size() : 0;
}

QmlObject *QmlGeoElement::listAt(QQmlListProperty<QmlObject> *list, int index)
{
    ElementList *all = elements(list);
    // With three elements, indexes 0 to 2 pass and 3 gives null.
    if (!all || index < 0 || index >= all->size())
        return nullptr;
    return QmlGeoElementFactory::create(all->at(index));
}

void QmlGeoElement::listAppend(QQmlListProperty<QmlObject> *list, QmlObject *object)
{
    QmlGeoElement *element = fromQObject(object);
    // Objects of another kind are dropped silently. The list keeps the core element, not the
    // wrapper.
    if (elements(list) && element)
        elements(list)->append(element->rtGeoElementImplSP());
}

void QmlGeoElement::listClear(QQmlListProperty<QmlObject> *list)
{
    if (elements(list))
        elements(list)->clear();
}

QmlObject *QmlGeoElementFactory::create(const std::shared_ptr<QGVImpl::GeoElementImpl> &element)
{
    // A null element fails every cast below and ends at the final null.
    if (auto graphic = std::dynamic_pointer_cast<QGVImpl::GraphicImpl>(element))
        return javaScriptOwned(new QmlGraphic(graphic, nullptr));
    if (auto feature = std::dynamic_pointer_cast<QGVImpl::FeatureImpl>(element))
        return QmlFeatureFactory::create(feature);
    if (auto wms = std::dynamic_pointer_cast<QGVImpl::WmsFeatureImpl>(element))
        return javaScriptOwned(new QmlWmsFeature(wms, nullptr));
    if (auto placemark = std::dynamic_pointer_cast<QGVImpl::KmlPlacemarkImpl>(element))
        return QmlKmlNodeFactory::create(placemark);
    if (auto enc = std::dynamic_pointer_cast<QGVImpl::EncFeatureImpl>(element))
        return javaScriptOwned(new QmlEncFeature(enc, nullptr));
    return nullptr;
}
