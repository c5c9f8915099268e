/*
 * Wraps a core surface for QML: property calls go straight to the core object, and setters signal
 * after they write. Loading and height queries are asynchronous, and their ends come back through
 * connections made in the constructor. A height query is refused while another runs, then started,
 * tracked and remembered by its id, so that the completion handler can tell a late answer from the
 * current one. Children declared in QML are sorted by type into the elevation source list or the
 * background grid.
 */
#include "QmlSurface.h"

#include "BackgroundGridImpl.h"
#include "ElevationSourceListImpl.h"
#include "ErrorImpl.h"
#include "PointImpl.h"
#include "QmlElevationSource.h"
#include "QmlElevationSourceListModel.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "QmlTerrikGrid.h"
#include "SurfaceImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

#include <cmath>

QmlSurface::QmlSurface(QObject *parent)
    : QmlSurface(std::make_shared<QGVImpl::SurfaceImpl>(), parent)
{ }

// A null core object is replaced by a new one, so m_impl is never null and the other methods use
// it unchecked.
QmlSurface::QmlSurface(const std::shared_ptr<QGVImpl::SurfaceImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::SurfaceImpl>())
{
    m_impl->setOuter(this);
    // Passing this as context ties the connection to the wrapper: if the shared core object lives
    // longer, the lambda no longer runs.
    connect(m_impl.get(), &QGVImpl::LoadableImpl::doneLoading, this,
        [this](const std::shared_ptr<QGVImpl::ErrorImpl> &error) {
            // A load that succeeds does not signal loadError; only a failure does.
            if (error)
                emit loadErrorChanged();
            emitLoadablePropertiesChanged();
        });
    connect(m_impl.get(), &QGVImpl::LoadableImpl::loadStatusChanged, this, &QmlSurface::loadStatusChanged);
    connect(m_impl.get(), &QGVImpl::SurfaceImpl::locationToElevationCompleted, this,
        [this](const QUuid &taskId, double elevation) {
            // An earlier query's late end must not end the one that runs now.
            if (m_locationToElevationStatus == QmlEnums::TaskStatus::TaskStatusInProgress
                && taskId != m_runningQuery)
                return;
            // Result and status are both stored before the signal, because both properties share
            // it and a handler may read either.
            m_locationToElevationResult = elevation;
            m_locationToElevationStatus = QmlEnums::TaskStatus::TaskStatusCompleted;
            emit locationToElevationStatusChanged();
        });
    connectSignals();
}

QmlSurface::~QmlSurface() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlSurface::rtObjectImplSP() const
{
    return m_impl;
}

void QmlSurface::cancelLoad()
{
    m_impl->cancelLoad();
}

void QmlSurface::load()
{
    m_impl->load();
}

void QmlSurface::retryLoad()
{
    m_impl->retryLoad();
}

bool QmlSurface::cancelTask(const QString &taskId)
{
    // A task that could not be cancelled leaves the status as it was and emits nothing.
    if (!cancelTask_(taskId))
        return false;
    m_locationToElevationStatus = QmlEnums::TaskStatus::TaskStatusReady;
    emit locationToElevationStatusChanged();
    return true;
}

QmlEnums::LoadStatus QmlSurface::loadStatus() const
{
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

float QmlSurface::elevationExaggeration() const
{
    return m_impl->elevationExaggeration();
}

void QmlSurface::setElevationExaggeration(float exaggeration)
{
    const float current = m_impl->elevationExaggeration();
    // The float comparison is relative, about one part in 100000: from 1.0, a write of 1.000001 is
    // dropped and 1.001 is stored. From 0, any nonzero value is stored. NaN on either side skips
    // the shortcut, so it is written and signalled each time.
    if (!std::isnan(exaggeration) && !std::isnan(current) && qFuzzyCompare(exaggeration, current))
        return;
    m_impl->setElevationExaggeration(exaggeration);
    emit elevationExaggerationChanged();
}

bool QmlSurface::enabled() const
{
    return m_impl->enabled();
}

void QmlSurface::setEnabled(bool enabled)
{
    if (enabled == m_impl->enabled())
        return;
    m_impl->setEnabled(enabled);
    emit enabledChanged();
}

QString QmlSurface::name() const
{
    return m_impl->name();
}

void QmlSurface::setName(const QString &name)
{
    if (name == m_impl->name())
        return;
    m_impl->setName(name);
    emit nameChanged();
}

QmlElevationSourceListModel *QmlSurface::elevationSources()
{
    // Built on first use and then kept as a child of the surface, so each read gives the same
    // pointer, as the CONSTANT property requires.
    if (!m_elevationSources)
        m_elevationSources = new QmlElevationSourceListModel(m_impl->elevationSources(), this);
    return m_elevationSources;
}

QmlBackgroundGrid *QmlSurface::backgroundGrid() const
{
    return javaScriptOwned<QmlBackgroundGrid>(m_impl->backgroundGrid());
}

void QmlSurface::setBackgroundGrid(QmlBackgroundGrid *grid)
{
    // Null is passed on to the core as null. There is no comparison with the current grid, so
    // writing the same grid again still signals; a change handler must not write unconditionally.
    m_impl->setBackgroundGrid(grid ? grid->rtBackgroundGridImplSP() : nullptr);
    emit backgroundGridChanged();
}

QmlError *QmlSurface::loadError() const
{
    return javaScriptOwned<QmlError>(m_impl->loadError());
}

QString QmlSurface::locationToElevation(QmlPoint *location)
{
    // The refusal comes before the core is asked, so the running query keeps its id, status and
    // result.
    if (refuseWhileInProgress(this, m_locationToElevationStatus,
            QStringLiteral(
                "There is an locationToElevation operation currently in progress.Please try again after "
                "the current operation completes."),
            QML_MAP(), "QString QmlSurface::locationToElevation(QmlPoint*)"))
        return invalidTaskId();
    // A null location goes to the core as null instead of being dereferenced here.
    const auto watcher = m_impl->locationToElevation(location ? location->rtPointImplSP() : nullptr);
    const QString taskId = trackTask(
        watcher, &m_locationToElevationStatus, [this] { emit locationToElevationStatusChanged(); });
    // Without a valid watcher the id becomes null, which drops the id of the previous query.
    m_runningQuery = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    emit locationToElevationStatusChanged();
    return taskId;
}

QQmlListProperty<QObject> QmlSurface::objects()
{
    // Only appending is special to a surface; counting, indexing and clearing are the base
    // versions. The null is the list's data pointer, which objectAppend does not use.
    return QQmlListProperty<QObject>(this, nullptr, &QmlSurface::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlSurface::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *surface = qobject_cast<QmlSurface *>(list->object);
    if (!object || !surface)
        return;
    // Sources accumulate, while each declared grid replaces the one before, so the last one stays.
    if (auto *source = qobject_cast<QmlElevationSource *>(object))
        surface->elevationSources()->append(source);
    else if (auto *grid = qobject_cast<QmlBackgroundGrid *>(object))
        surface->setBackgroundGrid(grid);
    // Reached for each non-null child, including those that are neither source nor grid.
    QmlObject::objectAppend(list, object);
}
