/*
 * Reads the properties of a local item from the core object that the base class hands out, cast to
 * its local type. Without a core object the getters answer an empty string, the unknown type or an
 * empty URL.
 */
#include "QmlLocalItem.h"

#include "LocalItemImpl.h"

QmlLocalItem::QmlLocalItem(const std::shared_ptr<QGVImpl::LocalItemImpl> &item, QObject *parent)
    : QmlTerrikItem(item, parent)
{ }

QmlLocalItem::~QmlLocalItem() = default;

QString QmlLocalItem::originalPortalItemId() const
{
    return rtLocalItemImpl() ? rtLocalItemImpl()->originalPortalItemId() : QString();
}

QmlEnums::LocalItemType QmlLocalItem::localItemType() const
{
    return rtLocalItemImpl() ? static_cast<QmlEnums::LocalItemType>(rtLocalItemImpl()->localItemType())
                             : QmlEnums::LocalItemType::LocalItemTypeUnknown;
}

QUrl QmlLocalItem::path() const
{
    return rtLocalItemImpl() ? QUrl::fromLocalFile(rtLocalItemImpl()->path()) : QUrl();
}

QGVImpl::LocalItemImpl *QmlLocalItem::rtLocalItemImpl()
{
    // Unchecked downcast, which relies on the constructor accepting nothing but a LocalItemImpl.
    // Null stays null, which the getters test for.
    return static_cast<QGVImpl::LocalItemImpl *>(rtTerrikItemImpl());
}

const QGVImpl::LocalItemImpl *QmlLocalItem::rtLocalItemImpl() const
{
    return static_cast<const QGVImpl::LocalItemImpl *>(rtTerrikItemImpl());
}

std::shared_ptr<QGVImpl::LocalItemImpl> QmlLocalItem::rtLocalItemImplSP()
{
    // The cast pointer shares ownership with the base class's pointer.
    return std::static_pointer_cast<QGVImpl::LocalItemImpl>(rtTerrikItemImplSP());
}

std::shared_ptr<QGVImpl::LocalItemImpl> QmlLocalItem::rtLocalItemImplSP() const
{
    return std::static_pointer_cast<QGVImpl::LocalItemImpl>(rtTerrikItemImplSP());
}
