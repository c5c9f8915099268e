/*
 * Loads, queries and edits one feature table of a GeoPackage file through SQLite. Loading opens or
 * borrows a connection, then reads fields, spatial reference, row count and extent. A query is
 * first turned into a Plan on the calling thread, then run by a worker on a leased connection, and
 * its answer comes back with a completion signal. Edits run on the table's own connection inside a
 * savepoint, and tasks of both kinds are started with the same gate. The order of the fields is
 * also the column order of the SELECT, so plans, row blocks and rows pair names, types and values
 * by position.
 */
#include "FeatureTableImpl.h"

#include "AttributeListImpl.h"
#include "ChunkArena.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "FeatureImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FieldImpl.h"
#include "GeoPackageGeometry.h"
#include "GeometryEngineImpl.h"
#include "GeometryImpl.h"
#include "OrderByImpl.h"
#include "QueryConnections.h"
#include "QueryParametersImpl.h"
#include "SpatialGeos.h"
#include "SpatialReferenceImpl.h"
#include "SqlText.h"
#include "SqliteStatement.h"
#include "SqliteWork.h"
#include "StoreValues.h"
#include "TaskGate.h"
#include "TaskWatcherImpl.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace QGVImpl {

using Qelvo::TerrikRuntime::FieldType;
using Qelvo::TerrikRuntime::GeometryType;
using Qelvo::TerrikRuntime::LoadStatus;
using Qelvo::TerrikRuntime::SpatialRelationship;

namespace {

const QString notLoaded = QStringLiteral("The table is not loaded");
const QString notSupported = QStringLiteral("not supported by this core");

// A read column's value as features hold it, from what SQLite gave: INTEGER (int when it fits), FLOAT,
// TEXT (a date column's as a date-time when it reads as one), BLOB, or null.
QVariant featureStoredValue(
    int sqliteType, qint64 integer, double real, const char *bytes, int size, FieldType type)
{
    switch (sqliteType) {
    case SQLITE_INTEGER:
        // 5 becomes an int, while 3000000000 exceeds the int range and stays a qint64, so one
        // column can yield both variant types.
        return integer >= std::numeric_limits<int>::min() && integer <= std::numeric_limits<int>::max()
            ? QVariant(int(integer))
            : QVariant(integer);
    case SQLITE_FLOAT:
        return QVariant(real);
    case SQLITE_TEXT: {
        const QString text = bytes ? QString::fromUtf8(bytes, size) : QString();
        // The form with milliseconds is tried first. Text that reads as neither form is kept as
        // text, so an odd date is not lost.
        if (type == FieldType::FieldTypeDate) {
            QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
            if (!when.isValid())
                when = QDateTime::fromString(text, Qt::ISODate);
            return when.isValid() ? QVariant(when) : QVariant(text);
        }
        return QVariant(text);
    }
    case SQLITE_BLOB:
        // A zero-length blob arrives here with null bytes and size 0. It still gives a byte array
        // variant, so it stays distinct from SQL NULL below.
        return QVariant(QByteArray(bytes, size));
    default:
        // SQL NULL becomes a variant holding nullptr, the same form that createFeature gives an
        // unset attribute.
        return QVariant::fromValue(nullptr);
    }
}

// Goes by the type SQLite reports for this row's value, not by the declared one, since a SQLite
// column may hold values of other types. The conversion is left to featureStoredValue, which
// RowBlock uses too, so both ways of reading a row yield the same variants.
QVariant featureColumnValue(sqlite3_stmt *stmt, int column, FieldType type)
{
    const int sqliteType = sqlite3_column_type(stmt, column);
    switch (sqliteType) {
    case SQLITE_INTEGER:
        return featureStoredValue(sqliteType, sqlite3_column_int64(stmt, column), 0, nullptr, 0, type);
    case SQLITE_FLOAT:
        return featureStoredValue(sqliteType, 0, sqlite3_column_double(stmt, column), nullptr, 0, type);
    case SQLITE_TEXT: {
        // The text is fetched before its byte count: sqlite3_column_text may convert the value to
        // UTF-8, and the count then belongs to the converted form.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return featureStoredValue(sqliteType, 0, 0, text, sqlite3_column_bytes(stmt, column), type);
    }
    case SQLITE_BLOB: {
        const auto *blob = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        return featureStoredValue(sqliteType, 0, 0, blob, sqlite3_column_bytes(stmt, column), type);
    }
    default:
        return featureStoredValue(sqliteType, 0, 0, nullptr, 0, type);
    }
}

// Maps a declared SQL type to a field type without regard to case. The first matching test wins:
// DATE and DATETIME must match whole, while TEXT(50) is known by its prefix and VARCHAR(20) by the
// CHAR in it. A type that no test knows, such as NUMERIC, gives Unknown.
FieldType fieldTypeOf(const QString &declared)
{
    const QString type = declared.trimmed().toUpper();
    if (type == QLatin1String("DATE") || type == QLatin1String("DATETIME"))
        return FieldType::FieldTypeDate;
    // POINT contains INT as well, so a geometry column declared POINT comes out as Int32 here;
    // readSchema then replaces that by matching the column's name. Of the integer types only
    // exactly SMALLINT is 16-bit.
    if (type.contains(QLatin1String("INT")) || type == QLatin1String("BOOLEAN"))
        return type == QLatin1String("SMALLINT") ? FieldType::FieldTypeInt16 : FieldType::FieldTypeInt32;
    if (type == QLatin1String("FLOAT"))
        return FieldType::FieldTypeFloat32;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("DOUBLE")))
        return FieldType::FieldTypeFloat64;
    if (type.startsWith(QLatin1String("TEXT")) || type.contains(QLatin1String("CHAR")))
        return FieldType::FieldTypeText;
    if (type == QLatin1String("BLOB"))
        return FieldType::FieldTypeBlob;
    return FieldType::FieldTypeUnknown;
}

// Reads the number between the first parentheses: TEXT(50) gives 50. Without parentheses, or with
// content that is no plain integer, as in DECIMAL(10,2), the result is 0.
int lengthOf(const QString &declared)
{
    const int open = declared.indexOf(QLatin1Char('('));
    const int close = declared.indexOf(QLatin1Char(')'));
    return open > 0 && close > open ? declared.mid(open + 1, close - open - 1).toInt() : 0;
}

// Single and multi lines share one type, and so do single and multi polygons, while points and
// multipoints stay apart. GEOMETRY and other names give Unknown, which editOne takes as no
// restriction on a feature's geometry.
GeometryType geometryTypeOf(const QString &name)
{
    const QString type = name.toUpper();
    if (type == QLatin1String("POINT"))
        return GeometryType::GeometryTypePoint;
    if (type == QLatin1String("MULTIPOINT"))
        return GeometryType::GeometryTypeMultipoint;
    if (type == QLatin1String("LINESTRING") || type == QLatin1String("MULTILINESTRING"))
        return GeometryType::GeometryTypePolyline;
    if (type == QLatin1String("POLYGON") || type == QLatin1String("MULTIPOLYGON"))
        return GeometryType::GeometryTypePolygon;
    return GeometryType::GeometryTypeUnknown;
}

// As growBounds with a point's model, without making one.
void growBoundsXY(double x, double y, bool *any, Vertex *lower, Vertex *upper)
{
    // The first point sets both corners. Its z and m are NaN because only x and y are tracked.
    if (!*any) {
        *lower = *upper = Vertex { x, y, qQNaN(), qQNaN() };
        *any = true;
        return;
    }
    // Points (2, 5) and (4, 1) end as lower (2, 1) and upper (4, 5).
    lower->x = std::min(lower->x, x);
    lower->y = std::min(lower->y, y);
    upper->x = std::max(upper->x, x);
    upper->y = std::max(upper->y, y);
}

// Merges a geometry's bounds into the running box. A model that reports no bounds leaves *any as
// it was, so a caller that met only such models still sees false. After the first geometry only x
// and y are merged.
void growBounds(const GeometryModel &model, bool *any, Vertex *lower, Vertex *upper)
{
    Vertex lo, hi;
    if (!model.bounds(&lo, &hi))
        return;
    if (!*any) {
        *lower = lo;
        *upper = hi;
        *any = true;
        return;
    }
    lower->x = std::min(lower->x, lo.x);
    lower->y = std::min(lower->y, lo.y);
    upper->x = std::max(upper->x, hi.x);
    upper->y = std::max(upper->y, hi.y);
}

} // namespace

// One row as a query reads it: the values of the attribute columns in order (every column but the
// geometry's), and the geometry as stored. Few allocations a row: a query may read millions.
struct FeatureTableImpl::Row
{
    // Keeps -1 when scanRows finds no integer in the key column.
    qint64 objectId = -1;
    QVector<QVariant> values;
    QByteArray geometry;
};

