/*
 * Joins the List container to Qt signals: the overridden elementAdded and elementRemoved hooks
 * pass the index on to whoever is connected.
 */
#pragma once

#include "List.h"
#include "ObjectImpl.h"
#include "PortalPrivilegeImpl.h"

#include <QMetaType>

namespace QGVImpl {

// The privileges of a user.
class PortalPrivilegeListImpl : public ObjectImpl, public List<PortalPrivilegeImpl>
{
    Q_OBJECT

public:
    PortalPrivilegeListImpl();
    ~PortalPrivilegeListImpl() override;

signals:
    void portalPrivilegeAdded(int index);
    void portalPrivilegeRemoved(int index);

protected:
    void elementAdded(int index) override { emit portalPrivilegeAdded(index); }
    void elementRemoved(int index) override { emit portalPrivilegeRemoved(index); }
};

} // namespace QGVImpl

// Lets a QVariant carry the shared pointer.
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalPrivilegeListImpl>)
