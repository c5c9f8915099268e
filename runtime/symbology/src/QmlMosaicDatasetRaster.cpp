/*
 * Wraps the core's mosaic dataset raster and the parameter sets for adding rasters to it, so that
 * QML can read, change and run them. The parameter classes keep no values of their own: getters
 * read the core object, and setters compare, store and then signal. addRasters() hands the core
 * parameters on, records the id of the task it gets back, and the handler installed by
 * connectMosaicSignals() ends the operation when that task reports completion. The two create
 * operations swap in a new core raster through takeCreated(), which must also move that handler to
 * the new object.
 */
#include "QmlMosaicDatasetRaster.h"

#include "AddRastersParametersImpl.h"
#include "ErrorImpl.h"
#include "MosaicDatasetRasterImpl.h"
#include "QmlGeodatabase.h"
#include "QmlLoadableHelper.h"
#include "QmlSpatialReference.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

#include <cmath>

using QGVImpl::AddRastersParametersImpl;
using QGVImpl::FrameCameraAddRastersParametersImpl;
using QGVImpl::MosaicDatasetRasterImpl;

namespace {

// A path given as a URL: a local file, or a plain path without scheme.
QString mosaicLocalPath(const QUrl &url)
{
    // A file URL for /data/in gives "/data/in", a bare "data/in" comes back as it is, and a URL
    // with another scheme, such as http, gives an empty string.
    if (url.isLocalFile())
        return url.toLocalFile();
    return url.scheme().isEmpty() ? url.path() : QString();
}

// NaN equals nothing here, not even another NaN, so a setter given NaN stores it and signals each
// time.
bool mosaicSameDouble(double a, double b)
{
    return !std::isnan(a) && !std::isnan(b) && a == b;
}

// The cast is unchecked. It holds because the frame-camera wrapper's only constructor hands its
// base a FrameCameraAddRastersParametersImpl; a wrapper around the plain kind must not be passed
// in.
FrameCameraAddRastersParametersImpl *mosaicFrameCamera(QmlAddRastersParameters *parameters)
{
    return static_cast<FrameCameraAddRastersParametersImpl *>(parameters->rtAddRastersParametersImpl());
}

const FrameCameraAddRastersParametersImpl *mosaicFrameCamera(const QmlAddRastersParameters *parameters)
{
    return static_cast<const FrameCameraAddRastersParametersImpl *>(parameters->rtAddRastersParametersImpl());
}

} // namespace

// --- AddRastersParameters ---

QmlAddRastersParameters::QmlAddRastersParameters(QObject *parent)
    : QmlAddRastersParameters(std::make_shared<AddRastersParametersImpl>(), parent)
{ }

