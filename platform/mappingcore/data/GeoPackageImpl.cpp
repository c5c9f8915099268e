/*
 * Lists the feature and tile tables of a GeoPackage. loadContent hands a copy of the path to a
 * worker, where readContents opens the database, gathers plain rows and closes it again; a second
 * step turns those rows into table and raster objects. Contents carries the outcome between the
 * two, so the database handle never leaves readContents.
 */
#include "GeoPackageImpl.h"

#include "ErrorImpl.h"
#include "GeoPackageFeatureTableImpl.h"
#include "GeoPackageRasterImpl.h"
#include "SqliteStatement.h"
#include "SqliteWork.h"
#include "UntrustedSqlite.h"

#include <QFileInfo>
#include <QVector>

#include <sqlite3.h>

namespace QGVImpl {

GeoPackageImpl::GeoPackageImpl() = default;

GeoPackageImpl::~GeoPackageImpl() = default;

void GeoPackageImpl::close()
{
    // The listing is read once at load and the connection closed then; nothing stays open here.
}

namespace {

struct ContentsRow
{
    QString name;
    QString type;
    QString description;
};

// An empty error means success even without rows: a package that lists no usable tables loads with
// empty lists.
struct Contents
{
    QString error;
    QVector<ContentsRow> rows;
};

// On a worker: the rows of gpkg_contents, or why they cannot be read.
Contents readContents(const QString &path, const TaskCancel &cancel)
{
    Contents contents;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile()) {
        contents.error = QStringLiteral("File not found");
        return contents;
    }
    QString openError;
    sqlite3 *db = openUntrustedSqlite(path, &openError);
    if (!db) {
        contents.error = QStringLiteral("Cannot open the file: ") + openError;
        return contents;
    }
    {
        // The enclosing block ends the statement and the work scope before sqlite3_close, which
        // refuses to close a connection that still has an unfinalized statement.
        const SqliteWork::Scope work(db, cancel);
        SqliteStatement statement(
            db, "SELECT table_name, data_type, description FROM gpkg_contents ORDER BY table_name");
        if (!statement.ok()) {
            // SQLite reads a file's header only when first needed, so a file that is no database
            // can pass the opening and show up here, at the first query.
            const QString why = QString::fromUtf8(sqlite3_errmsg(db));
            contents.error = why.contains(QLatin1String("not a database"))
                ? QStringLiteral("The file is not a GeoPackage (SQLite) file")
                : QStringLiteral("The file is not a GeoPackage: ") + why;
        } else {
            int rc;
            while ((rc = statement.step()) == SQLITE_ROW) {
                const QString type = statement.text(1);
                // Rows without a table name or with another data type, such as "attributes", are
                // passed over without an error.
                if (statement.text(0).isEmpty()
                    || (type.compare(QLatin1String("features"), Qt::CaseInsensitive) != 0
                        && type.compare(QLatin1String("tiles"), Qt::CaseInsensitive) != 0))
                    continue;
                contents.rows.append({ statement.text(0), type, statement.text(2) });
            }
            // Any end but SQLITE_DONE is a failure, and the rows read so far are dropped so that a
            // partial listing is not taken for a whole one.
            if (rc != SQLITE_DONE) {
                contents.error = SqliteWork::failure(db, rc,
                    QStringLiteral("The GeoPackage cannot be read: ")
                        + QString::fromUtf8(sqlite3_errmsg(db)));
                contents.rows.clear();
            }
        }
    }
    sqlite3_close(db);
    return contents;
}

} // namespace

void GeoPackageImpl::loadContent(const LoadDone &done)
{
    // Copied so that the worker's function captures no this and does not touch the object while it
    // runs.
    const QString path = m_path;
    loadOnWorker<Contents>(
        done, [path](const TaskCancel &cancel) { return readContents(path, cancel); },
        [this](Contents &contents) -> std::shared_ptr<ErrorImpl> {
            if (!contents.error.isEmpty()) {
                return std::make_shared<ErrorImpl>(contents.error,
                    Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, m_path);
            }
            // Built aside and assigned together at the end; an error returns earlier and leaves
            // the previous lists in place.
            QList<std::shared_ptr<GeoPackageFeatureTableImpl>> tables;
            QList<std::shared_ptr<GeoPackageRasterImpl>> rasters;
            for (const ContentsRow &row : qAsConst(contents.rows)) {
                // readContents lets only two types through, so whatever is not "features" is
                // "tiles". shared_from_this requires that the package is already owned by a shared
                // pointer when it is loaded.
                if (row.type.compare(QLatin1String("features"), Qt::CaseInsensitive) == 0)
                    tables.append(std::make_shared<GeoPackageFeatureTableImpl>(
                        shared_from_this(), m_path, row.name, row.description));
                else
                    rasters.append(std::make_shared<GeoPackageRasterImpl>(
                        shared_from_this(), m_path, row.name, row.description));
            }
            m_tables = tables;
            m_rasters = rasters;
            return nullptr;
        });
}

} // namespace QGVImpl
