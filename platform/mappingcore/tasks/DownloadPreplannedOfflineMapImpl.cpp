/*
 * Downloads the packages of a map area one by one into a local folder, then writes the two JSON
 * documents that make the folder a mobile map package and reads it back as the result. Control
 * runs through step(): it loads the area if needed, fetches the package at m_next, and hands over
 * to finishPackage() when none is left. m_next and m_written hold the progress; they go into the
 * saved JSON and decide where a restored job goes on and what a failure deletes. Callbacks carry
 * the number of the run that started them and leave the job alone once that run is over.
 */
#include "DownloadPreplannedOfflineMapImpl.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "MapImpl.h"
#include "MobileMapPackageImpl.h"
#include "PortalImpl.h"
#include "PortalItemImpl.h"
#include "PreplannedMapAreaImpl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace QGVImpl {

DownloadPreplannedOfflineMapParametersImpl::DownloadPreplannedOfflineMapParametersImpl() = default;
DownloadPreplannedOfflineMapParametersImpl::~DownloadPreplannedOfflineMapParametersImpl() = default;

namespace {

// Package ids name files of the download directory: nothing that leaves the folder.
bool dpomPlainName(const QString &name)
{
    // The pattern has no dot, so a package id can never collide with "package.json" or "map.json"
    // in the same folder. Being static, the expression is built once for all calls.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return plain.match(name).hasMatch();
}

bool dpomWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

const char *const dpomPackageName = "package.json";
const char *const dpomMapName = "map.json";

} // namespace

DownloadPreplannedOfflineMapResultImpl::DownloadPreplannedOfflineMapResultImpl(const QStringList &files,
    const std::shared_ptr<MobileMapPackageImpl> &package, const std::shared_ptr<MapImpl> &offlineMap)
    : m_files(files)
    , m_package(package)
    , m_offlineMap(offlineMap)
{ }

DownloadPreplannedOfflineMapResultImpl::~DownloadPreplannedOfflineMapResultImpl() = default;

// Null parameters are replaced by default ones, because the other methods, preplannedMapArea()
// among them, dereference m_parameters without a check.
DownloadPreplannedOfflineMapJobImpl::DownloadPreplannedOfflineMapJobImpl(
    const std::shared_ptr<DownloadPreplannedOfflineMapParametersImpl> &parameters,
    const QString &downloadDirectoryPath, const std::shared_ptr<MapImpl> &onlineMap)
    : JobImpl(8)
    , m_parameters(parameters ? parameters : std::make_shared<DownloadPreplannedOfflineMapParametersImpl>())
    , m_directory(downloadDirectoryPath)
    , m_onlineMap(onlineMap)
{ }

// Delegating with null parameters still creates a parameters object, which readJson() later fills
// in place.
DownloadPreplannedOfflineMapJobImpl::DownloadPreplannedOfflineMapJobImpl()
    : DownloadPreplannedOfflineMapJobImpl(nullptr, QString(), nullptr)
{ }

DownloadPreplannedOfflineMapJobImpl::~DownloadPreplannedOfflineMapJobImpl() = default;

QString DownloadPreplannedOfflineMapJobImpl::directoryProblem(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("The download needs the path of a local folder");
    const QFileInfo target(path);
    if (target.exists() && !target.isDir())
        return QStringLiteral("The download path %1 is no folder").arg(QDir::toNativeSeparators(path));
    // A folder that does not exist yet is accepted when its parent can take it: for a new
    // "/data/area1" the check falls on "/data". Only one level may be missing, although the
    // mkpath() calls later could create more.
    const QFileInfo parent(target.absolutePath());
    if ((target.exists() && !target.isWritable())
        || (!target.exists() && (!parent.isDir() || !parent.isWritable())))
        return QStringLiteral("The folder %1 cannot be written").arg(QDir::toNativeSeparators(path));
    return QString();
}

