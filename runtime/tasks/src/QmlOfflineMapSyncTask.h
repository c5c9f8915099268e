/*
 * Declares the QML-facing wrappers around the core classes that synchronise an offline map.
 * Control starts at the task, whose syncOfflineMap takes a parameters object and hands back a job;
 * the job announces its outcome through resultChanged, and that result breaks down into pairs
 * joining a layer or a table to its own layer result. The task, parameters and result types hold
 * their core object by shared_ptr, so it lives at least as long as the wrapper. Properties of a
 * result are CONSTANT, while settable ones carry a notify signal.
 */
#pragma once

#include "OfflineMapSyncTaskImpl.h"
#include "QmlEnums.h"
#include "QmlJob.h"
#include "QmlLoadable.h"
#include "QmlObject.h"
#include "QmlOfflineResultPairs.h"
#include "QmlRemoteResource.h"
#include "QmlRemoteTask.h"

#include <QList>
#include <QMetaObject>
#include <QUrl>

#include <memory>

namespace QGVImpl {
// Declarations are enough where a type is only named through a pointer or shared_ptr; a source
// file that calls into one of these needs its full header.
class FeatureEditResultImpl;
class FeatureLayerImpl;
class OfflineMapSyncJobImpl;
class OfflineMapSyncLayerResultImpl;
class OfflineMapSyncParametersImpl;
class OfflineMapSyncResultImpl;
class OfflineMapSyncTaskImpl;
} // namespace QGVImpl

class QmlFeatureEditResult;
class QmlFeatureLayer;
class QmlMap;

using FeatureLayerSyncMap = QMap<std::shared_ptr<QGVImpl::FeatureLayerImpl>,
    std::shared_ptr<QGVImpl::OfflineMapSyncLayerResultImpl>>;
using FeatureTableSyncMap = QMap<std::shared_ptr<QGVImpl::FeatureTableImpl>,
    std::shared_ptr<QGVImpl::OfflineMapSyncLayerResultImpl>>;

// What a synchronisation did to one feature layer or table ("OfflineMapSyncLayerResult").
class QmlOfflineMapSyncLayerResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QQmlListProperty<QmlFeatureEditResult> editErrors READ editErrors CONSTANT)
    Q_PROPERTY(QmlError *error READ error CONSTANT)
    Q_PROPERTY(bool hasErrors READ hasErrors CONSTANT)

public:
    // A parent deletes its children, so a non-null parent bounds the life of this wrapper. The
    // core result is shared and can outlive it through other owners.
    QmlOfflineMapSyncLayerResult(
        const std::shared_ptr<QGVImpl::OfflineMapSyncLayerResultImpl> &impl, QObject *parent);
    ~QmlOfflineMapSyncLayerResult() override;

    // Upcasts to the common core base, so code that holds only a QmlObject can reach the core
    // object without knowing its concrete type.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Non-owning: the pointer is good only while some shared owner, such as this wrapper, exists.
    // Code that stores the core object or uses it later should take the SP variant below.
    QGVImpl::OfflineMapSyncLayerResultImpl *rtOfflineMapSyncLayerResultImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::OfflineMapSyncLayerResultImpl> rtOfflineMapSyncLayerResultImplSP() const
    {
        return m_impl;
    }

    // Not const, because QQmlListProperty takes a non-const QObject as its owner. The property is
    // CONSTANT and so has no change signal; a binding would miss a later change to the list.
    QQmlListProperty<QmlFeatureEditResult> editErrors();
    QmlError *error() const;
    bool hasErrors() const;

private:
    std::shared_ptr<QGVImpl::OfflineMapSyncLayerResultImpl> m_impl;
    // Shared owners, so every edit result listed here stays alive until this object goes, whoever
    // else releases it.
    QList<std::shared_ptr<QGVImpl::FeatureEditResultImpl>> m_editErrors;
};

// One feature layer and its sync result ("FeatureLayerOfflineMapSyncLayerResultPair").
class QmlFeatureLayerOfflineMapSyncLayerResultPair : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlFeatureLayer *featureLayer READ featureLayer CONSTANT)
    Q_PROPERTY(QmlOfflineMapSyncLayerResult *syncLayerResult READ syncLayerResult CONSTANT)

