/*
 * Writes feature rows into a temporary GeoPackage file through SQLite and reads such files back.
 * begin makes the file, its metadata tables and the insert statements and opens one transaction;
 * insert queues rows in m_pending, writePending sends them on, and finish writes the rest, commits
 * and closes. These steps share the connection, the statements and the queue, which close drops,
 * so insert needs a begin that succeeded and no finish since. readAll uses none of that state and
 * opens the path it is given on its own connection.
 */
#include "LocalStore.h"

#include "FieldImpl.h"
#include "GeoPackageGeometry.h"
#include "SpatialReferenceImpl.h"
#include "SqlText.h"
#include "SqliteWork.h"
#include "StoreValues.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <set>
#include <string>

namespace QGVImpl {

using Qelvo::TerrikRuntime::FieldType;
using Qelvo::TerrikRuntime::GeometryType;

namespace {

// Runs one or more statements without results. The text from sqlite3_exec can be null even on
// failure, so the connection's message stands in, and it must be released with sqlite3_free.
bool localStoreExec(sqlite3 *db, const QString &sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

// The files of the stores alive, removed at exit as well: a store that work in flight still holds when the
// process ends (no event loop runs any more to end that work) is never destroyed, and its file would stay
// in the temporary folder for good. Plain C library calls: at exit Qt may be partly gone.
class LiveStoreFiles
{
public:
    static LiveStoreFiles &instance()
    {
        // Never freed: a store may end after the static objects.
        static LiveStoreFiles *files = [] {
            // Runs once, on first use, even with several threads asking, so the exit handler is
            // registered a single time.
            auto *made = new LiveStoreFiles;
            std::atexit([] { instance().removeAll(); });
            return made;
        }();
        return *files;
    }

    void add(const std::string &path)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_paths.insert(path);
    }

    // Removes the store's files now.
    void remove(const std::string &path)
    {
        {
            // Forgotten first, so the exit handler does not try the same path again. The lock
            // covers the set only; deleting files can be slow and happens outside it.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_paths.erase(path);
        }
        removeFiles(path);
    }

private:
    static void removeFiles(const std::string &path)
    {
        std::remove(path.c_str());
        // SQLite names a rollback journal after the database with this suffix. Removing a file
        // that does not exist merely fails, and the result is not needed.
        std::remove((path + "-journal").c_str());
    }

    void removeAll()
    {
        std::set<std::string> paths;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // Takes the whole set in one step, so the files are removed without holding the lock.
            paths.swap(m_paths);
        }
        for (const std::string &path : paths)
            removeFiles(path);
    }

    // Guards m_paths, which all stores of the process share, whatever thread they live on.
    std::mutex m_mutex;
    std::set<std::string> m_paths;
};

} // namespace

LocalStore::LocalStore()
    : m_path(QDir::temp().filePath(
        QStringLiteral("pallora-store-%1.gpkg").arg(QUuid::createUuid().toString(QUuid::WithoutBraces))))
{
    // Registered before the file exists, so there is no moment at which a file could be left
    // unlisted. The path is kept in the file system's encoding because std::remove takes plain
    // bytes.
    LiveStoreFiles::instance().add(QFile::encodeName(m_path).toStdString());
}

LocalStore::~LocalStore()
{
    // The connection closes before the file goes, since some systems refuse to delete an open
    // file.
    close();
    LiveStoreFiles::instance().remove(QFile::encodeName(m_path).toStdString());
}

// Can be called in any state, also twice or after a begin that failed halfway: finalizing or
// closing a null pointer does nothing in SQLite.
void LocalStore::close()
{
    // The statements go first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    for (sqlite3_stmt **stmt : { &m_insert, &m_insertBatch, &m_insertNext, &m_insertNextBatch }) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    m_pending.clear();
    sqlite3_close(m_db);
    m_db = nullptr;
}