// Plain values only: a plan is copied to a worker.
struct FeatureTableImpl::Plan
{
    // Set when the read cannot run; its work then only answers this.
    QString error;
    QString sql;
    // In UTF-8, as scanRows passes it to the read authorizer.
    QByteArray tableName;
    // One type per selected column, the geometry's included, so index i is also the statement's
    // column index.
    QVector<FieldType> types;
    // Of the columns but the geometry's, in order.
    QStringList attributeNames;
    // Empty means no filter by id, not an empty answer.
    QSet<qint64> ids;
    bool spatial = false;
    GeometryModel spatialGeometry;
    SpatialRelationship relationship = SpatialRelationship::SpatialRelationshipUnknown;
    // Offset and limit are applied while rows are stepped, after the id and spatial filters. In
    // the SQL they would also count rows which those filters drop.
    int offset = 0;
    int limit = -1;
    // Set for reads that hand out features. Ordering, offset and limit take effect only with it,
    // so counts and extents cover all matches.
    bool ordered = false;
    bool withGeometry = false;
    // Set when results are to be projected into it.
    std::shared_ptr<SpatialReferenceImpl> outSpatialReference;
};

// A row as the statement stands on it; its bytes last until the next step.
struct FeatureTableImpl::RowView
{
    sqlite3_stmt *stmt = nullptr;
    qint64 objectId = -1;
    // The geometry column's bytes; none when size is 0.
    const char *geometry = nullptr;
    int geometrySize = 0;
};

// The rows of a query, copied out of SQLite into a few large blocks rather than objects of their own per
// row and value: a large answer then costs its reader one allocation per block, and past the first block
// its memory comes in 2 MB chunks (see ChunkArena). Values are made when a feature's attributes are first
// read; the block does not change once read, so any thread may read it.
class FeatureTableImpl::RowBlock : public RowValueSource
{
public:
    // Lays out fixed-size records, one Entry followed by a Cell per column other than the
    // geometry's. With 24-byte entries and 16-byte cells, as on common 64-bit platforms, ten
    // columns make 184 bytes, and a 16384-byte page holds 89 rows. A record larger than a page
    // still gets a page for one row.
    explicit RowBlock(const QVector<FieldType> &types)
    {
        for (int i = 0; i < types.size(); ++i) {
            if (types.at(i) != FieldType::FieldTypeGeometry) {
                m_columns.append(i);
                m_types.append(types.at(i));
            }
        }
        m_recordSize = sizeof(Entry) + size_t(m_columns.size()) * sizeof(Cell);
        m_pageRows = int(std::max<size_t>(1, pageSize / m_recordSize));
    }

    // Copies the row the statement stands on, because SQLite's column pointers end with the next
    // step. Records do not move once written, so pointers from geometry() stay good while the
    // block grows.
    void append(const RowView &view)
    {
        // A page is taken whenever the last one is full: with 89 rows a page, row 178 opens the
        // third page at slot 0.
        if (m_size % m_pageRows == 0)
            m_pages.push_back(static_cast<char *>(space(m_recordSize * size_t(m_pageRows), alignof(Entry))));
        char *record = m_pages.back() + size_t(m_size % m_pageRows) * m_recordSize;
        // The storage is raw, so entry and cells are constructed in place. They hold only plain
        // values and pointers, so no destructor has to run when the storage goes.
        auto *entry = new (record) Entry;
        entry->objectId = view.objectId;
        if (view.geometry && view.geometrySize > 0) {
            entry->geometry = keep(view.geometry, view.geometrySize);
            entry->geometrySize = view.geometrySize;
        }
        // Entry and Cell both hold a qint64 and nothing with stricter alignment, so a cell may
        // start where the entry ends and a record where the last cell ends.
        auto *cells = reinterpret_cast<Cell *>(record + sizeof(Entry));
        for (int c = 0; c < m_columns.size(); ++c) {
            const int column = m_columns.at(c);
            Cell &cell = *new (cells + c) Cell;
            cell.type = sqlite3_column_type(view.stmt, column);
            switch (cell.type) {
            case SQLITE_INTEGER:
                cell.integer = sqlite3_column_int64(view.stmt, column);
                break;
            case SQLITE_FLOAT:
                cell.real = sqlite3_column_double(view.stmt, column);
                break;
            case SQLITE_TEXT: {
                // Kept as UTF-8 bytes with a length and no terminator; decoding waits for
                // rowValues.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(view.stmt, column));
                cell.size = sqlite3_column_bytes(view.stmt, column);
                cell.bytes = keep(text, cell.size);
                break;
            }
            case SQLITE_BLOB: {
                const auto *blob = static_cast<const char *>(sqlite3_column_blob(view.stmt, column));
                cell.size = sqlite3_column_bytes(view.stmt, column);
                cell.bytes = keep(blob, cell.size);
                break;
            }
            // For NULL the type is the whole value: no union member is written, and rowValues
            // reads none.
            default:
                break;
            }
        }
        ++m_size;
    }

    int size() const { return m_size; }
    qint64 objectId(int row) const { return entry(row)->objectId; }
    // The row's geometry bytes (null for none), valid while the block lives.
    const char *geometry(int row, int *size) const
    {
        const Entry *found = entry(row);
        *size = found->geometrySize;
        return found->geometry;
    }

    // Builds the variants anew on each call. They follow m_columns, which has the same order as
    // Plan::attributeNames, so a feature can pair names and values by index.
    QVector<QVariant> rowValues(int row) const override
    {
        QVector<QVariant> values;
        values.reserve(m_columns.size());
        const auto *cells
            = reinterpret_cast<const Cell *>(reinterpret_cast<const char *>(entry(row)) + sizeof(Entry));
        for (int c = 0; c < m_columns.size(); ++c) {
            const Cell &cell = cells[c];
            // A union member is read only when the type says it is the one append wrote; the
            // others are passed as 0 or null.
            values.append(featureStoredValue(cell.type, cell.type == SQLITE_INTEGER ? cell.integer : 0,
                cell.type == SQLITE_FLOAT ? cell.real : 0,
                cell.type == SQLITE_TEXT || cell.type == SQLITE_BLOB ? cell.bytes : nullptr, cell.size,
                m_types.at(c)));
        }
        return values;
    }

private:
    // A row's record is its entry, then one cell per column.
    struct Entry
    {
        qint64 objectId = -1;
        // Points into the block's own storage, or is null with size 0 for a row without geometry.
        const char *geometry = nullptr;
        int geometrySize = 0;
    };
    struct Cell
    {
        int type = SQLITE_NULL;
        int size = 0;
        // The type tells which member holds the value. bytes goes with size, and points into the
        // block's storage or to a static empty string.
        union {
            qint64 integer;
            double real;
            const char *bytes;
        };
    };
    // Size of the heap chunk a block starts with. A request above a quarter of it, 65536 bytes,
    // gets a chunk of its own.
    static constexpr size_t chunkSize = 256 * 1024;
    static constexpr size_t pageSize = 16 * 1024;

    // The quotient picks the page and the remainder the slot: with 89 rows a page, row 200 is slot
    // 22 of page 2, counted from 0. Callers must pass a row from 0 to size() - 1.
    const Entry *entry(int row) const
    {
        return reinterpret_cast<const Entry *>(
            m_pages[size_t(row / m_pageRows)] + size_t(row % m_pageRows) * m_recordSize);
    }

    // A copy of the bytes in the block's storage; null stays null (a zero-length blob), empty text "".
    const char *keep(const char *bytes, int size)
    {
        if (!bytes)
            return nullptr;
        if (size <= 0)
            return "";
        char *target = static_cast<char *>(space(size_t(size), 1));
        std::memcpy(target, bytes, size_t(size));
        return target;
    }

    // Storage for the block's life: the first chunk from the heap, so that a small answer takes no arena
    // chunk, then the arena's; a large value has a chunk of its own and the open chunk stays open.
    void *space(size_t length, size_t align)
    {
        // Memory from new char[] suits the fundamental types, so align is not looked at here.
        // m_used and m_open stay untouched, and small values go on filling the open chunk.
        if (length > chunkSize / 4) {
            m_chunks.emplace_back(new char[length]);
            return m_chunks.back().get();
        }
        // Once the arena exists it serves all the smaller requests, and the first chunk is not
        // returned to even if some room is left in it.
        if (m_arena)
            return m_arena->take(length, align, false);
        // Rounds the used size up to a multiple of align: 13 used bytes with align 8 give (13 + 7)
        // / 8 * 8 = 16.
        size_t at = (m_used + align - 1) / align * align;
        if (!m_open || at + length > chunkSize) {
            // An open chunk without enough room hands over to the arena for good. Only the first
            // small request passes this test and creates the chunk.
            if (m_open) {
                m_arena = std::make_unique<ChunkArena>();
                return m_arena->take(length, align, false);
            }
            m_chunks.emplace_back(new char[chunkSize]);
            m_open = m_chunks.back().get();
            at = 0;
        }
        m_used = at + length;
        return m_open + at;
    }

    // Statement column index of each cell. For the columns id, geom and name, with geom the
    // geometry, it holds 0 and 2.
    QVector<int> m_columns;
    QVector<FieldType> m_types;
    size_t m_recordSize = 0;
    int m_pageRows = 1;
    int m_size = 0;
    // These pointers only locate the pages; the memory belongs to m_chunks or the arena.
    std::vector<char *> m_pages;
    // Owns the first chunk and each request too large to share it.
    std::vector<std::unique_ptr<char[]>> m_chunks;
    // The first chunk, and how much of it is taken; the arena once it is full.
    char *m_open = nullptr;
    size_t m_used = 0;
    std::unique_ptr<ChunkArena> m_arena;
};

