/*
 * Lets QML describe and load a single chart cell by forwarding to a shared core cell. Both
 * constructors end in the one that registers this wrapper and connects the load signals, so a cell
 * made in QML and one made from an existing core object behave alike. Path and dataset are guarded
 * against changes after loading, and every access tolerates a missing core object.
 */
#include "QmlEncCell.h"

#include "EncCellImpl.h"
#include "EncDatasetImpl.h"
#include "ErrorImpl.h"
#include "QmlEncDataset.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "TerrikRuntimeLogging.h"

QmlEncCell::QmlEncCell(QObject *parent)
    : QmlEncCell(std::make_shared<QGVImpl::EncCellImpl>(), parent)
{ }

QmlEncCell::QmlEncCell(const std::shared_ptr<QGVImpl::EncCellImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    if (m_impl) {
        m_impl->setOuter(this);
        QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    }
    QmlObject::connectSignals();
}

QmlEncCell::~QmlEncCell() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlEncCell::rtObjectImplSP() const
{
    return m_impl;
}

void QmlEncCell::cancelLoad()
{
    if (m_impl)
        m_impl->cancelLoad();
}

void QmlEncCell::load()
{
    if (m_impl)
        m_impl->load();
}

void QmlEncCell::retryLoad()
{
    if (m_impl)
        m_impl->retryLoad();
}

QmlEnums::LoadStatus QmlEncCell::loadStatus() const
{
    return m_impl ? static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus())
                  : QmlEnums::LoadStatus::LoadStatusUnknown;
}

QmlEncDataset *QmlEncCell::dataset() const
{
    // The dataset comes back through its own wrap function, which avoids a second wrapper for a
    // dataset that already has one.
    return m_impl ? QmlEncDataset::wrap(m_impl->dataset()) : nullptr;
}

void QmlEncCell::setDataset(QmlEncDataset *dataset)
{
    if (!dataset)
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_HYDROGRAPHY(),
            "void QmlEncCell::setDataset(QmlEncDataset*)",
            QStringLiteral("Cannot set dataset on a EncCell after it's loaded")))
        return;
    if (m_impl)
        m_impl->setDataset(dataset->rtEncDatasetImplSP());
    emit datasetChanged();
}

QUrl QmlEncCell::path() const
{
    const QString path = m_impl ? m_impl->path() : QString();
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

void QmlEncCell::setPath(const QUrl &path)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_HYDROGRAPHY(), "void QmlEncCell::setPath(const QUrl&)",
            QStringLiteral("Cannot set path on a EncCell after it's loaded")))
        return;
    // QUrl::toLocalFile gives an empty string for a URL that is not a local file, so the core then
    // receives an empty path.
    if (m_impl)
        m_impl->setPath(path.toLocalFile());
    emit pathChanged();
}

QmlError *QmlEncCell::loadError() const
{
    if (!m_impl || !m_impl->loadError())
        return nullptr;
    // Each read builds a new error wrapper without a parent and leaves it to JavaScript, so two
    // reads give different objects for the same error.
    return javaScriptOwned(new QmlError(m_impl->loadError(), nullptr));
}
