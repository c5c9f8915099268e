#include "QmlIdInfoFactory.h"

#include "MapServiceLayerIdInfoImpl.h"
#include "QmlIdInfo.h"
#include "QmlJavaScriptOwned.h"
#include "QmlMapServiceLayerIdInfo.h"

QmlIdInfo *QmlIdInfoFactory::create(const std::shared_ptr<QGVImpl::IdInfoImpl> &idInfo)
{
    if (!idInfo)
        return nullptr;
    switch (idInfo->idInfoType()) {
    case 0:
        return javaScriptOwned(new QmlIdInfo(idInfo, nullptr));
    case 1: {
        // The kind is the core's word; a kind 1 object that is no layer id description is refused.
        auto layer = std::dynamic_pointer_cast<QGVImpl::MapServiceLayerIdInfoImpl>(idInfo);
        return layer ? javaScriptOwned(new QmlMapServiceLayerIdInfo(layer, nullptr)) : nullptr;
    }
    default:
        return nullptr;
    }
}
