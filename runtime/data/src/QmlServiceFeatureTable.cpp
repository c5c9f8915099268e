/*
 * Exposes a feature table backed by a service to QML. Settings go straight to the shared
 * implementation; some are refused once the table is loaded or loading. Four operations run under
 * their own QmlGuardedTask: the call starts the task, a signal from the implementation completes
 * it, the result is stored, and then the status signal tells QML to read it. Feature queries are
 * not limited this way, so several can run at once.
 */
#include "QmlServiceFeatureTable.h"

#include "CredentialImpl.h"
#include "EditResultImpl.h"
#include "FeatureImpl.h"
#include "FeatureQueryResultImpl.h"
#include "ItemImpl.h"
#include "QmlCredential.h"
#include "QmlFeature.h"
#include "QmlFeatureEditResult.h"
#include "QmlFeatureQueryResult.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPopupDefinition.h"
#include "QmlQueryParameters.h"
#include "QmlRelatedQueryParameters.h"
#include "QmlRelationshipInfo.h"
#include "QmlRequestConfiguration.h"
#include "QmlTerrikFeature.h"
#include "QmlTerrikItem.h"
#include "QmlTerrikItemFactory.h"
#include "QmlUtility.h"
#include "RelatedQueryParametersImpl.h"
#include "RelationshipInfoImpl.h"
#include "RequestConfigurationImpl.h"
#include "ServiceFeatureTableImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureImpl.h"
#include "TerrikRuntimeLogging.h"

#include <cmath>

namespace {

// The operation brings its own article: "an applyEdits operation" gives "There is an applyEdits
// operation currently in progress."
QString serviceGuardText(const char *operation)
{
    return QStringLiteral(
        "There is %1 currently in progress.Please try again after the current operation completes.")
        .arg(QLatin1String(operation));
}

} // namespace

QmlServiceFeatureTable::QmlServiceFeatureTable(QObject *parent)
    : QmlServiceFeatureTable(std::make_shared<QGVImpl::ServiceFeatureTableImpl>(), parent)
{ }

QmlServiceFeatureTable::QmlServiceFeatureTable(
    const std::shared_ptr<QGVImpl::ServiceFeatureTableImpl> &table, QObject *parent)
    : QmlTerrikFeatureTable(table, parent)
{
    auto *impl = table.get();
    // A wrapper without an implementation stays unconnected; the getters and setters test for that
    // case.
    if (!impl)
        return;
    using Impl = QGVImpl::ServiceFeatureTableImpl;
    // The result is stored before the signal, so a handler that reads applyEditsResult sees the
    // new list. After a failure the earlier list stays, and only the status tells that this run
    // went wrong.
    m_serviceConnections.append(connect(impl, &Impl::applyEditsCompleted, this,
        [this](const QUuid &taskId, const QList<std::shared_ptr<QGVImpl::FeatureEditResultImpl>> &results) {
            bool failed = false;
            if (!m_applyEdits.complete(taskId, &failed))
                return;
            if (!failed)
                m_applyEditsResults = results;
            emit applyEditsStatusChanged();
        }));
    // Follows the same steps as applyEdits: a completion of another task is dropped, and a failed
    // one keeps the previous result.
    m_serviceConnections.append(connect(impl, &Impl::populateFromServiceCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result) {
            bool failed = false;
            if (!m_populate.complete(taskId, &failed))
                return;
            if (!failed)
                m_populateResult = result;
            emit populateFromServiceStatusChanged();
        }));
    // There is no result to store, so the failure flag is not asked for; the status alone carries
    // the outcome.
    m_serviceConnections.append(
        connect(impl, &Impl::undoLocalEditsCompleted, this, [this](const QUuid &taskId) {
            if (m_undo.complete(taskId))
                emit undoLocalEditsStatusChanged();
        }));
    m_serviceConnections.append(
        connect(impl, &Impl::loadOrRefreshFeaturesCompleted, this, [this](const QUuid &taskId) {
            if (m_refresh.complete(taskId))
                emit loadOrRefreshFeaturesStatusChanged();
        }));
    // The signal names a task but not its operation, so it is offered to all four; only one whose
    // running id matches takes the mark. The status does not change yet, that happens when the
    // completion follows.
    m_serviceConnections.append(connect(impl, &Impl::operationFailed, this, [this](const QUuid &taskId) {
        for (QmlGuardedTask *task : { &m_applyEdits, &m_populate, &m_undo, &m_refresh })
            task->markFailed(taskId);
    }));
}

