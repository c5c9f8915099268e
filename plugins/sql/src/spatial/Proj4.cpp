/*
 * Wraps PROJ coordinate reference systems and transforms points between them. Each Proj4 object
 * owns one system, built from its text by setDefinition(), while transform() takes the operation
 * for a pair of systems from a cache shared by all objects, creating it on first use. The context
 * behind this is made once by initialize(), which also routes PROJ's file access through read-only
 * QFile callbacks and its messages to the Qt log. Changing the search paths empties the cache. The
 * shared state has no lock, so calls from different threads must not overlap.
 */
#include "Proj4.h"

#include "SqlLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QVector>

#include <cmath>

bool Proj4::m_Initialized = false;
Proj4::ProjFileFinder Proj4::m_FileFinder = nullptr;
// Holds just the paths last given to setSearchPaths(), without PROJ's own data folders.
QStringList Proj4::m_SearchPaths;

namespace {

// The file object PROJ holds between open and close.
class qio_pafile : public QFile
{
public:
    qio_pafile(PJ_CONTEXT *context, const QString &name)
        : QFile(name)
        , m_context(context)
    { }

    PJ_CONTEXT *context() const { return m_context; }

private:
    PJ_CONTEXT *m_context;
};

qio_pafile *fileOf(PROJ_FILE_HANDLE *file)
{
    // The handle is the qio_pafile pointer that pj_qio_fopen() cast, so it must be cast back to
    // exactly that type.
    return reinterpret_cast<qio_pafile *>(file);
}

void logFromProj(void *, int level, const char *message)
{
    if (level == PJ_LOG_ERROR)
        qCWarning(SQL_PROJECTION).noquote() << "PROJ:" << message;
    else
        qCDebug(SQL_PROJECTION).noquote() << "PROJ:" << message;
}

// The one PROJ context of the process and what goes with it. Never destroyed: projections held by
// statics are freed at exit and still need it.
struct ProjState
{
    PJ_CONTEXT *context = nullptr;
    // PROJ's own data folders, which stay after the paths an app gives: PROJ looks nowhere else once
    // paths are set, and would lose proj.db.
    QStringList dataFolders;
    // Transformations by source and target definition, normalised so that x is the longitude.
    QHash<QPair<QString, QString>, PJ *> operations;
    // The operation found last, for runs of transformations between the same two projections: a
    // definition is hundreds of characters to hash. Holding the two texts keeps their data alive, so
    // the same data means the same text.
    QString lastSource;
    QString lastTarget;
    PJ *lastOperation = nullptr;
    // Owns the bytes behind the pointer _fileFinder() returns, which stays good until the next
    // lookup.
    QByteArray foundPath;
    // Does the same for Proj4GetEnv().
    QByteArray environmentValue;

    void clearOperations()
    {
        // lastOperation only borrows a pointer that the hash owns. It has to be forgotten together
        // with the hash entries, or operation() would hand out a destroyed object.
        lastSource.clear();
        lastTarget.clear();
        lastOperation = nullptr;
        for (PJ *operation : qAsConst(operations))
            proj_destroy(operation);
        operations.clear();
    }

    PJ *operation(const QString &source, const QString &target)
    {
        // isSharedWith() compares data pointers, not characters. Equal text held in another buffer
        // misses here, is found through the hash below and then becomes the remembered pair.
        if (lastOperation && source.isSharedWith(lastSource) && target.isSharedWith(lastTarget))
            return lastOperation;
        PJ *found = operations.value(qMakePair(source, target));
        if (found)
            remember(source, target, found);
        return found;
    }

    void remember(const QString &source, const QString &target, PJ *operation)
    {
        lastSource = source;
        lastTarget = target;
        lastOperation = operation;
    }
};

ProjState &state()
{
    static ProjState *s = new ProjState;
    return *s;
}

PJ_CONTEXT *context()
{
    Proj4::initialize();
    return state().context;
}

// Compares whole words, so "+type=crs" inside a longer word does not count.
bool hasTypeParameter(const QString &definition)
{
    const QStringList parts = definition.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return parts.contains(QLatin1String("+type=crs"));
}

// A definition with datum shift parameters such as +towgs84 gives a bound system, a wrapper whose
// own type says neither geographic nor geocentric. The type is therefore taken from the system
// inside, which PROJ returns as a new object to be destroyed here.
PJ_TYPE baseType(PJ_CONTEXT *ctx, const PJ *projection)
{
    PJ_TYPE type = proj_get_type(projection);
    if (type == PJ_TYPE_BOUND_CRS) {
        if (PJ *base = proj_get_source_crs(ctx, projection)) {
            type = proj_get_type(base);
            proj_destroy(base);
        }
    }
    return type;
}

} // namespace