// The checks run in a posted call, so this returns true first and a bad folder or a missing area
// is reported later through failWork().
bool DownloadPreplannedOfflineMapJobImpl::startWork()
{
    QPointer<DownloadPreplannedOfflineMapJobImpl> self(this);
    const int run = beginRun();
    // The job may be destroyed or its run ended before the posted call is due; the guarded pointer
    // and the run number catch both.
    CoreScheduler::post(this, [self, run]() {
        if (!self || !self->isRun(run))
            return;
        const QString problem = directoryProblem(self->m_directory);
        if (!problem.isEmpty()) {
            self->failWork(problem);
            return;
        }
        if (!self->preplannedMapArea()) {
            self->failWork(QStringLiteral("The download has no preplanned map area"));
            return;
        }
        self->step();
    });
    return true;
}

// Does one unit of work and returns; the callback of the load or download calls it again. Status
// and pause request are looked at first, so a pause takes effect between packages and never in the
// middle of one.
void DownloadPreplannedOfflineMapJobImpl::step()
{
    if (jobStatus() != 1)
        return;
    if (pauseIfAsked())
        return;
    const auto area = preplannedMapArea();
    QPointer<DownloadPreplannedOfflineMapJobImpl> self(this);
    const int run = currentRun();
    if (area->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded) {
        // The connection is shared with its own handler so that the handler can disconnect itself:
        // a later load of the same area must not drive the job a second time. It is made before
        // the load is started, so that the signal cannot be missed.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(area.get(), &PreplannedMapAreaImpl::doneLoading, this,
            [self, run, connection](const std::shared_ptr<ErrorImpl> &error) {
                disconnect(*connection);
                if (!self || !self->isRun(run))
                    return;
                if (error)
                    self->failWork(QStringLiteral("The preplanned map area could not be loaded: %1")
                                       .arg(error->message()));
                else
                    self->step();
            });
        // An area whose earlier load failed is asked to retry instead of being loaded for the
        // first time.
        if (area->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad)
            area->retryLoad();
        else
            area->load();
        return;
    }
    const QStringList ids = area->packageIds();
    // An area without packages gets here at once with 0 >= 0 and still produces an offline map. An
    // index restored beyond the end of the list also goes straight to finishing.
    if (m_next >= ids.size()) {
        finishPackage();
        return;
    }
    const QString id = ids.at(m_next);
    const auto portal = area->portalItem() ? area->portalItem()->portal() : nullptr;
    // The id becomes both a file name and part of the request path, so it is checked before either
    // use. This failure ends the job even when the parameters continue on errors.
    if (!dpomPlainName(id) || !portal) {
        failWork(QStringLiteral("The package %1 cannot be downloaded").arg(id));
        return;
    }
    QDir().mkpath(m_directory);
    const QString target = QDir(m_directory).filePath(id);
    // The save file is shared by the two download callbacks and lives as long as they do. Until
    // commit() the data sits in a temporary file, so a partial package never appears under its
    // final name.
    auto file = std::make_shared<QSaveFile>(target);
    if (!file->open(QIODevice::WriteOnly)) {
        failWork(
            QStringLiteral("The package could not be written to %1").arg(QDir::toNativeSeparators(target)));
        return;
    }
    setRequestInFlight(true);
    // Blocks go to disk as they arrive instead of being gathered in memory; a short write is
    // reported back as false.
    portal->download(
        this, QStringLiteral("/content/items/%1/data").arg(PortalImpl::segment(id)),
        [file](const QByteArray &block) { return file->write(block) == block.size(); },
        [self, run, file, target, id, count = ids.size()](const std::shared_ptr<ErrorImpl> &error) {
            // The run ended while the request was under way, so the temporary file is dropped and
            // neither progress nor m_written is touched.
            if (!self || !self->isRun(run)) {
                file->cancelWriting();
                return;
            }
            self->setRequestInFlight(false);
            // A finished transfer counts only once commit() has put the file in place, so a full
            // disk is handled like a failed download.
            if (error || !file->commit()) {
                file->cancelWriting();
                const QString why = QStringLiteral("The package %1 could not be downloaded: %2")
                                        .arg(id, error ? error->message() : file->errorString());
                if (!self->m_parameters->isContinueOnErrors()) {
                    self->failWork(why);
                    return;
                }
                // The package is skipped but still counted below: m_next moves on while m_written
                // does not, so the two can differ.
                self->addMessage(why, 1, 0);
            } else {
                self->m_written.append(target);
            }
            ++self->m_next;
            // Packages fill the range up to 99; two of three give 2 * 99 / 3 = 66. The last point
            // is left for the offline map, which still has to be written and read.
            self->setProgress(int(qint64(self->m_next) * 99 / qMax(1, count)));
            self->step();
        });
}

