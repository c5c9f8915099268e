/*
 * Exposes a KML network link to QML. Children, open state and list type come from the shared
 * helpers in QmlKmlNode, while the url and the two link flags are read from the core link type.
 * The constructor subscribes to refresh steps so that fetched children replace the cached ones.
 */
#include "QmlKmlNetworkLink.h"

#include "KmlNetworkLinkImpl.h"

QmlKmlNetworkLink::QmlKmlNetworkLink(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent)
    : QmlKmlNode(impl, parent)
{
    // Subscribed here rather than in the base class, because only node types with children have a
    // childNodesChanged signal to emit.
    followChildNodes([this] { emit childNodesChanged(); });
}

QmlKmlNetworkLink::~QmlKmlNetworkLink() = default;

QGVImpl::KmlNetworkLinkImpl *QmlKmlNetworkLink::rtKmlNetworkLinkImpl() const
{
    return dynamic_cast<QGVImpl::KmlNetworkLinkImpl *>(rtKmlNodeImplSP().get());
}

std::shared_ptr<QGVImpl::KmlNetworkLinkImpl> QmlKmlNetworkLink::rtKmlNetworkLinkImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::KmlNetworkLinkImpl>(rtKmlNodeImplSP());
}

QQmlListProperty<QmlKmlNode> QmlKmlNetworkLink::childNodes()
{
    return childNodeList();
}

bool QmlKmlNetworkLink::open() const
{
    return parentNodeOpen();
}

void QmlKmlNetworkLink::setOpen(bool open)
{
    // True means the core value was changed; an equal value emits nothing.
    if (setParentNodeOpen(open))
        emit openChanged();
}

bool QmlKmlNetworkLink::partiallyVisible() const
{
    return parentNodePartiallyVisible();
}

QmlEnums::KmlListItemType QmlKmlNetworkLink::listItemType() const
{
    return parentNodeListItemType();
}

QUrl QmlKmlNetworkLink::url() const
{
    const auto *link = rtKmlNetworkLinkImpl();
    return link ? link->url() : QUrl();
}

bool QmlKmlNetworkLink::canFlyToNode() const
{
    const auto *link = rtKmlNetworkLinkImpl();
    // False covers both a link that forbids it and a wrapper whose node is not a link.
    return link && link->canFlyToNode();
}

bool QmlKmlNetworkLink::hasRefreshVisibility() const
{
    const auto *link = rtKmlNetworkLinkImpl();
    return link && link->hasRefreshVisibility();
}
