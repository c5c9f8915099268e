#include "QmlKmlContainer.h"

#include "KmlNodeImpl.h"

QmlKmlContainer::QmlKmlContainer(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent)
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

QmlKmlContainer::~QmlKmlContainer() = default;

QGVImpl::KmlContainerImpl *QmlKmlContainer::rtKmlContainerImpl() const
{
    return dynamic_cast<QGVImpl::KmlContainerImpl *>(rtKmlNodeImplSP().get());
}

std::shared_ptr<QGVImpl::KmlContainerImpl> QmlKmlContainer::rtKmlContainerImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::KmlContainerImpl>(rtKmlNodeImplSP());
}

QQmlListProperty<QmlKmlNode> QmlKmlContainer::childNodes()
{
    if (m_children.isEmpty() || !m_childrenValid) {
        m_childrenValid = true;
        const auto *container = rtKmlContainerImpl();
        m_children = container ? container->childNodes() : QList<std::shared_ptr<QGVImpl::KmlNodeImpl>>();
    }
    return QQmlListProperty<QmlKmlNode>(this, &m_children, &QmlKmlNode::listCount, &QmlKmlNode::listAt);
}

bool QmlKmlContainer::open() const
{
    const auto *container = rtKmlContainerImpl();
    return container && container->isOpen();
}

void QmlKmlContainer::setOpen(bool open)
{
    auto *container = rtKmlContainerImpl();
    if (!container || container->isOpen() == open)
        return;
    container->setOpen(open);
    emit openChanged();
}

bool QmlKmlContainer::partiallyVisible() const
{
    const auto *container = rtKmlContainerImpl();
    return container && container->isPartiallyVisible();
}

QmlEnums::KmlListItemType QmlKmlContainer::listItemType() const
{
    const auto *container = rtKmlContainerImpl();
    return container ? static_cast<QmlEnums::KmlListItemType>(container->listItemType())
                     : QmlEnums::KmlListItemType::KmlListItemTypeUnknown;
}

QmlKmlDocument::QmlKmlDocument(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent)
    : QmlKmlContainer(impl, parent)
{ }

QmlKmlDocument::~QmlKmlDocument() = default;

QmlKmlFolder::QmlKmlFolder(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent)
    : QmlKmlContainer(impl, parent)
{ }

QmlKmlFolder::~QmlKmlFolder() = default;
