/*
 * Builds bookmarks and copies them field by field; a field added to the class needs copying in
 * clone() too.
 */
#include "BookmarkImpl.h"

#include "ViewpointImpl.h"

namespace QGVImpl {

BookmarkImpl::BookmarkImpl() = default;

BookmarkImpl::~BookmarkImpl() = default;

std::shared_ptr<BookmarkImpl> BookmarkImpl::clone() const
{
    auto copy = std::make_shared<BookmarkImpl>();
    copy->m_name = m_name;
    copy->m_viewpoint = m_viewpoint;
    return copy;
}

} // namespace QGVImpl