QmlServiceFeatureTable::~QmlServiceFeatureTable()
{
    // Qt would drop this connection only in the QObject destructor, when the members its lambda
    // uses are already gone.
    disconnect(m_itemConnection);
}

QGVImpl::ServiceFeatureTableImpl *QmlServiceFeatureTable::rtServiceFeatureTableImpl() const
{
    // The unchecked cast holds because both constructors hand the base class a
    // ServiceFeatureTableImpl; any new constructor must do the same.
    return static_cast<QGVImpl::ServiceFeatureTableImpl *>(rtFeatureTableImplSP().get());
}

std::shared_ptr<QGVImpl::ServiceFeatureTableImpl> QmlServiceFeatureTable::rtServiceFeatureTableImplSP() const
{
    return std::static_pointer_cast<QGVImpl::ServiceFeatureTableImpl>(rtFeatureTableImplSP());
}

// These four show the same implementation as a remote resource, for code that handles credentials
// and requests without knowing about tables.
const QGVImpl::RemoteResourceImpl *QmlServiceFeatureTable::rtRemoteResourceImpl() const
{
    return rtServiceFeatureTableImpl();
}

QGVImpl::RemoteResourceImpl *QmlServiceFeatureTable::rtRemoteResourceImpl()
{
    return rtServiceFeatureTableImpl();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlServiceFeatureTable::rtRemoteResourceImplSP()
{
    return rtServiceFeatureTableImplSP();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlServiceFeatureTable::rtRemoteResourceImplSP() const
{
    return rtServiceFeatureTableImplSP();
}

// True means the change was refused and the reason recorded under the given signature; the calling
// setter must then return without touching the implementation.
bool QmlServiceFeatureTable::refuseAfterLoad(const char *signature, const QString &message)
{
    if (!isLoadedOrLoading())
        return false;
    setRefusal(QML_GEODATABASE(), signature, message);
    return true;
}

QUrl QmlServiceFeatureTable::url() const
{
    return rtServiceFeatureTableImpl() ? rtServiceFeatureTableImpl()->url() : QUrl();
}

void QmlServiceFeatureTable::setUrl(const QUrl &url)
{
    auto *impl = rtServiceFeatureTableImpl();
    // The order matters: the implementation is tested first, then the load state, then equality.
    // Setting even the same url on a loaded table is therefore reported as refused.
    if (!impl
        || refuseAfterLoad("void QmlServiceFeatureTable::setUrl(const QUrl&)",
            QStringLiteral("Cannot set url on a service feature table after it's loaded"))
        || impl->url() == url)
        return;
    impl->setUrl(url);
    emit urlChanged();
}

QmlCredential *QmlServiceFeatureTable::credential() const
{
    return rtServiceFeatureTableImpl()
        ? CreateModeOneToOne::wrapperFor<QmlCredential>(rtServiceFeatureTableImpl()->credential())
        : nullptr;
}

// Null removes the credential. An accepted call signals every time, since the new credential is
// not compared with the current one.
void QmlServiceFeatureTable::setCredential(QmlCredential *credential)
{
    auto *impl = rtServiceFeatureTableImpl();
    if (!impl
        || refuseAfterLoad("virtual void QmlServiceFeatureTable::setCredential(QmlCredential*)",
            QStringLiteral("Cannot set a credential on a service feature table after it's loaded")))
        return;
    impl->setCredential(credential ? credential->rtCredentialImplSP() : nullptr);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlServiceFeatureTable::requestConfiguration() const
{
    return javaScriptOwned<QmlRequestConfiguration>(
        rtServiceFeatureTableImpl() ? rtServiceFeatureTableImpl()->requestConfiguration() : nullptr);
}

// Unlike the url and the credential, this is accepted in any load state. Null removes the
// configuration.
void QmlServiceFeatureTable::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    auto *impl = rtServiceFeatureTableImpl();
    if (!impl)
        return;
    impl->setRequestConfiguration(
        requestConfiguration ? requestConfiguration->rtRequestConfigurationImplSP() : nullptr);
    emit requestConfigurationChanged();
}

double QmlServiceFeatureTable::bufferFactor() const
{
    return rtServiceFeatureTableImpl() ? rtServiceFeatureTableImpl()->bufferFactor() : 0.0;
}

void QmlServiceFeatureTable::setBufferFactor(double factor)
{
    auto *impl = rtServiceFeatureTableImpl();
    if (!impl)
        return;
    const double current = impl->bufferFactor();
    // The comparison is relative, about one part in 10^12: going from 1.5 to 1.5000000000001
    // counts as no change. Between 0 and any other number there is no such tolerance, so that
    // change is stored. When either side is NaN the shortcut is skipped and the value is stored
    // and signalled.
    if (!std::isnan(current) && !std::isnan(factor) && qFuzzyCompare(current, factor))
        return;
    impl->setBufferFactor(factor);
    emit bufferFactorChanged();
}

QmlEnums::FeatureRequestMode QmlServiceFeatureTable::featureRequestMode() const
{
    // The mode crosses between the two enums by number, here and in the setter, so their values
    // must stay aligned.
    return rtServiceFeatureTableImpl()
        ? static_cast<QmlEnums::FeatureRequestMode>(rtServiceFeatureTableImpl()->featureRequestMode())
        : QmlEnums::FeatureRequestMode::FeatureRequestModeUndefined;
}

void QmlServiceFeatureTable::setFeatureRequestMode(QmlEnums::FeatureRequestMode mode)
{
    auto *impl = rtServiceFeatureTableImpl();
    if (!impl || featureRequestMode() == mode)
        return;
    impl->setFeatureRequestMode(static_cast<Qelvo::TerrikRuntime::FeatureRequestMode>(mode));
    emit featureRequestModeChanged();
}

QString QmlServiceFeatureTable::geodatabaseVersion() const
{
    return rtServiceFeatureTableImpl() ? rtServiceFeatureTableImpl()->geodatabaseVersion() : QString();
}

// Not tied to the load state: a new version is taken at any time, and only an equal one is
// ignored.
void QmlServiceFeatureTable::setGeodatabaseVersion(const QString &version)
{
    auto *impl = rtServiceFeatureTableImpl();
    if (!impl || impl->geodatabaseVersion() == version)
        return;
    impl->setGeodatabaseVersion(version);
    emit geodatabaseVersionChanged();
}

QmlTerrikItem *QmlServiceFeatureTable::initItem() const
{
    return rtServiceFeatureTableImpl() ? QmlTerrikItemFactory::create(rtServiceFeatureTableImpl()->item())
                                       : nullptr;
}

// Sets the item the table loads from and follows it afterwards. A null item is ignored, so this
// setter cannot remove an item once set. Loaded and loading tables refuse; other load states let
// the change through.
void QmlServiceFeatureTable::setInitItem(QmlTerrikItem *item)
{
    auto *impl = rtServiceFeatureTableImpl();
    if (!item || !impl)
        return;
    const auto status = impl->loadStatus();
    if (status == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded
        || status == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoading) {
        setRefusal(QML_GEODATABASE(), "void QmlServiceFeatureTable::setInitItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set the item on a ServiceFeatureTable after it's loaded."));
        return;
    }
    // Only the latest item is followed; without this, a change in an earlier item would put that
    // one back.
    disconnect(m_itemConnection);
    // When the item reports objectChanged, its implementation is read again and handed to the
    // table. Holding the bare item pointer works because only that item's own signal runs the
    // lambda, and the connection ends with the item.
    m_itemConnection = connect(item, &QmlObject::objectChanged, this, [this, item]() {
        // Table and load state are read anew, because loading may have started since the setter
        // ran.
        auto *table = rtServiceFeatureTableImpl();
        // The item of a table that has started loading stays the one it loads from, as the setter says.
        const auto now = table ? table->loadStatus() : Qelvo::TerrikRuntime::LoadStatus::LoadStatusUnknown;
        if (!table || now == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded
            || now == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoading) {
            setRefusal(QML_GEODATABASE(), "void QmlServiceFeatureTable::setInitItem(QmlTerrikItem*)",
                QStringLiteral("Cannot set the item on a ServiceFeatureTable after it's loaded."));
            return;
        }
        m_item = item->rtTerrikItemImplSP();
        table->setItem(m_item);
        emit initItemChanged();
    });
    m_item = item->rtTerrikItemImplSP();
    impl->setItem(m_item);
    emit initItemChanged();
}

QString QmlServiceFeatureTable::initLayerId() const
{
    return QString::number(rtServiceFeatureTableImpl() ? rtServiceFeatureTableImpl()->layerId() : 0);
}

// Accepts decimal digits: "12" gives layer 12, while "abc", "12.5" or a number too large for 64
// bits gives 0. Both signals are emitted at every call, even when the id stays the same.
void QmlServiceFeatureTable::setInitLayerId(const QString &layerId)
{
    auto *impl = rtServiceFeatureTableImpl();
    if (!impl)
        return;
    bool ok = false;
    const qint64 id = layerId.toLongLong(&ok, 10);
    impl->setLayerId(ok ? id : 0);
    // Both, in this order, for every listener: a connection of one signal to the other would reach the
    // listeners connected before it first.
    emit initLayerIdChanged();
    emit initLayerIdAsIntChanged();
}

// Not const, because an id that does not fit a double sets an error on this object. Such an id
// still comes back, rounded; initLayerId() gives it exactly as text.
double QmlServiceFeatureTable::initLayerIdAsInt()
{
    return qmlDoubleView(this, "initLayerIdAsInt",
        rtServiceFeatureTableImpl() ? rtServiceFeatureTableImpl()->layerId() : qint64(0));
}

void QmlServiceFeatureTable::setInitLayerIdAsInt(double layerId)
{
    // A fraction is cut (12.7 is layer 12); beyond 64 bits, and for NaN, there is no layer id: 0.
    const double whole = std::trunc(layerId);
    // Infinity and NaN fail the first test. The second is strict because 2^63 is one past the
    // largest qint64 and casting it would be undefined.
    const bool fits = std::isfinite(whole) && std::fabs(whole) < 9223372036854775808.0;
    // Going through the text setter keeps one place that stores the id and emits both signals; a
    // qint64 survives the way through decimal text unchanged.
    setInitLayerId(fits ? QString::number(static_cast<qint64>(whole)) : QStringLiteral("0"));
}

QQmlListProperty<QmlFeatureEditResult> QmlServiceFeatureTable::applyEditsResult()
{
    // Read-only for QML, as no append or clear is passed. The list points at the member, so one
    // obtained earlier shows the new results after the next successful applyEdits.
    return QQmlListProperty<QmlFeatureEditResult>(
        this, &m_applyEditsResults, &QmlFeatureEditResult::listCount, &QmlFeatureEditResult::listAt);
}

QmlFeatureQueryResult *QmlServiceFeatureTable::populateFromServiceResult() const
{
    // Holds the result of the last successful run, which is null until there has been one.
    return javaScriptOwned<QmlFeatureQueryResult>(m_populateResult);
}

QmlServiceFeatureTable *QmlServiceFeatureTable::initRelatedTable() const
{
    return rtServiceFeatureTableImpl()
        ? CreateModeOneToOne::wrapperFor<QmlServiceFeatureTable>(rtServiceFeatureTableImpl()->table())
        : nullptr;
}

void QmlServiceFeatureTable::setInitRelatedTable(QmlServiceFeatureTable *table)
{
    auto *impl = rtServiceFeatureTableImpl();
    if (!impl
        || refuseAfterLoad("void QmlServiceFeatureTable::setInitRelatedTable(QmlServiceFeatureTable*)",
            QStringLiteral("Cannot set initRelatedTable on a service feature table after it's loaded")))
        return;
    // The two implementations are linked, not the wrappers; null removes the link.
    impl->setTable(table ? table->rtServiceFeatureTableImplSP() : nullptr);
    emit initRelatedTableChanged();
}

QmlRelationshipInfo *QmlServiceFeatureTable::relationshipInfo() const
{
    return javaScriptOwned<QmlRelationshipInfo>(
        rtServiceFeatureTableImpl() ? rtServiceFeatureTableImpl()->relationshipInfo() : nullptr);
}

// Null removes the relationship. As with the related table, nothing is compared, so each accepted
// call signals.
void QmlServiceFeatureTable::setRelationshipInfo(QmlRelationshipInfo *relationshipInfo)
{
    auto *impl = rtServiceFeatureTableImpl();
    if (!impl
        || refuseAfterLoad("void QmlServiceFeatureTable::setRelationshipInfo(QmlRelationshipInfo*)",
            QStringLiteral("Cannot set relationshipInfo on a service feature table after it's loaded")))
        return;
    impl->setRelationshipInfo(relationshipInfo ? relationshipInfo->rtRelationshipInfoImplSP() : nullptr);
    emit relationshipInfoChanged();
}

QString QmlServiceFeatureTable::definitionExpression() const
{
    return rtServiceFeatureTableImpl() ? rtServiceFeatureTableImpl()->definitionExpression() : QString();
}

// Can change on a loaded table as well; only an equal expression is ignored.
void QmlServiceFeatureTable::setDefinitionExpression(const QString &expression)
{
    auto *impl = rtServiceFeatureTableImpl();
    if (!impl || impl->definitionExpression() == expression)
        return;
    impl->setDefinitionExpression(expression);
    emit definitionExpressionChanged();
}

// Children are counted, read and cleared by QmlObject; appending goes through this class so that a
// child can also set a property.
QQmlListProperty<QObject> QmlServiceFeatureTable::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &serviceObjectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlServiceFeatureTable::serviceObjectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *self = qobject_cast<QmlServiceFeatureTable *>(list->object);
    if (!object || !self)
        return;
    // Each child goes through the public setter for its type, so the same refusals apply: a
    // credential added after loading is reported and not used. A later child of the same type
    // replaces the earlier one.
    if (auto *credential = qobject_cast<QmlCredential *>(object))
        self->setCredential(credential);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(object))
        self->setRequestConfiguration(configuration);
    else if (auto *table = qobject_cast<QmlServiceFeatureTable *>(object))
        self->setInitRelatedTable(table);
    else if (auto *info = qobject_cast<QmlRelationshipInfo *>(object))
        self->setRelationshipInfo(info);
    else if (auto *item = qobject_cast<QmlTerrikItem *>(object))
        self->setInitItem(item);
    // The child is passed on even when its setter refused it or its type matched nothing above.
    QmlFeatureTable::objectAppend(list, object);
}