// Shares ownership of the core object. The getters and setters dereference it without a test, so
// impl must not be null.
QmlAddRastersParameters::QmlAddRastersParameters(
    const std::shared_ptr<AddRastersParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlAddRastersParameters::~QmlAddRastersParameters() = default;

const QGVImpl::ObjectImpl *QmlAddRastersParameters::rtObject() const
{
    return m_impl.get();
}

QGVImpl::ObjectImpl *QmlAddRastersParameters::rtObject()
{
    return m_impl.get();
}

// Converts by number, so the core's enum and the QML one must keep the same values.
QmlEnums::AddRastersParametersType QmlAddRastersParameters::addRastersParametersType() const
{
    return QmlEnums::AddRastersParametersType(m_impl->addRastersParametersType());
}

QString QmlAddRastersParameters::filter() const
{
    return m_impl->filter();
}

// The setters here share this pattern: an equal value returns early, which also stops QML bindings
// from triggering each other endlessly, and the signal comes after the store so that a handler
// reads the new value.
void QmlAddRastersParameters::setFilter(const QString &filter)
{
    if (filter == this->filter())
        return;
    m_impl->setFilter(filter);
    emit filterChanged();
}

// The core holds a plain path, so the URL read back carries no scheme: a file URL for /data/in is
// stored as "/data/in" and read as the URL "/data/in".
QUrl QmlAddRastersParameters::inputDirectory() const
{
    return QUrl(m_impl->inputDirectory(), QUrl::TolerantMode);
}

void QmlAddRastersParameters::setInputDirectory(const QUrl &directory)
{
    if (directory == inputDirectory())
        return;
    m_impl->setInputDirectory(mosaicLocalPath(directory));
    emit inputDirectoryChanged();
}

QString QmlAddRastersParameters::inputFile() const
{
    return m_impl->inputFile();
}

void QmlAddRastersParameters::setInputFile(const QString &file)
{
    if (file == inputFile())
        return;
    m_impl->setInputFile(file);
    emit inputFileChanged();
}

double QmlAddRastersParameters::maxPixelSizeFactor() const
{
    return m_impl->maxPixelSizeFactor();
}

// Compares exactly, without a tolerance: 1.5 over 1.5 does nothing, while the smallest difference
// is stored and signalled.
void QmlAddRastersParameters::setMaxPixelSizeFactor(double factor)
{
    if (mosaicSameDouble(factor, maxPixelSizeFactor()))
        return;
    m_impl->setMaxPixelSizeFactor(factor);
    emit maxPixelSizeFactorChanged();
}

double QmlAddRastersParameters::minPixelSizeFactor() const
{
    return m_impl->minPixelSizeFactor();
}

void QmlAddRastersParameters::setMinPixelSizeFactor(double factor)
{
    if (mosaicSameDouble(factor, minPixelSizeFactor()))
        return;
    m_impl->setMinPixelSizeFactor(factor);
    emit minPixelSizeFactorChanged();
}

QString QmlAddRastersParameters::rasterFunctionTemplateFile() const
{
    return m_impl->rasterFunctionTemplateFile();
}

void QmlAddRastersParameters::setRasterFunctionTemplateFile(const QString &file)
{
    if (file == rasterFunctionTemplateFile())
        return;
    m_impl->setRasterFunctionTemplateFile(file);
    emit rasterFunctionTemplateFileChanged();
}

// --- FrameCameraAddRastersParameters ---

QmlFrameCameraAddRastersParameters::QmlFrameCameraAddRastersParameters(QObject *parent)
    : QmlAddRastersParameters(std::make_shared<FrameCameraAddRastersParametersImpl>(), parent)
{ }

QmlFrameCameraAddRastersParameters::~QmlFrameCameraAddRastersParameters() = default;

// Reads through the base class's core pointer, cast to the frame-camera kind; this class adds no
// storage.
QString QmlFrameCameraAddRastersParameters::camerasFile() const
{
    return mosaicFrameCamera(this)->camerasFile();
}

void QmlFrameCameraAddRastersParameters::setCamerasFile(const QString &file)
{
    if (file == camerasFile())
        return;
    mosaicFrameCamera(this)->setCamerasFile(file);
    emit camerasFileChanged();
}

QString QmlFrameCameraAddRastersParameters::framesFile() const
{
    return mosaicFrameCamera(this)->framesFile();
}

void QmlFrameCameraAddRastersParameters::setFramesFile(const QString &file)
{
    if (file == framesFile())
        return;
    mosaicFrameCamera(this)->setFramesFile(file);
    emit framesFileChanged();
}

bool QmlFrameCameraAddRastersParameters::shareRasterInfo() const
{
    return mosaicFrameCamera(this)->shareRasterInfo();
}

void QmlFrameCameraAddRastersParameters::setShareRasterInfo(bool share)
{
    if (share == shareRasterInfo())
        return;
    mosaicFrameCamera(this)->setShareRasterInfo(share);
    emit shareRasterInfoChanged();
}

// --- MosaicDatasetRaster ---

QmlMosaicDatasetRaster::QmlMosaicDatasetRaster(QObject *parent)
    : QmlMosaicDatasetRaster(std::make_shared<MosaicDatasetRasterImpl>(), parent)
{ }

// The base must hold the core raster before the body runs, since connectMosaicSignals() fetches it
// from there.
QmlMosaicDatasetRaster::QmlMosaicDatasetRaster(
    const std::shared_ptr<MosaicDatasetRasterImpl> &impl, QObject *parent)
    : QmlRaster(impl, parent)
{
    connectMosaicSignals();
}

QmlMosaicDatasetRaster::~QmlMosaicDatasetRaster() = default;

// The pointer does not own the raster: it is good only while something, normally this wrapper,
// still holds it. Unchecked cast, so the base may only be given a mosaic dataset raster.
MosaicDatasetRasterImpl *QmlMosaicDatasetRaster::rtMosaicDatasetRasterImpl() const
{
    return static_cast<MosaicDatasetRasterImpl *>(rtRasterImplSP().get());
}

std::shared_ptr<MosaicDatasetRasterImpl> QmlMosaicDatasetRaster::rtMosaicDatasetRasterImplSP() const
{
    return std::static_pointer_cast<MosaicDatasetRasterImpl>(rtRasterImplSP());
}

// Called from the constructor and again after each swap of the core raster. Without the disconnect
// a repeated call would leave two handlers running for one completion.
void QmlMosaicDatasetRaster::connectMosaicSignals()
{
    if (m_completionWatch)
        disconnect(m_completionWatch);
    MosaicDatasetRasterImpl *impl = rtMosaicDatasetRasterImpl();
    if (!impl)
        return;
    // With this wrapper as the context object, Qt drops the connection when the wrapper is
    // destroyed, so the captured pointer is not used after that.
    m_completionWatch = connect(impl, &MosaicDatasetRasterImpl::addRastersCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::ErrorImpl> &error) {
            // Only the running task's own completion ends the operation: a late one of a cancelled or
            // earlier task changes nothing.
            if (m_addRastersStatus != QmlEnums::TaskStatus::TaskStatusInProgress || m_runningTask.isNull()
                || taskId != m_runningTask)
                return;
            // Cleared before the status signal, so a handler that starts the next addRasters()
            // from it does not get its new task id wiped afterwards.
            m_runningTask = QUuid();
            if (error) {
                // The reason first, so that a handler of the status change can read it.
                setError(error);
                m_addRastersStatus = QmlEnums::TaskStatus::TaskStatusErrored;
            } else {
                m_addRastersStatus = QmlEnums::TaskStatus::TaskStatusCompleted;
            }
            // Sent once for either outcome, when the status and the task id are both settled.
            emit addRastersStatusChanged();
        });
}

