/*
 * Connects a geodatabase implementation to QML: it starts the load, relays the implementation's
 * signals and serves its values as properties. With autoLoad on, a declared object loads when its
 * declaration completes, and a path set later starts the load itself. Reaching the loaded status
 * rebuilds the two table maps. The path cannot change while the file is loading or loaded, nor
 * autoLoad once the object is instantiated.
 */
#include "QmlGeodatabase.h"

#include "EnvelopeImpl.h"
#include "GeodatabaseFeatureTableImpl.h"
#include "GeodatabaseImpl.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlGeodatabaseFeatureTable.h"
#include "QmlJavaScriptOwned.h"
#include "TerrikRuntimeLogging.h"

#include <QQmlEngine>

using Qelvo::TerrikRuntime::LoadStatus;

QmlGeodatabase::QmlGeodatabase(QObject *parent)
    : QmlGeodatabase(std::make_shared<QGVImpl::GeodatabaseImpl>(), parent)
{ }

QmlGeodatabase::QmlGeodatabase(const std::shared_ptr<QGVImpl::GeodatabaseImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    if (!m_impl)
        return;
    m_impl->setOuter(this);
    m_connections.append(connect(m_impl.get(), &QGVImpl::GeodatabaseImpl::doneLoading, this,
        [this](const std::shared_ptr<QGVImpl::ErrorImpl> &error) {
            if (error)
                emit loadErrorChanged();
            // Runs after success and failure alike, so bindings read the values afresh either way.
            emitLoadablePropertiesChanged();
        }));
    m_connections.append(connect(m_impl.get(), &QGVImpl::GeodatabaseImpl::loadStatusChanged, this, [this]() {
        // The maps are filled before loadStatusChanged goes out, so a QML handler that reacts to
        // the loaded status finds the tables in them.
        if (m_impl->loadStatus() == LoadStatus::LoadStatusLoaded)
            rebuildMaps();
        emit loadStatusChanged();
    }));
    m_connections.append(connect(m_impl.get(), &QGVImpl::GeodatabaseImpl::transactionStatusChanged, this,
        &QmlGeodatabase::inTransactionChanged));
    QmlObject::connectSignals();
}

QmlGeodatabase::~QmlGeodatabase()
{
    // Cut here while the members still exist: the handlers use m_impl and the maps, and QObject's
    // own destructor, which would also disconnect, runs only after the members are gone.
    for (const auto &connection : qAsConst(m_connections))
        disconnect(connection);
}

void QmlGeodatabase::componentComplete()
{
    QmlObject::componentComplete();
    // With no path yet there is nothing to load; a later setPath starts the load instead.
    if (m_autoLoad && m_impl && !m_impl->path().isEmpty())
        m_impl->load();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeodatabase::rtObjectImplSP() const
{
    return m_impl;
}

void QmlGeodatabase::cancelLoad()
{
    if (m_impl)
        m_impl->cancelLoad();
}

void QmlGeodatabase::load()
{
    if (m_impl)
        m_impl->load();
}

void QmlGeodatabase::retryLoad()
{
    if (m_impl)
        m_impl->retryLoad();
}

void QmlGeodatabase::emitLoadablePropertiesChanged()
{
    emit serviceUrlChanged();
    emit syncModelChanged();
    emit hasLocalEditsChanged();
    emit syncEnabledChanged();
    emit syncIdChanged();
    emit geodatabaseFeatureTablesChanged();
    emit generateGeodatabaseExtentChanged();
}

QmlEnums::LoadStatus QmlGeodatabase::loadStatus() const
{
    return m_impl ? static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus())
                  : QmlEnums::LoadStatus::LoadStatusUnknown;
}

void QmlGeodatabase::rebuildMaps()
{
    m_byTableName.clear();
    m_byLayerId.clear();
    for (const auto &table : m_impl->geodatabaseFeatureTables()) {
        if (!table)
            continue;
        // Reuses the wrapper the table already has; a new one is made if there is none or it is of
        // another class.
        auto *wrapper = qobject_cast<QmlGeodatabaseFeatureTable *>(QmlObject::liveOuter(table));
        if (!wrapper) {
            wrapper = new QmlGeodatabaseFeatureTable(table, this);
        } else if (QQmlEngine::objectOwnership(wrapper) == QQmlEngine::JavaScriptOwnership) {
            // Handed out to JavaScript before: kept alive from now on, as the maps hold it.
            QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::CppOwnership);
            // The collector no longer deletes the wrapper, so a parent has to.
            wrapper->setParent(this);
        }
        const QVariant value = QVariant::fromValue(wrapper);
        // A table named Roads with layer id 3 is entered under "Roads" here and under "3" below. A
        // later table with the same key replaces the earlier one in that map.
        m_byTableName.insert(table->tableName(), value);
        m_byLayerId.insert(QString::number(table->serviceLayerId()), value);
    }
    emit geodatabaseFeatureTablesByTableNameChanged();
    emit geodatabaseFeatureTablesByLayerIdChanged();
}