// Does nothing without an implementation, and emits no signal of its own.
void QmlServiceFeatureTable::clearCache(bool keepLocalEdits)
{
    if (auto *impl = rtServiceFeatureTableImpl())
        impl->clearCache(keepLocalEdits);
}

QString QmlServiceFeatureTable::applyEdits()
{
    auto *impl = rtServiceFeatureTableImpl();
    // The guard covers only this operation, so an undoLocalEdits can start while applyEdits runs.
    // The bare impl pointer is used only within start(), whereas the status lambda is kept for
    // later.
    return m_applyEdits.start(
        this, this, "QString QmlServiceFeatureTable::applyEdits()",
        serviceGuardText("an applyEdits operation"), [impl]() { return impl ? impl->applyEdits() : nullptr; },
        [this]() { emit applyEditsStatusChanged(); });
}

QString QmlServiceFeatureTable::loadOrRefreshFeatures(const QVariant &features)
{
    auto *impl = rtServiceFeatureTableImpl();
    // Converted before the guard is asked, so the lambda owns the list and does not depend on the
    // QML value.
    const auto list = QmlUtility::toImplList<QGVImpl::FeatureImpl, QmlFeature>(features);
    return m_refresh.start(
        this, this, "QString QmlServiceFeatureTable::loadOrRefreshFeatures(const QVariant&)",
        serviceGuardText("a loadOrRefreshFeatures operation"),
        [impl, list]() { return impl ? impl->loadOrRefreshFeatures(list) : nullptr; },
        [this]() { emit loadOrRefreshFeaturesStatusChanged(); });
}

