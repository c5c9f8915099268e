/*
 * Joins a List of folders to Qt signals: the list's hooks for added and removed elements are
 * overridden to emit a signal with the index they were given, so observers can follow changes.
 */
#pragma once

#include "List.h"
#include "ObjectImpl.h"
#include "PortalFolderImpl.h"

#include <QMetaType>

namespace QGVImpl {

// The folders of a user's content.
class PortalFolderListImpl : public ObjectImpl, public List<PortalFolderImpl>
{
    Q_OBJECT

public:
    PortalFolderListImpl();
    ~PortalFolderListImpl() override;

signals:
    void portalFolderAdded(int index);
    void portalFolderRemoved(int index);

protected:
    void elementAdded(int index) override { emit portalFolderAdded(index); }
    void elementRemoved(int index) override { emit portalFolderRemoved(index); }
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalFolderListImpl>)