// Runs after the last package. It writes the map first and then the description that names it, and
// the job succeeds only after the folder has been loaded as a package.
void DownloadPreplannedOfflineMapJobImpl::finishPackage()
{
    const QDir directory(m_directory);
    QDir().mkpath(m_directory);
    // The online map's document goes along, so the offline map shows what the online one did.
    const QJsonObject map = m_onlineMap ? m_onlineMap->toJsonObject()
                                        : QJsonObject { { QStringLiteral("version"), QStringLiteral("1") },
                                              { QStringLiteral("operationalLayers"), QJsonArray() } };
    QJsonObject item;
    if (const auto portalItem = preplannedMapArea()->portalItem()) {
        item.insert(QStringLiteral("title"), portalItem->title());
        item.insert(QStringLiteral("description"), portalItem->description());
        item.insert(QStringLiteral("snippet"), portalItem->snippet());
        item.insert(QStringLiteral("tags"), QJsonArray::fromStringList(portalItem->tags()));
    }
    const QJsonObject description { { QStringLiteral("version"), QStringLiteral("1") },
        { QStringLiteral("item"), item },
        { QStringLiteral("maps"), QJsonArray { QString::fromLatin1(dpomMapName) } } };
    // The handler below takes the last two names off m_written to get the package files alone, so
    // a file added to this list needs a matching change there.
    const QList<QPair<QString, QByteArray>> files {
        { directory.filePath(QString::fromLatin1(dpomMapName)), QJsonDocument(map).toJson() },
        { directory.filePath(QString::fromLatin1(dpomPackageName)), QJsonDocument(description).toJson() },
    };
    for (const auto &file : files) {
        QSaveFile out(file.first);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.second) != file.second.size()
            || !out.commit()) {
            failWork(QStringLiteral("The offline map could not be written to %1")
                         .arg(QDir::toNativeSeparators(file.first)));
            return;
        }
        // Recorded as soon as it is written, so that a failure of the next file or of the reading
        // back removes this one too.
        m_written.append(file.first);
    }
    // The handler captures the package, which keeps it alive while it loads; disconnecting there
    // lets go of that reference.
    auto package = std::make_shared<MobileMapPackageImpl>(m_directory);
    QPointer<DownloadPreplannedOfflineMapJobImpl> self(this);
    const int run = currentRun();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(package.get(), &MobileMapPackageImpl::doneLoading, this,
        [self, run, connection, package](const std::shared_ptr<ErrorImpl> &error) {
            disconnect(*connection);
            if (!self || !self->isRun(run))
                return;
            if (error) {
                self->failWork(QStringLiteral("The offline map could not be read: %1").arg(error->message()));
                return;
            }
            // Drops "map.json" and "package.json", which were appended last, and leaves the
            // downloaded packages. With a.b-free names such as "p1" and "p2" written, four entries
            // shrink to those two.
            QStringList packages = self->m_written;
            packages.removeLast();
            packages.removeLast();
            // The result is set before succeed(), so whoever is told of the success finds it.
            // value(0) gives a null map when the package lists none.
            self->m_result = std::make_shared<DownloadPreplannedOfflineMapResultImpl>(
                packages, package, package->maps().value(0));
            self->setProgress(100);
            self->succeed();
        });
    package->load();
}

bool DownloadPreplannedOfflineMapJobImpl::pauseWork()
{
    return pauseAfterRequest();
}

bool DownloadPreplannedOfflineMapJobImpl::cancelWork()
{
    // The run ends before the files are removed, so a late download callback discards its
    // temporary file and cannot add to m_written again.
    endRun();
    failWork(QStringLiteral("Job cancelled"));
    return true;
}

