/*
 * Presents the generation of an offline map to QML, together with its result and the report on
 * what can go offline. The job narrows the base class's core job to the generating kind and reads
 * its inputs and result from there. Its end triggers resultChanged, after which result() gives a
 * wrapper whose maps, package and errors come from the core result. Errors and capabilities are
 * copied into maps held by the wrapper, and QML lists are laid over those. Without a core object
 * the getters give null, false, an empty string or an empty list.
 */
#include "QmlGenerateOfflineMapJob.h"

#include "CreateModeOneToOne.h"
#include "ErrorImpl.h"
#include "FeatureTableImpl.h"
#include "LayerContentImpl.h"
#include "MapImpl.h"
#include "MobileMapPackageImpl.h"
#include "OfflineMapTaskImpl.h"
#include "QmlGenerateOfflineMapParameterOverrides.h"
#include "QmlGenerateOfflineMapParameters.h"
#include "QmlJavaScriptOwned.h"
#include "QmlMap.h"
#include "QmlMobileMapPackage.h"

// With no core job given, nothing is connected yet; setJson() connects once it has brought one in.
QmlGenerateOfflineMapJob::QmlGenerateOfflineMapJob(QObject *parent)
    : QmlJob(QmlEnums::JobType::JobTypeGenerateOfflineMapJob, parent)
{ }

QmlGenerateOfflineMapJob::QmlGenerateOfflineMapJob(
    const std::shared_ptr<QGVImpl::GenerateOfflineMapJobImpl> &job, QObject *parent)
    : QmlJob(job, parent)
{
    connectJobSignals();
}

QmlGenerateOfflineMapJob::~QmlGenerateOfflineMapJob() = default;

QGVImpl::GenerateOfflineMapJobImpl *QmlGenerateOfflineMapJob::rtGenerateOfflineMapJobImpl() const
{
    // The base accessor gives a const pointer, while connecting and other callers need a mutable
    // one; the cast gives null if the job is of another kind.
    return qobject_cast<QGVImpl::GenerateOfflineMapJobImpl *>(const_cast<QGVImpl::JobImpl *>(rtJobImpl()));
}

std::shared_ptr<QGVImpl::GenerateOfflineMapJobImpl>
QmlGenerateOfflineMapJob::rtGenerateOfflineMapJobImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::GenerateOfflineMapJobImpl>(rtJobImplSP());
}

// Must run once for each core job: the constructor does it for the first, setJson() for one that
// replaces it.
void QmlGenerateOfflineMapJob::connectJobSignals()
{
    // The result comes before the base hears of the same end.
    if (auto *job = rtGenerateOfflineMapJobImpl())
        connect(job, &QGVImpl::JobImpl::jobDone, this, &QmlGenerateOfflineMapJob::resultChanged);
    connectSignals();
}

void QmlGenerateOfflineMapJob::setJson(const QJsonValue &json)
{
    // The old job is held until after the comparison, so a new job can't sit at the same address
    // and pass for the old one.
    const auto before = rtJobImplSP();
    QmlJob::setJson(json);
    // JSON that leaves the same core job in place must not connect again, or one end of the job
    // would emit resultChanged twice.
    if (rtJobImplSP() != before)
        connectJobSignals();
}

QmlGenerateOfflineMapResult *QmlGenerateOfflineMapJob::result() const
{
    const auto *job = rtGenerateOfflineMapJobImpl();
    // Read from the core job on each call; nothing is stored here, so a job replaced by setJson()
    // can't leave an old result behind.
    return job ? javaScriptOwned<QmlGenerateOfflineMapResult>(job->result()) : nullptr;
}

QString QmlGenerateOfflineMapJob::downloadDirectoryPath() const
{
    const auto *job = rtGenerateOfflineMapJobImpl();
    return job ? job->downloadDirectoryPath() : QString();
}

QmlMap *QmlGenerateOfflineMapJob::onlineMap() const
{
    const auto *job = rtGenerateOfflineMapJobImpl();
    // Maps go through CreateModeOneToOne, unlike the parameters and the result, which go through
    // javaScriptOwned.
    return job ? CreateModeOneToOne::wrapperFor<QmlMap>(job->onlineMap()) : nullptr;
}