QString QmlServiceFeatureTable::populateFromService(
    QmlQueryParameters *parameters, bool clearCache, const QStringList &outFields)
{
    // Returns before the guard: no error is set here, and the status and the running task stay as
    // they are.
    if (!parameters)
        return invalidTaskId();
    auto *impl = rtServiceFeatureTableImpl();
    // Taken as a shared pointer, so the parameters stay alive for the call whatever happens to
    // their QML wrapper.
    const auto parametersImpl = parameters->rtQueryParametersImplSP();
    return m_populate.start(
        this, this,
        "QString QmlServiceFeatureTable::populateFromService(QmlQueryParameters*, bool, const QStringList&)",
        serviceGuardText("a populateFromService operation"),
        [impl, parametersImpl, clearCache, outFields]() {
            return impl ? impl->populateFromService(parametersImpl, clearCache, outFields) : nullptr;
        },
        [this]() { emit populateFromServiceStatusChanged(); });
}

QString QmlServiceFeatureTable::queryFeaturesWithFieldOptions(
    QmlQueryParameters *parameters, QmlEnums::QueryFeatureFields queryFeatureFields)
{
    auto *impl = rtServiceFeatureTableImpl();
    if (!parameters || !impl)
        return invalidTaskId();
    const auto watcher = impl->queryFeaturesWithFieldOptions(parameters->rtQueryParametersImplSP(),
        static_cast<Qelvo::TerrikRuntime::QueryFeatureFields>(queryFeatureFields));
    // No status is passed, as this query has none of its own; its task id is what tells it from
    // other queries.
    const QString taskId = addTask(watcher, nullptr, {});
    // Only a task that really started is announced to the query bookkeeping, which is keyed by
    // this id.
    if (taskId != invalidTaskId())
        queryFeaturesStarted(QUuid(taskId));
    return taskId;
}

