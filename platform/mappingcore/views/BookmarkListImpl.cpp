#include "BookmarkListImpl.h"

namespace QGVImpl {

BookmarkListImpl::BookmarkListImpl() = default;

BookmarkListImpl::~BookmarkListImpl() = default;

void BookmarkListImpl::append(const Element &bookmark)
{
    List<BookmarkImpl>::append(bookmark);
}

} // namespace QGVImpl
