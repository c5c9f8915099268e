/*
 * Declares an immutable comment record, filled once from JSON and then only read.
 */
#pragma once

#include "ObjectImpl.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>

#include <memory>

namespace QGVImpl {

// A comment on an item: {"id", "comment", "created", "owner"}.
class PortalItemCommentImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // The default argument also makes this the default constructor. Being explicit, it keeps a
    // QJsonObject from silently turning into a comment.
    explicit PortalItemCommentImpl(const QJsonObject &json = QJsonObject());
    ~PortalItemCommentImpl() override;

    QString comment() const { return m_comment; }
    QString commentId() const { return m_commentId; }
    QDateTime created() const { return m_created; }
    QString owner() const { return m_owner; }

private:
    QString m_comment;
    QString m_commentId;
    QDateTime m_created;
    QString m_owner;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalItemCommentImpl>)
