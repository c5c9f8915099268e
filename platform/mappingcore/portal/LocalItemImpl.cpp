/*
 * Ties a local item's path to its data URL, so that the inherited fetchData copies that very file.
 */
#include "LocalItemImpl.h"

namespace QGVImpl {

LocalItemImpl::LocalItemImpl() = default;

LocalItemImpl::~LocalItemImpl() = default;

Qelvo::TerrikRuntime::ItemType LocalItemImpl::itemType() const
{
    return Qelvo::TerrikRuntime::ItemType::ItemTypeLocalItem;
}

void LocalItemImpl::setPath(const QString &path)
{
    m_path = path;
    setDataUrl(QUrl::fromLocalFile(path));
}

} // namespace QGVImpl
