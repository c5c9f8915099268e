#include "QmlBookmark.h"

#include "BookmarkImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPropertyConnection.h"
#include "QmlViewpoint.h"
#include "QmlViewpointFactory.h"
#include "ViewpointImpl.h"

QmlBookmark::QmlBookmark(QObject *parent)
    : QmlBookmark(std::make_shared<QGVImpl::BookmarkImpl>(), parent)
{ }

QmlBookmark::QmlBookmark(const std::shared_ptr<QGVImpl::BookmarkImpl> &bookmark, QObject *parent)
    : QmlObject(parent)
    , m_bookmark(bookmark ? bookmark : std::make_shared<QGVImpl::BookmarkImpl>())
{
    connectSignals();
}

QmlBookmark::~QmlBookmark() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlBookmark::rtObjectImplSP() const
{
    return m_bookmark;
}

QString QmlBookmark::name() const
{
    return m_bookmark->name();
}

void QmlBookmark::setName(const QString &name)
{
    if (m_bookmark->name() == name)
        return;
    m_bookmark->setName(name);
    emit nameChanged();
}

QmlViewpoint *QmlBookmark::viewpoint() const
{
    return QmlViewpointFactory::create(m_bookmark->viewpoint());
}

void QmlBookmark::setViewpoint(QmlViewpoint *viewpoint)
{
    if (viewpoint) {
        // The implementation is shared by every wrapper of it, so the link lives there and the context is
        // the implementation: a later rebuild of the viewpoint reaches it while any wrapper is gone.
        QGVImpl::BookmarkImpl *impl = m_bookmark.get();
        QPointer<QmlBookmark> self(this);
        const auto connection = connect(viewpoint, &QmlObject::objectChanged, impl, [impl, viewpoint, self] {
            impl->setViewpoint(viewpoint->rtViewpointImplSP());
            if (self)
                emit self->viewpointChanged();
        });
        QmlPropertyConnection::keep(impl, "viewpoint", connection);
    } else {
        // Our choice: null ends the follow-up, so the old viewpoint object cannot come back later.
        QmlPropertyConnection::drop(m_bookmark.get(), "viewpoint");
    }
    m_bookmark->setViewpoint(viewpoint ? viewpoint->rtViewpointImplSP() : nullptr);
    emit viewpointChanged();
}

QmlBookmark *QmlBookmark::clone() const
{
    return javaScriptOwned<QmlBookmark>(m_bookmark->clone());
}

QGVImpl::BookmarkImpl *QmlBookmark::rtBookmarkImpl()
{
    return m_bookmark.get();
}

const QGVImpl::BookmarkImpl *QmlBookmark::rtBookmarkImpl() const
{
    return m_bookmark.get();
}

std::shared_ptr<QGVImpl::BookmarkImpl> QmlBookmark::rtBookmarkImplSP()
{
    return m_bookmark;
}

std::shared_ptr<QGVImpl::BookmarkImpl> QmlBookmark::rtBookmarkImplSP() const
{
    return m_bookmark;
}
