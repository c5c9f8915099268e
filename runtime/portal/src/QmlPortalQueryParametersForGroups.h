/*
 * Declares group search parameters that QML can create itself or C++ can wrap around an existing
 * core object. The class has no data of its own: its accessors downcast the core pointer held by
 * the base.
 */
#pragma once

#include "QmlPortalQueryParameters.h"

namespace QGVImpl {
class PortalQueryParametersForGroupsImpl;
} // namespace QGVImpl

// A group search ("PortalQueryParametersForGroups"). Made by QML, owner and title also emit queryChanged.
class QmlPortalQueryParametersForGroups : public QmlPortalQueryParameters
{
    Q_OBJECT

    Q_PROPERTY(QString owner READ owner WRITE setOwner NOTIFY ownerChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    Q_INVOKABLE explicit QmlPortalQueryParametersForGroups(QObject *parent = nullptr);
    // The core object must not be null, since the getters and setters dereference it unchecked.
    QmlPortalQueryParametersForGroups(
        const std::shared_ptr<QGVImpl::PortalQueryParametersForGroupsImpl> &impl, QObject *parent);
    ~QmlPortalQueryParametersForGroups() override;

    std::shared_ptr<QGVImpl::PortalQueryParametersForGroupsImpl>
    rtPortalQueryParametersForGroupsImplSP() const;

    QString owner() const;
    void setOwner(const QString &owner);
    QString title() const;
    void setTitle(const QString &title);

signals:
    void ownerChanged();
    void titleChanged();

private:
    // Borrowed pointer for use within a call; it must not outlive this wrapper's hold on the core
    // object.
    QGVImpl::PortalQueryParametersForGroupsImpl *groups() const;
};
