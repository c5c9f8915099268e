#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QColor>
#include <QQmlListProperty>
#include <QUrl>

#include <functional>
#include <memory>

namespace QGVImpl {
class KmlContainerImpl;
class KmlNodeImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlError;
class QmlImageProviderHelper;
class QmlKmlViewpoint;

// One node of a loaded KML tree ("KmlNode"). Not one-to-one: every hand-out of a core node is a new
// wrapper made by QmlKmlNodeFactory, and wrappers of one core node show the same state.
class QmlKmlNode : public QmlObject
{
    Q_OBJECT

    // The list icon, served by the mapping image provider; made on the first read.
    Q_PROPERTY(QUrl uxIconUrl READ uxIconUrl NOTIFY uxIconUrlChanged)
    Q_PROPERTY(int uxIconId READ uxIconId NOTIFY uxIconIdChanged)
    Q_PROPERTY(QColor uxIconColor READ uxIconColor NOTIFY uxIconColorChanged)
    // The document's HTML unchanged: apps that show it in a web view must treat it as untrusted.
    Q_PROPERTY(QString balloonContent READ balloonContent CONSTANT)
    Q_PROPERTY(QColor balloonBackgroundColor READ balloonBackgroundColor CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QmlEnvelope *extent READ extent CONSTANT)
    Q_PROPERTY(bool highlighted READ highlighted WRITE setHighlighted NOTIFY highlightedChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(int snippetMaxLines READ snippetMaxLines CONSTANT)
    Q_PROPERTY(QmlKmlNode *parentNode READ parentNode CONSTANT)
    Q_PROPERTY(QString snippet READ snippet CONSTANT)
    Q_PROPERTY(QmlKmlViewpoint *viewpoint READ viewpoint CONSTANT)
    Q_PROPERTY(QmlEnums::KmlNodeType kmlNodeType READ kmlNodeType CONSTANT)
    Q_PROPERTY(QmlEnums::KmlRefreshStatus refreshStatus READ refreshStatus NOTIFY refreshStatusChanged)
    Q_PROPERTY(QmlError *refreshError READ refreshError NOTIFY refreshErrorChanged)

public:
    QmlKmlNode(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent);
    ~QmlKmlNode() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    virtual const QGVImpl::KmlNodeImpl *rtKmlNodeImpl() const;
    virtual QGVImpl::KmlNodeImpl *rtKmlNodeImpl();
    std::shared_ptr<QGVImpl::KmlNodeImpl> rtKmlNodeImplSP() const { return m_node; }

    QUrl uxIconUrl();
    int uxIconId() const;
    QColor uxIconColor() const;
    QString balloonContent() const;
    QColor balloonBackgroundColor() const;
    QString description() const;
    QmlEnvelope *extent() const;
    bool highlighted() const;
    void setHighlighted(bool highlighted);
    bool visible() const;
    void setVisible(bool visible);
    QString name() const;
    int snippetMaxLines() const;
    QmlKmlNode *parentNode() const;
    QString snippet() const;
    QmlKmlViewpoint *viewpoint() const;
    QmlEnums::KmlNodeType kmlNodeType() const;
    QmlEnums::KmlRefreshStatus refreshStatus() const;
    QmlError *refreshError() const;

    // The read-only node lists of datasets, containers and network links: data() is a
    // QList<std::shared_ptr<QGVImpl::KmlNodeImpl>>; elements are new wrappers.
    static int listCount(QQmlListProperty<QmlKmlNode> *list);
    static QmlKmlNode *listAt(QQmlListProperty<QmlKmlNode> *list, int index);

signals:
    void uxIconUrlChanged();
    void uxIconIdChanged();
    void uxIconColorChanged();
    void highlightedChanged();
    void visibleChanged();
    void refreshStatusChanged();
    void refreshErrorChanged();

protected:
    // For the nodes that hold nodes (containers and network links; the core node of both is a container):
    // the children are read from the core once per refresh step, which childNodesChanged announces.
    QGVImpl::KmlContainerImpl *rtParentNodeImpl() const;
    void followChildNodes(const std::function<void()> &childNodesChanged);
    QQmlListProperty<QmlKmlNode> childNodeList();
    bool parentNodeOpen() const;
    // True when open changed.
    bool setParentNodeOpen(bool open);
    bool parentNodePartiallyVisible() const;
    QmlEnums::KmlListItemType parentNodeListItemType() const;

private:
    std::shared_ptr<QGVImpl::KmlNodeImpl> m_node;
    QmlImageProviderHelper *m_iconSource = nullptr;
    QList<std::shared_ptr<QGVImpl::KmlNodeImpl>> m_children;
    bool m_childrenValid = true;
};

// The only road from a core KML node to QML: a new wrapper of the node's kind, owned by JavaScript.
class QmlKmlNodeFactory
{
public:
    QmlKmlNodeFactory() = delete;
    // Null for null and for a kind no wrapper stands for.
    static QmlKmlNode *create(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl);
};

// A gx:Tour ("KmlTour"): only what every node has.
class QmlKmlTour : public QmlKmlNode
{
    Q_OBJECT

public:
    QmlKmlTour(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent);
    ~QmlKmlTour() override;
};

// A PhotoOverlay ("KmlPhotoOverlay"): only what every node has.
class QmlKmlPhotoOverlay : public QmlKmlNode
{
    Q_OBJECT

public:
    QmlKmlPhotoOverlay(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent);
    ~QmlKmlPhotoOverlay() override;
};
