/*
 * Picks the QML wrapper for a core item by its reported type and gives back the one wrapper that
 * belongs to it. A null item, another type, or a core class that does not match the reported type
 * gives null.
 */
#include "QmlTerrikItemFactory.h"

#include "CreateModeOneToOne.h"
#include "LocalItemImpl.h"
#include "PortalItemImpl.h"
#include "QmlLocalItem.h"
#include "QmlPortalItem.h"

QmlTerrikItem *QmlTerrikItemFactory::create(const std::shared_ptr<QGVImpl::ItemImpl> &impl)
{
    if (!impl)
        return nullptr;
    switch (impl->itemType()) {
    case Qelvo::TerrikRuntime::ItemType::ItemTypeLocalItem:
        if (auto local = std::dynamic_pointer_cast<QGVImpl::LocalItemImpl>(impl))
            return CreateModeOneToOne::wrapperFor<QmlLocalItem>(local);
        return nullptr;
    case Qelvo::TerrikRuntime::ItemType::ItemTypePortalItem:
        if (auto portalItem = std::dynamic_pointer_cast<QGVImpl::PortalItemImpl>(impl))
            return CreateModeOneToOne::wrapperFor<QmlPortalItem>(portalItem);
        return nullptr;
    default:
        return nullptr;
    }
}