Proj4::Proj4()
{
    initialize();
}

Proj4::Proj4(const QString &definition)
{
    initialize();
    setDefinition(definition);
}

Proj4::Proj4(const Proj4 &other)
{
    initialize();
    *this = other;
}

// Ends up empty when the other object is empty or the clone fails, because the old projection is
// released first.
Proj4 &Proj4::operator=(const Proj4 &other)
{
    if (this == &other)
        return *this;
    Proj4::clear();
    if (other.m_projection) {
        m_projection = proj_clone(context(), other.m_projection);
        if (m_projection) {
            // The copied string shares its data with the original, so copies also hit the quick
            // check in ProjState::operation().
            m_definition = other.m_definition;
            m_geographic = other.m_geographic;
            m_geocentric = other.m_geocentric;
        }
    }
    return *this;
}

Proj4::~Proj4()
{
    Proj4::clear();
}

void Proj4::clear()
{
    proj_destroy(m_projection);
    m_projection = nullptr;
    m_definition.clear();
    m_geographic = false;
    m_geocentric = false;
}

// After success m_definition holds PROJ's expanded text, not the text passed in, so the early
// return applies to the expanded form. A failure leaves the object empty, and the same text is
// tried again on the next call.
void Proj4::setDefinition(const QString &definition)
{
    const QString trimmed = definition.trimmed();
    if (trimmed == m_definition)
        return;
    clear();
    if (trimmed.isEmpty())
        return;

    // PROJ 9 builds a coordinate reference system only when asked to.
    QByteArray text = trimmed.toLocal8Bit();
    if (!hasTypeParameter(trimmed))
        text += " +type=crs";
    PJ_CONTEXT *ctx = context();
    PJ *projection = proj_create(ctx, text.constData());
    // PROJ can also build objects that are not reference systems, such as a pipeline. Those cannot
    // be one end of a transformation, so they count as failures.
    if (projection && !proj_is_crs(projection)) {
        proj_destroy(projection);
        projection = nullptr;
    }
    if (!projection) {
        qCWarning(SQL_PROJECTION) << Q_FUNC_INFO << "Failed to initialize projection:" << trimmed;
        return;
    }
    m_projection = projection;
    const char *expanded = proj_as_proj_string(ctx, projection, PJ_PROJ_5, nullptr);
    // This text is half of the cache key: two spellings with the same expansion share one
    // operation. If PROJ has no such form for the system, the input with its type parameter serves
    // instead.
    m_definition = expanded ? QString::fromUtf8(expanded).trimmed() : QString::fromLocal8Bit(text);
    const PJ_TYPE type = baseType(ctx, projection);
    m_geographic = type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS
        || type == PJ_TYPE_GEOGRAPHIC_CRS;
    m_geocentric = type == PJ_TYPE_GEOCENTRIC_CRS;
}

// Converts the point in place and returns 0 on success. Without a source, target or operation the
// coordinates stay untouched, but once PROJ has run they are overwritten even when an error is
// returned. A null z counts as height 0.
int Proj4::transform(const Proj4 &target, double &x, double &y, double *z) const
{
    if (!m_projection)
        return NoSourceProjection;
    if (!target.m_projection)
        return NoTargetProjection;

    ProjState &s = state();
    PJ *operation = s.operation(m_definition, target.m_definition);
    if (!operation) {
        const QPair<QString, QString> key(m_definition, target.m_definition);
        PJ_CONTEXT *ctx = context();
        PJ *found = proj_create_crs_to_crs_from_pj(ctx, m_projection, target.m_projection, nullptr, nullptr);
        if (found) {
            // Normalising returns a new object, so the first one is destroyed whether or not this
            // succeeds.
            operation = proj_normalize_for_visualization(ctx, found);
            proj_destroy(found);
        }
        if (!operation) {
            // PROJ may leave no error code behind. Returning 0 would read as success, hence the
            // fallback. Failed pairs are not cached and are looked up again next time.
            const int code = proj_context_errno(ctx);
            return code ? code : PROJ_ERR_COORD_TRANSFM_NO_OPERATION;
        }
        s.operations.insert(key, operation);
        s.remember(m_definition, target.m_definition, operation);
    }

    // The operation is reused and keeps its error code. Without the reset, one bad point would
    // make the points after it look failed too.
    proj_errno_reset(operation);
    // HUGE_VAL as the time means that no time is given.
    const PJ_COORD result = proj_trans(operation, PJ_FWD, proj_coord(x, y, z ? *z : 0, HUGE_VAL));
    int status = proj_errno(operation);
    proj_errno_reset(operation);
    x = result.xyz.x;
    y = result.xyz.y;
    if (z)
        *z = result.xyz.z;
    // PROJ marks some failures only by the values it gives back.
    if (status == 0 && !(std::isfinite(x) && std::isfinite(y)))
        status = PROJ_ERR_COORD_TRANSFM;
    return status;
}