QString QmlMosaicDatasetRaster::tableName() const
{
    const MosaicDatasetRasterImpl *impl = rtMosaicDatasetRasterImpl();
    return impl ? impl->tableName() : QString();
}

// The load check comes first, so even setting the same name is refused once the raster is loaded
// or loading. Otherwise an equal name, or no core raster, ends the call without a signal.
void QmlMosaicDatasetRaster::setTableName(const QString &tableName)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_RASTER(),
            "void QmlMosaicDatasetRaster::setTableName(const QString&)",
            QStringLiteral("Cannot set tableName on a MosaicDatasetRaster after it's loaded")))
        return;
    MosaicDatasetRasterImpl *impl = rtMosaicDatasetRasterImpl();
    if (!impl || tableName == impl->tableName())
        return;
    impl->setTableName(tableName);
    emit tableNameChanged();
}

// Returns the id to use with cancelTask(), or the invalid id when parameters is null or another
// run is in progress; both of these leave the status and the recorded task untouched.
QString QmlMosaicDatasetRaster::addRasters(QmlAddRastersParameters *parameters)
{
    if (!parameters)
        return invalidTaskId();
    if (refuseWhileInProgress(this, m_addRastersStatus,
            QStringLiteral(
                "There is an addRasters operation currently in progress.Please try again after the current "
                "operation completes."),
            QML_RASTER(), "QString QmlMosaicDatasetRaster::addRasters(QmlAddRastersParameters*)"))
        return invalidTaskId();
    MosaicDatasetRasterImpl *impl = rtMosaicDatasetRasterImpl();
    const auto watcher = impl ? impl->addRasters(parameters->rtAddRastersParametersImplSP()) : nullptr;
    // The status is passed by address so that trackTask can update it. The callback forgets the
    // task id, after which a completion still under way for that task is ignored.
    const QString taskId = trackTask(watcher, &m_addRastersStatus, [this]() {
        m_runningTask = QUuid();
        emit addRastersStatusChanged();
    });
    // Without a valid watcher the id stays null, and the completion handler takes a null id to
    // mean that nothing is running.
    m_runningTask = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    emit addRastersStatusChanged();
    return taskId;
}

