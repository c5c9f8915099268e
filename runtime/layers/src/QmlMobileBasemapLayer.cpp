/*
 * Exposes the path and the sublayer ids of a basemap layer, both read from the implementation
 * object at each call. When the loadable properties are announced, the base's signals go out first
 * and then the two of this class. With no fitting implementation object the getters return an
 * empty value.
 */
#include "QmlMobileBasemapLayer.h"

#include "MobileBasemapLayerImpl.h"

QmlMobileBasemapLayer::QmlMobileBasemapLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlLayer(impl, parent)
{ }

QmlMobileBasemapLayer::~QmlMobileBasemapLayer() = default;

QGVImpl::MobileBasemapLayerImpl *QmlMobileBasemapLayer::rtMobileBasemapLayerImpl() const
{
    // Null when there is no implementation object or it is of another kind; the getters rely on
    // this.
    return dynamic_cast<QGVImpl::MobileBasemapLayerImpl *>(rtLayerImplSP().get());
}

std::shared_ptr<QGVImpl::MobileBasemapLayerImpl> QmlMobileBasemapLayer::rtMobileBasemapLayerImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::MobileBasemapLayerImpl>(rtLayerImplSP());
}

void QmlMobileBasemapLayer::emitLoadablePropertiesChanged()
{
    QmlLayer::emitLoadablePropertiesChanged();
    emit pathChanged();
    emit subLayerIdsChanged();
}

QString QmlMobileBasemapLayer::path() const
{
    const auto *impl = rtMobileBasemapLayerImpl();
    return impl ? impl->path() : QString();
}

QStringList QmlMobileBasemapLayer::subLayerIds() const
{
    QStringList ids;
    if (const auto *impl = rtMobileBasemapLayerImpl()) {
        const auto values = impl->subLayerIds();
        for (qint64 id : values)
            ids.append(QString::number(id));
    }
    return ids;
}
