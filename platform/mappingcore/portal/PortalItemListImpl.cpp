#include "PortalItemListImpl.h"

namespace QGVImpl {

PortalItemListImpl::PortalItemListImpl() = default;

PortalItemListImpl::~PortalItemListImpl()
{
    // The elements go after this class's members: they must no longer reach them.
    for (const PortalItemImpl *item : qAsConst(m_followed))
        disconnect(item, nullptr, this, nullptr);
}

void PortalItemListImpl::elementAdded(int index)
{
    const Element item = at(index);
    const PortalItemImpl *raw = item.get();
    if (item && !m_followed.contains(raw)) {
        m_followed.insert(raw);
        // The rows are looked up at each signal: the item may have moved, or be held twice.
        connect(item.get(), &PortalItemImpl::doneLoading, this,
            [this, raw] { emitForRowsOf(raw, &PortalItemListImpl::portalItemLoaded); });
        connect(item.get(), &ItemImpl::thumbnailUrlChanged, this,
            [this, raw] { emitForRowsOf(raw, &PortalItemListImpl::thumbnailUrlChanged); });
        connect(item.get(), &QObject::destroyed, this, [this, raw] { m_followed.remove(raw); });
    }
    emit portalItemAdded(index);
}

void PortalItemListImpl::emitForRowsOf(const PortalItemImpl *item, void (PortalItemListImpl::*signal)(int))
{
    const QList<Element> items = elements();
    for (int row = 0; row < items.size(); ++row) {
        if (items.at(row).get() == item)
            emit(this->*signal)(row);
    }
}

} // namespace QGVImpl