// Shared end of both create operations. On failure the current raster, its handler and its task id
// stay as they were and only the error is set.
void QmlMosaicDatasetRaster::takeCreated(
    const std::shared_ptr<MosaicDatasetRasterImpl> &created, const QString &reason)
{
    if (!created) {
        setError(errorWithMessage(reason));
        return;
    }
    // Cut before the swap, while the connection still belongs to the old raster, so that its
    // completions no longer reach this wrapper.
    if (m_completionWatch)
        disconnect(m_completionWatch);
    // The old dataset's operation, if any, no longer belongs to this wrapper.
    m_runningTask = QUuid();
    replaceRasterImpl(created);
    connectMosaicSignals();
}

// A null spatialReference is passed on as null. The core either returns the new raster or fills in
// reason, and takeCreated() deals with both.
void QmlMosaicDatasetRaster::createWithPath(
    const QUrl &path, const QString &name, QmlSpatialReference *spatialReference)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_RASTER(),
            "void QmlMosaicDatasetRaster::createWithPath(const QUrl&, const QString&, QmlSpatialReference*)",
            QStringLiteral("Cannot create a MosaicDatasetRaster after it's loaded")))
        return;
    QString reason;
    const auto created = MosaicDatasetRasterImpl::create(mosaicLocalPath(path), name,
        spatialReference ? spatialReference->rtSpatialReferenceImplSP() : nullptr, &reason);
    takeCreated(created, reason);
}

// As createWithPath(), but the table goes into an open geodatabase object; a null geodatabase is
// passed on for the core to judge.
void QmlMosaicDatasetRaster::createWithGeodatabase(
    QmlGeodatabase *geodatabase, const QString &tableName, QmlSpatialReference *spatialReference)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_RASTER(),
            "void QmlMosaicDatasetRaster::createWithGeodatabase(QmlGeodatabase*, const QString&, "
            "QmlSpatialReference*)",
            QStringLiteral("Cannot create a MosaicDatasetRaster after it's loaded")))
        return;
    QString reason;
    const auto created
        = MosaicDatasetRasterImpl::create(geodatabase ? geodatabase->rtGeodatabaseImplSP() : nullptr,
            tableName, spatialReference ? spatialReference->rtSpatialReferenceImplSP() : nullptr, &reason);
    takeCreated(created, reason);
}

// Acts on the geodatabase given, not on the raster this object wraps, so there is no load check.
// Success is silent; failure shows only through the error.
void QmlMosaicDatasetRaster::remove(QmlGeodatabase *geodatabase, const QString &tableName)
{
    QString reason;
    if (!MosaicDatasetRasterImpl::remove(
            geodatabase ? geodatabase->rtGeodatabaseImplSP() : nullptr, tableName, &reason))
        setError(errorWithMessage(reason));
}

// Asks about the file given, whatever raster this object holds and whether or not it is loaded.
QStringList QmlMosaicDatasetRaster::tableNames(const QUrl &path)
{
    return MosaicDatasetRasterImpl::tableNames(path.toLocalFile());
}

// Makes the inherited cancelTask_() callable from QML; taskId is the string addRasters() returned.
bool QmlMosaicDatasetRaster::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}