// Only notes where the table is; the file is first touched by loadContent.
FeatureTableImpl::FeatureTableImpl(const QString &path, const QString &tableName)
    : m_path(path)
    , m_tableName(tableName)
    , m_displayName(tableName)
    , m_gate(std::make_shared<TaskGate>())
{ }

FeatureTableImpl::~FeatureTableImpl()
{
    releaseDatabase();
}

// Closes m_db only when this table opened it; a shared connection is just let go, since m_sharedDb
// holds it. sqlite3_close accepts null, so a second call does nothing.
void FeatureTableImpl::releaseDatabase()
{
    if (!m_sharedDb || m_db != m_sharedDb.get())
        sqlite3_close(m_db);
    m_db = nullptr;
}

// The order matters: releaseDatabase compares m_db with m_sharedDb to tell whose connection it is,
// so resetting m_sharedDb first would make a shared connection look like the table's own. The
// reason is kept in m_closed, where it makes later loads fail and serves as their message. It must
// not be empty, as an empty m_closed means that the table was not closed.
void FeatureTableImpl::closeDatabase(const QString &why)
{
    m_closed = why;
    m_readers.reset();
    releaseDatabase();
    m_sharedDb.reset();
}

QString FeatureTableImpl::unavailable() const
{
    return m_closed.isEmpty() ? notLoaded : m_closed;
}

Qelvo::TerrikRuntime::FeatureTableType FeatureTableImpl::featureTableType() const
{
    return Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeFeatureTable;
}

// Compares without case, as SQLite does with column names. The first match wins, and an unknown
// name gives null.
std::shared_ptr<FieldImpl> FeatureTableImpl::field(const QString &name) const
{
    for (const auto &f : m_fields) {
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    }
    return nullptr;
}

// The feature must belong to this very table object; one from another object that reads the same
// file does not qualify.
bool FeatureTableImpl::canDelete(const std::shared_ptr<FeatureImpl> &feature) const
{
    return m_editable && feature && feature->featureTable().get() == this && feature->isStored();
}

bool FeatureTableImpl::canUpdate(const std::shared_ptr<FeatureImpl> &feature) const
{
    return canDelete(feature);
}

// Belongs before a load: the names change at once, while an open connection stays on the old path
// until readSchema runs. editable can only narrow, since readSchema also asks for a writable file.
void FeatureTableImpl::setStore(const QString &path, const QString &tableName, bool editable)
{
    m_path = path;
    m_tableName = tableName;
    m_displayName = tableName;
    m_storeEditable = editable;
}

// Gives the next readSchema a known extent, which spares it the scan over all geometries. It
// serves a single load. With any false the corners are ignored and the extent becomes an empty
// envelope.
void FeatureTableImpl::setStoreExtent(bool any, const Vertex &lower, const Vertex &upper)
{
    m_hasStoreExtent = true;
    m_storeExtentAny = any;
    m_storeLower = lower;
    m_storeUpper = upper;
}

