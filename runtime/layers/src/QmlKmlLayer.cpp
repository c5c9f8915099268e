/*
 * Connects a QML layer to a core KML layer that shows a dataset or an item. Both setters work
 * alike: they refuse the change once the layer is locked, pass the core object of the argument on,
 * then emit. Objects declared inside the layer arrive through objectAppend, which sends them to
 * the same setters. Time properties are wired once, in the constructor.
 */
#include "QmlKmlLayer.h"

#include "ItemImpl.h"
#include "KmlDatasetImpl.h"
#include "KmlLayerImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlKmlDataset.h"
#include "QmlTerrikItem.h"
#include "QmlTimeExtent.h"
#include "QmlTimeValue.h"
#include "TerrikRuntimeLogging.h"

QmlKmlLayer::QmlKmlLayer(QObject *parent)
    : QmlKmlLayer(std::make_shared<QGVImpl::KmlLayerImpl>(), parent)
{ }

QmlKmlLayer::QmlKmlLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlLayer(impl, parent)
{
    // The base class already holds the core layer here, so the cast works. A core layer of another
    // type gives null.
    QmlTimeAwareProperties::connectSignals(this, rtKmlLayerImpl());
}

QmlKmlLayer::~QmlKmlLayer() = default;

QGVImpl::KmlLayerImpl *QmlKmlLayer::rtKmlLayerImpl() const
{
    // The base class stores the general layer type, so the cast runs on each call and callers must
    // test for null.
    return dynamic_cast<QGVImpl::KmlLayerImpl *>(rtLayerImplSP().get());
}

std::shared_ptr<QGVImpl::KmlLayerImpl> QmlKmlLayer::rtKmlLayerImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::KmlLayerImpl>(rtLayerImplSP());
}

QGVImpl::TimeAwareImpl *QmlKmlLayer::rtTimeAwareImpl() const
{
    return rtKmlLayerImpl();
}

QmlKmlDataset *QmlKmlLayer::dataset() const
{
    const auto *impl = rtKmlLayerImpl();
    return impl ? javaScriptOwned<QmlKmlDataset>(impl->dataset()) : nullptr;
}

void QmlKmlLayer::setDataset(QmlKmlDataset *dataset)
{
    if (refuseWhenLoaded("void QmlKmlLayer::setDataset(QmlKmlDataset*)",
            QStringLiteral("Cannot set/change the dataset on KmlLayer after it's loaded")))
        return;
    // A null dataset clears the one in the core. The signal below follows each accepted call, even
    // if the dataset is the same.
    if (auto *impl = rtKmlLayerImpl())
        impl->setDataset(dataset ? dataset->rtKmlDatasetImplSP() : nullptr);
    emit datasetChanged();
}

void QmlKmlLayer::setItem(QmlTerrikItem *item)
{
    if (refuseWhenLoaded("void QmlKmlLayer::setItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set/change the item on KmlLayer after it's loaded")))
        return;
    if (auto *impl = rtKmlLayerImpl())
        impl->setItem(item ? item->rtTerrikItemImplSP() : nullptr);
    emit itemChanged();
}

QQmlListProperty<QObject> QmlKmlLayer::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlKmlLayer::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlKmlLayer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    if (!object)
        return;
    auto *layer = qobject_cast<QmlKmlLayer *>(list->object);
    if (!layer)
        return;
    // The setters keep their load check, so an item or dataset appended to a loaded layer is not
    // applied.
    if (auto *item = qobject_cast<QmlTerrikItem *>(object))
        layer->setItem(item);
    else if (auto *dataset = qobject_cast<QmlKmlDataset *>(object))
        layer->setDataset(dataset);
    // Reached for each non-null object, including one whose setter refused it, so it still goes to
    // the base list.
    QmlObject::objectAppend(list, object);
}
