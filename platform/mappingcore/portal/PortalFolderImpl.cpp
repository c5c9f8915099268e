/*
 * Reads a folder's id, title and creation time from its JSON once, at construction, through
 * PortalJson.
 */
#include "PortalFolderImpl.h"

#include "PortalJson.h"

namespace QGVImpl {

PortalFolderImpl::PortalFolderImpl(const QJsonObject &json)
    : m_folderId(PortalJson::text(json, "id"))
    , m_title(PortalJson::text(json, "title"))
    , m_created(PortalJson::time(json, "created"))
{ }

PortalFolderImpl::~PortalFolderImpl() = default;

} // namespace QGVImpl