// Codes below -1000 are not passed to PROJ: -1001 gives "Spatial reference error: -1001", while
// -1000 still goes to PROJ.
QString Proj4::errorString(int code)
{
    if (code < -1000)
        return QStringLiteral("Spatial reference error: %1").arg(code);
    return QString::fromUtf8(proj_context_errno_string(context(), code));
}

void Proj4::initialize()
{
    if (m_Initialized)
        return;
    const PJ_INFO info = proj_info();
    qCInfo(SQL_PROJECTION) << Q_FUNC_INFO << "PJ_VERSION:" << info.major * 100 + info.minor * 10 + info.patch;
    m_Initialized = true;

    ProjState &s = state();
    // Read before any application paths are set, so that setSearchPaths() can add these folders
    // back.
    s.dataFolders = QString::fromLocal8Bit(info.searchpath).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    s.context = proj_context_create();
    proj_log_func(s.context, nullptr, &logFromProj);

    // PROJ wants the whole table filled, so the operations refused here need callbacks as well.
    PROJ_FILE_API api = {};
    api.version = 1;
    api.open_cbk = &pj_qio_fopen;
    api.read_cbk = &pj_qio_fread;
    api.write_cbk = &pj_qio_fwrite;
    api.seek_cbk = &pj_qio_fseek;
    api.tell_cbk = &pj_qio_ftell;
    api.close_cbk = &pj_qio_fclose;
    api.exists_cbk = &pj_qio_exists;
    api.mkdir_cbk = &pj_qio_mkdir;
    api.unlink_cbk = &pj_qio_unlink;
    api.rename_cbk = &pj_qio_rename;
    if (!proj_context_set_fileapi(s.context, &api, nullptr))
        qCWarning(SQL_PROJECTION) << Q_FUNC_INFO << "PROJ refused the Qt file access";
}

void Proj4::setFileFinder(ProjFileFinder finder)
{
    qCDebug(SQL_PROJECTION) << Q_FUNC_INFO;
    m_FileFinder = finder;
    proj_context_set_file_finder(context(), &_fileFinder, nullptr);
}

// The first folder holding the name wins; an empty string means none does.
QString Proj4::fileFinder(const QString &name)
{
    for (const QString &path : qAsConst(m_SearchPaths)) {
        const QDir folder(path);
        if (folder.exists(name))
            return folder.filePath(name);
    }
    return QString();
}

void Proj4::setSearchPaths(const QStringList &paths)
{
    qCDebug(SQL_PROJECTION) << Q_FUNC_INFO << paths;
    PJ_CONTEXT *ctx = context();
    ProjState &s = state();
    m_SearchPaths = paths;
    // Grids found through the old paths may no longer be the ones to use.
    s.clearOperations();
    if (paths.isEmpty()) {
        proj_context_set_search_paths(ctx, 0, nullptr);
        return;
    }
    // Application paths come first so that their files take precedence. With paths A, B and data
    // folders B, C, the result is A, B, C.
    QStringList all = paths;
    for (const QString &folder : qAsConst(s.dataFolders)) {
        if (!all.contains(folder))
            all.append(folder);
    }
    // Owns the bytes that the pointers below refer to, so it must live until PROJ has been called.
    QVector<QByteArray> texts;
    texts.reserve(all.size());
    for (const QString &path : qAsConst(all))
        texts.append(path.toUtf8());
    QVector<const char *> pointers;
    pointers.reserve(texts.size());
    for (const QByteArray &text : qAsConst(texts))
        pointers.append(text.constData());
    proj_context_set_search_paths(ctx, pointers.size(), pointers.constData());
}