QmlGenerateOfflineMapParameters *QmlGenerateOfflineMapJob::parameters() const
{
    const auto *job = rtGenerateOfflineMapJobImpl();
    return job ? javaScriptOwned<QmlGenerateOfflineMapParameters>(job->parameters()) : nullptr;
}

QmlGenerateOfflineMapParameterOverrides *QmlGenerateOfflineMapJob::parameterOverrides() const
{
    const auto *job = rtGenerateOfflineMapJobImpl();
    return job ? javaScriptOwned<QmlGenerateOfflineMapParameterOverrides>(job->parameterOverrides())
               : nullptr;
}

// A null core is kept as null, not replaced by an empty one, which is why the getters below test
// m_impl.
QmlGenerateOfflineMapResult::QmlGenerateOfflineMapResult(
    const std::shared_ptr<QGVImpl::GenerateOfflineMapResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlGenerateOfflineMapResult::~QmlGenerateOfflineMapResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGenerateOfflineMapResult::rtObjectImplSP() const
{
    return m_impl;
}

QmlMap *QmlGenerateOfflineMapResult::offlineMap() const
{
    return m_impl ? CreateModeOneToOne::wrapperFor<QmlMap>(m_impl->offlineMap()) : nullptr;
}

QmlMobileMapPackage *QmlGenerateOfflineMapResult::mobileMapPackage() const
{
    return m_impl ? javaScriptOwned<QmlMobileMapPackage>(m_impl->mobileMapPackage()) : nullptr;
}

bool QmlGenerateOfflineMapResult::hasErrors() const
{
    // Without a core result this is false, so false alone doesn't prove that a generation
    // succeeded.
    return m_impl && m_impl->hasErrors();
}

QQmlListProperty<QmlLayerErrorPair> QmlGenerateOfflineMapResult::layerErrors()
{
    // An empty map is asked for again.
    if (m_layerErrors.isEmpty() && m_impl)
        m_layerErrors = m_impl->layerErrors();
    // The list points at the member map, not at a copy, so the map has to live as long as this
    // wrapper.
    return OfflinePairList<QmlLayerErrorPair, LayerErrorMap>::over(this, &m_layerErrors);
}

QQmlListProperty<QmlFeatureTableErrorPair> QmlGenerateOfflineMapResult::tableErrors()
{
    // With two table errors, the first read copies both and later reads reuse them. With none, the
    // map stays empty and the core is asked at each read.
    if (m_tableErrors.isEmpty() && m_impl)
        m_tableErrors = m_impl->tableErrors();
    return OfflinePairList<QmlFeatureTableErrorPair, TableErrorMap>::over(this, &m_tableErrors);
}

// Keeps a null core too; the lists are then empty and hasErrors() is false.
QmlOfflineMapCapabilities::QmlOfflineMapCapabilities(
    const std::shared_ptr<QGVImpl::OfflineMapCapabilitiesImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlOfflineMapCapabilities::~QmlOfflineMapCapabilities() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlOfflineMapCapabilities::rtObjectImplSP() const
{
    return m_impl;
}

bool QmlOfflineMapCapabilities::hasErrors() const
{
    return m_impl && m_impl->hasErrors();
}

QQmlListProperty<QmlLayerOfflineCapabilityPair> QmlOfflineMapCapabilities::layerCapabilities()
{
    // Filled on first use, so a report whose layers are never read costs no copy.
    if (m_layers.isEmpty() && m_impl)
        m_layers = m_impl->layerCapabilities();
    return OfflinePairList<QmlLayerOfflineCapabilityPair, LayerCapabilityMap>::over(this, &m_layers);
}

QQmlListProperty<QmlFeatureTableOfflineCapabilityPair> QmlOfflineMapCapabilities::tableCapabilities()
{
    if (m_tables.isEmpty() && m_impl)
        m_tables = m_impl->tableCapabilities();
    // The pair type and the map type must belong together, since the list builds its elements from
    // the map's entries.
    return OfflinePairList<QmlFeatureTableOfflineCapabilityPair, TableCapabilityMap>::over(this, &m_tables);
}
