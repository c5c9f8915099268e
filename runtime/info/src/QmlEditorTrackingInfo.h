/*
 * Declares a read-only QML view of the flags that describe editor tracking and access by
 * ownership. Scripts read them as CONSTANT properties, while C++ code can reach the implementation
 * object through the raw or the shared accessors. The wrapper holds one shared pointer and no copy
 * of the flags.
 */
#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class EditorTrackingInfoImpl;
} // namespace QGVImpl

// The editor tracking rules of a feature service ("EditorTrackingInfo"), read-only.
class QmlEditorTrackingInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool allowAnonymousToDelete READ allowAnonymousToDelete CONSTANT REVISION 3)
    Q_PROPERTY(bool allowAnonymousToUpdate READ allowAnonymousToUpdate CONSTANT REVISION 3)
    Q_PROPERTY(bool allowOthersToDelete READ allowOthersToDelete CONSTANT)
    Q_PROPERTY(bool allowOthersToUpdate READ allowOthersToUpdate CONSTANT)
    Q_PROPERTY(bool editorTrackingEnabled READ editorTrackingEnabled CONSTANT)
    Q_PROPERTY(bool ownershipBasedAccessControlEnabled READ ownershipBasedAccessControlEnabled CONSTANT)

public:
    // impl must not be null: the flag getters have no fallback value for a missing object.
    QmlEditorTrackingInfo(const std::shared_ptr<QGVImpl::EditorTrackingInfoImpl> &impl, QObject *parent);
    ~QmlEditorTrackingInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::EditorTrackingInfoImpl *rtEditorTrackingInfoImpl() { return m_impl.get(); }
    const QGVImpl::EditorTrackingInfoImpl *rtEditorTrackingInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::EditorTrackingInfoImpl> rtEditorTrackingInfoImplSP() { return m_impl; }
    // A const wrapper still gives a pointer to a non-const object here, while the raw const
    // accessor keeps constness.
    std::shared_ptr<QGVImpl::EditorTrackingInfoImpl> rtEditorTrackingInfoImplSP() const { return m_impl; }

    // This and allowAnonymousToUpdate() carry REVISION 3 in their property declarations, so QML
    // sees them only where the type is registered for that revision.
    bool allowAnonymousToDelete() const;
    bool allowAnonymousToUpdate() const;
    bool allowOthersToDelete() const;
    bool allowOthersToUpdate() const;
    bool editorTrackingEnabled() const;
    bool ownershipBasedAccessControlEnabled() const;

private:
    std::shared_ptr<QGVImpl::EditorTrackingInfoImpl> m_impl;
};