void DownloadPreplannedOfflineMapJobImpl::failWork(const QString &message)
{
    // m_written also holds what a restored job had downloaded in an earlier session, so a failure
    // or cancel removes those files as well. The folder itself stays.
    for (const QString &file : std::as_const(m_written))
        QFile::remove(file);
    m_written.clear();
    fail(message);
}

void DownloadPreplannedOfflineMapJobImpl::refresh(const std::function<void(bool)> &done)
{
    // The work runs here, not on a server: there is no status to ask for.
    done(false);
}

void DownloadPreplannedOfflineMapJobImpl::writeJson(QJsonObject &json) const
{
    json.insert(QStringLiteral("downloadDirectoryPath"), m_directory);
    const auto area = preplannedMapArea();
    if (area && area->portalItem()) {
        json.insert(QStringLiteral("preplannedMapArea"), area->portalItem()->itemId());
        if (const auto portal = area->portalItem()->portal())
            json.insert(QStringLiteral("portalUrl"), portal->url().toString());
    }
    if (m_onlineMap)
        json.insert(QStringLiteral("onlineMap"), m_onlineMap->toJsonObject());
    json.insert(QStringLiteral("includeBasemap"), m_parameters->isIncludeBasemap());
    json.insert(QStringLiteral("continueOnErrors"), m_parameters->isContinueOnErrors());
    json.insert(QStringLiteral("nextPackage"), m_next);
    // Only file names are saved; readJson() joins them to the saved directory again.
    QJsonArray written;
    for (const QString &file : m_written)
        written.append(QFileInfo(file).fileName());
    json.insert(QStringLiteral("written"), written);
}

// Refuses the whole job when a value is missing or out of range. The parameters, directory and
// progress are replaced only after every check has passed.
bool DownloadPreplannedOfflineMapJobImpl::readJson(const QJsonObject &json)
{
    // A saved job names its portal by URL only; a credential it needs is the app's to give again.
    const QUrl portalUrl(json.value(QStringLiteral("portalUrl")).toString(), QUrl::StrictMode);
    const QString itemId = json.value(QStringLiteral("preplannedMapArea")).toString();
    const QString directory = json.value(QStringLiteral("downloadDirectoryPath")).toString();
    // A missing or non-numeric index becomes -1 and is refused below, as is a fraction such as
    // 2.5.
    const double next = json.value(QStringLiteral("nextPackage")).toDouble(-1);
    if (!dpomWebUrl(portalUrl) || !dpomPlainName(itemId) || directory.isEmpty() || next < 0
        || next > PreplannedMapAreaImpl::MaximumPackages || next != std::floor(next))
        return false;
    QStringList written;
    for (const QJsonValue &value : json.value(QStringLiteral("written")).toArray()) {
        // These names are deleted if the job fails, so each must be a plain name inside the
        // directory, and their number is bounded.
        if (!dpomPlainName(value.toString()) || written.size() >= PreplannedMapAreaImpl::MaximumPackages)
            return false;
        written.append(QDir(directory).filePath(value.toString()));
    }
    const QJsonValue onlineMap = json.value(QStringLiteral("onlineMap"));
    if (onlineMap.isObject()) {
        m_onlineMap = MapImpl::fromJson(QString::fromUtf8(QJsonDocument(onlineMap.toObject()).toJson()));
        if (!m_onlineMap)
            return false;
    } else if (!onlineMap.isUndefined()) {
        // No online map at all is fine, but a value of another kind, null included, is refused.
        return false;
    }
    auto portal = std::make_shared<PortalImpl>();
    portal->setUrl(portalUrl);
    auto item = std::make_shared<PortalItemImpl>();
    item->setPortal(portal);
    item->setItemId(itemId);
    auto area = std::make_shared<PreplannedMapAreaImpl>();
    area->setPortalItem(item);
    m_parameters->setPreplannedMapArea(area);
    // The fallback of true for both flags matches the defaults of the parameters class.
    m_parameters->setIncludeBasemap(json.value(QStringLiteral("includeBasemap")).toBool(true));
    m_parameters->setContinueOnErrors(json.value(QStringLiteral("continueOnErrors")).toBool(true));
    m_directory = directory;
    m_next = int(next);
    m_written = written;
    return true;
}

} // namespace QGVImpl