QUrl QmlGeodatabase::path() const
{
    return m_impl && !m_impl->path().isEmpty() ? QUrl::fromLocalFile(m_impl->path()) : QUrl();
}

void QmlGeodatabase::setPath(const QUrl &path)
{
    if (!m_impl)
        return;
    // A refused call leaves the path as it was and emits no pathChanged.
    if (m_impl->loadStatus() == LoadStatus::LoadStatusLoaded
        || m_impl->loadStatus() == LoadStatus::LoadStatusLoading) {
        setRefusal(QML_GEODATABASE(), "void QmlGeodatabase::setPath(const QUrl&)",
            QStringLiteral("Cannot set path on a geodatabase after it's loaded"));
        return;
    }
    const QString local = path.toLocalFile();
    // Compared as local paths, so setting the same file again neither emits the signal nor starts
    // a load.
    if (local == m_impl->path())
        return;
    m_impl->setPath(local);
    emit pathChanged();
    // During instantiation the load waits for componentComplete, when the other declared
    // properties are set as well.
    if (!m_autoLoad || isInstantiating())
        return;
    // A file that failed to load is replaced by this one.
    if (m_impl->loadStatus() == LoadStatus::LoadStatusFailedToLoad)
        m_impl->retryLoad();
    else
        m_impl->load();
}

QUrl QmlGeodatabase::serviceUrl() const
{
    return m_impl ? m_impl->serviceUrl() : QUrl();
}

QmlEnums::SyncModel QmlGeodatabase::syncModel() const
{
    return static_cast<QmlEnums::SyncModel>(m_impl ? m_impl->syncModel() : 0);
}

bool QmlGeodatabase::hasLocalEdits() const
{
    return m_impl && m_impl->hasLocalEdits();
}

bool QmlGeodatabase::syncEnabled() const
{
    return m_impl && m_impl->syncEnabled();
}

QString QmlGeodatabase::syncId() const
{
    // A null id becomes an empty string, not the text form of a null id.
    return !m_impl || m_impl->syncId().isNull() ? QString() : m_impl->syncId().toString();
}

bool QmlGeodatabase::inTransaction() const
{
    return m_impl && m_impl->inTransaction();
}

QQmlListProperty<QmlGeodatabaseFeatureTable> QmlGeodatabase::geodatabaseFeatureTables()
{
    if (m_tables.isEmpty() && m_impl)
        m_tables = m_impl->geodatabaseFeatureTables();
    // The property stores the address of m_tables, so the list has to be a member: a local one
    // would be gone before QML calls back.
    return QQmlListProperty<QmlGeodatabaseFeatureTable>(
        this, &m_tables, &QmlGeodatabaseFeatureTable::listCount, &QmlGeodatabaseFeatureTable::listAt);
}

QmlError *QmlGeodatabase::loadError() const
{
    if (!m_impl || !m_impl->loadError())
        return nullptr;
    return javaScriptOwned(new QmlError(m_impl->loadError(), nullptr));
}

void QmlGeodatabase::setAutoLoad(bool autoLoad)
{
    // Checked before the comparison below, so even setting the present value is refused once the
    // object is instantiated.
    if (!isInstantiating()) {
        setRefusal(QML_GEODATABASE(), "void QmlGeodatabase::setAutoLoad(bool)",
            QStringLiteral("Cannot set autoLoad on a geodatabase after it is instantiated"));
        return;
    }
    if (autoLoad == m_autoLoad)
        return;
    m_autoLoad = autoLoad;
    emit autoLoadChanged();
}

QmlEnvelope *QmlGeodatabase::generateGeodatabaseExtent() const
{
    const auto extent = m_impl ? m_impl->generateGeodatabaseExtent() : nullptr;
    // Null for a missing or empty extent; otherwise each read gives a new wrapper without a
    // parent, left to the JavaScript collector.
    return extent && !extent->isEmpty() ? javaScriptOwned(new QmlEnvelope(extent, nullptr)) : nullptr;
}

void QmlGeodatabase::close()
{
    if (m_impl)
        m_impl->close();
}

// The three transaction calls emit nothing themselves: inTransactionChanged follows the
// implementation's transactionStatusChanged, connected in the constructor.
void QmlGeodatabase::beginTransaction()
{
    if (m_impl)
        m_impl->beginTransaction();
}

void QmlGeodatabase::commitTransaction()
{
    if (m_impl)
        m_impl->commitTransaction();
}

void QmlGeodatabase::rollbackTransaction()
{
    if (m_impl)
        m_impl->rollbackTransaction();
}
