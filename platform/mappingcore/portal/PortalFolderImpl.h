/*
 * Holds one portal folder as plain values: the constructor takes them out of the JSON, and no
 * setter changes them later.
 */
#pragma once

#include "ObjectImpl.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>

#include <memory>

namespace QGVImpl {

// A folder of a user's content: {"id", "title", "created"}.
class PortalFolderImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // Called without an argument, it reads an empty object.
    explicit PortalFolderImpl(const QJsonObject &json = QJsonObject());
    ~PortalFolderImpl() override;

    QString folderId() const { return m_folderId; }
    QString title() const { return m_title; }
    QDateTime created() const { return m_created; }

private:
    QString m_folderId;
    QString m_title;
    QDateTime m_created;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalFolderImpl>)
