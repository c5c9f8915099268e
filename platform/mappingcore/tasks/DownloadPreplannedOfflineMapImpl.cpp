#include "DownloadPreplannedOfflineMapImpl.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "PortalImpl.h"
#include "PortalItemImpl.h"
#include "PreplannedMapAreaImpl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>

namespace QGVImpl {

DownloadPreplannedOfflineMapParametersImpl::DownloadPreplannedOfflineMapParametersImpl() = default;
DownloadPreplannedOfflineMapParametersImpl::~DownloadPreplannedOfflineMapParametersImpl() = default;

DownloadPreplannedOfflineMapResultImpl::DownloadPreplannedOfflineMapResultImpl(const QStringList &files)
    : m_files(files)
{ }

DownloadPreplannedOfflineMapResultImpl::~DownloadPreplannedOfflineMapResultImpl() = default;

DownloadPreplannedOfflineMapJobImpl::DownloadPreplannedOfflineMapJobImpl(
    const std::shared_ptr<DownloadPreplannedOfflineMapParametersImpl> &parameters,
    const QString &downloadDirectoryPath, const std::shared_ptr<MapImpl> &onlineMap)
    : JobImpl(8)
    , m_parameters(parameters ? parameters : std::make_shared<DownloadPreplannedOfflineMapParametersImpl>())
    , m_directory(downloadDirectoryPath)
    , m_onlineMap(onlineMap)
{ }

DownloadPreplannedOfflineMapJobImpl::~DownloadPreplannedOfflineMapJobImpl() = default;

QString DownloadPreplannedOfflineMapJobImpl::directoryProblem(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("The download needs the path of a local folder");
    const QFileInfo target(path);
    if (target.exists() && !target.isDir())
        return QStringLiteral("The download path %1 is no folder").arg(QDir::toNativeSeparators(path));
    const QFileInfo parent(target.absolutePath());
    if ((target.exists() && !target.isWritable())
        || (!target.exists() && (!parent.isDir() || !parent.isWritable())))
        return QStringLiteral("The folder %1 cannot be written").arg(QDir::toNativeSeparators(path));
    return QString();
}

bool DownloadPreplannedOfflineMapJobImpl::startWork()
{
    ++m_run;
    m_pauseAsked = false;
    m_inFlight = false;
    QPointer<DownloadPreplannedOfflineMapJobImpl> self(this);
    const int run = m_run;
    CoreScheduler::post(this, [self, run]() {
        if (!self || self->isFinished() || run != self->m_run)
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

void DownloadPreplannedOfflineMapJobImpl::step()
{
    if (jobStatus() != 1)
        return;
    if (m_pauseAsked) {
        m_pauseAsked = false;
        paused();
        return;
    }
    const auto area = preplannedMapArea();
    QPointer<DownloadPreplannedOfflineMapJobImpl> self(this);
    const int run = m_run;
    if (area->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(area.get(), &PreplannedMapAreaImpl::doneLoading, this,
            [self, run, connection](const std::shared_ptr<ErrorImpl> &error) {
                disconnect(*connection);
                if (!self || self->isFinished() || run != self->m_run)
                    return;
                if (error)
                    self->failWork(QStringLiteral("The preplanned map area could not be loaded: %1")
                                       .arg(error->message()));
                else
                    self->step();
            });
        if (area->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad)
            area->retryLoad();
        else
            area->load();
        return;
    }
    const QStringList ids = area->packageIds();
    if (m_next >= ids.size()) {
        m_result = std::make_shared<DownloadPreplannedOfflineMapResultImpl>(m_written);
        setProgress(100);
        succeed();
        return;
    }
    const QString id = ids.at(m_next);
    // The id names the file: nothing that leaves the folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    const auto portal = area->portalItem() ? area->portalItem()->portal() : nullptr;
    if (!plain.match(id).hasMatch() || !portal) {
        failWork(QStringLiteral("The package %1 cannot be downloaded").arg(id));
        return;
    }
    QDir().mkpath(m_directory);
    const QString target = QDir(m_directory).filePath(id);
    auto file = std::make_shared<QSaveFile>(target);
    if (!file->open(QIODevice::WriteOnly)) {
        failWork(
            QStringLiteral("The package could not be written to %1").arg(QDir::toNativeSeparators(target)));
        return;
    }
    m_inFlight = true;
    portal->download(
        this, QStringLiteral("/content/items/%1/data").arg(PortalImpl::segment(id)),
        [file](const QByteArray &block) { return file->write(block) == block.size(); },
        [self, run, file, target, id, count = ids.size()](const std::shared_ptr<ErrorImpl> &error) {
            if (!self || self->isFinished() || run != self->m_run) {
                file->cancelWriting();
                return;
            }
            self->m_inFlight = false;
            if (error || !file->commit()) {
                file->cancelWriting();
                const QString why = QStringLiteral("The package %1 could not be downloaded: %2")
                                        .arg(id, error ? error->message() : file->errorString());
                if (!self->m_parameters->isContinueOnErrors()) {
                    self->failWork(why);
                    return;
                }
                self->addMessage(why, 1, 0);
            } else {
                self->m_written.append(target);
            }
            ++self->m_next;
            self->setProgress(int(qint64(self->m_next) * 99 / qMax(1, count)));
            self->step();
        });
}

bool DownloadPreplannedOfflineMapJobImpl::pauseWork()
{
    if (m_inFlight) {
        m_pauseAsked = true;
        return true;
    }
    ++m_run;
    paused();
    return true;
}

bool DownloadPreplannedOfflineMapJobImpl::cancelWork()
{
    ++m_run;
    failWork(QStringLiteral("Job cancelled"));
    return true;
}

void DownloadPreplannedOfflineMapJobImpl::failWork(const QString &message)
{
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
    if (area && area->portalItem())
        json.insert(QStringLiteral("preplannedMapArea"), area->portalItem()->itemId());
    json.insert(QStringLiteral("includeBasemap"), m_parameters->isIncludeBasemap());
    json.insert(QStringLiteral("continueOnErrors"), m_parameters->isContinueOnErrors());
    json.insert(QStringLiteral("nextPackage"), m_next);
}

bool DownloadPreplannedOfflineMapJobImpl::readJson(const QJsonObject &)
{
    return false;
}

} // namespace QGVImpl
