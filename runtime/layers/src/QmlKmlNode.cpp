/*
 * Wraps a core KML node for QML and holds what the node types share. Plain properties read through
 * to the core on each call; the icon source and the child list are created or filled on first use
 * and kept. Core signals are turned into property signals in the constructor, and node types with
 * children add a second subscription through followChildNodes. QmlKmlNodeFactory turns core nodes
 * into the matching wrapper class, and lists, parent lookups and dataset events go through it.
 */
#include "QmlKmlNode.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "KmlNodeImpl.h"
#include "KmlViewpointImpl.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlImageProviderHelper.h"
#include "QmlJavaScriptOwned.h"
#include "QmlKmlContainer.h"
#include "QmlKmlNetworkLink.h"
#include "QmlKmlOverlays.h"
#include "QmlKmlPlacemark.h"
#include "QmlKmlViewpoint.h"

using NodeList = QList<std::shared_ptr<QGVImpl::KmlNodeImpl>>;

QmlKmlNode::QmlKmlNode(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_node(impl)
{
    // A null node is allowed: nothing is connected, and the getters fall back to an empty or
    // unknown value.
    if (m_node) {
        connect(m_node.get(), &QGVImpl::KmlNodeImpl::iconUpdated, this, [this] {
            // The source exists only once QML has asked for the icon url. It is reset before the
            // signals below, which make QML read the url again.
            if (m_iconSource)
                m_iconSource->reset();
            emit uxIconUrlChanged();
            emit uxIconColorChanged();
            emit uxIconIdChanged();
        });
        connect(m_node.get(), &QGVImpl::KmlNodeImpl::refreshStatusChanged, this, [this] {
            emit refreshStatusChanged();
            // The error is announced only when the status is Failed; other steps emit just the
            // status signal.
            if (refreshStatus() == QmlEnums::KmlRefreshStatus::KmlRefreshStatusFailed)
                emit refreshErrorChanged();
        });
    }
    QmlObject::connectSignals();
}

QmlKmlNode::~QmlKmlNode() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlKmlNode::rtObjectImplSP() const
{
    return m_node;
}

const QGVImpl::KmlNodeImpl *QmlKmlNode::rtKmlNodeImpl() const
{
    return m_node.get();
}

QGVImpl::KmlNodeImpl *QmlKmlNode::rtKmlNodeImpl()
{
    return m_node.get();
}

QUrl QmlKmlNode::uxIconUrl()
{
    // Created on the first read, so nodes whose icon is never shown cost no image source. As a
    // child of this wrapper it is deleted with it.
    if (!m_iconSource) {
        // A weak pointer keeps the image callback from owning the core node. If the node is gone
        // by the time an image is wanted, the callback returns an empty image.
        const std::weak_ptr<QGVImpl::KmlNodeImpl> weak = m_node;
        m_iconSource = new QmlImageProviderHelper(this, [weak] {
            const auto node = weak.lock();
            return node ? node->uxIcon() : QImage();
        });
        connect(m_iconSource, &QmlImageProviderHelper::urlChanged, this, &QmlKmlNode::uxIconUrlChanged);
    }
    return m_iconSource->url();
}

int QmlKmlNode::uxIconId() const
{
    const auto *node = rtKmlNodeImpl();
    return node ? node->uxIconId() : 0;
}

QColor QmlKmlNode::uxIconColor() const
{
    const auto *node = rtKmlNodeImpl();
    return node ? node->uxIconColor() : QColor();
}

QString QmlKmlNode::balloonContent() const
{
    const auto *node = rtKmlNodeImpl();
    return node ? node->balloonContent() : QString();
}

QColor QmlKmlNode::balloonBackgroundColor() const
{
    const auto *node = rtKmlNodeImpl();
    return node ? node->balloonBackgroundColor() : QColor();
}

QString QmlKmlNode::description() const
{
    const auto *node = rtKmlNodeImpl();
    return node ? node->description() : QString();
}

QmlEnvelope *QmlKmlNode::extent() const
{
    const auto *node = rtKmlNodeImpl();
    // Each read makes a new wrapper, handed to the JavaScript engine to own; C++ code should not
    // store it.
    return node ? javaScriptOwned<QmlEnvelope>(node->extent()) : nullptr;
}

bool QmlKmlNode::highlighted() const
{
    const auto *node = rtKmlNodeImpl();
    return node && node->isHighlighted();
}

void QmlKmlNode::setHighlighted(bool highlighted)
{
    auto *node = rtKmlNodeImpl();
    // Leaving on an equal value stops a two-way binding in QML from writing back and forth.
    if (!node || node->isHighlighted() == highlighted)
        return;
    node->setHighlighted(highlighted);
    emit highlightedChanged();
}

bool QmlKmlNode::visible() const
{
    const auto *node = rtKmlNodeImpl();
    return node && node->isVisible();
}

void QmlKmlNode::setVisible(bool visible)
{
    auto *node = rtKmlNodeImpl();
    // The comparison is with this node's own visibility in the core, so setting true on a visible
    // node emits nothing.
    if (!node || node->isVisible() == visible)
        return;
    node->setVisible(visible);
    emit visibleChanged();
}

QString QmlKmlNode::name() const
{
    const auto *node = rtKmlNodeImpl();
    return node ? node->name() : QString();
}

int QmlKmlNode::snippetMaxLines() const
{
    const auto *node = rtKmlNodeImpl();
    return node ? node->snippetMaxLines() : 0;
}

QmlKmlNode *QmlKmlNode::parentNode() const
{
    const auto *node = rtKmlNodeImpl();
    // A new wrapper on each read, so two siblings return different objects for the same parent.
    return node ? QmlKmlNodeFactory::create(node->parentNode()) : nullptr;
}

QString QmlKmlNode::snippet() const
{
    const auto *node = rtKmlNodeImpl();
    return node ? node->snippet() : QString();
}

QmlKmlViewpoint *QmlKmlNode::viewpoint() const
{
    const auto *node = rtKmlNodeImpl();
    return node ? javaScriptOwned<QmlKmlViewpoint>(node->viewpoint()) : nullptr;
}

QmlEnums::KmlNodeType QmlKmlNode::kmlNodeType() const
{
    const auto *node = rtKmlNodeImpl();
    // The number is taken over unchanged; the two enums must list their values alike.
    return node ? static_cast<QmlEnums::KmlNodeType>(node->kmlNodeType())
                : QmlEnums::KmlNodeType::KmlNodeTypeUnknown;
}

QmlEnums::KmlRefreshStatus QmlKmlNode::refreshStatus() const
{
    const auto *node = rtKmlNodeImpl();
    return node ? static_cast<QmlEnums::KmlRefreshStatus>(node->refreshStatus())
                : QmlEnums::KmlRefreshStatus::KmlRefreshStatusNone;
}

QmlError *QmlKmlNode::refreshError() const
{
    const auto *node = rtKmlNodeImpl();
    return node ? javaScriptOwned<QmlError>(node->refreshError()) : nullptr;
}

QGVImpl::KmlContainerImpl *QmlKmlNode::rtParentNodeImpl() const
{
    // Despite the name this is not the parent of the node: it is the node itself, seen as a
    // container. Nodes that are no container in the core give null, and the helpers built on it
    // then return empty, false or unknown.
    return dynamic_cast<QGVImpl::KmlContainerImpl *>(m_node.get());
}

void QmlKmlNode::followChildNodes(const std::function<void()> &childNodesChanged)
{
    if (!m_node)
        return;
    // The callback is captured by value, since the reference parameter ends with this call.
    // Passing this as context ends the connection when the wrapper is destroyed.
    connect(m_node.get(), &QGVImpl::KmlNodeImpl::refreshStatusChanged, this, [this, childNodesChanged] {
        // A change to None leaves the cached children in place; any other status, Failed included,
        // marks them stale.
        if (!m_node
            || m_node->refreshStatus() == Qelvo::TerrikRuntime::KmlRefreshStatus::KmlRefreshStatusNone)
            return;
        // Must come before the callback: QML may read childNodes while the signal is being emitted
        // and would otherwise get the old list.
        m_childrenValid = false;
        childNodesChanged();
    });
}

QQmlListProperty<QmlKmlNode> QmlKmlNode::childNodeList()
{
    // Two cases lead to a read from the core: a refresh step cleared the flag, or the list is
    // empty. So a node with 3 children is read once per refresh step, while one with none is asked
    // on each call and shows children as soon as the core has them.
    if (m_children.isEmpty() || !m_childrenValid) {
        m_childrenValid = true;
        const auto *parent = rtParentNodeImpl();
        m_children = parent ? parent->childNodes() : NodeList();
    }
    // The property points at m_children, not at a copy. A property handed out earlier therefore
    // sees the new nodes after a re-read, and its count may change.
    return QQmlListProperty<QmlKmlNode>(this, &m_children, &QmlKmlNode::listCount, &QmlKmlNode::listAt);
}

bool QmlKmlNode::parentNodeOpen() const
{
    const auto *parent = rtParentNodeImpl();
    return parent && parent->isOpen();
}

bool QmlKmlNode::setParentNodeOpen(bool open)
{
    auto *parent = rtParentNodeImpl();
    // The result tells the subclass whether to emit openChanged, which this class does not
    // declare. For example, true on a closed container returns true, and a second call with true
    // returns false.
    if (!parent || parent->isOpen() == open)
        return false;
    parent->setOpen(open);
    return true;
}

bool QmlKmlNode::parentNodePartiallyVisible() const
{
    const auto *parent = rtParentNodeImpl();
    return parent && parent->isPartiallyVisible();
}

QmlEnums::KmlListItemType QmlKmlNode::parentNodeListItemType() const
{
    const auto *parent = rtParentNodeImpl();
    return parent ? static_cast<QmlEnums::KmlListItemType>(parent->listItemType())
                  : QmlEnums::KmlListItemType::KmlListItemTypeUnknown;
}

int QmlKmlNode::listCount(QQmlListProperty<QmlKmlNode> *list)
{
    const auto *nodes = static_cast<const NodeList *>(list->data);
    return nodes ? nodes->size() : 0;
}

QmlKmlNode *QmlKmlNode::listAt(QQmlListProperty<QmlKmlNode> *list, int index)
{
    const auto *nodes = static_cast<const NodeList *>(list->data);
    // The index is checked here because the list may have shrunk since QML read the count: index 4
    // is null once only 3 nodes are left.
    if (!nodes || index < 0 || index >= nodes->size())
        return nullptr;
    return QmlKmlNodeFactory::create(nodes->at(index));
}

// Makes a new wrapper on each call and keeps no record of earlier ones, so one core node may have
// several wrappers at once. They share the core state, but the child cache and the icon source
// belong to each wrapper.
QmlKmlNode *QmlKmlNodeFactory::create(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl)
{
    if (!impl)
        return nullptr;
    using Type = Qelvo::TerrikRuntime::KmlNodeType;
    QmlKmlNode *node = nullptr;
    // The wrapper class is chosen by the type the core reports, and the wrappers cast the node
    // again when they need its specific interface. A new node type needs a case here, or QML gets
    // null for it.
    switch (impl->kmlNodeType()) {
    case Type::KmlNodeTypeKmlDocument:
        node = new QmlKmlDocument(impl, nullptr);
        break;
    case Type::KmlNodeTypeKmlFolder:
        node = new QmlKmlFolder(impl, nullptr);
        break;
    case Type::KmlNodeTypeKmlNetworkLink:
        node = new QmlKmlNetworkLink(impl, nullptr);
        break;
    case Type::KmlNodeTypeKmlPlacemark:
        node = new QmlKmlPlacemark(impl, nullptr);
        break;
    case Type::KmlNodeTypeKmlPhotoOverlay:
        node = new QmlKmlPhotoOverlay(impl, nullptr);
        break;
    case Type::KmlNodeTypeKmlGroundOverlay:
        node = new QmlKmlGroundOverlay(impl, nullptr);
        break;
    case Type::KmlNodeTypeKmlScreenOverlay:
        node = new QmlKmlScreenOverlay(impl, nullptr);
        break;
    case Type::KmlNodeTypeKmlTour:
        node = new QmlKmlTour(impl, nullptr);
        break;
    default:
        // Leaves before the ownership step, as no wrapper was made.
        return nullptr;
    }
    // The wrappers are made without a parent, so this handover to the JavaScript engine decides
    // who deletes them.
    return javaScriptOwned(node);
}

// Adds no behaviour to the base class; the distinct type is what QML can tell apart.
QmlKmlTour::QmlKmlTour(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent)
    : QmlKmlNode(impl, parent)
{ }

QmlKmlTour::~QmlKmlTour() = default;

// Like the tour, it has no children to follow, so it does not subscribe to refresh steps beyond
// what the base class does.
QmlKmlPhotoOverlay::QmlKmlPhotoOverlay(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent)
    : QmlKmlNode(impl, parent)
{ }

QmlKmlPhotoOverlay::~QmlKmlPhotoOverlay() = default;
