#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlJsonSerializable.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QUuid>

#include <memory>

namespace QGVImpl {
class FeatureCollectionImpl;
class ItemImpl;
} // namespace QGVImpl

class QmlError;
class QmlFeatureCollectionTable;
class QmlFeatureCollectionTableListModel;
class QmlTerrikItem;

// A collection of feature collection tables ("FeatureCollection"), given by an item or by its JSON form. One
// save runs at a time; only the running save's completion ends it. JSON that cannot be read leaves the
// collection as it was and sets the error.
class QmlPortal;
class QmlPortalFolder;

class QmlFeatureCollection : public QmlObject,
                             public QmlLoadable,
                             public QmlJsonSerializable,
                             public CreateModeOneToOne
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlTerrikItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QmlFeatureCollectionTableListModel *tables READ tables NOTIFY tablesChanged)
    Q_PROPERTY(QmlEnums::TaskStatus saveStatus READ saveStatus NOTIFY saveStatusChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlFeatureCollection(QObject *parent = nullptr);
    QmlFeatureCollection(const std::shared_ptr<QGVImpl::FeatureCollectionImpl> &impl, QObject *parent);
    ~QmlFeatureCollection() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    void setJson(const QJsonValue &json) override;
    void emitLoadablePropertiesChanged() override { }
    QmlEnums::LoadStatus loadStatus() const override;

    QGVImpl::FeatureCollectionImpl *rtFeatureCollectionImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::FeatureCollectionImpl> rtFeatureCollectionImplSP() const { return m_impl; }
    QmlFeatureCollection *self() { return this; }

    QmlError *loadError() const;
    QmlTerrikItem *item() const;
    void setItem(QmlTerrikItem *item);
    QmlFeatureCollectionTableListModel *tables();
    QmlEnums::TaskStatus saveStatus() const { return m_saveStatus; }
    QQmlListProperty<QObject> objects();

    Q_REVISION(1) Q_INVOKABLE void save();
    Q_REVISION(1)
    Q_INVOKABLE void saveAs(QmlPortal *portal, const QString &title, const QStringList &tags,
        QmlPortalFolder *folder = nullptr, const QString &description = QString(),
        const QUrl &localThumbnailImage = QUrl());
    // The thumbnail bytes saveAs sends: the image of a local file or resource, PNG-encoded; empty for
    // anything else or an unreadable image.
    static QByteArray thumbnailBytes(const QUrl &localThumbnailImage);

signals:
    void loadErrorChanged();
    void loadStatusChanged();
    void itemChanged();
    void tablesChanged();
    Q_REVISION(1) void saveStatusChanged();

private:
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);
    void connectSignals();
    // Hands the item's current implementation to the core, unless the collection is loaded or loading.
    void applyItem(QmlTerrikItem *item);

    std::shared_ptr<QGVImpl::FeatureCollectionImpl> m_impl;
    QmlEnums::TaskStatus m_saveStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QUuid m_runningSave;
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_itemConnection;
    std::shared_ptr<QGVImpl::ItemImpl> m_itemImpl;
    QmlFeatureCollectionTableListModel *m_tablesModel = nullptr;
    QPointer<QmlTerrikItem> m_pendingItem;
    QList<QPointer<QmlFeatureCollectionTable>> m_pendingTables;
};
