#pragma once

#include "BookmarkImpl.h"
#include "List.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// The bookmarks of a map or scene, in the order they are offered.
class BookmarkListImpl : public ObjectImpl, public List<BookmarkImpl>
{
    Q_OBJECT

public:
    BookmarkListImpl();
    ~BookmarkListImpl() override;

    // The list's own append; it keeps the generic rules until maps give it more.
    void append(const Element &bookmark);

signals:
    void bookmarkAdded(int index);
    void bookmarkRemoved(int index);

protected:
    void elementAdded(int index) override { emit bookmarkAdded(index); }
    void elementRemoved(int index) override { emit bookmarkRemoved(index); }
};

} // namespace QGVImpl
