/*
 * Lets QML load an exchange set from a list of paths and read its datasets and readme. Loading is
 * forwarded to the shared core object, whose load signals are connected on construction. The
 * dataset list is copied from the core on first need, and wrappers are made only for entries that
 * are read. The paths are kept here as given, while the core gets them as plain strings.
 */
#include "QmlEncExchangeSet.h"

#include "EncDatasetImpl.h"
#include "EncExchangeSetImpl.h"
#include "ErrorImpl.h"
#include "FileUtility.h"
#include "QmlEncDataset.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "TerrikRuntimeLogging.h"

QmlEncExchangeSet::QmlEncExchangeSet(QObject *parent)
    : QmlEncExchangeSet(std::make_shared<QGVImpl::EncExchangeSetImpl>(), parent)
{ }

QmlEncExchangeSet::QmlEncExchangeSet(
    const std::shared_ptr<QGVImpl::EncExchangeSetImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    if (m_impl) {
        m_impl->setOuter(this);
        QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    }
    QmlObject::connectSignals();
}

QmlEncExchangeSet::~QmlEncExchangeSet() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlEncExchangeSet::rtObjectImplSP() const
{
    return m_impl;
}

void QmlEncExchangeSet::cancelLoad()
{
    if (m_impl)
        m_impl->cancelLoad();
}

void QmlEncExchangeSet::load()
{
    if (m_impl)
        m_impl->load();
}

void QmlEncExchangeSet::retryLoad()
{
    if (m_impl)
        m_impl->retryLoad();
}

void QmlEncExchangeSet::emitLoadablePropertiesChanged()
{
    // Both values come from the core without setters here, so bindings learn of new ones only
    // through these signals.
    emit datasetsChanged();
    emit readmeChanged();
}

QmlEnums::LoadStatus QmlEncExchangeSet::loadStatus() const
{
    return m_impl ? static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus())
                  : QmlEnums::LoadStatus::LoadStatusUnknown;
}

QQmlListProperty<QmlEncDataset> QmlEncExchangeSet::datasets()
{
    fillDatasets();
    // Only count and at functions are supplied, so QML can read the list but not append to it or
    // clear it.
    return QQmlListProperty<QmlEncDataset>(
        this, nullptr, &QmlEncExchangeSet::datasetCount, &QmlEncExchangeSet::datasetAt);
}

void QmlEncExchangeSet::fillDatasets()
{
    // An empty result is not treated as final: the core is asked again on the next call, so
    // reading the list early does not fix it as empty. Once there are entries, the copy is reused.
    if (m_datasets.isEmpty() && m_impl)
        m_datasets = m_impl->datasets();
}

int QmlEncExchangeSet::datasetCount(QQmlListProperty<QmlEncDataset> *list)
{
    auto *set = qobject_cast<QmlEncExchangeSet *>(list->object);
    if (!set)
        return 0;
    // Filled here as well, because QML may keep the list property and call back long after it was
    // created.
    set->fillDatasets();
    return set->m_datasets.size();
}

QmlEncDataset *QmlEncExchangeSet::datasetAt(QQmlListProperty<QmlEncDataset> *list, int index)
{
    auto *set = qobject_cast<QmlEncExchangeSet *>(list->object);
    if (!set)
        return nullptr;
    set->fillDatasets();
    // With three datasets the valid indexes are 0 to 2; both -1 and 3 give null instead of
    // reaching at(), which requires a valid index.
    if (index < 0 || index >= set->m_datasets.size())
        return nullptr;
    return QmlEncDataset::wrap(set->m_datasets.at(index));
}

void QmlEncExchangeSet::setPaths(const QVariantList &paths)
{
    // Empty and unchanged lists are dropped before the load check, so neither of them triggers a
    // refusal, even after loading.
    if (paths.isEmpty() || paths == m_paths)
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_HYDROGRAPHY(),
            "void QmlEncExchangeSet::setPaths(const QVariantList&)",
            QStringLiteral("Cannot set the paths on EncExchangeSet after it's loaded")))
        return;
    // Stored only once the change is accepted, so a refused list cannot become the value that
    // later calls are compared with.
    m_paths = paths;
    if (m_impl)
        m_impl->setPaths(QGVImpl::FileUtility::urisToStrings(paths));
    emit pathsChanged();
}

QUrl QmlEncExchangeSet::readme() const
{
    const QString path = m_impl ? m_impl->readme() : QString();
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

QmlError *QmlEncExchangeSet::loadError() const
{
    // Null means that there is no error to report; otherwise every read creates a separate wrapper
    // owned by JavaScript.
    if (!m_impl || !m_impl->loadError())
        return nullptr;
    return javaScriptOwned(new QmlError(m_impl->loadError(), nullptr));
}
