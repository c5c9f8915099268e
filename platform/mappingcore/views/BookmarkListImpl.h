#pragma once

#include "BookmarkImpl.h"
#include "List.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// The bookmarks of a map or scene, in the order they are offered. A map's list keeps bookmarks with a
// centre viewpoint too, but reports each through unsupportedViewpoint: a map bookmark is meant to hold an
// extent.
class BookmarkListImpl : public ObjectImpl, public List<BookmarkImpl>
{
    Q_OBJECT

public:
    BookmarkListImpl();
    ~BookmarkListImpl() override;

    // The list's own append; it keeps the generic rules until maps give it more.
    void append(const Element &bookmark);
    void setReportsCenterViewpoints(bool reports) { m_reportsCenterViewpoints = reports; }

signals:
    void bookmarkAdded(int index);
    void bookmarkRemoved(int index);
    void unsupportedViewpoint(const QString &message);

protected:
    void elementAdded(int index) override;
    void elementRemoved(int index) override { emit bookmarkRemoved(index); }

private:
    bool m_reportsCenterViewpoints = false;
};

} // namespace QGVImpl
