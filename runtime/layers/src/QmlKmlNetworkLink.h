/*
 * Declares the QML type of a network link, which has children like a container but derives
 * directly from QmlKmlNode. It therefore repeats the container properties and signals beside its
 * own url and flags.
 */
#pragma once

#include "QmlKmlNode.h"

namespace QGVImpl {
class KmlNetworkLinkImpl;
} // namespace QGVImpl

// A network link ("KmlNetworkLink"): its children come from the KML it fetches and are read again after
// every refresh step.
class QmlKmlNetworkLink : public QmlKmlNode
{
    Q_OBJECT

    Q_PROPERTY(QQmlListProperty<QmlKmlNode> childNodes READ childNodes NOTIFY childNodesChanged)
    Q_PROPERTY(bool open READ open WRITE setOpen NOTIFY openChanged)
    Q_PROPERTY(bool partiallyVisible READ partiallyVisible NOTIFY partiallyVisibleChanged)
    Q_PROPERTY(QmlEnums::KmlListItemType listItemType READ listItemType CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(bool canFlyToNode READ canFlyToNode CONSTANT)
    Q_PROPERTY(bool hasRefreshVisibility READ hasRefreshVisibility CONSTANT)

public:
    // Takes the general node type, so the compiler does not catch a wrong node. QmlKmlNodeFactory
    // checks the type before it calls this.
    QmlKmlNetworkLink(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent);
    ~QmlKmlNetworkLink() override;

    // Null if the node is not a link. The pointer is borrowed; hold the SP form to keep the link
    // alive.
    QGVImpl::KmlNetworkLinkImpl *rtKmlNetworkLinkImpl() const;
    std::shared_ptr<QGVImpl::KmlNetworkLinkImpl> rtKmlNetworkLinkImplSP() const;

    QQmlListProperty<QmlKmlNode> childNodes();
    bool open() const;
    void setOpen(bool open);
    bool partiallyVisible() const;
    QmlEnums::KmlListItemType listItemType() const;
    // Constant for QML, so a binding does not update after the first read.
    QUrl url() const;
    bool canFlyToNode() const;
    bool hasRefreshVisibility() const;

signals:
    void childNodesChanged();
    void openChanged();
    void partiallyVisibleChanged();
};
