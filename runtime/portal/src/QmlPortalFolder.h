/*
 * Gives QML a read-only view of one folder, whose three properties are CONSTANT, so bindings read
 * them without waiting for a change signal.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QDateTime>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class PortalFolderImpl;
} // namespace QGVImpl

// A folder of a user's content ("PortalFolder"); a new wrapper each time one is handed out.
class QmlPortalFolder : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QDateTime created READ created CONSTANT)
    Q_PROPERTY(QString folderId READ folderId CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    QmlPortalFolder(const std::shared_ptr<QGVImpl::PortalFolderImpl> &impl, QObject *parent);
    ~QmlPortalFolder() override;

    // The conversion to the base pointer needs the complete core type, so the body sits in the
    // source file, while the accessors below manage with the forward declaration.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::PortalFolderImpl *rtPortalFolderImpl() { return m_impl.get(); }
    const QGVImpl::PortalFolderImpl *rtPortalFolderImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PortalFolderImpl> rtPortalFolderImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::PortalFolderImpl> rtPortalFolderImplSP() const { return m_impl; }

    QDateTime created() const;
    QString folderId() const;
    QString title() const;

private:
    std::shared_ptr<QGVImpl::PortalFolderImpl> m_impl;
};