PROJ_FILE_HANDLE *Proj4::pj_qio_fopen(PJ_CONTEXT *ctx, const char *filename, PROJ_OPEN_ACCESS access, void *)
{
    const QString name = QString::fromUtf8(filename);
    if (access != PROJ_OPEN_ACCESS_READ_ONLY) {
        qCDebug(SQL_PROJECTION) << Q_FUNC_INFO << "Refused to write:" << name;
        return nullptr;
    }
    // Unbuffered: PROJ's database reads pages at random places.
    auto file = new qio_pafile(ctx, name);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        delete file;
        return nullptr;
    }
    qCDebug(SQL_PROJECTION) << Q_FUNC_INFO << "filename:" << name << "access:" << access;
    return reinterpret_cast<PROJ_FILE_HANDLE *>(file);
}

size_t Proj4::pj_qio_fread(PJ_CONTEXT *, PROJ_FILE_HANDLE *file, void *buffer, size_t size, void *)
{
    const qint64 read = fileOf(file)->read(static_cast<char *>(buffer), qint64(size));
    // QFile reports an error as -1, which would turn into a huge count as size_t.
    return read > 0 ? size_t(read) : 0;
}

size_t Proj4::pj_qio_fwrite(PJ_CONTEXT *, PROJ_FILE_HANDLE *, const void *, size_t, void *)
{
    return 0;
}

// QFile seeks only to absolute positions, so the others are worked out first: offset -100 from the
// end of a 1000 byte file gives 900. Positions before the start are refused. Unlike C's fseek(),
// nonzero means success.
int Proj4::pj_qio_fseek(PJ_CONTEXT *, PROJ_FILE_HANDLE *file, long long offset, int whence, void *)
{
    qio_pafile *f = fileOf(file);
    qint64 position = offset;
    if (whence == SEEK_CUR)
        position += f->pos();
    else if (whence == SEEK_END)
        position += f->size();
    else if (whence != SEEK_SET)
        return false;
    return position >= 0 && f->seek(position);
}

unsigned long long Proj4::pj_qio_ftell(PJ_CONTEXT *, PROJ_FILE_HANDLE *file, void *)
{
    return (unsigned long long)(fileOf(file)->pos());
}

void Proj4::pj_qio_fclose(PJ_CONTEXT *, PROJ_FILE_HANDLE *file, void *)
{
    qio_pafile *f = fileOf(file);
    qCDebug(SQL_PROJECTION) << Q_FUNC_INFO << f->fileName();
    f->close();
    delete f;
}

int Proj4::pj_qio_exists(PJ_CONTEXT *, const char *filename, void *)
{
    return QFileInfo::exists(QString::fromUtf8(filename));
}

// Like the two functions after it, reports failure without touching the disk.
int Proj4::pj_qio_mkdir(PJ_CONTEXT *, const char *, void *)
{
    return false;
}

int Proj4::pj_qio_unlink(PJ_CONTEXT *, const char *, void *)
{
    return false;
}

int Proj4::pj_qio_rename(PJ_CONTEXT *, const char *, const char *, void *)
{
    return false;
}

const char *Proj4::_fileFinder(PJ_CONTEXT *, const char *name, void *)
{
    if (!m_FileFinder)
        return nullptr;
    const QString found = m_FileFinder(QString::fromUtf8(name));
    ProjState &s = state();
    s.foundPath = found.toLocal8Bit();
    if (found.isEmpty())
        return nullptr;
    qCDebug(SQL_PROJECTION) << Q_FUNC_INFO << "Found:" << found;
    return s.foundPath.constData();
}

// Unset and empty variables both give null. The returned pointer is good until the next call.
// Going through state() rather than context() means that reading a variable does not start
// initialize().
const char *Proj4GetEnv(const char *name)
{
    QByteArray value = qgetenv(name);
    const int end = value.indexOf('\0');
    if (end >= 0)
        value.truncate(end);
    QByteArray &kept = state().environmentValue;
    // The round trip replaces invalid sequences, so the result is valid UTF-8.
    kept = QString::fromUtf8(value).toUtf8();
    if (kept.isEmpty())
        return nullptr;
    qCDebug(SQL_PROJECTION) << Q_FUNC_INFO << name << "=" << kept;
    return kept.constData();
}
