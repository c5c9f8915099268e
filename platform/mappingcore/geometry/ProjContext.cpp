/*
 * Gives each thread its own PROJ context and reads, identifies and writes coordinate systems
 * through it. The search folder is shared by all threads: setSearchPath stores it and raises a
 * generation number, and current() compares that number with the one its thread last applied
 * before handing out the context. The functions that need a context call current() anew each time,
 * so they pick up a changed folder by themselves.
 */
#include "ProjContext.h"

#include <QByteArray>
#include <QFileInfo>
#include <QMutex>

#include <atomic>

namespace QGVImpl {

namespace {

// Owns one context for the life of a thread. Copying is deleted because two holders would destroy
// the same context twice.
class ContextHolder
{
public:
    ContextHolder()
        : m_context(proj_context_create())
    {
        proj_log_level(m_context, PJ_LOG_NONE);
    }
    ~ContextHolder() { proj_context_destroy(m_context); }
    ContextHolder(const ContextHolder &) = delete;
    ContextHolder &operator=(const ContextHolder &) = delete;

    PJ_CONTEXT *context() const { return m_context; }

private:
    PJ_CONTEXT *m_context;
};

// Well-known text can also describe a datum, an ellipsoid or an operation; those give false.
bool isCrs(const PJ *object)
{
    switch (proj_get_type(object)) {
    case PJ_TYPE_GEOGRAPHIC_2D_CRS:
    case PJ_TYPE_GEOGRAPHIC_3D_CRS:
    case PJ_TYPE_GEOCENTRIC_CRS:
    case PJ_TYPE_GEODETIC_CRS:
    case PJ_TYPE_PROJECTED_CRS:
    case PJ_TYPE_VERTICAL_CRS:
    case PJ_TYPE_COMPOUND_CRS:
    case PJ_TYPE_ENGINEERING_CRS:
    case PJ_TYPE_BOUND_CRS:
    case PJ_TYPE_OTHER_CRS:
        return true;
    default:
        break;
    }
    return false;
}

} // namespace

// Guards the two strings below; the generation is atomic, so current() can test it without the
// lock.
static QMutex s_projSearchMutex;
static QString s_projSearchPath;
static QString s_projDataPath;
static std::atomic<int> s_projSearchGeneration { 0 };

// PROJ's data folder, where its database lies.
static QString projDataPath()
{
    // Callers must hold s_projSearchMutex. A separate probe context is used since current() could
    // come back here and wait for the same mutex. The path PROJ returns belongs to the probe, so
    // it is copied before the probe is destroyed.
    if (s_projDataPath.isEmpty()) {
        PJ_CONTEXT *probe = proj_context_create();
        const char *database = proj_context_get_database_path(probe);
        s_projDataPath = database ? QFileInfo(QString::fromLocal8Bit(database)).absolutePath()
                                  : QStringLiteral("/usr/share/proj");
        proj_context_destroy(probe);
    }
    return s_projDataPath;
}

PJ_CONTEXT *ProjContext::current()
{
    thread_local ContextHolder holder;
    thread_local int applied = 0;
    // Read before the path: if setSearchPath comes in between, the thread may already apply the
    // new folder but records the old number, and just applies it again next time.
    const int generation = s_projSearchGeneration.load();
    if (applied != generation) {
        applied = generation;
        // The database stays in PROJ's folder; grids are looked up in the chosen one first.
        const QByteArray path = searchPath().toLocal8Bit();
        QByteArray data;
        {
            QMutexLocker lock(&s_projSearchMutex);
            data = projDataPath().toLocal8Bit();
        }
        const char *paths[] = { path.constData(), data.constData() };
        proj_context_set_search_paths(holder.context(), 2, paths);
    }
    return holder.context();
}

QString ProjContext::searchPath()
{
    QMutexLocker lock(&s_projSearchMutex);
    return s_projSearchPath.isEmpty() ? projDataPath() : s_projSearchPath;
}

void ProjContext::setSearchPath(const QString &path)
{
    {
        QMutexLocker lock(&s_projSearchMutex);
        s_projSearchPath = path;
    }
    // Raised after the path is stored. The other way round, a thread could apply the old path,
    // record the new number and stay with the old folder.
    ++s_projSearchGeneration;
}

ProjObject ProjContext::crsFromCode(int code)
{
    if (code <= 0)
        return nullptr;
    const QByteArray text = QByteArray::number(code);
    for (const char *authority : { "EPSG", "ESRI" }) {
        ProjObject crs(
            proj_create_from_database(current(), authority, text.constData(), PJ_CATEGORY_CRS, 0, nullptr));
        if (crs)
            return crs;
    }
    return nullptr;
}

ProjObject ProjContext::crsFromWkt(const QString &text)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    PROJ_STRING_LIST warnings = nullptr;
    PROJ_STRING_LIST errors = nullptr;
    ProjObject crs(proj_create_from_wkt(current(), text.toUtf8().constData(), nullptr, &warnings, &errors));
    proj_string_list_destroy(warnings);
    proj_string_list_destroy(errors);
    if (crs && !isCrs(crs.get()))
        return nullptr;
    return crs;
}

int ProjContext::codeOf(const PJ *object)
{
    if (!object)
        return -1;
    // Other authorities and codes that are not positive numbers are passed over; of several usable
    // identifiers the first wins.
    for (int i = 0; proj_get_id_auth_name(object, i); ++i) {
        const QByteArray authority(proj_get_id_auth_name(object, i));
        if (authority != "EPSG" && authority != "ESRI")
            continue;
        bool ok = false;
        const int code = QByteArray(proj_get_id_code(object, i)).toInt(&ok);
        if (ok && code > 0)
            return code;
    }
    return -1;
}

int ProjContext::identifiedCode(PJ *object)
{
    const int code = codeOf(object);
    if (code != -1 || !object)
        return code;
    int found = -1;
    int *confidence = nullptr;
    PJ_OBJ_LIST *matches = proj_identify(current(), object, "EPSG", nullptr, &confidence);
    // PROJ lists the best match first, with confidence[i] belonging to match i, so looking at the
    // first entry is enough; at 90, say, the answer stays -1.
    if (matches && proj_list_get_count(matches) > 0 && confidence && confidence[0] == 100)
        found = codeOf(ProjObject(proj_list_get(current(), matches, 0)).get());
    proj_int_list_destroy(confidence);
    proj_list_destroy(matches);
    return found;
}

QString ProjContext::wkt(const PJ *object)
{
    if (!object)
        return QString();
    const char *const options[] = { "MULTILINE=NO", nullptr };
    return QString::fromUtf8(proj_as_wkt(current(), object, PJ_WKT2_2019, options));
}

} // namespace QGVImpl
