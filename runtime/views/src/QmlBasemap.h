/*
 * Declares the QML type for a map background as a thin wrapper: the values live in one shared core
 * object, and this class adds change signals, QML children and list models. Children without a
 * property name go through the default property to objectAppend, which picks out layers and items.
 * Loading happens in the core, whose progress returns through the load signals.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlJsonSerializable.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QJsonValue>
#include <QList>
#include <QUrl>

#include <memory>

namespace QGVImpl {
// The incomplete type is enough here, since the inline getters only hand out the pointer.
class BasemapImpl;
} // namespace QGVImpl

class QmlError;
class QmlLayer;
class QmlLayerListModel;
class QmlTerrikItem;

// The background of a map ("Basemap"): base layers below the operational layers, reference layers above.
// Layers declared inside join the base layers at completion; url and item are fixed once it is loading or
// loaded with layers.
class QmlBasemap : public QmlObject, public QmlLoadable, public QmlJsonSerializable, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlTerrikItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlLayerListModel *baseLayers READ baseLayers NOTIFY baseLayersChanged)
    Q_PROPERTY(QmlLayerListModel *referenceLayers READ referenceLayers NOTIFY referenceLayersChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)
    Q_CLASSINFO("DefaultProperty", "objects")

public:
    Q_INVOKABLE explicit QmlBasemap(QObject *parent = nullptr);
    // Shares the given implementation instead of copying it; null gives an empty basemap.
    QmlBasemap(const std::shared_ptr<QGVImpl::BasemapImpl> &impl, QObject *parent);
    ~QmlBasemap() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    void setJson(const QJsonValue &json) override;
    QmlEnums::LoadStatus loadStatus() const override;
    void emitLoadablePropertiesChanged() override;

    // Borrowed pointer: setJson replaces the implementation, and the old one dies unless someone
    // else shares it. Take the shared pointer to keep it longer.
    QGVImpl::BasemapImpl *rtBasemapImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::BasemapImpl> rtBasemapImplSP() const { return m_impl; }

    QmlError *loadError() const;
    QmlTerrikItem *item() const;
    void setItem(QmlTerrikItem *item);
    QString name() const;
    void setName(const QString &name);
    QUrl url() const;
    void setUrl(const QUrl &url);
    QmlLayerListModel *baseLayers();
    QmlLayerListModel *referenceLayers();

    QQmlListProperty<QObject> objects();

signals:
    void loadErrorChanged();
    void loadStatusChanged();
    void itemChanged();
    void nameChanged();
    void baseLayersChanged();
    void referenceLayersChanged();
    void urlChanged();

private:
    // Static because QQmlListProperty takes plain function pointers; the basemap is recovered from
    // the list's object.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);
    void connectImpl();
    // Loading, or loaded with a layer: url and item are fixed.
    bool loadedWithLayers() const;

    std::shared_ptr<QGVImpl::BasemapImpl> m_impl;
    // Layers declared during creation, in order. They are not owned through this list, and
    // componentComplete empties it.
    QList<QmlLayer *> m_parkedLayers;
    // Null until first read, then parented to this basemap, which deletes it. The same goes for
    // m_referenceLayers.
    QmlLayerListModel *m_baseLayers = nullptr;
    QmlLayerListModel *m_referenceLayers = nullptr;
    // Connections to the current implementation, cut by connectImpl before it makes new ones.
    QList<QMetaObject::Connection> m_loadConnections;
    // Follows the rebuilds of the item last set.
    QMetaObject::Connection m_itemConnection;
};
