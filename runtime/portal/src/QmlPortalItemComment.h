/*
 * Gives QML a read-only view of one core comment. The wrapper shares ownership of the core object,
 * and C++ callers can take it out again as a raw or a shared pointer.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QDateTime>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class PortalItemCommentImpl;
} // namespace QGVImpl

// One comment on a portal item ("PortalItemComment").
class QmlPortalItemComment : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString comment READ comment CONSTANT)
    Q_PROPERTY(QString commentId READ commentId CONSTANT)
    Q_PROPERTY(QDateTime created READ created CONSTANT)
    Q_PROPERTY(QString owner READ owner CONSTANT)

public:
    QmlPortalItemComment(const std::shared_ptr<QGVImpl::PortalItemCommentImpl> &impl, QObject *parent);
    ~QmlPortalItemComment() override;

    // Defined in the source file because the conversion to the base pointer needs the complete
    // core class, which is only forward-declared here.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed pointer, valid only while something still holds the core object; take the
    // shared_ptr form to keep it beyond the wrapper.
    QGVImpl::PortalItemCommentImpl *rtPortalItemCommentImpl() { return m_impl.get(); }
    const QGVImpl::PortalItemCommentImpl *rtPortalItemCommentImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PortalItemCommentImpl> rtPortalItemCommentImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::PortalItemCommentImpl> rtPortalItemCommentImplSP() const { return m_impl; }

    QString comment() const;
    QString commentId() const;
    QDateTime created() const;
    QString owner() const;

private:
    std::shared_ptr<QGVImpl::PortalItemCommentImpl> m_impl;
};