bool LocalStore::begin(const QString &tableName, const QList<std::shared_ptr<FieldImpl>> &fields,
    GeometryType geometryType, bool hasZ, bool hasM,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference, QString *error)
{
    // A store can be begun again. The old connection is closed and its file removed, because the
    // CREATE TABLE statements below need an empty database.
    close();
    m_hasExtent = false;
    // With 0 as the last id, a first row with id 1 already counts as the next one in insert.
    m_lastId = 0;
    m_idsKnown = true;
    QFile::remove(m_path);
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &m_db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        *error = QStringLiteral("Cannot make the feature store: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        close();
        return false;
    }

    // The store's columns: one object id, one geometry (when the table has geometry), the other fields as
    // given, each name once.
    m_fields.clear();
    QString oidName;
    QString geometryName;
    QStringList seen;
    QStringList columns;
    m_valueCount = 0;
    for (const auto &field : fields) {
        // Names are compared without case, as SQLite compares column names: after "Name", a field
        // "NAME" is skipped.
        if (!field || field->name().isEmpty() || seen.contains(field->name(), Qt::CaseInsensitive))
            continue;
        // The first object id field names the key column and further ones are dropped, since a
        // table has one integer primary key. Geometry fields below are treated alike.
        if (field->fieldType() == FieldType::FieldTypeOID) {
            if (oidName.isEmpty())
                oidName = field->name();
            continue;
        }
        if (field->fieldType() == FieldType::FieldTypeGeometry) {
            if (geometryName.isEmpty())
                geometryName = field->name();
            continue;
        }
        seen.append(field->name());
        m_fields.append(field);
        columns.append(SqlText::quoted(field->name()) + QLatin1Char(' ')
            + StoreValues::columnType(field->fieldType(), field->length()));
        ++m_valueCount;
    }
    if (oidName.isEmpty())
        oidName = QStringLiteral("fid");
    // Either a known geometry type or a geometry field is enough for a geometry column.
    m_hasGeometry = geometryType != GeometryType::GeometryTypeUnknown || !geometryName.isEmpty();
    if (m_hasGeometry && geometryName.isEmpty())
        geometryName = QStringLiteral("geometry");
    // A text field called "fid" in a table without an object id field ends here, since the key
    // column would take the same name.
    for (const QString &name : { oidName, geometryName }) {
        if (!name.isEmpty() && seen.contains(name, Qt::CaseInsensitive)) {
            *error = QStringLiteral("The field name %1 is taken by the store").arg(name);
            close();
            return false;
        }
    }
    // The order is fixed from here on: id, geometry if there is one, then the other fields. The
    // insert statements and bindPending follow it, and the values given to insert must as well.
    m_fields.prepend(std::make_shared<FieldImpl>(oidName, FieldType::FieldTypeOID, false, false));
    if (m_hasGeometry)
        m_fields.insert(
            1, std::make_shared<FieldImpl>(geometryName, FieldType::FieldTypeGeometry, true, true));

    // Three cases: id 4326 is stored as 4326 under EPSG; a reference with only a text takes 100000
    // under NONE, with 0 as its organization's id; no reference leaves 0 and an undefined
    // definition.
    m_srsId = 0;
    QString organization = QStringLiteral("NONE");
    QString definition = QStringLiteral("undefined");
    if (spatialReference && spatialReference->wkid() > 0) {
        m_srsId = spatialReference->wkid();
        organization = QStringLiteral("EPSG");
        definition = spatialReference->wkText();
    } else if (spatialReference && !spatialReference->wkText().isEmpty()) {
        m_srsId = 100000;
        definition = spatialReference->wkText();
    }

    // Rows are only appended, each page written once: a small page cache serves as well as a large one, and
    // fresh memory for a large one costs a page fault per page.
    QString sql = QStringLiteral(
        "PRAGMA application_id = 1196444487; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
        "PRAGMA cache_size = -256;"
        "CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id INTEGER PRIMARY KEY, "
        "organization TEXT NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT NOT NULL, "
        "description TEXT);"
        "CREATE TABLE gpkg_contents (table_name TEXT NOT NULL PRIMARY KEY, data_type TEXT NOT NULL, "
        "identifier TEXT UNIQUE, description TEXT DEFAULT '', last_change DATETIME, min_x DOUBLE, "
        "min_y DOUBLE, max_x DOUBLE, max_y DOUBLE, srs_id INTEGER);"
        "CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL, "
        "geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT NOT NULL, "
        "CONSTRAINT pk_geom_cols PRIMARY KEY (table_name, column_name));"
        "BEGIN;");
    if (!localStoreExec(m_db, sql, error)) {
        close();
        return false;
    }
    // Table and column names cannot be bound as parameters, so they are quoted into the text.
    QString create = QStringLiteral("CREATE TABLE ") + SqlText::quoted(tableName) + QStringLiteral(" (")
        + SqlText::quoted(oidName) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    if (m_hasGeometry)
        create += QStringLiteral(", ") + SqlText::quoted(geometryName) + QStringLiteral(" BLOB");
    for (const QString &column : qAsConst(columns))
        create += QStringLiteral(", ") + column;
    create += QLatin1Char(')');
    if (!localStoreExec(m_db, create, error)) {
        close();
        return false;
    }

    // The schema rows take their values bound: names and texts come from outside.
    const auto run = [this, error](const char *text, const QVariantList &values) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, text, -1, &stmt, nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_finalize(stmt);
            return false;
        }
        // SQLite counts parameters from 1, the list from 0.
        for (int i = 0; i < values.size(); ++i)
            StoreValues::bind(stmt, i + 1, values.at(i));
        const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
        if (!ok)
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        return ok;
    };
    // Each further row is written only if the one before succeeded, so the error text is that of
    // the first failure.
    bool ok = run("INSERT INTO gpkg_spatial_ref_sys VALUES (?1, ?2, ?3, ?4, ?5, '')",
        { organization + QLatin1Char(':') + QString::number(m_srsId), m_srsId, organization,
            m_srsId == 100000 ? 0 : m_srsId, definition });
    ok = ok
        && run("INSERT INTO gpkg_contents (table_name, data_type, identifier, last_change, srs_id) "
               "VALUES (?1, 'features', ?1, ?2, ?3)",
            { tableName, QDateTime::currentDateTimeUtc().toString(Qt::ISODate), m_srsId });
    if (ok && m_hasGeometry)
        ok = run("INSERT INTO gpkg_geometry_columns VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
            { tableName, geometryName, GeoPackageGeometry::typeName(geometryType), m_srsId, hasZ ? 1 : 0,
                hasM ? 1 : 0 });
    if (!ok) {
        close();
        return false;
    }

    QStringList names { SqlText::quoted(oidName) };
    if (m_hasGeometry)
        names.append(SqlText::quoted(geometryName));
    for (int i = m_hasGeometry ? 2 : 1; i < m_fields.size(); ++i)
        names.append(SqlText::quoted(m_fields.at(i)->name()));
    // Rows of a batch take as many parameters as SQLite allows, up to batchMax rows.
    constexpr int batchMax = 64;
    // A limit of -1 changes nothing and only returns the current value.
    const int parameterLimit = sqlite3_limit(m_db, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    // With a limit of 999 and 20 columns a batch has 999 / 20 = 49 rows; with 32766 it would be
    // 1638, cut to 64. A table wider than the limit still gets 1.
    m_batchRows = std::max(1, std::min(batchMax, parameterLimit / int(names.size())));
    // Numbers the parameters through all rows. For id, geometry and one field, two rows give (?1,
    // ?2, ?3), (?4, ?5, ?6); without the id they give (?1, ?2), (?3, ?4).
    const auto insertText = [&](int rows, bool withId) {
        const QStringList columns = withId ? names : names.mid(1);
        QStringList tuples;
        int parameter = 1;
        for (int row = 0; row < rows; ++row) {
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks.append(QLatin1Char('?') + QString::number(parameter++));
            tuples.append(QLatin1Char('(') + marks.join(QLatin1String(", ")) + QLatin1Char(')'));
        }
        // A table of the id alone takes its rows as DEFAULT VALUES.
        const QString values = columns.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                                                 : QStringLiteral(" (") + columns.join(QLatin1String(", "))
                + QStringLiteral(") VALUES ") + tuples.join(QLatin1String(", "));
        return (QStringLiteral("INSERT INTO ") + SqlText::quoted(tableName) + values).toUtf8();
    };
    const auto prepare = [this](const QByteArray &text, sqlite3_stmt **stmt) {
        return sqlite3_prepare_v2(m_db, text.constData(), text.size(), stmt, nullptr) == SQLITE_OK;
    };
    // DEFAULT VALUES makes a single row, so a table of the id alone has no batch statements and
    // writes row by row.
    const bool batches = m_batchRows > 1 && names.size() > 1;
    if (!prepare(insertText(1, true), &m_insert) || !prepare(insertText(1, false), &m_insertNext)
        || (batches
            && (!prepare(insertText(m_batchRows, true), &m_insertBatch)
                || !prepare(insertText(m_batchRows, false), &m_insertNextBatch)))) {
        *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        close();
        return false;
    }
    m_pending.reserve(m_batchRows);
    return true;
}

