/*
 * Exposes KML nodes that hold children to QML. Nearly every accessor forwards to a helper in
 * QmlKmlNode, which works on the core node cast to its container type. The constructor starts
 * watching the refresh status, so childNodes is read afresh after a refresh step. The document and
 * folder classes add only a distinct type, which QmlKmlNodeFactory picks by the node type of the
 * core.
 */
#include "QmlKmlContainer.h"

#include "KmlNodeImpl.h"

QmlKmlContainer::QmlKmlContainer(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent)
    : QmlKmlNode(impl, parent)
{
    // The cached child list is marked stale before this callback runs, so a handler of
    // childNodesChanged that reads childNodes gets the new children.
    followChildNodes([this] { emit childNodesChanged(); });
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
    return childNodeList();
}

bool QmlKmlContainer::open() const
{
    return parentNodeOpen();
}

void QmlKmlContainer::setOpen(bool open)
{
    // The signal follows only a real change: opening an open node, or a node without a core
    // container, stays silent.
    if (setParentNodeOpen(open))
        emit openChanged();
}

bool QmlKmlContainer::partiallyVisible() const
{
    return parentNodePartiallyVisible();
}

QmlEnums::KmlListItemType QmlKmlContainer::listItemType() const
{
    return parentNodeListItemType();
}

QmlKmlDocument::QmlKmlDocument(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent)
    : QmlKmlContainer(impl, parent)
{ }

QmlKmlDocument::~QmlKmlDocument() = default;

QmlKmlFolder::QmlKmlFolder(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent)
    : QmlKmlContainer(impl, parent)
{ }

QmlKmlFolder::~QmlKmlFolder() = default;
