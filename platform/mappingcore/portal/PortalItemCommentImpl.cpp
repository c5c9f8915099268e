/*
 * Copies the four members of a comment out of its JSON at construction; the JSON itself is not
 * kept.
 */
#include "PortalItemCommentImpl.h"

#include "PortalJson.h"

namespace QGVImpl {

PortalItemCommentImpl::PortalItemCommentImpl(const QJsonObject &json)
    : m_comment(PortalJson::text(json, "comment"))
    , m_commentId(PortalJson::text(json, "id"))
    , m_created(PortalJson::time(json, "created"))
    , m_owner(PortalJson::text(json, "owner"))
{ }

PortalItemCommentImpl::~PortalItemCommentImpl() = default;

} // namespace QGVImpl