public:
    // Takes the layer and the result separately, as a pair has no single core object behind it;
    // accordingly there is no rtObjectImplSP override here.
    QmlFeatureLayerOfflineMapSyncLayerResultPair(const std::shared_ptr<QGVImpl::FeatureLayerImpl> &layer,
        const std::shared_ptr<QGVImpl::OfflineMapSyncLayerResultImpl> &result, QObject *parent);
    ~QmlFeatureLayerOfflineMapSyncLayerResultPair() override;

    QmlFeatureLayer *featureLayer() const;
    QmlOfflineMapSyncLayerResult *syncLayerResult() const;

    // Has the shape of QQmlListProperty's count callback, hence static with the list as its
    // argument. A list property built from count and at callbacks alone cannot be appended to or
    // cleared from QML.
    static int listCount(QQmlListProperty<QmlFeatureLayerOfflineMapSyncLayerResultPair> *list);
    // The matching at callback. Indexes start at 0, so with a count of 3 the valid ones are 0 to
    // 2.
    static QmlFeatureLayerOfflineMapSyncLayerResultPair *listAt(
        QQmlListProperty<QmlFeatureLayerOfflineMapSyncLayerResultPair> *list, int index);

private:
    // Core objects are kept rather than wrappers: the pair prolongs the life of the layer and its
    // result, but not that of a QmlFeatureLayer made for them.
    std::shared_ptr<QGVImpl::FeatureLayerImpl> m_layer;
    std::shared_ptr<QGVImpl::OfflineMapSyncLayerResultImpl> m_result;
};

// One feature table and its sync result ("FeatureTableOfflineMapSyncLayerResultPair").
class QmlFeatureTableOfflineMapSyncLayerResultPair : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlFeatureTable *featureTable READ featureTable CONSTANT)
    Q_PROPERTY(QmlOfflineMapSyncLayerResult *syncLayerResult READ syncLayerResult CONSTANT)

public:
    // Table counterpart of the layer pair. Both use the same layer result type, so a change to
    // QmlOfflineMapSyncLayerResult reaches layers and tables alike.
    QmlFeatureTableOfflineMapSyncLayerResultPair(const std::shared_ptr<QGVImpl::FeatureTableImpl> &table,
        const std::shared_ptr<QGVImpl::OfflineMapSyncLayerResultImpl> &result, QObject *parent);
    ~QmlFeatureTableOfflineMapSyncLayerResultPair() override;

    QmlFeatureTable *featureTable() const;
    QmlOfflineMapSyncLayerResult *syncLayerResult() const;

    static int listCount(QQmlListProperty<QmlFeatureTableOfflineMapSyncLayerResultPair> *list);
    static QmlFeatureTableOfflineMapSyncLayerResultPair *listAt(
        QQmlListProperty<QmlFeatureTableOfflineMapSyncLayerResultPair> *list, int index);

private:
    std::shared_ptr<QGVImpl::FeatureTableImpl> m_table;
    std::shared_ptr<QGVImpl::OfflineMapSyncLayerResultImpl> m_result;
};

// The settings of synchronising an offline map ("OfflineMapSyncParameters").
class QmlOfflineMapSyncParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool rollbackOnFailure READ rollbackOnFailure WRITE setRollbackOnFailure NOTIFY
            rollbackOnFailureChanged)
    Q_PROPERTY(QmlEnums::SyncDirection syncDirection READ syncDirection WRITE setSyncDirection NOTIFY
            syncDirectionChanged)

public:
    // Q_INVOKABLE and the default parent allow creation with no core object at hand; the other
    // constructor wraps one that exists already.
    Q_INVOKABLE explicit QmlOfflineMapSyncParameters(QObject *parent = nullptr);
    QmlOfflineMapSyncParameters(
        const std::shared_ptr<QGVImpl::OfflineMapSyncParametersImpl> &impl, QObject *parent);
    ~QmlOfflineMapSyncParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::OfflineMapSyncParametersImpl *rtOfflineMapSyncParametersImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::OfflineMapSyncParametersImpl> rtOfflineMapSyncParametersImplSP() const
    {
        return m_impl;
    }

    bool rollbackOnFailure() const;
    // Bindings re-evaluate on rollbackOnFailureChanged, so a change that bypasses the signal
    // leaves QML showing the old value.
    void setRollbackOnFailure(bool rollback);
    QmlEnums::SyncDirection syncDirection() const;
    void setSyncDirection(QmlEnums::SyncDirection direction);

signals:
    void rollbackOnFailureChanged();
    void syncDirectionChanged();

private:
    std::shared_ptr<QGVImpl::OfflineMapSyncParametersImpl> m_impl;
};

// What a synchronisation did ("OfflineMapSyncResult").
class QmlOfflineMapSyncResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool hasErrors READ hasErrors CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlFeatureLayerOfflineMapSyncLayerResultPair> layerResults READ layerResults
            CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlFeatureTableOfflineMapSyncLayerResultPair> tableResults READ tableResults
            CONSTANT)

