#pragma once

#include "List.h"
#include "ObjectImpl.h"
#include "PortalItemCommentImpl.h"

#include <QMetaType>

namespace QGVImpl {

// The comments of an item, in the order the portal gave them.
class PortalItemCommentListImpl : public ObjectImpl, public List<PortalItemCommentImpl>
{
    Q_OBJECT

public:
    PortalItemCommentListImpl();
    ~PortalItemCommentListImpl() override;

signals:
    void portalItemCommentAdded(int index);
    void portalItemCommentRemoved(int index);

protected:
    void elementAdded(int index) override { emit portalItemCommentAdded(index); }
    void elementRemoved(int index) override { emit portalItemCommentRemoved(index); }
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalItemCommentListImpl>)
