#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class BookmarkImpl;
} // namespace QGVImpl

class QmlViewpoint;

// A named viewpoint ("Bookmark"). A viewpoint declared inside is its viewpoint; the bookmark follows later
// rebuilds of that viewpoint object until another one, or null, is set.
class QmlBookmark : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "viewpoint")

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // A new wrapper per read; null without a viewpoint.
    Q_PROPERTY(QmlViewpoint *viewpoint READ viewpoint WRITE setViewpoint NOTIFY viewpointChanged)

public:
    Q_INVOKABLE explicit QmlBookmark(QObject *parent = nullptr);
    QmlBookmark(const std::shared_ptr<QGVImpl::BookmarkImpl> &bookmark, QObject *parent);
    ~QmlBookmark() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString name() const;
    void setName(const QString &name);
    QmlViewpoint *viewpoint() const;
    void setViewpoint(QmlViewpoint *viewpoint);

    Q_INVOKABLE QmlBookmark *clone() const;

    QGVImpl::BookmarkImpl *rtBookmarkImpl();
    const QGVImpl::BookmarkImpl *rtBookmarkImpl() const;
    std::shared_ptr<QGVImpl::BookmarkImpl> rtBookmarkImplSP();
    std::shared_ptr<QGVImpl::BookmarkImpl> rtBookmarkImplSP() const;

signals:
    void nameChanged();
    void viewpointChanged();

private:
    std::shared_ptr<QGVImpl::BookmarkImpl> m_bookmark;
};
