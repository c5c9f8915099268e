#pragma once

#include "List.h"
#include "ObjectImpl.h"
#include "PortalGroupImpl.h"

#include <QMetaType>

namespace QGVImpl {

// Groups of a portal, a user or an item, in the order the portal gave them.
class PortalGroupListImpl : public ObjectImpl, public List<PortalGroupImpl>
{
    Q_OBJECT

public:
    PortalGroupListImpl();
    ~PortalGroupListImpl() override;

signals:
    void portalGroupAdded(int index);
    void portalGroupRemoved(int index);

protected:
    void elementAdded(int index) override { emit portalGroupAdded(index); }
    void elementRemoved(int index) override { emit portalGroupRemoved(index); }
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalGroupListImpl>)
