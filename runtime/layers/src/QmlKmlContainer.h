/*
 * Declares the QML type for nodes with children and its two subclasses. The classes hold no data
 * of their own: the core node and the cached child list live in QmlKmlNode, and the properties
 * read through to them. Change signals are declared here because QmlKmlNode reports changes
 * through a callback or a return value and leaves the emitting to the subclass.
 */
#pragma once

#include "QmlKmlNode.h"

namespace QGVImpl {
class KmlContainerImpl;
} // namespace QGVImpl

// A node holding nodes ("KmlContainer"). The children are read from the core once per refresh step and
// handed out as new wrappers.
class QmlKmlContainer : public QmlKmlNode
{
    Q_OBJECT

    Q_PROPERTY(QQmlListProperty<QmlKmlNode> childNodes READ childNodes NOTIFY childNodesChanged)
    Q_PROPERTY(bool open READ open WRITE setOpen NOTIFY openChanged)
    Q_PROPERTY(bool partiallyVisible READ partiallyVisible NOTIFY partiallyVisibleChanged)
    Q_PROPERTY(QmlEnums::KmlListItemType listItemType READ listItemType CONSTANT)

public:
    QmlKmlContainer(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent);
    ~QmlKmlContainer() override;

    // Null if the wrapped node is not a container in the core. The pointer is borrowed and does
    // not extend the life of the node; use the SP form to keep it.
    QGVImpl::KmlContainerImpl *rtKmlContainerImpl() const;
    std::shared_ptr<QGVImpl::KmlContainerImpl> rtKmlContainerImplSP() const;

    QQmlListProperty<QmlKmlNode> childNodes();
    bool open() const;
    void setOpen(bool open);
    bool partiallyVisible() const;
    QmlEnums::KmlListItemType listItemType() const;

signals:
    void childNodesChanged();
    void openChanged();
    void partiallyVisibleChanged();
};

// "KmlDocument"
class QmlKmlDocument : public QmlKmlContainer
{
    Q_OBJECT

public:
    QmlKmlDocument(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent);
    ~QmlKmlDocument() override;
};

// "KmlFolder"
class QmlKmlFolder : public QmlKmlContainer
{
    Q_OBJECT

public:
    QmlKmlFolder(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent);
    ~QmlKmlFolder() override;
};
