/*
 * Serves vector tiles out of an MBTiles file that a worker opens during loading. The worker fills
 * an OpenedFile, and the completion step hands its contents to described, which keeps the file,
 * checks its format and turns its metadata into the source info. A null error from described means
 * success. Tiles are read from the same open file afterwards, so readTile depends on a finished
 * load.
 */
#include "VectorTileCacheImpl.h"

#include "ErrorImpl.h"
#include "MbTilesFile.h"
#include "VectorTileSourceInfoImpl.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace QGVImpl {

VectorTileCacheImpl::VectorTileCacheImpl() = default;

VectorTileCacheImpl::~VectorTileCacheImpl() = default;

QByteArray VectorTileCacheImpl::readTile(int level, int row, int column)
{
    // The pointer alone proves nothing: described stores the file before the load has finished, so
    // the status is tested too.
    if (!m_file || loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return QByteArray();
    return m_file->readTile(level, row, column);
}

namespace {

// What the worker hands to described: a null file means failure, and reason then says why.
struct OpenedFile
{
    QString reason;
    std::unique_ptr<MbTilesFile> file;
};

} // namespace

void VectorTileCacheImpl::loadContent(const LoadDone &done)
{
    // The file is opened and its metadata read on a worker: a hostile one can ask for seconds of work.
    const QString path = m_path;
    // The worker's lambda captures the copied path and not this, so a setPath during the load
    // cannot disturb it. Members are assigned in the completion lambda.
    loadOnWorker<OpenedFile>(
        done,
        [path](const TaskCancel &cancel) {
            // The first failing test decides the reason. In the last branch open writes the reason
            // itself, and the file stays null when it fails.
            OpenedFile opened;
            if (path.isEmpty())
                opened.reason = QStringLiteral("no path");
            else if (!QFileInfo(path).isFile())
                opened.reason = QStringLiteral("no such file");
            else if (!MbTilesFile::isSqliteFile(path))
                opened.reason = QStringLiteral("not an MBTiles file");
            else if (auto file = std::make_unique<MbTilesFile>(); file->open(path, &opened.reason, &cancel))
                opened.file = std::move(file);
            return opened;
        },
        [this](OpenedFile &opened) { return described(std::move(opened.file), opened.reason); });
}

std::shared_ptr<ErrorImpl> VectorTileCacheImpl::described(
    std::unique_ptr<MbTilesFile> file, const QString &reason)
{
    const auto fail = [this](const QString &reason) {
        // Without this a file of the wrong format, already stored below, would stay open after the
        // failed load.
        m_file.reset();
        return std::make_shared<ErrorImpl>(
            QStringLiteral("Failed to load the vector tile cache %1: %2").arg(m_path, reason),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, QString());
    };
    if (!file)
        return fail(reason);
    m_file = std::move(file);
    const QString format = m_file->value("format").trimmed().toLower();
    if (format != QLatin1String("pbf"))
        return fail(QStringLiteral("its tiles are not vector tiles (format \"%1\")").arg(format));

    constexpr double half = M_PI * 6378137.0;
    QJsonArray levels;
    // The zoom is a shift count below, so a negative minimum is raised to 0. The maximum is
    // included.
    for (int zoom = qMax(0, m_file->minZoom()); zoom <= m_file->maxZoom(); ++zoom) {
        // Tiles count as 512 pixels wide: level 0 has 40075016.69 / 512 = 78271.52 metres per
        // pixel, level 1 half of that. At 96 pixels to the inch level 0 has a scale of about
        // 295828764.
        const double resolution = 2 * half / 512.0 / double(1 << zoom);
        levels.append(
            QJsonObject { { QStringLiteral("level"), zoom }, { QStringLiteral("resolution"), resolution },
                { QStringLiteral("scale"), resolution * 96 / 0.0254 } });
    }
    const QJsonObject mercator { { QStringLiteral("wkid"), 3857 } };
    const QJsonObject description { { QStringLiteral("name"), m_file->value("name") },
        { QStringLiteral("version"), m_file->value("version") },
        { QStringLiteral("spatialReference"), mercator },
        { QStringLiteral("origin"),
            QJsonObject { { QStringLiteral("type"), QStringLiteral("point") }, { QStringLiteral("x"), -half },
                { QStringLiteral("y"), half } } },
        { QStringLiteral("levelsOfDetail"), levels } };
    m_sourceInfo = VectorTileSourceInfoImpl::fromJson(
        QString::fromUtf8(QJsonDocument(description).toJson(QJsonDocument::Compact)));
    return nullptr;
}

} // namespace QGVImpl
