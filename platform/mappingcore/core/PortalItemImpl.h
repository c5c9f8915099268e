#pragma once

#include "ItemImpl.h"

namespace QGVImpl {

// An item of a portal. There is no portal in this core: its data comes from the data URL set on it.
class PortalItemImpl : public ItemImpl
{
    Q_OBJECT

public:
    PortalItemImpl();
    ~PortalItemImpl() override;

    Qelvo::TerrikRuntime::ItemType itemType() const override;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalItemImpl>)
