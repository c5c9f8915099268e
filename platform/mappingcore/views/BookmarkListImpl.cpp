/*
 * Passes insertions on as signals and looks at each bookmark's viewpoint once, at insertion.
 */
#include "BookmarkListImpl.h"

#include "ViewpointImpl.h"

namespace QGVImpl {

BookmarkListImpl::BookmarkListImpl() = default;

BookmarkListImpl::~BookmarkListImpl() = default;

void BookmarkListImpl::append(const Element &bookmark)
{
    List<BookmarkImpl>::append(bookmark);
}

void BookmarkListImpl::elementAdded(int index)
{
    emit bookmarkAdded(index);
    const Element bookmark = at(index);
    // Sent after bookmarkAdded, so listeners already know the row. An empty entry or one without a
    // viewpoint passes silently.
    if (m_reportsCenterViewpoints && bookmark && bookmark->viewpoint()
        && bookmark->viewpoint()->viewpointType()
            == Qelvo::TerrikRuntime::ViewpointType::ViewpointTypeCenterAndScale)
        emit unsupportedViewpoint(QStringLiteral("Only extent viewpoints are supported in map bookmarks"));
}

} // namespace QGVImpl