void LocalStore::bindPending(sqlite3_stmt *stmt, int first, int count, bool withId)
{
    // Runs on across rows without starting over, to match the numbering made by insertText.
    int index = 1;
    for (int row = first; row < first + count; ++row) {
        const Pending &pending = m_pending.at(row);
        if (withId) {
            // A null for the integer primary key lets SQLite choose the id, so rows with and
            // without ids can share a batch.
            if (pending.objectId >= 0)
                sqlite3_bind_int64(stmt, index, pending.objectId);
            else
                sqlite3_bind_null(stmt, index);
            ++index;
        }
        if (m_hasGeometry) {
            // The pending row holds the bytes until the statement has run and its bindings are cleared.
            if (!pending.geometry.isEmpty())
                sqlite3_bind_blob64(stmt, index, pending.geometry.constData(),
                    sqlite3_uint64(pending.geometry.size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(stmt, index);
            ++index;
        }
        // A row with fewer values than the table has fields still sets each parameter: the missing
        // ones get an empty QVariant.
        for (int i = 0; i < m_valueCount; ++i, ++index)
            StoreValues::bind(stmt, index, i < pending.values.size() ? pending.values.at(i) : QVariant());
    }
}

bool LocalStore::writePending(QString *error)
{
    // A full batch in one statement; a shorter rest row by row, in order.
    const bool whole = m_insertBatch && m_pending.size() == m_batchRows;
    const int statements = whole ? 1 : m_pending.size();
    // The id can be left out of a batch only if SQLite would give each row the id it asks for. Ids
    // 1 to 64 in a new store qualify; a single gap makes the whole batch carry its ids.
    const bool allNext = std::all_of(
        m_pending.cbegin(), m_pending.cend(), [](const Pending &pending) { return pending.next; });
    bool ok = true;
    for (int s = 0; ok && s < statements; ++s) {
        const bool next = whole ? allNext : m_pending.at(s).next;
        sqlite3_stmt *stmt
            = whole ? (next ? m_insertNextBatch : m_insertBatch) : (next ? m_insertNext : m_insert);
        bindPending(stmt, whole ? 0 : s, whole ? m_batchRows : 1, !next);
        // The error text is taken before the reset, and the reset has to come before new values
        // can be bound.
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        if (!ok)
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    // Emptied only now, because the bound geometry points into these rows. It is emptied after a
    // failure too.
    m_pending.clear();
    return ok;
}

// Returning true may mean only that the row is queued: an SQL error then shows in the insert that
// fills the batch, or in finish.
bool LocalStore::insert(
    qint64 objectId, const QVector<QVariant> &values, const GeometryModel *geometry, QString *error)
{
    if (!m_insert) {
        *error = QStringLiteral("The feature store is not open");
        return false;
    }
    Pending pending;
    pending.objectId = objectId;
    // Without an id SQLite gives the largest so far plus one (the store is new, its ids only ours).
    pending.next = objectId < 0 || (m_idsKnown && objectId == m_lastId + 1);
    // Once SQLite has chosen an id, the largest one is no longer known here, so later rows with an
    // id of their own bind it explicitly.
    if (objectId < 0)
        m_idsKnown = false;
    else
        m_lastId = std::max(m_lastId, objectId);
    pending.values = values;
    if (m_hasGeometry && geometry && geometry->type() != GeometryType::GeometryTypeUnknown) {
        pending.geometry = GeoPackageGeometry::encode(*geometry, m_srsId);
        Vertex lower, upper;
        // The extent grows by x and y only, from geometries that were encoded and have bounds.
        // Boxes (0, 0)-(2, 1) and (-1, 3)-(1, 4) join to (-1, 0)-(2, 4).
        if (!pending.geometry.isEmpty() && geometry->bounds(&lower, &upper)) {
            if (!m_hasExtent) {
                m_lower = lower;
                m_upper = upper;
                m_hasExtent = true;
            } else {
                m_lower.x = std::min(m_lower.x, lower.x);
                m_lower.y = std::min(m_lower.y, lower.y);
                m_upper.x = std::max(m_upper.x, upper.x);
                m_upper.y = std::max(m_upper.y, upper.y);
            }
        }
    }
    m_pending.append(std::move(pending));
    // A full queue is written at once, so it never holds more than m_batchRows rows.
    return m_pending.size() < m_batchRows || writePending(error);
}

// Must be called for the rows to last: it writes those still queued and commits. The store is
// closed whatever the result, but the file stays for readers until the store is destroyed or begun
// again.
bool LocalStore::finish(QString *error)
{
    if (!m_db) {
        *error = QStringLiteral("The feature store is not open");
        return false;
    }
    bool ok = !m_insert || writePending(error);
    for (sqlite3_stmt **stmt : { &m_insert, &m_insertBatch, &m_insertNext, &m_insertNextBatch }) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    ok = ok && localStoreExec(m_db, QStringLiteral("COMMIT"), error);
    close();
    return ok;
}

// The corners mean something only when this returns true, that is, when some geometry had bounds.
// Their z and m are not a number, as the store tracks neither.
bool LocalStore::extent(Vertex *lower, Vertex *upper) const
{
    *lower = Vertex { m_lower.x, m_lower.y, qQNaN(), qQNaN() };
    *upper = Vertex { m_upper.x, m_upper.y, qQNaN(), qQNaN() };
    return m_hasExtent;
}

bool LocalStore::readAll(
    const QString &path, const QString &tableName, QList<StoredRow> *rows, QString *error)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        // A failed open can still return a handle, so it is closed here as well, after its message
        // has been read.
        sqlite3_close(db);
        return false;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    SqliteWork::bound(db);
    QString geometryColumn;
    {
        sqlite3_stmt *stmt = nullptr;
        // When this table is missing or names no column, geometryColumn stays empty and each
        // column is read as an attribute.
        if (sqlite3_prepare_v2(
                db, "SELECT column_name FROM gpkg_geometry_columns WHERE table_name = ?1", -1, &stmt, nullptr)
            == SQLITE_OK) {
            StoreValues::bindText(stmt, 1, tableName);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                geometryColumn
                    = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    // The rowid comes first, so the object id is at index 0 whatever the key column is called. The
    // star also returns the key column, which therefore appears among the attributes too.
    const QByteArray sql = (QStringLiteral("SELECT rowid, * FROM ") + SqlText::quoted(tableName)).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), sql.size(), &stmt, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return false;
    }
    const int columns = sqlite3_column_count(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        StoredRow row;
        row.objectId = sqlite3_column_int64(stmt, 0);
        for (int i = 1; i < columns; ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
            const int type = sqlite3_column_type(stmt, i);
            // The geometry column never becomes an attribute. Anything but a blob in it, such as
            // NULL, leaves the row's geometry as StoredRow makes it.
            if (!geometryColumn.isEmpty() && name.compare(geometryColumn, Qt::CaseInsensitive) == 0) {
                if (type == SQLITE_BLOB) {
                    const QByteArray blob(static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                        sqlite3_column_bytes(stmt, i));
                    GeoPackageGeometry::decode(blob, &row.geometry, nullptr);
                }
                continue;
            }
            QVariant value;
            switch (type) {
            case SQLITE_INTEGER: {
                const qint64 v = sqlite3_column_int64(stmt, i);
                // SQLite stores integers of one kind up to 64 bits. 5 comes back as an int,
                // 3000000000 as a qint64.
                value = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()
                    ? QVariant(int(v))
                    : QVariant(v);
                break;
            }
            case SQLITE_FLOAT:
                value = sqlite3_column_double(stmt, i);
                break;
            case SQLITE_TEXT:
                value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                    sqlite3_column_bytes(stmt, i));
                break;
            case SQLITE_BLOB:
                value = QByteArray(
                    static_cast<const char *>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
                break;
            default:
                // SQL NULL becomes a valid QVariant holding a null, which differs from an unset
                // one.
                value = QVariant::fromValue(nullptr);
            }
            row.attributes.append({ name, value });
        }
        rows->append(row);
    }
    // Rows read before an error stay in the caller's list, so only a true result means the list is
    // complete.
    if (rc != SQLITE_DONE)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rc == SQLITE_DONE;
}

} // namespace QGVImpl
