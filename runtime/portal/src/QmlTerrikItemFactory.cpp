#include "QmlTerrikItemFactory.h"

#include "CreateModeOneToOne.h"
#include "LocalItemImpl.h"
#include "QmlLocalItem.h"

QmlTerrikItem *QmlTerrikItemFactory::create(const std::shared_ptr<QGVImpl::ItemImpl> &impl)
{
    if (!impl)
        return nullptr;
    switch (impl->itemType()) {
    case Qelvo::TerrikRuntime::ItemType::ItemTypeLocalItem:
        if (auto local = std::dynamic_pointer_cast<QGVImpl::LocalItemImpl>(impl))
            return CreateModeOneToOne::wrapperFor<QmlLocalItem>(local);
        return nullptr;
    default:
        // Portal items get their wrapper with the portal's own types.
        return nullptr;
    }
}
