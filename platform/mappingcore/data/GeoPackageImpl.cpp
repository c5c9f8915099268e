#include "GeoPackageImpl.h"

#include "ErrorImpl.h"
#include "GeoPackageFeatureTableImpl.h"
#include "GeoPackageRasterImpl.h"
#include "UntrustedSqlite.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace QGVImpl {

GeoPackageImpl::GeoPackageImpl() = default;

GeoPackageImpl::~GeoPackageImpl() = default;

void GeoPackageImpl::close()
{
    // The listing is read once at load and the connection closed then; nothing stays open here.
}

void GeoPackageImpl::loadContent(const LoadDone &done)
{
    const auto fail = [this, &done](const QString &message) {
        done(std::make_shared<ErrorImpl>(
            message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, m_path));
    };
    const QFileInfo info(m_path);
    if (m_path.isEmpty() || !info.exists() || !info.isFile()) {
        fail(QStringLiteral("File not found"));
        return;
    }
    QString openError;
    sqlite3 *db = openUntrustedSqlite(m_path, &openError);
    if (!db) {
        fail(QStringLiteral("Cannot open the file: ") + openError);
        return;
    }
    sqlite3_stmt *stmt = nullptr;
    const char *sql = "SELECT table_name, data_type, description FROM gpkg_contents ORDER BY table_name";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        fail(why.contains(QLatin1String("not a database"))
                ? QStringLiteral("The file is not a GeoPackage (SQLite) file")
                : QStringLiteral("The file is not a GeoPackage: ") + why);
        return;
    }
    QList<std::shared_ptr<GeoPackageFeatureTableImpl>> tables;
    QList<std::shared_ptr<GeoPackageRasterImpl>> rasters;
    const auto text = [stmt](int column) {
        const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return value ? QString::fromUtf8(value, sqlite3_column_bytes(stmt, column)) : QString();
    };
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const QString name = text(0);
        const QString type = text(1);
        if (name.isEmpty())
            continue;
        if (type.compare(QLatin1String("features"), Qt::CaseInsensitive) == 0)
            tables.append(
                std::make_shared<GeoPackageFeatureTableImpl>(shared_from_this(), m_path, name, text(2)));
        else if (type.compare(QLatin1String("tiles"), Qt::CaseInsensitive) == 0)
            rasters.append(std::make_shared<GeoPackageRasterImpl>(shared_from_this(), m_path, name, text(2)));
    }
    const QString why = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (rc != SQLITE_DONE) {
        fail(QStringLiteral("The GeoPackage cannot be read: ") + why);
        return;
    }
    m_tables = tables;
    m_rasters = rasters;
    done(nullptr);
}

} // namespace QGVImpl
