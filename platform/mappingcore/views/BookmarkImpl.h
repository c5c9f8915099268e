#pragma once

#include "ObjectImpl.h"

#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

class ViewpointImpl;

// A named viewpoint.
class BookmarkImpl : public ObjectImpl
{
    Q_OBJECT

public:
    BookmarkImpl();
    ~BookmarkImpl() override;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    std::shared_ptr<ViewpointImpl> viewpoint() const { return m_viewpoint; }
    void setViewpoint(const std::shared_ptr<ViewpointImpl> &viewpoint) { m_viewpoint = viewpoint; }

    // A new bookmark with the same name and viewpoint (a value, so shared), independent of this one.
    std::shared_ptr<BookmarkImpl> clone() const;

private:
    QString m_name;
    std::shared_ptr<ViewpointImpl> m_viewpoint;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::BookmarkImpl>)