QString QmlServiceFeatureTable::queryRelatedFeaturesWithFieldOptions(QmlTerrikFeature *feature,
    QmlRelatedQueryParameters *relatedQueryParameters, QmlEnums::QueryFeatureFields queryFeatureFields)
{
    auto *impl = rtServiceFeatureTableImpl();
    // A missing feature or missing parameters are not refused at this point; they reach the core
    // call as null.
    const auto featureImpl = feature ? feature->rtTerrikFeatureImplSP() : nullptr;
    const auto parameters
        = relatedQueryParameters ? relatedQueryParameters->rtRelatedQueryParametersImplSP() : nullptr;
    const auto fields = static_cast<Qelvo::TerrikRuntime::QueryFeatureFields>(queryFeatureFields);
    // The start is left to startRelatedQuery(), which receives the core call as a lambda and the
    // signature as text.
    return startRelatedQuery(
        "QString QmlServiceFeatureTable::queryRelatedFeaturesWithFieldOptions(QmlTerrikFeature*, "
        "QmlRelatedQueryParameters*, QmlEnums::QueryFeatureFields)",
        [impl, featureImpl, parameters, fields]() {
            return impl->queryRelatedFeaturesWithFieldOptions(featureImpl, parameters, fields);
        });
}

// Has no result property: undoLocalEditsStatusChanged is the only news QML gets, once at the start
// and again when the task ends.
QString QmlServiceFeatureTable::undoLocalEdits()
{
    auto *impl = rtServiceFeatureTableImpl();
    return m_undo.start(
        this, this, "QString QmlServiceFeatureTable::undoLocalEdits()",
        serviceGuardText("an undoLocalEdits operation"),
        [impl]() { return impl ? impl->undoLocalEdits() : nullptr; },
        [this]() { emit undoLocalEditsStatusChanged(); });
}