public:
    QmlOfflineMapSyncResult(const std::shared_ptr<QGVImpl::OfflineMapSyncResultImpl> &impl, QObject *parent);
    ~QmlOfflineMapSyncResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::OfflineMapSyncResultImpl *rtOfflineMapSyncResultImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::OfflineMapSyncResultImpl> rtOfflineMapSyncResultImplSP() const { return m_impl; }

    bool hasErrors() const;
    QQmlListProperty<QmlFeatureLayerOfflineMapSyncLayerResultPair> layerResults();
    QQmlListProperty<QmlFeatureTableOfflineMapSyncLayerResultPair> tableResults();

private:
    std::shared_ptr<QGVImpl::OfflineMapSyncResultImpl> m_impl;
    // QMap orders shared_ptr keys by address, so iteration does not follow the order of layers in
    // the map and can differ between runs. A key occurs once: inserting a second result for the
    // same layer replaces the first.
    FeatureLayerSyncMap m_layers;
    FeatureTableSyncMap m_tables;
};

// Synchronises an offline map ("OfflineMapSyncJob").
class QmlOfflineMapSyncJob : public QmlJob
{
    Q_OBJECT

    Q_PROPERTY(QmlOfflineMapSyncResult *result READ result NOTIFY resultChanged)
    Q_PROPERTY(QmlOfflineMapSyncParameters *parameters READ parameters CONSTANT REVISION 2)

public:
    Q_INVOKABLE explicit QmlOfflineMapSyncJob(QObject *parent = nullptr);
    QmlOfflineMapSyncJob(const std::shared_ptr<QGVImpl::OfflineMapSyncJobImpl> &job, QObject *parent);
    ~QmlOfflineMapSyncJob() override;

    // Unlike the other wrappers, the job declares no field for its core object, so this accessor
    // cannot be a simple inline getter.
    QGVImpl::OfflineMapSyncJobImpl *rtOfflineMapSyncJobImpl() const;
    std::shared_ptr<QGVImpl::OfflineMapSyncJobImpl> rtOfflineMapSyncJobImplSP() const;

    void setJson(const QJsonValue &json) override;
    QmlOfflineMapSyncResult *result() const;
    // Revision 2 in the property declaration hides it from QML imports older than the version
    // registered with that revision; C++ callers are unaffected.
    QmlOfflineMapSyncParameters *parameters() const;

signals:
    // Needed because result can change during the life of the job, in contrast to the CONSTANT
    // properties of the result object itself.
    void resultChanged();

private:
    void connectJobSignals();
};

// Synchronises the local data of an offline map with its services ("OfflineMapSyncTask").
class QmlOfflineMapSyncTask : public QmlObject,
                              public QmlRemoteTask<QmlOfflineMapSyncTask, QGVImpl::OfflineMapSyncTaskImpl>
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlMap *map READ map WRITE setMap NOTIFY mapChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ taskObjects)

public:
    Q_INVOKABLE explicit QmlOfflineMapSyncTask(QObject *parent = nullptr);
    QmlOfflineMapSyncTask(const std::shared_ptr<QGVImpl::OfflineMapSyncTaskImpl> &task, QObject *parent);
    ~QmlOfflineMapSyncTask() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::OfflineMapSyncTaskImpl *rtOfflineMapSyncTaskImpl() const { return m_task.get(); }
    std::shared_ptr<QGVImpl::OfflineMapSyncTaskImpl> rtOfflineMapSyncTaskImplSP() const { return m_task; }

    // A QML caller can pass null, which arrives here as a null pointer.
    Q_INVOKABLE QmlOfflineMapSyncJob *syncOfflineMap(QmlOfflineMapSyncParameters *parameters);
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;

    // Does nothing, so calling this hook raises no signal; loadErrorChanged and loadStatusChanged
    // have to be emitted by another route.
    void emitLoadablePropertiesChanged() override { }

    QmlMap *map() const;
    void setMap(QmlMap *map);
    // Writes are ignored: the URL comes from the map.
    void setUrl(const QUrl &) { }
    QmlError *loadError() const;
    // Backs the default property, so objects nested inside the task in QML land in this list
    // without naming it.
    QQmlListProperty<QObject> taskObjects();

signals:
    void mapChanged();
    void urlChanged();
    void credentialChanged();
    void requestConfigurationChanged();
    void loadErrorChanged();
    void loadStatusChanged();

protected:
    // Gives the base template access to the core task, which it cannot see by itself because
    // m_task belongs to this class.
    std::shared_ptr<QGVImpl::OfflineMapSyncTaskImpl> remoteTask() const override { return m_task; }

private:
    static void appendTaskObject(QQmlListProperty<QObject> *list, QObject *child);

    std::shared_ptr<QGVImpl::OfflineMapSyncTaskImpl> m_task;
    // Handle to a single connection, which allows that one to be dropped without touching other
    // connections.
    QMetaObject::Connection m_mapWatch;
};
