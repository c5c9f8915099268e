#pragma once

#include "NetworkTableInput.h"
#include "QmlEnums.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVector>

#include <functional>
#include <memory>

namespace QGVImpl {
class CredentialImpl;
class NetworkTaskImpl;
class RemoteResourceImpl;
class TaskWatcherImpl;
} // namespace QGVImpl

class QmlCancelable;
class QmlCredential;
class QmlError;
class QmlLoadable;
class QmlObject;
class QmlQueryParameters;
class QmlRemoteResource;
class QmlRequestConfiguration;
class QmlTerrikFeatureTable;
class QmlTransportationNetworkDataset;

// The operations of a network analysis task: one status per operation family, each running once at a time,
// and the status a completion leaves. A failure the core reports just before an empty completion of the same
// delivery ends the operation Errored; an empty result without one is Completed (or Errored where the
// family asks for a result).
class QmlNetworkOperations
{
public:
    // names: the operation families' names in the in-progress text; emitStatus(family) emits its signal.
    QmlNetworkOperations(QmlObject *owner, QmlCancelable *cancelable, const QStringList &names,
        std::function<void(int)> emitStatus);

    QmlEnums::TaskStatus status(int family) const { return m_statuses.at(family); }
    // Whether the completion of that task is the one the family waits for (store its result then).
    bool isRunning(int family, const QUuid &taskId) const;
    // Refused (logged, the error set) while the family is in progress.
    bool refused(int family, const char *function);
    QString start(int family, const std::shared_ptr<QGVImpl::TaskWatcherImpl> &watcher);
    // The invalid task id when refused, else the id of the operation begin starts.
    QString run(int family, const char *function,
        const std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()> &begin);
    // A failure of the task marks the completion that follows it.
    void followErrors(QGVImpl::NetworkTaskImpl *task);
    void errorReported() { m_errorBeforeCompletion = true; }
    void complete(int family, const QUuid &taskId, bool empty, bool emptyIsError = false);
    // complete() for a result, kept in *store when it is the one the family waits for.
    template<typename Result>
    void complete(int family, const QUuid &taskId, const std::shared_ptr<Result> &result,
        std::shared_ptr<Result> *store, bool emptyIsError = false)
    {
        if (isRunning(family, taskId))
            *store = result;
        complete(family, taskId, !result, emptyIsError);
    }

private:
    QmlObject *m_owner;
    QmlCancelable *m_cancelable;
    QStringList m_names;
    std::function<void(int)> m_emitStatus;
    QVector<QmlEnums::TaskStatus> m_statuses;
    QVector<QUuid> m_running;
    bool m_errorBeforeCompletion = false;
};

// The network source of the three tasks, fixed while the task loads or is loaded: a refused write logs
// "Cannot set <property> on <type> after it's loaded" after the setter's signature and returns false.
namespace QmlNetworkTaskSupport {

// A local file URL names a network database (localFile set), any other URL the service.
bool setUrl(QmlObject *wrapper, QmlLoadable *loadable, QGVImpl::NetworkTaskImpl *task, const QUrl &url,
    bool *localFile, const char *function, const QString &typeName);
QUrl url(const QGVImpl::NetworkTaskImpl *task, bool localFile);
bool setNetworkName(QmlObject *wrapper, QmlLoadable *loadable, QGVImpl::NetworkTaskImpl *task,
    const QString &name, const char *function, const QString &typeName);
// A null dataset is ignored.
bool setTransportationNetworkDataset(QmlObject *wrapper, QmlLoadable *loadable,
    QGVImpl::NetworkTaskImpl *task, QmlTransportationNetworkDataset *dataset, const char *function,
    const QString &typeName);
QmlTransportationNetworkDataset *transportationNetworkDataset(const QGVImpl::NetworkTaskImpl *task);
// Stores the credential in the task unless it is null or refused; true when stored.
bool setCredential(QmlObject *wrapper, QmlLoadable *loadable, QGVImpl::NetworkTaskImpl *task,
    QmlCredential *credential, const char *function, const QString &typeName);
QmlRequestConfiguration *requestConfiguration(const QGVImpl::NetworkTaskImpl *task);
void setRequestConfiguration(QGVImpl::NetworkTaskImpl *task, QmlRequestConfiguration *configuration);
QmlError *loadError(const QGVImpl::NetworkTaskImpl *task);
std::shared_ptr<QGVImpl::RemoteResourceImpl> remoteResource(
    const std::shared_ptr<QGVImpl::NetworkTaskImpl> &task);

// The feature-table input of parameters: both given, or nothing happens (table left empty).
QGVImpl::NetworkTableInput tableInput(QmlTerrikFeatureTable *table, QmlQueryParameters *query);
template<typename Impl>
void setWithFeatureTable(Impl *impl,
    void (Impl::*set)(const std::shared_ptr<QGVImpl::TerrikFeatureTableImpl> &,
        const std::shared_ptr<QGVImpl::QueryParametersImpl> &),
    QmlTerrikFeatureTable *table, QmlQueryParameters *query)
{
    const auto input = tableInput(table, query);
    if (input.table && input.query)
        (impl->*set)(input.table, input.query);
}

} // namespace QmlNetworkTaskSupport

// Defines a parameters wrapper's feature-table input: handed to its core object's method of the same name.
#define QML_NETWORK_TABLE_INPUT(Wrapper, Impl, method)                                                       \
    void Wrapper::method(QmlTerrikFeatureTable *featureTable, QmlQueryParameters *queryParameters)           \
    {                                                                                                        \
        QmlNetworkTaskSupport::setWithFeatureTable(                                                          \
            m_impl.get(), &QGVImpl::Impl::method, featureTable, queryParameters);                            \
    }