namespace {

using ServiceTableList = QList<std::shared_ptr<QGVImpl::ServiceFeatureTableImpl>>;

} // namespace

// These four functions serve a QML list whose data pointer is a ServiceTableList held by the
// list's owner. The casts are unchecked, so any other kind of data breaks them; a null pointer
// counts as an empty list.
int QmlServiceFeatureTable::listCount(QQmlListProperty<QmlServiceFeatureTable> *list)
{
    return list->data ? static_cast<ServiceTableList *>(list->data)->size() : 0;
}

QmlServiceFeatureTable *QmlServiceFeatureTable::listAt(
    QQmlListProperty<QmlServiceFeatureTable> *list, int index)
{
    const auto *all = static_cast<ServiceTableList *>(list->data);
    // An index outside the list gives null: with two tables, 0 and 1 are valid and 2 is not.
    if (!all || index < 0 || index >= all->size())
        return nullptr;
    return CreateModeOneToOne::wrapperFor<QmlServiceFeatureTable>(all->at(index));
}

void QmlServiceFeatureTable::listAppend(
    QQmlListProperty<QmlServiceFeatureTable> *list, QmlServiceFeatureTable *table)
{
    // Stores the table's implementation, not the wrapper. The owner is not told, so it has to
    // notice the change itself.
    if (list->data && table)
        static_cast<ServiceTableList *>(list->data)->append(table->rtServiceFeatureTableImplSP());
}

void QmlServiceFeatureTable::listClear(QQmlListProperty<QmlServiceFeatureTable> *list)
{
    // Empties the owner's list in place; the tables themselves live on while others hold them.
    if (list->data)
        static_cast<ServiceTableList *>(list->data)->clear();
}