// The callers here emit their completion signal after this, so a listener hears of the error
// first.
void FeatureTableImpl::fail(const QString &message)
{
    emit errorOccurred(std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
}

// SQLite allocates the message, so it is copied and then released with sqlite3_free, which accepts
// null. *error is written only on failure.
bool FeatureTableImpl::exec(const QString &sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
    sqlite3_free(message);
    return false;
}

// Calls done once on each path, with an error or with null. When the schema cannot be read, the
// connection and the fields read so far are dropped, so nothing half loaded remains to be used.
void FeatureTableImpl::loadContent(const LoadDone &done)
{
    // Schema reading is quick; the end still arrives queued through the load machinery.
    QString error;
    // The readers belong to the earlier load. New ones are made only after the schema has been
    // read, so a failed load leaves none behind.
    m_readers.reset();
    if (!m_closed.isEmpty()) {
        done(std::make_shared<ErrorImpl>(
            m_closed, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, m_path));
        return;
    }
    if (!readSchema(&error)) {
        releaseDatabase();
        m_fields.clear();
        done(std::make_shared<ErrorImpl>(error,
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError,
            m_path + QStringLiteral(": ") + m_tableName));
        return;
    }
    // Workers lease connections to this path, while m_db stays with this object's own calls.
    m_readers = std::make_shared<QueryConnections>(m_path);
    done(nullptr);
}

// The steps build on each other: the contents row names the geometry column, by which the column
// pass finds the geometry field; readDomains looks the fields up; and the extent is built with the
// spatial reference. A step the table cannot do without returns false with *error set, while
// missing domains, spatial reference or stored count are tolerated.
bool FeatureTableImpl::readSchema(QString *error)
{
    // Read and cleared in one go before anything can fail, so that a supplied extent cannot carry
    // over to a later load.
    const bool storeExtent = std::exchange(m_hasStoreExtent, false);
    const QFileInfo info(m_path);
    if (!info.exists() || !info.isFile()) {
        *error = QStringLiteral("File not found");
        return false;
    }
    releaseDatabase();
    m_editable = info.isWritable() && m_storeEditable;
    // NOMUTEX turns off SQLite's own locking of the connection, so only one thread at a time may
    // use m_db.
    const int flags = (m_editable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
    if (m_sharedDb) {
        m_db = m_sharedDb.get();
        // A borrowed connection keeps the mode it was opened in, which may be read-only although
        // the file is writable.
        m_editable = m_editable && sqlite3_db_readonly(m_db, "main") == 0;
    } else if (sqlite3_open_v2(m_path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        *error = QStringLiteral("Cannot open the file: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        // sqlite3_open_v2 usually leaves a handle even when it fails. The message is read from it,
        // and loadContent then releases it.
        return false;
    }
    // These settings belong to the connection, so on a shared one they hold for its other users
    // too.
    sqlite3_extended_result_codes(m_db, 1);
    // The file comes from outside: its views and triggers may not call functions with side effects, and
    // nothing may write to its schema or pages directly.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    SqliteWork::bound(m_db);

    {
        // The LEFT JOIN keeps a feature table that has no row in gpkg_geometry_columns. Its
        // geometry values are then null, and srs_id, z and m read as 0.
        SqliteStatement contents(m_db,
            QStringLiteral(
                "SELECT c.data_type, g.column_name, g.geometry_type_name, g.srs_id, g.z, g.m "
                "FROM gpkg_contents c LEFT JOIN gpkg_geometry_columns g ON g.table_name = c.table_name "
                "WHERE c.table_name = ?1"));
        // SQLite does not read the file when it opens it, so a file that is no database shows only
        // here, as does a database without the GeoPackage tables.
        if (!contents.ok()) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(m_db));
            *error = why.contains(QLatin1String("not a database"))
                ? QStringLiteral("The file is not a GeoPackage (SQLite) file")
                : QStringLiteral("The file is not a GeoPackage: ") + why;
            return false;
        }
        contents.bindText(1, m_tableName);
        if (contents.step() != SQLITE_ROW
            || contents.text(0).compare(QLatin1String("features"), Qt::CaseInsensitive) != 0) {
            *error = QStringLiteral("The GeoPackage has no feature table named ") + m_tableName;
            return false;
        }
        m_geometryColumn = contents.text(1);
        m_geometryType = geometryTypeOf(contents.text(2));
        m_srsId = sqlite3_column_int(contents.get(), 3);
        // Only the value 1, mandatory, sets the flag; the optional value 2 leaves it off.
        m_hasZ = sqlite3_column_int(contents.get(), 4) == 1;
        m_hasM = sqlite3_column_int(contents.get(), 5) == 1;
    }

    m_fields.clear();
    m_oidColumn.clear();
    {
        SqliteStatement columns(
            m_db, QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)"));
        if (!columns.ok()) {
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
        columns.bindText(1, m_tableName);
        while (columns.step() == SQLITE_ROW) {
            const QString name = columns.text(0);
            const QString type = columns.text(1);
            const bool notNull = sqlite3_column_int(columns.get(), 2) != 0;
            // pk counts from 1 within the primary key and is 0 for other columns.
            const bool key = sqlite3_column_int(columns.get(), 3) == 1;
            FieldType fieldType = fieldTypeOf(type);
            // A key must be declared exactly INTEGER to be SQLite's rowid, and editOne relies on
            // that when it takes the last inserted rowid as the new object id. A key declared INT
            // does not count.
            if (key && type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
                fieldType = FieldType::FieldTypeOID;
                m_oidColumn = name;
            } else if (name.compare(m_geometryColumn, Qt::CaseInsensitive) == 0) {
                fieldType = FieldType::FieldTypeGeometry;
            }
            // SQLite assigns the object id, so its field is neither editable nor nullable,
            // whatever the column declares.
            const bool editableField = m_editable && fieldType != FieldType::FieldTypeOID;
            m_fields.append(std::make_shared<FieldImpl>(name, fieldType, editableField,
                !notNull && fieldType != FieldType::FieldTypeOID, lengthOf(type)));
        }
    }
    // Updates, deletes and refreshes find a row by its object id, so a table without such a column
    // is refused.
    if (m_fields.isEmpty() || m_oidColumn.isEmpty()) {
        *error = QStringLiteral("The feature table ") + m_tableName
            + QStringLiteral(" has no integer primary key");
        return false;
    }
    readDomains();

    m_spatialReference.reset();
    {
        SqliteStatement srs(m_db,
            QStringLiteral(
                "SELECT organization, organization_coordsys_id, definition FROM gpkg_spatial_ref_sys "
                "WHERE srs_id = ?1"));
        if (srs.ok()) {
            sqlite3_bind_int(srs.get(), 1, m_srsId);
            if (srs.step() == SQLITE_ROW) {
                const QString organization = srs.text(0);
                const int code = sqlite3_column_int(srs.get(), 1);
                const QString definition = srs.text(2);
                // An EPSG code is preferred to the definition text. Otherwise the definition
                // serves, unless it is empty or the word undefined, and then the table has no
                // spatial reference.
                if (organization.compare(QLatin1String("EPSG"), Qt::CaseInsensitive) == 0 && code > 0)
                    m_spatialReference = std::make_shared<SpatialReferenceImpl>(code);
                else if (!definition.isEmpty() && definition != QLatin1String("undefined"))
                    m_spatialReference = std::make_shared<SpatialReferenceImpl>(definition);
            }
        }
    }

    // A count stored in gpkg_ogr_contents spares counting the rows. If that table is missing, or
    // its count is null, the flag stays false: the rows are counted below, and runEdits writes no
    // count back.
    m_hasOgrCount = false;
    m_count = 0;
    {
        SqliteStatement ogr(
            m_db, QStringLiteral("SELECT feature_count FROM gpkg_ogr_contents WHERE table_name = ?1"));
        if (ogr.ok()) {
            ogr.bindText(1, m_tableName);
            if (ogr.step() == SQLITE_ROW && sqlite3_column_type(ogr.get(), 0) == SQLITE_INTEGER) {
                m_hasOgrCount = true;
                m_count = sqlite3_column_int64(ogr.get(), 0);
            }
        }
    }
    if (!m_hasOgrCount) {
        SqliteStatement count(m_db, QStringLiteral("SELECT COUNT(*) FROM ") + SqlText::quoted(m_tableName));
        if (!count.ok() || count.step() != SQLITE_ROW) {
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
        m_count = sqlite3_column_int64(count.get(), 0);
    }

    m_extent.reset();
    if (hasGeometry() && storeExtent) {
        m_extent = m_storeExtentAny ? std::make_shared<EnvelopeImpl>(
                       m_storeLower.x, m_storeLower.y, m_storeUpper.x, m_storeUpper.y, m_spatialReference)
                                    : std::make_shared<EnvelopeImpl>(GeometryModel(), m_spatialReference);
    } else if (hasGeometry()) {
        SqliteStatement geometries(m_db,
            QStringLiteral("SELECT ") + SqlText::quoted(m_geometryColumn) + QStringLiteral(" FROM ")
                + SqlText::quoted(m_tableName));
        if (!geometries.ok()) {
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
        bool any = false;
        Vertex lower, upper;
        while (geometries.step() == SQLITE_ROW) {
            // Read in place: only the bounds are kept.
            const auto *blob = static_cast<const char *>(sqlite3_column_blob(geometries.get(), 0));
            const int size = sqlite3_column_bytes(geometries.get(), 0);
            double x = 0;
            double y = 0;
            GeometryModel model;
            // Points take a short way without a model, and a NaN coordinate, the mark of an empty
            // point, adds nothing. A blob that cannot be decoded is passed over, so one damaged
            // row does not fail the load.
            if (GeoPackageGeometry::pointXY(blob, size, &x, &y)) {
                if (!qIsNaN(x) && !qIsNaN(y))
                    growBoundsXY(x, y, &any, &lower, &upper);
            } else if (GeoPackageGeometry::decode(blob, size, &model, nullptr)) {
                growBounds(model, &any, &lower, &upper);
            }
        }
        // A table whose geometries have no bounds still gets an envelope, an empty one; after a
        // load m_extent is null only without a geometry column.
        m_extent = any
            ? std::make_shared<EnvelopeImpl>(lower.x, lower.y, upper.x, upper.y, m_spatialReference)
            : std::make_shared<EnvelopeImpl>(GeometryModel(), m_spatialReference);
    }
    // Runs last, when fields, count and extent are in place. A false result fails the load.
    return schemaRead(error);
}

// Lists the fields in m_fields order, the geometry included. plan() fills Plan::types in the same
// order, which is what lets scanRows pair a type with a column index, so the two must change
// together.
QString FeatureTableImpl::columnList() const
{
    QStringList names;
    for (const auto &f : m_fields)
        names.append(SqlText::quoted(f->name()));
    return names.join(QLatin1String(", "));
}

std::shared_ptr<FeatureImpl> FeatureTableImpl::createFeature()
{
    return createFeature(QVariantMap(), nullptr);
}

// Gives the feature an entry for each field but the geometry. Keys match without case, and the
// last match wins: QVariantMap sorts by key, so name comes after NAME. Keys that fit no field are
// ignored, and a given object id is dropped, since SQLite assigns it on insert.
std::shared_ptr<FeatureImpl> FeatureTableImpl::createFeature(
    const QVariantMap &attributes, const std::shared_ptr<GeometryImpl> &geometry)
{
    QList<QPair<QString, QVariant>> entries;
    for (const auto &f : m_fields) {
        if (f->fieldType() == FieldType::FieldTypeGeometry)
            continue;
        QVariant value = QVariant::fromValue(nullptr);
        if (f->fieldType() != FieldType::FieldTypeOID) {
            for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
                if (it.key().compare(f->name(), Qt::CaseInsensitive) == 0)
                    value = it.value();
            }
        }
        entries.append({ f->name(), value });
    }
    auto list = std::make_shared<AttributeListImpl>();
    list->coreSet(entries);
    return newFeature(list, geometry);
}

// New features and those read from rows are all made here while the table lives; the row readers
// make one themselves only when it is gone. shared_from_this needs the table to be held by a
// shared_ptr.
std::shared_ptr<FeatureImpl> FeatureTableImpl::newFeature(
    const std::shared_ptr<AttributeListImpl> &attributes, const std::shared_ptr<GeometryImpl> &geometry,
    ChunkArena *arena)
{
    return makeSharedIn<FeatureImpl>(arena, shared_from_this(), attributes, geometry);
}

// Accepts the schema as read; false would make readSchema fail.
bool FeatureTableImpl::schemaRead(QString *)
{
    return true;
}

// Runs after the last edit of a call, with the savepoint still open, so false makes runEdits roll
// the whole call back.
bool FeatureTableImpl::editsFinished(QString *)
{
    return true;
}

// Runs when a call's edits have failed, before the rollback, so the rows still show the edits at
// this point.
void FeatureTableImpl::editsUndone() { }

// Collects the ids of the rows whose indexed box meets the geometry's box. True means that the set
// is complete, even if nothing was found; false means that the index gave no answer and all rows
// must be read. Ids are gathered apart and merged only after the read reached its end, so a broken
// read adds none.
bool FeatureTableImpl::spatialCandidates(const GeometryModel &geometry, QSet<qint64> *objectIds) const
{
    // The GeoPackage R-tree of the geometry column, where the file has one. Our edits do not write it (its
    // triggers need functions these connections lack), so once this table has edited it no longer says
    // where every row is.
    Vertex lower;
    Vertex upper;
    if (!m_db || m_rtreeStale || m_tableName.isEmpty() || m_geometryColumn.isEmpty()
        || !geometry.bounds(&lower, &upper))
        return false;
    const QString rtree = QStringLiteral("rtree_") + m_tableName + QLatin1Char('_') + m_geometryColumn;
    SqliteStatement select(m_db,
        QStringLiteral("SELECT id FROM ") + SqlText::quoted(rtree)
            + QStringLiteral(" WHERE maxx >= ?1 AND minx <= ?2 AND maxy >= ?3 AND miny <= ?4"));
    if (!select.ok())
        return false;
    // In the order of the placeholders: a box meets the query when its maximum reaches the query's
    // minimum and its minimum does not pass the query's maximum. For a query from x 10 to 20, a
    // row from 18 to 30 passes this test and one from 21 to 30 does not.
    const double bounds[] = { lower.x, upper.x, lower.y, upper.y };
    for (int i = 0; i < 4; ++i)
        sqlite3_bind_double(select.get(), i + 1, bounds[i]);
    QSet<qint64> found;
    int code = SQLITE_ROW;
    while ((code = select.step()) == SQLITE_ROW)
        found.insert(select.integer(0));
    if (code != SQLITE_DONE)
        return false;
    objectIds->unite(found);
    return true;
}

// Runs right after each successful row change, inside the savepoint; false would undo every edit
// of the call.
bool FeatureTableImpl::editRecorded(Qelvo::TerrikRuntime::EditOperation, FeatureImpl *, qint64, QString *)
{
    return true;
}

// Counts the rows themselves, whatever count the file stores. Without a connection, or when the
// query fails, m_count keeps its value.
void FeatureTableImpl::recount()
{
    if (!m_db)
        return;
    SqliteStatement count(m_db, QStringLiteral("SELECT COUNT(*) FROM ") + SqlText::quoted(m_tableName));
    if (count.ok() && count.step() == SQLITE_ROW)
        m_count = sqlite3_column_int64(count.get(), 0);
}

// Makes a stored feature from a row and moves the values out of it, so the caller's row is spent.
// A geometry that does not decode is left out without failing the feature. A null table is
// allowed, and the feature then belongs to none.
std::shared_ptr<FeatureImpl> FeatureTableImpl::featureFromRow(const std::shared_ptr<FeatureTableImpl> &table,
    const QStringList &names, Row &&row, bool withGeometry,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    std::shared_ptr<GeometryImpl> geometry;
    GeometryModel model;
    if (withGeometry && !row.geometry.isEmpty() && GeoPackageGeometry::decode(row.geometry, &model, nullptr))
        geometry = GeometryImpl::create(model, spatialReference);
    auto feature = table ? table->newFeature(nullptr, geometry)
                         : std::make_shared<FeatureImpl>(table, nullptr, geometry);
    feature->setRowValues(names, std::move(row.values));
    feature->setStored(row.objectId);
    return feature;
}

// Differs from featureFromRow in that the attribute values stay in the block: the feature gets the
// block and the row's index instead. The geometry is decoded here at once.
std::shared_ptr<FeatureImpl> FeatureTableImpl::featureFromBlock(
    const std::shared_ptr<FeatureTableImpl> &table, const QStringList &names,
    const std::shared_ptr<const RowBlock> &block, int index, bool withGeometry,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference, ChunkArena *arena)
{
    std::shared_ptr<GeometryImpl> geometry;
    GeometryModel model;
    if (withGeometry) {
        int size = 0;
        const char *blob = block->geometry(index, &size);
        if (size > 0 && GeoPackageGeometry::decode(blob, size, &model, nullptr))
            geometry = GeometryImpl::create(model, spatialReference, arena);
    }
    auto feature = table ? table->newFeature(nullptr, geometry, arena)
                         : makeSharedIn<FeatureImpl>(arena, table, nullptr, geometry);
    feature->setRowSource(names, block, index);
    feature->setStored(block->objectId(index));
    return feature;
}

// Settles on the calling thread all that a worker needs, so the worker does not touch the table
// object. A problem is returned as a plan with error set, which scan answers before it leases a
// connection. ordered marks reads that hand out features and switches on sorting, offset and
// limit.
FeatureTableImpl::Plan FeatureTableImpl::plan(
    const std::shared_ptr<QueryParametersImpl> &parameters, bool withGeometry, bool ordered) const
{
    Plan plan;
    plan.withGeometry = withGeometry;
    plan.ordered = ordered;
    if (!m_db || loadStatus() != LoadStatus::LoadStatusLoaded) {
        plan.error = unavailable();
        return plan;
    }
    if (!parameters) {
        plan.error = QStringLiteral("No query parameters");
        return plan;
    }
    // Results in another spatial reference are projected when they are handed out (queryFeatures,
    // queryExtent); the read itself works in the table's.
    if (parameters->outSpatialReference() && m_spatialReference
        && !SpatialReferenceImpl::equal(parameters->outSpatialReference(), m_spatialReference))
        plan.outSpatialReference = parameters->outSpatialReference();

    if (auto geometry = parameters->geometry()) {
        // Only a geometry whose reference differs from a known one is refused. If either side has
        // none, the coordinates are taken as the table's.
        if (geometry->spatialReference() && m_spatialReference
            && !SpatialReferenceImpl::equal(geometry->spatialReference(), m_spatialReference)) {
            plan.error = QStringLiteral("A query geometry in another spatial reference is ") + notSupported;
            return plan;
        }
        if (parameters->spatialRelationship() == SpatialRelationship::SpatialRelationshipRelate
            || parameters->spatialRelationship() == SpatialRelationship::SpatialRelationshipUnknown) {
            plan.error = QStringLiteral("This spatial relationship without a pattern is ") + notSupported;
            return plan;
        }
        plan.spatial = true;
        plan.spatialGeometry = geometry->model();
        plan.relationship = parameters->spatialRelationship();
    }

    QString sql
        = QStringLiteral("SELECT ") + columnList() + QStringLiteral(" FROM ") + SqlText::quoted(m_tableName);
    const QString where = parameters->whereClause();
    if (!where.trimmed().isEmpty()) {
        // The clause goes into the SQL as text, so it must be one whole expression. The
        // parentheses around it keep a clause such as a = 1 OR b = 2 together when the AND with
        // the candidate ids follows.
        if (!SqlText::isOneExpression(where, &plan.error))
            return plan;
        // Own lines, so that a trailing line comment ends before the closing parenthesis.
        sql += QStringLiteral(" WHERE (\n") + where + QStringLiteral("\n)");
    }
    // Every relationship but disjoint needs the envelopes to meet: a table's own index narrows the read.
    QSet<qint64> candidates;
    // The index only preselects by box; scanRows still tests each row against the geometry itself.
    // With no candidates the SQL gets IN (), which SQLite accepts and which matches no row.
    if (plan.spatial && plan.relationship != SpatialRelationship::SpatialRelationshipDisjoint
        && !m_oidColumn.isEmpty() && spatialCandidates(plan.spatialGeometry, &candidates)) {
        QList<qint64> sorted(candidates.cbegin(), candidates.cend());
        // A QSet has no fixed order; sorting gives the same SQL text for the same candidates.
        std::sort(sorted.begin(), sorted.end());
        QStringList numbers;
        numbers.reserve(sorted.size());
        for (const qint64 id : qAsConst(sorted))
            numbers.append(QString::number(id));
        // For a key column id and the candidates 7 and 12 this adds WHERE id IN (7,12), or AND in
        // place of WHERE after a clause.
        sql += (where.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "))
            + SqlText::quoted(m_oidColumn) + QStringLiteral(" IN (") + numbers.join(QLatin1Char(','))
            + QLatin1Char(')');
    }
    // Has to follow both conditions, as ORDER BY comes after WHERE.
    if (ordered && !orderByText(parameters->orderByFields(), &sql, &plan.error))
        return plan;
    plan.sql = sql;
    plan.tableName = m_tableName.toUtf8();
    // Goes through m_fields as columnList does. attributeNames leaves out the geometry, as
    // RowBlock and rowOf do, so names and values match by position.
    for (const auto &f : m_fields) {
        plan.types.append(f->fieldType());
        if (f->fieldType() != FieldType::FieldTypeGeometry)
            plan.attributeNames.append(f->name());
    }
    const QList<qint64> ids = parameters->objectIds();
    plan.ids = QSet<qint64>(ids.cbegin(), ids.cend());
    // A negative offset counts as 0.
    plan.offset = std::max(0, parameters->resultOffset());
    // A maximum of 0 or less means no limit, written as -1, and so does a read that is not
    // ordered.
    plan.limit = parameters->maxFeatures() > 0 && ordered ? parameters->maxFeatures() : -1;
    return plan;
}

// Appends to *sql only after each entry has been resolved, so a failure leaves the SQL as it was.
// The field's own name is used instead of the caller's text, so the SQL names only columns the
// table has. Null entries are skipped, and without entries the order is whatever SQLite yields.
bool FeatureTableImpl::orderByText(
    const QList<std::shared_ptr<OrderByImpl>> &orderByFields, QString *sql, QString *error) const
{
    QStringList order;
    for (const auto &orderBy : orderByFields) {
        if (!orderBy)
            continue;
        auto f = field(orderBy->fieldName());
        if (!f) {
            *error
                = QStringLiteral("No field named ") + orderBy->fieldName() + QStringLiteral(" to order by");
            return false;
        }
        order.append(SqlText::quoted(f->name())
            + (orderBy->sortOrder() == Qelvo::TerrikRuntime::SortOrder::SortOrderDescending
                    ? QStringLiteral(" DESC")
                    : QStringLiteral(" ASC")));
    }
    if (!order.isEmpty())
        *sql += QStringLiteral(" ORDER BY ") + order.join(QLatin1String(", "));
    return true;
}

// Wraps scanRows for callers that bring their own connection and want rows they can keep; take may
// move from the Row it gets.
int FeatureTableImpl::readRows(sqlite3 *db, const Plan &plan, const TaskCancel *cancel,
    const std::function<bool(Row &)> &take, QString *message)
{
    return scanRows(
        db, plan, cancel,
        [&plan, &take](const RowView &view) {
            Row row = rowOf(plan, view);
            return take(row);
        },
        message);
}

// Has to run while the statement still stands on the row, since the values are read from it here.
FeatureTableImpl::Row FeatureTableImpl::rowOf(const Plan &plan, const RowView &view)
{
    Row row;
    row.objectId = view.objectId;
    row.values.reserve(plan.attributeNames.size());
    for (int i = 0; i < plan.types.size(); ++i) {
        if (plan.types.at(i) != FieldType::FieldTypeGeometry)
            row.values.append(featureColumnValue(view.stmt, i, plan.types.at(i)));
    }
    // This constructor copies the bytes, so the row outlives the statement's next step.
    if (view.geometrySize > 0)
        row.geometry = QByteArray(view.geometry, view.geometrySize);
    return row;
}

// Hands each matching row to take, which returns false to stop. The result is a SQLite code:
// SQLITE_DONE at the end or when take stopped, SQLITE_INTERRUPT on cancelling, SQLITE_MISUSE for
// more than one statement or one that writes, otherwise the failing code. Ids are tested before
// geometries, which spares decoding, and the offset comes last so that it counts only matching
// rows.
int FeatureTableImpl::scanRows(sqlite3 *db, const Plan &plan, const TaskCancel *cancel,
    const std::function<bool(const RowView &)> &take, QString *message)
{
    SqlText::ReadAuthorization authorization { plan.tableName, {} };
    sqlite3_set_authorizer(db, SqlText::authorizeRead, &authorization);
    SqliteStatement statement(db, plan.sql);
    // The authorizer is consulted while SQL is compiled. It is taken off again because it points
    // to a local that ends with this function.
    sqlite3_set_authorizer(db, nullptr, nullptr);
    if (!statement.ok()) {
        *message = QString::fromUtf8(sqlite3_errmsg(db));
        return sqlite3_extended_errcode(db) != SQLITE_OK ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
    }
    if (statement.trailing() || !sqlite3_stmt_readonly(statement.get()))
        return SQLITE_MISUSE;

    std::unique_ptr<SpatialGeos::Filter> spatial;
    // Built once and used for each row of the scan.
    if (plan.spatial)
        spatial = std::make_unique<SpatialGeos::Filter>(plan.spatialGeometry, plan.relationship);
    int skipped = 0;
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW) {
        if (cancel && cancel->isCancelled())
            return SQLITE_INTERRUPT;
        RowView row;
        row.stmt = statement.get();
        for (int i = 0; i < plan.types.size(); ++i) {
            const FieldType type = plan.types.at(i);
            if (type == FieldType::FieldTypeGeometry) {
                // sqlite3_column_blob gives null for NULL and for a zero-length blob alike, so
                // both count as no geometry.
                row.geometry = static_cast<const char *>(sqlite3_column_blob(row.stmt, i));
                row.geometrySize = row.geometry ? sqlite3_column_bytes(row.stmt, i) : 0;
            } else if (type == FieldType::FieldTypeOID
                && sqlite3_column_type(row.stmt, i) == SQLITE_INTEGER) {
                row.objectId = sqlite3_column_int64(row.stmt, i);
            }
        }
        if (!plan.ids.isEmpty() && !plan.ids.contains(row.objectId))
            continue;
        if (spatial) {
            GeometryModel model;
            // A row without a readable geometry matches no relationship, not even disjoint.
            if (row.geometrySize <= 0
                || !GeoPackageGeometry::decode(row.geometry, row.geometrySize, &model, nullptr)
                || !spatial->matches(model))
                continue;
        }
        // With offset 2 and the matching rows 5, 6, 7 and 8, only 7 and 8 reach take.
        if (plan.ordered && skipped < plan.offset) {
            ++skipped;
            continue;
        }
        // The spatial test above needed the bytes. From here on a feature query without geometries
        // has no use for them, and clearing them saves the block a copy.
        if (!plan.withGeometry && plan.ordered) {
            row.geometry = nullptr;
            row.geometrySize = 0;
        }
        if (!take(row))
            return SQLITE_DONE;
    }
    if (rc != SQLITE_DONE)
        *message = QString::fromUtf8(sqlite3_errmsg(db));
    return rc;
}

// Prepares SQL under the same kind of authorizer as scanRows, for callers that step the statement
// themselves. On SQLITE_OK the caller owns *statement and must finalize it; with other results it
// is null.
int FeatureTableImpl::prepareReading(sqlite3 *db, const QByteArray &tableName, const QString &sql,
    const QList<QByteArray> &moreFunctions, sqlite3_stmt **statement, QString *message)
{
    SqlText::ReadAuthorization authorization { tableName, moreFunctions };
    sqlite3_set_authorizer(db, SqlText::authorizeRead, &authorization);
    // tail points into this array, so it must live until the tail has been checked.
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, utf8.constData(), utf8.size(), statement, &tail);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    // Empty SQL or a mere comment prepares as SQLITE_OK with a null statement; it is answered with
    // SQLITE_ERROR.
    if (rc != SQLITE_OK || !*statement) {
        *message = QString::fromUtf8(sqlite3_errmsg(db));
        rc = sqlite3_extended_errcode(db);
        sqlite3_finalize(*statement);
        *statement = nullptr;
        return rc != SQLITE_OK ? rc : SQLITE_ERROR;
    }
    // Whatever follows the first statement's semicolon counts as more than one statement, even a
    // single space.
    if ((tail && *tail) || !sqlite3_stmt_readonly(*statement)) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
        return SQLITE_MISUSE;
    }
    return SQLITE_OK;
}

// Like scan, but gives take a Row of its own instead of a view that ends with the next step.
QString FeatureTableImpl::read(const std::shared_ptr<QueryConnections> &connections, const Plan &plan,
    const TaskCancel &cancel, const std::function<bool(Row &)> &take)
{
    return scan(connections, plan, cancel, [&plan, &take](const RowView &view) {
        Row row = rowOf(plan, view);
        return take(row);
    });
}

// Runs on a query's worker. An empty string means success, which includes a read that take ended
// early.
QString FeatureTableImpl::scan(const std::shared_ptr<QueryConnections> &connections, const Plan &plan,
    const TaskCancel &cancel, const std::function<bool(const RowView &)> &take)
{
    if (!plan.error.isEmpty())
        return plan.error;
    QueryConnections::Lease lease(connections, cancel);
    if (!lease.db())
        return lease.openError();
    QString message;
    const int rc = scanRows(lease.db(), plan, &cancel, take, &message);
    if (rc == SQLITE_DONE)
        return QString();
    // scanRows sets no message when it refuses a statement, so the text is supplied here.
    if (rc == SQLITE_MISUSE)
        return QStringLiteral("The where clause is not one read-only expression");
    return lease.failure(rc, message);
}

// A worker copies the matching rows into a RowBlock; the completion step wraps them in an iterator
// that makes a feature when one is asked for. Completion is signalled with a result, or with null
// after the error signal. If the table is gone by then, nothing is emitted.
std::shared_ptr<TaskWatcherImpl> FeatureTableImpl::queryFeatures(
    const std::shared_ptr<QueryParametersImpl> &parameters)
{
    struct Answer
    {
        QString error;
        std::shared_ptr<RowBlock> rows;
    };
    const bool withGeometry = parameters && parameters->isReturnGeometry();
    const Plan plan = this->plan(parameters, withGeometry, true);
    // Turns null when the table is destroyed. The worker does not use it and works from its copies
    // of the plan and the readers.
    QPointer<FeatureTableImpl> self(this);
    return TaskWatcherImpl::startWork<Answer>(
        this,
        [plan, readers = m_readers](const TaskCancel &cancel) {
            Answer answer;
            answer.rows = std::make_shared<RowBlock>(plan.types);
            answer.error = scan(readers, plan, cancel, [&](const RowView &row) {
                answer.rows->append(row);
                // The row is added before the test: with a limit of 3 the third row makes this
                // false, and no fourth is stepped to.
                return plan.limit <= 0 || answer.rows->size() < plan.limit;
            });
            // Rows read before an error are dropped, so a partial answer is not handed out.
            if (!answer.error.isEmpty())
                answer.rows.reset();
            return answer;
        },
        [self, withGeometry, names = plan.attributeNames, out = plan.outSpatialReference](
            const QUuid &taskId, Answer &answer) {
            if (!self)
                return;
            std::shared_ptr<FeatureQueryResultImpl> result;
            if (answer.error.isEmpty()) {
                // Features are made when they are read, on this thread, from the rows' block, which their
                // unread values share. A geometry that cannot be projected leaves its feature without one;
                // the geometry engine reports why.
                const std::shared_ptr<const RowBlock> rows = std::move(answer.rows);
                // A weak pointer, so that a result still held does not keep the table alive.
                // Features made after its end belong to no table.
                const std::weak_ptr<FeatureTableImpl> table = self->shared_from_this();
                const auto spatialReference = self->m_spatialReference;
                // A large answer's feature and geometry objects share chunks of memory (see ChunkArena);
                // a small one's are made one by one, so that a few kept features pin no large chunk.
                constexpr int arenaRows = 4096;
                const auto arena = rows->size() >= arenaRows ? std::make_shared<ChunkArena>() : nullptr;
                auto iterator = std::make_shared<FeatureIteratorImpl>(rows->size(),
                    [table, names, rows, withGeometry, spatialReference, out, arena](int index) {
                        auto feature = featureFromBlock(
                            table.lock(), names, rows, index, withGeometry, spatialReference, arena.get());
                        if (out && feature->geometry())
                            feature->setGeometry(
                                GeometryEngineImpl::instance()->project(feature->geometry(), out));
                        return feature;
                    });
                result = std::make_shared<FeatureQueryResultImpl>(
                    self->m_fields, self->m_geometryType, out ? out : spatialReference, iterator);
            } else {
                self->fail(answer.error);
            }
            emit self->queryFeaturesCompleted(taskId, result);
        },
        m_gate);
}

// Steps through the matches instead of asking for COUNT(*), because ids and geometries are tested
// outside the SQL. The plan is not ordered, so 10 matches with a maximum of 3 features still count
// as 10.
std::shared_ptr<TaskWatcherImpl> FeatureTableImpl::queryFeatureCount(
    const std::shared_ptr<QueryParametersImpl> &parameters)
{
    struct Answer
    {
        QString error;
        unsigned long long count = 0;
    };
    QPointer<FeatureTableImpl> self(this);
    return TaskWatcherImpl::startWork<Answer>(
        this,
        [plan = plan(parameters, false, false), readers = m_readers](const TaskCancel &cancel) {
            Answer answer;
            answer.error = read(readers, plan, cancel, [&answer](Row &) {
                ++answer.count;
                return true;
            });
            return answer;
        },
        [self](const QUuid &taskId, Answer &answer) {
            if (!self)
                return;
            // A failure gives three signals in turn: the error, queryFailed, and completion with
            // 0. The last alone would look like a query without matches.
            if (!answer.error.isEmpty()) {
                self->fail(answer.error);
                emit self->queryFailed(taskId);
                answer.count = 0;
            }
            emit self->queryFeatureCountCompleted(taskId, answer.count);
        },
        m_gate);
}

// Grows a box over the matching geometries in the table's own spatial reference; projecting waits
// for the completion step. Offset and maximum are ignored, as in queryFeatureCount.
std::shared_ptr<TaskWatcherImpl> FeatureTableImpl::queryExtent(
    const std::shared_ptr<QueryParametersImpl> &parameters)
{
    struct Answer
    {
        QString error;
        bool any = false;
        Vertex lower;
        Vertex upper;
    };
    QPointer<FeatureTableImpl> self(this);
    return TaskWatcherImpl::startWork<Answer>(
        this,
        [plan = plan(parameters, true, false), readers = m_readers](const TaskCancel &cancel) {
            Answer answer;
            answer.error = read(readers, plan, cancel, [&answer](Row &row) {
                GeometryModel model;
                // A row whose geometry does not decode adds nothing and does not fail the query.
                if (GeoPackageGeometry::decode(row.geometry, &model, nullptr))
                    growBounds(model, &answer.any, &answer.lower, &answer.upper);
                return true;
            });
            return answer;
        },
        [self, out = plan(parameters, true, false).outSpatialReference](const QUuid &taskId, Answer &answer) {
            if (!self)
                return;
            std::shared_ptr<EnvelopeImpl> extent;
            if (answer.error.isEmpty()) {
                // No rows give the empty envelope, never none.
                extent = answer.any
                    ? std::make_shared<EnvelopeImpl>(answer.lower.x, answer.lower.y, answer.upper.x,
                        answer.upper.y, self->m_spatialReference)
                    : std::make_shared<EnvelopeImpl>(GeometryModel(), self->m_spatialReference);
                // An empty box is not projected. That case and a failed projection both give an
                // empty envelope in the requested reference.
                if (out) {
                    const auto projected = std::dynamic_pointer_cast<EnvelopeImpl>(
                        answer.any ? GeometryEngineImpl::instance()->project(extent, out) : nullptr);
                    extent = projected ? projected : std::make_shared<EnvelopeImpl>(GeometryModel(), out);
                }
            } else {
                self->fail(answer.error);
            }
            emit self->queryExtentCompleted(taskId, extent);
        },
        m_gate);
}

// The forms for one feature and for a list differ only in the signal they complete with; both go
// through startEdit, where one call's edits stand or fall together.
std::shared_ptr<TaskWatcherImpl> FeatureTableImpl::addFeature(const std::shared_ptr<FeatureImpl> &feature)
{
    return startEdit(Edit::Add, { feature }, &FeatureTableImpl::addFeatureCompleted);
}

std::shared_ptr<TaskWatcherImpl> FeatureTableImpl::addFeatures(
    const QList<std::shared_ptr<FeatureImpl>> &features)
{
    return startEdit(Edit::Add, features, &FeatureTableImpl::addFeaturesCompleted);
}

std::shared_ptr<TaskWatcherImpl> FeatureTableImpl::updateFeature(const std::shared_ptr<FeatureImpl> &feature)
{
    return startEdit(Edit::Update, { feature }, &FeatureTableImpl::updateFeatureCompleted);
}

std::shared_ptr<TaskWatcherImpl> FeatureTableImpl::updateFeatures(
    const QList<std::shared_ptr<FeatureImpl>> &features)
{
    return startEdit(Edit::Update, features, &FeatureTableImpl::updateFeaturesCompleted);
}

std::shared_ptr<TaskWatcherImpl> FeatureTableImpl::deleteFeature(const std::shared_ptr<FeatureImpl> &feature)
{
    return startEdit(Edit::Delete, { feature }, &FeatureTableImpl::deleteFeatureCompleted);
}

std::shared_ptr<TaskWatcherImpl> FeatureTableImpl::deleteFeatures(
    const QList<std::shared_ptr<FeatureImpl>> &features)
{
    return startEdit(Edit::Delete, features, &FeatureTableImpl::deleteFeaturesCompleted);
}

// completed is the signal to emit, given as a member pointer so that the six edit methods can
// share this code. The lambda holds the features' shared pointers, which keeps them alive until
// the task has run.
std::shared_ptr<TaskWatcherImpl> FeatureTableImpl::startEdit(Edit edit,
    const QList<std::shared_ptr<FeatureImpl>> &features,
    void (FeatureTableImpl::*completed)(const QUuid &, bool))
{
    QPointer<FeatureTableImpl> self(this);
    return TaskWatcherImpl::start(
        this,
        [self, edit, features, completed](const QUuid &taskId) {
            if (!self)
                return;
            QString error;
            const bool success = self->runEdits(edit, features, &error);
            if (!success) {
                self->fail(error);
            }
            emit(self->*completed)(taskId, success);
        },
        {}, m_gate);
}

// Keeps rows, m_count and the features' stored marks in step. On failure the savepoint is rolled
// back, the count restored and each added feature unmarked; deleted features lose their mark only
// after the release succeeded. editOne must run inside this frame.
bool FeatureTableImpl::runEdits(
    Edit edit, const QList<std::shared_ptr<FeatureImpl>> &features, QString *error)
{
    if (!m_db || loadStatus() != LoadStatus::LoadStatusLoaded) {
        *error = unavailable();
        return false;
    }
    if (!m_editable) {
        *error = QStringLiteral("The table is not editable");
        return false;
    }
    // Edits run on this thread, as they change what it shows: each statement, with the file's triggers, gets
    // the GUI thread's budget.
    const SqliteWork::Scope work(m_db, SqliteWork::guiStepBudget, SqliteWork::Count::EachStatement);
    // The edits of one call succeed together or not at all.
    if (!exec(QStringLiteral("SAVEPOINT feature_edit"), error))
        return false;
    // Not reset by a rollback: after the first edit call spatialCandidates declines, and spatial
    // queries go through the rows without the index.
    m_rtreeStale = true;
    const qint64 countBefore = m_count;
    // Raw pointers are enough, since the features list holds the owners during the call.
    QList<QPair<FeatureImpl *, qint64>> added;
    QList<FeatureImpl *> deleted;
    bool ok = true;
    for (const auto &feature : features) {
        if (!feature) {
            *error = QStringLiteral("A feature is missing");
            ok = false;
            break;
        }
        const bool wasStored = feature->isStored();
        const qint64 oldId = feature->objectId();
        if (!editOne(edit, feature.get(), error)) {
            ok = false;
            break;
        }
        const auto operation = edit == Edit::Add ? Qelvo::TerrikRuntime::EditOperation::EditOperationAdd
            : edit == Edit::Update               ? Qelvo::TerrikRuntime::EditOperation::EditOperationUpdate
                                                 : Qelvo::TerrikRuntime::EditOperation::EditOperationDelete;
        // For an add this is the id the insert gave, for the others the one taken before the edit.
        if (!editRecorded(operation, feature.get(), edit == Edit::Add ? feature->objectId() : oldId, error)) {
            // editOne has already marked the new feature as stored, so it has to be listed here as
            // well for the rollback to unmark it.
            if (edit == Edit::Add)
                added.append({ feature.get(), feature->objectId() });
            ok = false;
            break;
        }
        if (edit == Edit::Add)
            added.append({ feature.get(), feature->objectId() });
        else if (edit == Edit::Delete)
            deleted.append(feature.get());
        Q_UNUSED(wasStored)
        Q_UNUSED(oldId)
    }
    // Written inside the savepoint, so the stored count and the rows change together. Without a
    // usable count at load there is none to update.
    if (ok && m_hasOgrCount) {
        SqliteStatement count(
            m_db, QStringLiteral("UPDATE gpkg_ogr_contents SET feature_count = ?1 WHERE table_name = ?2"));
        sqlite3_bind_int64(count.get(), 1, m_count);
        count.bindText(2, m_tableName);
        if (!count.ok() || count.step() != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
            ok = false;
        }
    }
    if (ok && !editsFinished(error))
        ok = false;
    if (!ok) {
        // Named before the rollback, whose own statement starts a new count.
        *error = SqliteWork::failure(m_db, sqlite3_errcode(m_db), *error);
        editsUndone();
        // Takes the rollback's own errors, so that they do not replace the one that caused it.
        QString ignored;
        // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE after it
        // removes it and ends a transaction that it had started.
        exec(QStringLiteral("ROLLBACK TO feature_edit"), &ignored);
        exec(QStringLiteral("RELEASE feature_edit"), &ignored);
        m_count = countBefore;
        // Features stay as they were before the call.
        for (const auto &entry : added)
            entry.first->setUnstored();
        return false;
    }
    if (!exec(QStringLiteral("RELEASE feature_edit"), error))
        return false;
    // Done last, so a rolled back delete leaves its features marked as stored, in line with their
    // rows.
    for (FeatureImpl *feature : deleted)
        feature->setUnstored();
    return true;
}

// Writes one feature with one statement and adjusts m_count. An added feature is marked as stored
// here, while a deleted one keeps its mark for runEdits to clear. After false the caller must roll
// back.
bool FeatureTableImpl::editOne(Edit edit, FeatureImpl *feature, QString *error)
{
    if (feature->featureTable().get() != this) {
        *error = QStringLiteral("The feature belongs to another table");
        return false;
    }
    if (edit == Edit::Add && feature->isStored()) {
        *error = QStringLiteral("The feature is already stored");
        return false;
    }
    if (edit != Edit::Add && !feature->isStored()) {
        *error = QStringLiteral("The feature is not stored");
        return false;
    }
    if (edit == Edit::Delete) {
        SqliteStatement statement(m_db,
            QStringLiteral("DELETE FROM ") + SqlText::quoted(m_tableName) + QStringLiteral(" WHERE ")
                + SqlText::quoted(m_oidColumn) + QStringLiteral(" = ?1"));
        sqlite3_bind_int64(statement.get(), 1, feature->objectId());
        if (!statement.ok() || statement.step() != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
        // A DELETE that finds no row also ends with SQLITE_DONE; only the number of changed rows
        // shows that the row had already been removed.
        if (sqlite3_changes(m_db) == 0) {
            *error = QStringLiteral("The feature's row is gone");
            return false;
        }
        --m_count;
        return true;
    }

    auto geometry = feature->geometry();
    // A feature without geometry passes, and so does any type when the table's own is unknown.
    if (geometry && hasGeometry() && m_geometryType != GeometryType::GeometryTypeUnknown
        && geometry->geometryType() != m_geometryType) {
        *error = QStringLiteral("The feature's geometry is not of the table's geometry type");
        return false;
    }
    // A feature queried into another spatial reference keeps its coordinates there: stored as they are,
    // they would be read back as the table's and land somewhere else.
    if (geometry && hasGeometry() && geometry->spatialReference() && m_spatialReference
        && !SpatialReferenceImpl::equal(geometry->spatialReference(), m_spatialReference)) {
        // The projected geometry goes into the row only; the feature keeps the one it has.
        geometry = GeometryEngineImpl::instance()->project(geometry, m_spatialReference);
        if (!geometry) {
            *error = QStringLiteral(
                "The feature's geometry cannot be projected to the table's spatial reference");
            return false;
        }
    }

    QStringList columns;
    QVariantList values;
    const auto attributes = feature->attributes();
    for (const auto &f : qAsConst(m_fields)) {
        // SQLite assigns the object id on insert, and an update uses it to find the row, so it is
        // not among the written columns.
        if (f->fieldType() == FieldType::FieldTypeOID)
            continue;
        // The geometry column is part of each insert and update. For a feature without geometry
        // its value is an invalid QVariant rather than a skipped column.
        if (f->fieldType() == FieldType::FieldTypeGeometry) {
            columns.append(f->name());
            values.append(
                geometry ? QVariant(GeoPackageGeometry::encode(geometry->model(), m_srsId)) : QVariant());
            continue;
        }
        // Attributes the feature lacks are left out, so an insert takes the column's default and
        // an update keeps what the row holds.
        if (attributes && attributes->containsAttribute(f->name())) {
            columns.append(f->name());
            values.append(attributes->attributeValue(f->name()));
        }
    }

    QString sql;
    QStringList quotedColumns;
    for (const QString &column : qAsConst(columns))
        quotedColumns.append(SqlText::quoted(column));
    if (edit == Edit::Add) {
        QStringList marks;
        // Placeholders count from 1: two columns give VALUES (?1, ?2), bound below in the order in
        // which values was filled.
        for (int i = 1; i <= columns.size(); ++i)
            marks.append(QLatin1Char('?') + QString::number(i));
        // With no columns SQLite needs DEFAULT VALUES, as it does not accept empty lists.
        sql = columns.isEmpty() ? QStringLiteral("INSERT INTO ") + SqlText::quoted(m_tableName)
                + QStringLiteral(" DEFAULT VALUES")
                                : QStringLiteral("INSERT INTO ") + SqlText::quoted(m_tableName)
                + QStringLiteral(" (") + quotedColumns.join(QLatin1String(", "))
                + QStringLiteral(") VALUES (") + marks.join(QLatin1String(", ")) + QLatin1Char(')');
    } else {
        // With nothing to set, the update succeeds without looking for the row.
        if (columns.isEmpty())
            return true;
        QStringList sets;
        // The columns geom and name give SET geom = ?1, name = ?2, and the WHERE then takes ?3 for
        // the object id, which is bound after the values.
        for (int i = 0; i < columns.size(); ++i)
            sets.append(quotedColumns.at(i) + QStringLiteral(" = ?") + QString::number(i + 1));
        sql = QStringLiteral("UPDATE ") + SqlText::quoted(m_tableName) + QStringLiteral(" SET ")
            + sets.join(QLatin1String(", ")) + QStringLiteral(" WHERE ") + SqlText::quoted(m_oidColumn)
            + QStringLiteral(" = ?") + QString::number(columns.size() + 1);
    }
    SqliteStatement statement(m_db, sql);
    if (!statement.ok()) {
        *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        StoreValues::bind(statement.get(), i + 1, values.at(i));
    if (edit == Edit::Update)
        sqlite3_bind_int64(statement.get(), values.size() + 1, feature->objectId());
    if (statement.step() != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    if (edit == Edit::Update) {
        if (sqlite3_changes(m_db) == 0) {
            *error = QStringLiteral("The feature's row is gone");
            return false;
        }
        return true;
    }
    // The key column is the rowid itself, so this is the new object id. It has to be read before
    // another insert on this connection.
    const qint64 objectId = sqlite3_last_insert_rowid(m_db);
    feature->setStored(objectId);
    // Brings the feature's own object id attribute in line with the new row. entries is a copy, so
    // it is set back as a whole.
    if (attributes) {
        auto entries = attributes->entries();
        for (auto &entry : entries) {
            if (entry.first.compare(m_oidColumn, Qt::CaseInsensitive) == 0)
                entry.second = objectId;
        }
        attributes->coreSet(entries);
    }
    ++m_count;
    return true;
}

// Reads the feature's row again on the calling thread and replaces its attributes and geometry,
// which discards changes not yet stored. It uses plan() and readRows, so values are converted as
// in queries. False means that nothing was replaced: the feature has no row, the table cannot be
// read, or the row is gone.
bool FeatureTableImpl::refreshFeature(FeatureImpl *feature)
{
    if (!feature || !feature->isStored() || !m_db || feature->featureTable().get() != this)
        return false;
    auto parameters = std::make_shared<QueryParametersImpl>();
    parameters->setObjectIds({ feature->objectId() });
    const Plan plan = this->plan(parameters, true, true);
    Row found;
    // Ids may be negative (a Terrik table's local adds): whether a row came is its own flag.
    bool any = false;
    // The id is tested while rows are stepped, not in the SQL, so returning false at the hit
    // spares the rest of the table.
    const auto take = [&found, &any](Row &row) {
        found = std::move(row);
        any = true;
        return false;
    };
    // A read by id on the table's own connection: no outside text, so no bounds needed.
    QString message;
    // A read that take stopped ends with SQLITE_DONE, just as one that found nothing, so any has
    // to be asked as well.
    if (!plan.error.isEmpty() || readRows(m_db, plan, nullptr, take, &message) != SQLITE_DONE || !any)
        return false;
    const auto fresh
        = featureFromRow(shared_from_this(), plan.attributeNames, std::move(found), true, m_spatialReference);
    // The feature keeps its attribute list object and only the content is replaced, so those who
    // hold the list see the new values.
    feature->attributes()->coreSet(fresh->attributes()->entries());
    emit feature->attributes()->attributesChanged();
    feature->setGeometry(fresh->geometry());
    return true;
}

} // namespace QGVImpl
