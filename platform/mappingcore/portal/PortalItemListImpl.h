#pragma once

#include "List.h"
#include "ObjectImpl.h"
#include "PortalItemImpl.h"

#include <QMetaType>
#include <QSet>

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
    // An item of the list finished a load attempt, or its thumbnail changed; once per row holding it.
    void portalItemLoaded(int index);
    void thumbnailUrlChanged(int index);

protected:
    void elementAdded(int index) override;
    void elementRemoved(int index) override { emit portalItemRemoved(index); }

private:
    void emitForRowsOf(const PortalItemImpl *item, void (PortalItemListImpl::*signal)(int));

    // Items whose signals the list follows; an item that left the list stays followed, harmlessly.
    QSet<const PortalItemImpl *> m_followed;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalItemListImpl>)
