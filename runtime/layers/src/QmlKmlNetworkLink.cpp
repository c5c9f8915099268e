#include "QmlKmlNetworkLink.h"

#include "KmlNetworkLinkImpl.h"

QmlKmlNetworkLink::QmlKmlNetworkLink(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent)
    : QmlKmlNode(impl, parent)
{
    if (impl) {
        connect(impl.get(), &QGVImpl::KmlNodeImpl::refreshStatusChanged, this, [this] {
            const auto *node = rtKmlNodeImpl();
            if (!node
                || node->refreshStatus() == Qelvo::TerrikRuntime::KmlRefreshStatus::KmlRefreshStatusNone)
                return;
            m_childrenValid = false;
            emit childNodesChanged();
        });
    }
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
    if (m_children.isEmpty() || !m_childrenValid) {
        m_childrenValid = true;
        const auto *link = rtKmlNetworkLinkImpl();
        m_children = link ? link->childNodes() : QList<std::shared_ptr<QGVImpl::KmlNodeImpl>>();
    }
    return QQmlListProperty<QmlKmlNode>(this, &m_children, &QmlKmlNode::listCount, &QmlKmlNode::listAt);
}

bool QmlKmlNetworkLink::open() const
{
    const auto *link = rtKmlNetworkLinkImpl();
    return link && link->isOpen();
}

void QmlKmlNetworkLink::setOpen(bool open)
{
    auto *link = rtKmlNetworkLinkImpl();
    if (!link || link->isOpen() == open)
        return;
    link->setOpen(open);
    emit openChanged();
}

bool QmlKmlNetworkLink::partiallyVisible() const
{
    const auto *link = rtKmlNetworkLinkImpl();
    return link && link->isPartiallyVisible();
}

QmlEnums::KmlListItemType QmlKmlNetworkLink::listItemType() const
{
    const auto *link = rtKmlNetworkLinkImpl();
    return link ? static_cast<QmlEnums::KmlListItemType>(link->listItemType())
                : QmlEnums::KmlListItemType::KmlListItemTypeUnknown;
}

QUrl QmlKmlNetworkLink::url() const
{
    const auto *link = rtKmlNetworkLinkImpl();
    return link ? link->url() : QUrl();
}

bool QmlKmlNetworkLink::canFlyToNode() const
{
    const auto *link = rtKmlNetworkLinkImpl();
    return link && link->canFlyToNode();
}

bool QmlKmlNetworkLink::hasRefreshVisibility() const
{
    const auto *link = rtKmlNetworkLinkImpl();
    return link && link->hasRefreshVisibility();
}
