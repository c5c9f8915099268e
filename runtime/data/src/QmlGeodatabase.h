/*
 * Declares the QML type for a geodatabase file as a wrapper that forwards to a shared
 * implementation. Beside it the wrapper keeps the autoLoad flag, the list behind the list
 * property, the two lookup maps and its signal connections. autoLoad belongs in the QML
 * declaration, because its setter refuses later changes. After a load,
 * emitLoadablePropertiesChanged announces the values read from the implementation together.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {
class GeodatabaseFeatureTableImpl;
class GeodatabaseImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlError;
class QmlGeodatabaseFeatureTable;

// A geodatabase file ("Geodatabase"): declared with a path it loads when its declaration completes (or,
// with autoLoad false, when load() is called), then lists its feature tables as a list and by table name and
// by service layer id. The wrappers in the two maps are the geodatabase's children and live as long as it
// does, so the maps never hand out a wrapper the JavaScript collector has taken; a table wrapper that
// existed before (handed out to JavaScript) is adopted.
class QmlGeodatabase : public QmlObject, public QmlLoadable, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QUrl path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QUrl serviceUrl READ serviceUrl NOTIFY serviceUrlChanged)
    Q_PROPERTY(QmlEnums::SyncModel syncModel READ syncModel NOTIFY syncModelChanged)
    Q_PROPERTY(bool hasLocalEdits READ hasLocalEdits NOTIFY hasLocalEditsChanged)
    Q_PROPERTY(bool syncEnabled READ syncEnabled NOTIFY syncEnabledChanged)
    Q_PROPERTY(QString syncId READ syncId NOTIFY syncIdChanged REVISION 2)
    Q_PROPERTY(bool inTransaction READ inTransaction NOTIFY inTransactionChanged REVISION 3)
    Q_PROPERTY(QQmlListProperty<QmlGeodatabaseFeatureTable> geodatabaseFeatureTables READ
            geodatabaseFeatureTables NOTIFY geodatabaseFeatureTablesChanged)
    Q_PROPERTY(QVariantMap geodatabaseFeatureTablesByTableName READ geodatabaseFeatureTablesByTableName NOTIFY
            geodatabaseFeatureTablesByTableNameChanged)
    Q_PROPERTY(QVariantMap geodatabaseFeatureTablesByLayerId READ geodatabaseFeatureTablesByLayerId NOTIFY
            geodatabaseFeatureTablesByLayerIdChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(bool autoLoad READ autoLoad WRITE setAutoLoad NOTIFY autoLoadChanged)
    Q_PROPERTY(QmlEnvelope *generateGeodatabaseExtent READ generateGeodatabaseExtent NOTIFY
            generateGeodatabaseExtentChanged)

public:
    // Delegates to the other constructor with a new implementation, so both set up the same
    // connections.
    explicit QmlGeodatabase(QObject *parent = nullptr);
    // A null implementation is accepted: nothing is connected, calls do nothing and getters fall
    // back to defaults.
    QmlGeodatabase(const std::shared_ptr<QGVImpl::GeodatabaseImpl> &impl, QObject *parent);
    ~QmlGeodatabase() override;

    // Runs once QML has set the declared properties, so the order of path and autoLoad in a
    // declaration does not matter.
    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;

    // A borrowed pointer; code that must keep the implementation alive takes the shared pointer
    // below instead.
    QGVImpl::GeodatabaseImpl *rtGeodatabaseImpl() { return m_impl.get(); }
    const QGVImpl::GeodatabaseImpl *rtGeodatabaseImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::GeodatabaseImpl> rtGeodatabaseImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::GeodatabaseImpl> rtGeodatabaseImplSP() const { return m_impl; }

    QUrl path() const;
    void setPath(const QUrl &path);
    QUrl serviceUrl() const;
    QmlEnums::SyncModel syncModel() const;
    bool hasLocalEdits() const;
    bool syncEnabled() const;
    QString syncId() const;
    bool inTransaction() const;
    QQmlListProperty<QmlGeodatabaseFeatureTable> geodatabaseFeatureTables();
    // Both maps are empty until the status first becomes loaded. They are returned by value, so
    // changing a returned map leaves the member alone.
    QVariantMap geodatabaseFeatureTablesByTableName() const { return m_byTableName; }
    QVariantMap geodatabaseFeatureTablesByLayerId() const { return m_byLayerId; }
    QmlError *loadError() const;
    bool autoLoad() const { return m_autoLoad; }
    void setAutoLoad(bool autoLoad);
    QmlEnvelope *generateGeodatabaseExtent() const;

    // Q_REVISION limits a method to QML imports whose registered revision is at least this number.
    Q_REVISION(1) Q_INVOKABLE void close();
    Q_REVISION(3) Q_INVOKABLE void beginTransaction();
    Q_REVISION(3) Q_INVOKABLE void commitTransaction();
    Q_REVISION(3) Q_INVOKABLE void rollbackTransaction();

signals:
    void pathChanged();
    void geodatabaseFeatureTablesChanged();
    void geodatabaseFeatureTablesByTableNameChanged();
    void geodatabaseFeatureTablesByLayerIdChanged();
    void serviceUrlChanged();
    void syncModelChanged();
    void hasLocalEditsChanged();
    void syncEnabledChanged();
    void syncIdChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    void autoLoadChanged();
    void generateGeodatabaseExtentChanged();
    Q_REVISION(3) void inTransactionChanged();

private:
    // Needs a non-null m_impl, which holds because it is called from a handler of that object's
    // signal.
    void rebuildMaps();

    std::shared_ptr<QGVImpl::GeodatabaseImpl> m_impl;
    bool m_autoLoad = true;
    // The list property points at this member and does not copy it.
    QList<std::shared_ptr<QGVImpl::GeodatabaseFeatureTableImpl>> m_tables;
    // The values are plain wrapper pointers inside a QVariant, which does not own them, so a
    // wrapper must outlive its entries.
    QVariantMap m_byTableName;
    QVariantMap m_byLayerId;
    // Kept so that the destructor can disconnect them before the members are destroyed.
    QList<QMetaObject::Connection> m_connections;
};
