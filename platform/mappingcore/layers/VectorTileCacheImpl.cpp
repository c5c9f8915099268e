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
    if (!m_file || loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return QByteArray();
    return m_file->readTile(level, row, column);
}

void VectorTileCacheImpl::loadContent(const LoadDone &done)
{
    const auto fail = [this, &done](const QString &reason) {
        m_file.reset();
        done(std::make_shared<ErrorImpl>(
            QStringLiteral("Failed to load the vector tile cache %1: %2").arg(m_path, reason),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
    };
    if (m_path.isEmpty())
        return fail(QStringLiteral("no path"));
    if (!QFileInfo(m_path).isFile())
        return fail(QStringLiteral("no such file"));
    if (!MbTilesFile::isSqliteFile(m_path))
        return fail(QStringLiteral("not an MBTiles file"));
    m_file = std::make_unique<MbTilesFile>();
    QString reason;
    if (!m_file->open(m_path, &reason))
        return fail(reason);
    const QString format = m_file->value("format").trimmed().toLower();
    if (format != QLatin1String("pbf"))
        return fail(QStringLiteral("its tiles are not vector tiles (format \"%1\")").arg(format));

    constexpr double half = M_PI * 6378137.0;
    QJsonArray levels;
    for (int zoom = qMax(0, m_file->minZoom()); zoom <= m_file->maxZoom(); ++zoom) {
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
    done(nullptr);
}

} // namespace QGVImpl
