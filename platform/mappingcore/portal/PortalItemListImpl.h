#pragma once

#include "List.h"
#include "ObjectImpl.h"
#include "PortalItemImpl.h"

#include <QMetaType>

namespace QGVImpl {

// The items of a search, a user or a portal's featured content, in the order the portal gave them.
class PortalItemListImpl : public ObjectImpl, public List<PortalItemImpl>
{
    Q_OBJECT

public:
    PortalItemListImpl();
    ~PortalItemListImpl() override;

signals:
    void portalItemAdded(int index);
    void portalItemRemoved(int index);

protected:
    void elementAdded(int index) override { emit portalItemAdded(index); }
    void elementRemoved(int index) override { emit portalItemRemoved(index); }
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalItemListImpl>)
