/*
 * Copies a shapefile's records into a local store on load, serves the table from that store and
 * writes edits back to the files. loadContent first completes any replace that was cut short, then
 * copyRecords reads the .shp and .dbf through shapelib, giving record n the object id n + 1. The
 * first editRecorded of a batch copies the files beside the originals, and each edit goes to those
 * copies. editsFinished then swaps the copies in by rename under a journal, while editsUndone
 * drops them. m_edit holds the copies between the first edit and either end. A .qix that covers
 * every record narrows spatial searches.
 */
#include "ShapefileFeatureTableImpl.h"

#include "ErrorImpl.h"
#include "FieldImpl.h"
#include "GeoPackageGeometry.h"
#include "LocalStore.h"
#include "ShapefileInfoImpl.h"
#include "SpatialReferenceImpl.h"
#include "SqlText.h"
#include "TaskWatcherImpl.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTextCodec>
#include <QUuid>

#include <shapefil.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <unistd.h>

namespace QGVImpl {

using Qelvo::TerrikRuntime::FieldType;
using Qelvo::TerrikRuntime::GeometryType;

namespace {

// A .prj or .cpg is one line of text; a larger file is none.
constexpr qint64 shapefileSideFileMax = 64 * 1024;

// Lets a unique_ptr own a shapelib handle, so the many early returns below close the file too.
struct ShpCloser
{
    void operator()(SHPInfo *handle) const { SHPClose(handle); }
};
struct DbfCloser
{
    void operator()(DBFInfo *handle) const { DBFClose(handle); }
};
// A shape is allocated inside shapelib, arrays included, so it has to go back through
// SHPDestroyObject and not through delete.
struct ShpObjectDestroyer
{
    void operator()(SHPObject *object) const { SHPDestroyObject(object); }
};

// The side file of the shapefile with the suffix, in either case; empty when there is none.
QString shapefileSideFile(const QString &base, const QString &suffix)
{
    // Two spellings are tried, for example roads.dbf and then roads.DBF; a mixed one such as
    // roads.Dbf is not found. The spelling found is returned, because an edit later renames its
    // copy onto exactly that name.
    for (const QString &candidate : { base + suffix, base + suffix.toUpper() }) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

// "roads.shp" and "roads.SHP" both give "roads"; a path without the suffix comes back as it is.
QString shapefileBase(const QString &path)
{
    return path.endsWith(QLatin1String(".shp"), Qt::CaseInsensitive) ? path.chopped(4) : path;
}

// A missing, oversized or unopenable file all give an empty array. For the .prj and .cpg that
// means "no side file", while for a journal it fails the check of the first line and so stops the
// load.
QByteArray shapefileReadSmall(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || file.size() > shapefileSideFileMax || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Loading and writing both take their codec from here with the same .cpg bytes, so text goes back
// in the encoding it was read with. No .cpg, or a name Qt does not know, means UTF-8.
QTextCodec *shapefileCodec(const QByteArray &cpg)
{
    QByteArray name = cpg.trimmed();
    if (name.isEmpty())
        return QTextCodec::codecForName("UTF-8");
    bool numeric = false;
    name.toInt(&numeric);
    // A bare number is a code page: "1252" becomes "windows-1252" and "88591" becomes "ISO-88591".
    // A name such as "UTF-8" is not a number and is looked up unchanged.
    if (numeric)
        name = (name.startsWith("8859") ? "ISO-" : "windows-") + name;
    QTextCodec *codec = QTextCodec::codecForName(name);
    return codec ? codec : QTextCodec::codecForName("UTF-8");
}

// The plain, Z and M variants of a kind fall together here; shapefileHasZ and shapefileHasM tell
// them apart.
GeometryType shapefileGeometryType(int shapeType)
{
    switch (shapeType) {
    case SHPT_POINT:
    case SHPT_POINTZ:
    case SHPT_POINTM:
        return GeometryType::GeometryTypePoint;
    case SHPT_MULTIPOINT:
    case SHPT_MULTIPOINTZ:
    case SHPT_MULTIPOINTM:
        return GeometryType::GeometryTypeMultipoint;
    case SHPT_ARC:
    case SHPT_ARCZ:
    case SHPT_ARCM:
        return GeometryType::GeometryTypePolyline;
    case SHPT_POLYGON:
    case SHPT_POLYGONZ:
    case SHPT_POLYGONM:
        return GeometryType::GeometryTypePolygon;
    // Null shapes and multipatches end here. As the type of a whole file this makes copyRecords
    // refuse it.
    default:
        return GeometryType::GeometryTypeUnknown;
    }
}

// Asked of the file's type and not of each shape, so all rows of the table agree on whether they
// have Z.
bool shapefileHasZ(int shapeType)
{
    return shapeType == SHPT_POINTZ || shapeType == SHPT_MULTIPOINTZ || shapeType == SHPT_ARCZ
        || shapeType == SHPT_POLYGONZ;
}

bool shapefileHasM(int shapeType)
{
    return shapeType == SHPT_POINTM || shapeType == SHPT_MULTIPOINTM || shapeType == SHPT_ARCM
        || shapeType == SHPT_POLYGONM;
}

// The shape as the core's geometry; a model of no kind for a null shape or one that does not fit the file's
// kind.
GeometryModel shapefileModel(const SHPObject *shape, GeometryType type, bool hasZ, bool hasM)
{
    // A row without a usable shape is still a row: copyRecords stores it with this empty model,
    // which keeps its attributes and its id.
    if (!shape || shape->nSHPType == SHPT_NULL || shape->nVertices <= 0
        || shapefileGeometryType(shape->nSHPType) != type)
        return GeometryModel();
    // Z and M are taken only when the file's kind has them and shapelib supplied the array;
    // otherwise the vertex keeps its default values.
    const auto vertex = [&](int i) {
        Vertex v;
        v.x = shape->padfX[i];
        v.y = shape->padfY[i];
        if (hasZ && shape->padfZ)
            v.z = shape->padfZ[i];
        if (hasM && shape->padfM)
            v.m = shape->padfM[i];
        return v;
    };
    if (type == GeometryType::GeometryTypePoint)
        return GeometryModel::point(vertex(0));
    GeometryModel::Path all;
    all.reserve(shape->nVertices);
    for (int i = 0; i < shape->nVertices; ++i)
        all.append(vertex(i));
    if (type == GeometryType::GeometryTypeMultipoint)
        return GeometryModel::multipoint(all, hasZ, hasM);
    // Parts start at their indexes; shapelib has checked them against the vertex count.
    QVector<GeometryModel::Path> parts;
    const int partCount = std::max(1, shape->nParts);
    // A part runs to the start of the next one, and the last to the end of the vertices. With
    // starts 0 and 5 and 12 vertices the parts are 0 to 4 and 5 to 11. A shape with no part list
    // is one part holding everything.
    for (int p = 0; p < partCount; ++p) {
        const int start = shape->nParts > 0 ? shape->panPartStart[p] : 0;
        const int end = p + 1 < shape->nParts ? shape->panPartStart[p + 1] : shape->nVertices;
        // An empty part, or one whose bounds are out of order, is dropped and the others are kept.
        if (start < 0 || end > shape->nVertices || start >= end)
            continue;
        parts.append(all.mid(start, end - start));
    }
    return type == GeometryType::GeometryTypePolyline ? GeometryModel::polyline(parts, hasZ, hasM)
                                                      : GeometryModel::polygon(parts, hasZ, hasM);
}

// Files below this size are read whole and served to shapelib from memory: its reads seek before every
// record, and each seek is a system call.
constexpr qint64 shapefileInMemoryMax = 512 * 1024 * 1024;

// What stands behind an SAFile when the memory hooks are in use: the file's whole content and the
// read position that a FILE would keep.
struct ShapefileMemoryFile
{
    QByteArray data;
    qint64 position = 0;
};

// Refuses every mode that could write, since these hooks cannot store anything; "rb" passes. Null
// is the answer shapelib expects for a file that cannot be opened.
SAFile shapefileMemoryOpen(const char *name, const char *access)
{
    if (!access || std::strpbrk(access, "wa+"))
        return nullptr;
    QFile file(QFile::decodeName(name));
    if (file.size() > shapefileInMemoryMax || !file.open(QIODevice::ReadOnly))
        return nullptr;
    // Owned by shapelib through the handle from here on and freed in shapefileMemoryClose.
    auto *memory = new ShapefileMemoryFile;
    memory->data = file.readAll();
    return reinterpret_cast<SAFile>(memory);
}

// Follows fread in counting items and not bytes.
SAOffset shapefileMemoryRead(void *target, SAOffset size, SAOffset count, SAFile handle)
{
    auto *memory = reinterpret_cast<ShapefileMemoryFile *>(handle);
    if (!memory || size == 0)
        return 0;
    // A seek may have put the position past the end, which leaves nothing to read and not a
    // negative amount.
    const qint64 left = std::max<qint64>(0, memory->data.size() - memory->position);
    // Whole items only: with 250 bytes left, a request for 5 items of 100 copies 2 and moves the
    // position by 200.
    const SAOffset items = std::min<SAOffset>(count, SAOffset(left) / size);
    if (items == 0)
        return 0;
    std::memcpy(target, memory->data.constData() + memory->position, items * size);
    memory->position += qint64(items * size);
    return items;
}

// Zero items written is how fwrite reports failure.
SAOffset shapefileMemoryWrite(void *, SAOffset, SAOffset, SAFile)
{
    return 0;
}

// Follows fseek: 0 on success, another value on failure, and the position is unchanged after a
// failure.
SAOffset shapefileMemorySeek(SAFile handle, SAOffset offset, int whence)
{
    auto *memory = reinterpret_cast<ShapefileMemoryFile *>(handle);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = memory->position;
    else if (whence == SEEK_END)
        base = memory->data.size();
    // SAOffset is unsigned: a negative offset arrives wrapped.
    const qint64 move = qint64(offset);
    // Tested before adding, because signed overflow is undefined in C++.
    if ((move > 0 && base > std::numeric_limits<qint64>::max() - move))
        return SAOffset(-1);
    const qint64 target = base + move;
    if (target < 0)
        return SAOffset(-1);
    // A position past the end is accepted, as fseek does; the next read then returns 0.
    memory->position = target;
    return 0;
}

SAOffset shapefileMemoryTell(SAFile handle)
{
    return SAOffset(reinterpret_cast<ShapefileMemoryFile *>(handle)->position);
}

int shapefileMemoryFlush(SAFile)
{
    return 0;
}

// Frees what shapefileMemoryOpen allocated; the handle must not be used again.
int shapefileMemoryClose(SAFile handle)
{
    delete reinterpret_cast<ShapefileMemoryFile *>(handle);
    return 0;
}

int shapefileMemoryRemove(const char *)
{
    return -1;
}

// Keeps shapelib from printing; callers notice a failure by the null handle or shape and set their
// own message.
void shapefileMemoryError(const char *) { }

// Starts from shapelib's defaults so that the members not replaced below, such as its number
// parsing, are still set.
SAHooks shapefileMemoryHooks()
{
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = shapefileMemoryOpen;
    hooks.FRead = shapefileMemoryRead;
    hooks.FWrite = shapefileMemoryWrite;
    hooks.FSeek = shapefileMemorySeek;
    hooks.FTell = shapefileMemoryTell;
    hooks.FFlush = shapefileMemoryFlush;
    hooks.FClose = shapefileMemoryClose;
    hooks.Remove = shapefileMemoryRemove;
    hooks.Error = shapefileMemoryError;
    return hooks;
}

// The files of a replace: the edited copies are complete before the journal names them, and the journal
// goes after the last rename, so a journal left behind always names a set that can be finished.
constexpr char shapefileJournalHead[] = "shapefile replace 1";

// For roads.shp this is .roads-edit.journal in the same folder. It has no hex digits, so
// shapefileCopyName does not match it and the clean-up of stray copies leaves it alone.
QString shapefileJournal(const QString &shapefilePath)
{
    const QFileInfo info(shapefilePath);
    return info.absoluteDir().filePath(
        QLatin1Char('.') + info.completeBaseName() + QStringLiteral("-edit.journal"));
}

// Names of a table's edited copies: "." base "-edit-" twelve hex digits, then the suffix of the file (or
// "journal" while the journal is written).
QRegularExpression shapefileCopyName(const QString &shapefilePath)
{
    // Matches, for example, .roads-edit-0123456789ab.shp. The base name is escaped because a dot
    // or bracket in it would otherwise act as a pattern and could match another shapefile's
    // copies.
    return QRegularExpression(QStringLiteral("^\\.")
        + QRegularExpression::escape(QFileInfo(shapefilePath).completeBaseName())
        + QStringLiteral("-edit-[0-9a-f]{12}\\.(shp|shx|dbf|qix|journal)$"));
}

// Works for a folder as well as for a file. Syncing the folder is what makes a rename in it last
// through a crash.
bool shapefileSync(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

// Shapefiles of this process with edits in progress: a load beside them leaves their copies alone.
QMutex shapefileEditingLock;
// Keyed by absolute path, with the number of edits in progress. It is shared by all tables of the
// process, so every access holds the lock above.
QHash<QString, int> shapefileEditing;

// The change is 1 when beginFileEdit succeeds and -1 when the edit ends. Two tables editing one
// file give 2, and the entry goes only when both have finished.
void shapefileMarkEditing(const QString &shapefilePath, int change)
{
    QMutexLocker locker(&shapefileEditingLock);
    const QString key = QFileInfo(shapefilePath).absoluteFilePath();
    const int count = shapefileEditing.value(key) + change;
    if (count > 0)
        shapefileEditing.insert(key, count);
    else
        shapefileEditing.remove(key);
}

// Before a shapefile is read: finishes a replace that a journal shows was cut short, so the .shp, .shx,
// .dbf and .qix are all of one edit, and removes copies that never reached a journal (their edit did not
// happen). A journal that names anything but this shapefile's copies and files is not followed: the load
// fails and the files stay as they are.
bool shapefileFinishReplace(const QString &shapefilePath, QString *error)
{
    {
        // Copies in use look just like leftovers of a crash, so while an edit is in progress
        // nothing is finished or removed. The lock is released before the file work below.
        QMutexLocker locker(&shapefileEditingLock);
        if (shapefileEditing.contains(QFileInfo(shapefilePath).absoluteFilePath()))
            return true;
    }
    const QFileInfo info(shapefilePath);
    const QDir dir = info.absoluteDir();
    const QString journalPath = shapefileJournal(shapefilePath);
    const QRegularExpression copyName = shapefileCopyName(shapefilePath);
    QSet<QString> named;
    if (QFileInfo(journalPath).exists()) {
        const QString unreadable = QStringLiteral(
            "The shapefile's unfinished edit (%1) cannot be completed; the files were left as "
            "they are")
                                       .arg(QFileInfo(journalPath).fileName());
        const QByteArray text = shapefileReadSmall(journalPath);
        // A complete journal ends in a line break, so splitting it gives the head, the steps and
        // one empty last piece. A journal cut off in the middle of a line lacks that piece and is
        // refused.
        QList<QByteArray> lines = text.split('\n');
        if (lines.value(0) != shapefileJournalHead || !lines.constLast().isEmpty()) {
            *error = unreadable;
            return false;
        }
        // Drops the head and the empty last piece: of four pieces the middle two remain as steps.
        lines = lines.mid(1, lines.size() - 2);
        struct Step
        {
            QString copy;
            QString target;
            qint64 size;
        };
        // All lines are checked and collected before a file is touched, so a bad last line cannot
        // leave the first ones carried out.
        QVector<Step> steps;
        QSet<QString> targets;
        for (const QByteArray &line : qAsConst(lines)) {
            const QList<QByteArray> cells = line.split('\t');
            bool number = false;
            const Step step { QFile::decodeName(cells.value(0)), QFile::decodeName(cells.value(1)),
                cells.value(2).toLongLong(&number) };
            // The pattern admits only a plain name of this table's copies. It has no slash in its
            // fixed parts, so a step stays within the folder.
            const QRegularExpressionMatch match = copyName.match(step.copy);
            // The target is this shapefile's file of the copy's kind, in either case.
            const bool ownTarget = match.hasMatch() && match.captured(1) != QLatin1String("journal")
                && !step.target.contains(QLatin1Char('/'))
                && step.target.compare(
                       info.completeBaseName() + QLatin1Char('.') + match.captured(1), Qt::CaseInsensitive)
                    == 0;
            // Besides malformed lines this refuses two steps for one target, where the second
            // rename would overwrite the first.
            if (cells.size() != 3 || !number || step.size < 0 || !ownTarget
                || targets.contains(step.target)) {
                *error = unreadable;
                return false;
            }
            targets.insert(step.target);
            steps.append(step);
        }
        // Every step can be taken before any is: a copy of its size waits, or the rename was done.
        for (const Step &step : qAsConst(steps)) {
            const QFileInfo copy(dir.filePath(step.copy));
            const QFileInfo target(dir.filePath(step.target));
            // A step that was done shows as a missing copy and a target of the recorded size. A
            // wrong size on either side means the files are not those of the journal.
            if (!(copy.isFile() && copy.size() == step.size)
                && !(!copy.exists() && target.isFile() && target.size() == step.size)) {
                *error = unreadable;
                return false;
            }
            named.insert(step.copy);
        }
        // Steps whose copy is gone were done before the interruption and are passed over, so this
        // can itself be interrupted and run again.
        for (const Step &step : qAsConst(steps)) {
            if (QFileInfo(dir.filePath(step.copy)).exists()
                && std::rename(QFile::encodeName(dir.filePath(step.copy)).constData(),
                       QFile::encodeName(dir.filePath(step.target)).constData())
                    != 0) {
                *error
                    = QStringLiteral("Cannot finish the shapefile's unfinished edit: %1 cannot be replaced")
                          .arg(step.target);
                return false;
            }
        }
        // The renames reach the disk before the journal goes; in the other order a crash could
        // leave a mixed set with nothing to complete it.
        shapefileSync(dir.absolutePath());
        if (!QFile::remove(journalPath)) {
            *error = QStringLiteral("Cannot remove the shapefile's finished edit journal");
            return false;
        }
    }
    // Runs with or without a journal. It clears copies whose edit never got as far as a journal,
    // and also the old files an edit kept for undoing.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!named.contains(name) && copyName.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
    }
    return true;
}

} // namespace

ShapefileFeatureTableImpl::ShapefileFeatureTableImpl()
    : ShapefileFeatureTableImpl(QString())
{ }

// The store's path and table name are not known yet; loadContent supplies them through setStore.
ShapefileFeatureTableImpl::ShapefileFeatureTableImpl(const QString &path)
    : FeatureTableImpl(QString(), QString())
    , m_shapefilePath(path)
{ }

ShapefileFeatureTableImpl::~ShapefileFeatureTableImpl() = default;

Qelvo::TerrikRuntime::FeatureTableType ShapefileFeatureTableImpl::featureTableType() const
{
    return Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeShapefileFeatureTable;
}

void ShapefileFeatureTableImpl::close()
{
    // The rows stay readable while the table is loaded: the store was made for it and is not the file.
}

// Works in two steps: the first function reads the files using only values copied into it, and the
// second hands the result to the table. Nothing of the table changes unless the copy succeeded.
void ShapefileFeatureTableImpl::loadContent(const LoadDone &done)
{
    struct Copy
    {
        // Carries the result from the first step to the second; a non-empty error means the rest
        // is not to be used.
        QString error;
        std::shared_ptr<LocalStore> store;
        bool spatialIndex = false;
        bool writable = false;
        int fileRecords = 0;
        QByteArray cpg;
    };
    const QString path = m_shapefilePath;
    QString base = path;
    if (base.endsWith(QLatin1String(".shp"), Qt::CaseInsensitive))
        base.chop(4);
    const QString tableName = QFileInfo(base).fileName();
    // The table may be destroyed while the files are being read. The pointer is then null and the
    // result is dropped without calling done.
    QPointer<ShapefileFeatureTableImpl> self(this);
    TaskWatcherImpl::startWork<Copy>(
        this,
        [path, base, tableName](const TaskCancel &) {
            Copy copy;
            copy.store = std::make_shared<LocalStore>();
            if (path.isEmpty() || !QFileInfo(path).isFile())
                copy.error = QStringLiteral("File not found");
            else if (shapefileFinishReplace(path, &copy.error))
                copyRecords(path, copy.store.get(), tableName, &copy.fileRecords, &copy.error);
            // The side files are looked up after shapefileFinishReplace, so what is judged here is
            // the completed set.
            const QString qix = shapefileSideFile(base, QStringLiteral(".qix"));
            const QString shx = shapefileSideFile(base, QStringLiteral(".shx"));
            const QString dbf = shapefileSideFile(base, QStringLiteral(".dbf"));
            // Editing makes copies in the folder and renames them over the originals, so the
            // folder must be writable as well as the three files. A missing .shx or .dbf also
            // makes the table read-only.
            copy.writable = copy.error.isEmpty() && QFileInfo(path).isWritable() && !shx.isEmpty()
                && QFileInfo(shx).isWritable() && !dbf.isEmpty() && QFileInfo(dbf).isWritable()
                && QFileInfo(QFileInfo(path).absolutePath()).isWritable();
            copy.cpg = shapefileReadSmall(shapefileSideFile(base, QStringLiteral(".cpg")));
            // Depends on fileRecords from copyRecords: the index is checked against the number of
            // records just read.
            copy.spatialIndex
                = copy.error.isEmpty() && !qix.isEmpty() && readSpatialIndex(qix, copy.fileRecords);
            return copy;
        },
        [self, done, path, tableName](const QUuid &, Copy &copy) {
            if (!self)
                return;
            if (!copy.error.isEmpty()) {
                done(std::make_shared<ErrorImpl>(
                    copy.error, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, path));
                return;
            }
            // The metadata is small: read here, so its object lives in the table's thread.
            const QString xml = shapefileSideFile(path, QStringLiteral(".xml"));
            // The suffix is added to the full path, so for roads.shp the file looked for is
            // roads.shp.xml.
            self->m_info
                = xml.isEmpty() ? nullptr : ShapefileInfoImpl::read(xml, QFileInfo(path).absolutePath());
            self->m_spatialIndexEnabled = copy.spatialIndex;
            self->m_fileRecords = copy.fileRecords;
            self->m_cpg = copy.cpg;
            self->m_store = copy.store;
            // The store must be set before the extent and before the base class loads, since both
            // refer to it.
            self->setStore(self->m_store->path(), tableName, copy.writable);
            Vertex lower, upper;
            const bool any = self->m_store->extent(&lower, &upper);
            self->setStoreExtent(any, lower, upper);
            self->FeatureTableImpl::loadContent(done);
        });
}

bool ShapefileFeatureTableImpl::readSpatialIndex(const QString &qix, int records)
{
    // An index that answers a search over everything with each record of the file once: one left
    // behind by edits from elsewhere would miss records.
    const double lower[2] = { -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max() };
    const double upper[2] = { std::numeric_limits<double>::max(), std::numeric_limits<double>::max() };
    QSet<int> found;
    // The search accepts only record numbers from 0 to records - 1 and the set drops repeats, so a
    // size equal to records means that none is missing. An empty shapefile counts as having no
    // index.
    return searchSpatialIndex(qix, records, lower, upper, &found) && found.size() == records && records > 0;
}

namespace {

// A .qix (the quadtree of shapelib and MapServer) read in place: a 16-byte header ("SQT", byte order,
// version, three spare bytes, shape count, depth), then nodes of: the byte size of the node's children,
// its box (4 doubles), its record count and records, its child count and children. Each count is checked
// against the bytes left, so a forged count costs nothing; shapelib's own search allocates what it says.
class QixReader
{
public:
    // Keeps a pointer into the caller's bytes without copying them, so the mapping has to outlive
    // the reader.
    QixReader(const uchar *data, qint64 size, bool swap)
        : m_data(data)
        , m_size(size)
        , m_swap(swap)
    { }

    // Reads one node at the current position and leaves the position just after it and all its
    // children. Its siblings rely on that, as nothing stores their offsets. On false, found may
    // already hold part of the answer.
    bool search(const double lower[2], const double upper[2], int records, QSet<int> *found, int depth)
    {
        qint32 childBytes = 0;
        double box[4];
        qint32 count = 0;
        // The count is compared with the bytes left divided by 4, which cannot overflow as count
        // times 4 could in 32 bits.
        if (!readInt(&childBytes) || !readDouble(&box[0]) || !readDouble(&box[1]) || !readDouble(&box[2])
            || !readDouble(&box[3]) || !readInt(&count) || childBytes < 0 || count < 0 || count > left() / 4)
            return false;
        // Boxes that do not meet are skipped with everything below them (NaN meets, as in shapelib).
        if (box[2] < lower[0] || upper[0] < box[0] || box[3] < lower[1] || upper[1] < box[1])
            return skip(qint64(count) * 4 + 4 + childBytes);
        // Records are taken on the strength of the node's box alone, so the answer may include
        // shapes that lie outside the search box.
        for (qint32 i = 0; i < count; ++i) {
            qint32 record = 0;
            if (!readInt(&record) || record < 0 || record >= records)
                return false;
            found->insert(record);
        }
        // The 44 bytes are 4 for the child size, 32 for the box and 4 for each of the two counts.
        // The depth limit bounds the recursion whatever the file says.
        qint32 children = 0;
        // A node is at least 44 bytes; the tree is at most 32 levels deep, as shapelib builds it.
        if (!readInt(&children) || children < 0 || children > left() / 44 || (children > 0 && depth >= 32))
            return false;
        for (qint32 i = 0; i < children; ++i) {
            if (!search(lower, upper, records, found, depth + 1))
                return false;
        }
        return true;
    }
    // Also serves to step over the header before the first node.
    bool skip(qint64 bytes)
    {
        if (bytes < 0 || bytes > left())
            return false;
        m_at += bytes;
        return true;
    }

private:
    qint64 left() const { return m_size - m_at; }
    // The single place where bytes are taken: it checks the length first and moves on only when
    // the value was read in full. The bytes are copied out because the mapped data need not be
    // aligned for an int or a double.
    bool read(void *value, int bytes)
    {
        if (left() < bytes)
            return false;
        uchar *target = static_cast<uchar *>(value);
        std::memcpy(target, m_data + m_at, bytes);
        if (m_swap)
            std::reverse(target, target + bytes);
        m_at += bytes;
        return true;
    }
    bool readInt(qint32 *value) { return read(value, 4); }
    bool readDouble(double *value) { return read(value, 8); }

    const uchar *m_data;
    qint64 m_size;
    qint64 m_at = 0;
    bool m_swap;
};

} // namespace

// False means the index could not be used, and found is then unchanged. True with nothing added
// means that no node met the box.
bool ShapefileFeatureTableImpl::searchSpatialIndex(
    const QString &qixPath, int records, const double lower[2], const double upper[2], QSet<int> *found)
{
    // The 16 bytes are the header; with fewer, the checks of its first bytes would read past the
    // end.
    QFile file(qixPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    // The mapping ends when file is destroyed, so reader is used only within this function.
    const uchar *data = file.map(0, file.size());
    if (!data || std::memcmp(data, "SQT", 3) != 0 || (data[3] != 1 && data[3] != 2))
        return false;
    // Byte order 1 is least significant byte first, 2 most.
    const bool swap = (data[3] == 2) != (QSysInfo::ByteOrder == QSysInfo::BigEndian);
    QixReader reader(data, file.size(), swap);
    // Collected apart from found, because a damaged index may give some records before the damage
    // shows.
    QSet<int> answer;
    if (!reader.skip(16) || !reader.search(lower, upper, records, &answer, 0))
        return false;
    found->unite(answer);
    return true;
}

// Gives the object ids of records whose index nodes meet the geometry's box. They are candidates
// only and still need an exact test. False means the index has no answer, which is not the same as
// no match.
bool ShapefileFeatureTableImpl::spatialCandidates(
    const GeometryModel &geometry, QSet<qint64> *objectIds) const
{
    Vertex lower;
    Vertex upper;
    if (!m_spatialIndexEnabled || !geometry.bounds(&lower, &upper))
        return false;
    const QString qix = shapefileSideFile(shapefileBase(m_shapefilePath), QStringLiteral(".qix"));
    const double low[2] = { lower.x, lower.y };
    const double high[2] = { upper.x, upper.y };
    QSet<int> records;
    if (qix.isEmpty() || !searchSpatialIndex(qix, m_fileRecords, low, high, &records))
        return false;
    objectIds->reserve(records.size());
    // Record numbers start at 0 and object ids at 1, as copyRecords assigned them: record 0 is
    // object 1.
    for (const int record : qAsConst(records))
        objectIds->insert(qint64(record) + 1);
    return true;
}

// Fills the store with one row for each record not marked deleted. On false, error is set and the
// store may be partly filled, so the caller discards it.
bool ShapefileFeatureTableImpl::copyRecords(const QString &shapefilePath, LocalStore *store,
    const QString &tableName, int *fileRecords, QString *error)
{
    // shapelib takes any header; a shapefile's begins with the file code 9994, big-endian.
    {
        QFile file(shapefilePath);
        const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
        if (head != QByteArray::fromHex("0000270a")) {
            *error = QStringLiteral("The file is not a shapefile");
            return false;
        }
    }
    const QByteArray path = QFile::encodeName(shapefilePath);
    QString dbfBase = shapefilePath;
    if (dbfBase.endsWith(QLatin1String(".shp"), Qt::CaseInsensitive))
        dbfBase.chop(4);
    // One set of hooks serves every file, so both large files must be small enough. A missing .dbf
    // counts as size 0 here and is reported further down.
    const bool inMemory = QFileInfo(shapefilePath).size() <= shapefileInMemoryMax
        && QFileInfo(shapefileSideFile(dbfBase, QStringLiteral(".dbf"))).size() <= shapefileInMemoryMax;
    SAHooks hooks;
    if (inMemory)
        hooks = shapefileMemoryHooks();
    else
        SASetupDefaultHooks(&hooks);
    std::unique_ptr<SHPInfo, ShpCloser> shp(SHPOpenLL(path.constData(), "rb", &hooks));
    if (!shp) {
        *error = QStringLiteral("Cannot open the shapefile (its .shp and .shx)");
        return false;
    }
    QString base = shapefilePath;
    if (base.endsWith(QLatin1String(".shp"), Qt::CaseInsensitive))
        base.chop(4);
    const QString dbfPath = shapefileSideFile(base, QStringLiteral(".dbf"));
    std::unique_ptr<DBFInfo, DbfCloser> dbf(
        dbfPath.isEmpty() ? nullptr : DBFOpenLL(QFile::encodeName(dbfPath).constData(), "rb", &hooks));
    if (!dbf) {
        *error = QStringLiteral("Cannot open the shapefile's .dbf");
        return false;
    }

    int entities = 0;
    int shapeType = 0;
    double lower[4];
    double upper[4];
    // The count covers every record of the .shp, including those the .dbf marks as deleted.
    SHPGetInfo(shp.get(), &entities, &shapeType, lower, upper);
    const GeometryType geometryType = shapefileGeometryType(shapeType);
    if (geometryType == GeometryType::GeometryTypeUnknown) {
        *error = QStringLiteral("The shapefile's shape type %1 is not supported").arg(shapeType);
        return false;
    }
    const bool hasZ = shapefileHasZ(shapeType);
    const bool hasM = shapefileHasM(shapeType);

    // DBF fields; a name given twice keeps its first column.
    struct Column
    {
        int index;
        FieldType type;
        char native;
    };
    // fields describes the store's columns, while columns remembers which .dbf field each one came
    // from. They stay in step, one entry each per field kept, though their indexes differ from the
    // .dbf's once a field is skipped.
    QList<std::shared_ptr<FieldImpl>> fields;
    QVector<Column> columns;
    QStringList names;
    QTextCodec *codec = shapefileCodec(shapefileReadSmall(shapefileSideFile(base, QStringLiteral(".cpg"))));
    const int fieldCount = DBFGetFieldCount(dbf.get());
    for (int i = 0; i < fieldCount; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        const DBFFieldType kind = DBFGetFieldInfo(dbf.get(), i, name, &width, &decimals);
        const char native = DBFGetNativeFieldType(dbf.get(), i);
        const QString fieldName = codec->toUnicode(name).trimmed();
        // Compared without case because SQLite treats column names that way: NAME and name could
        // not both be columns.
        if (fieldName.isEmpty() || names.contains(fieldName, Qt::CaseInsensitive))
            continue;
        FieldType type = FieldType::FieldTypeText;
        // Nine digits reach at most 999,999,999, which fits 32 bits, whereas ten could reach
        // 9,999,999,999. Wider fields, those with decimals and the F type become doubles, and
        // anything not listed stays text.
        if (native == 'N' || native == 'F')
            type = decimals == 0 && width <= 9 && native == 'N' ? FieldType::FieldTypeInt32
                                                                : FieldType::FieldTypeFloat64;
        else if (native == 'D' || kind == FTDate)
            type = FieldType::FieldTypeDate;
        names.append(fieldName);
        fields.append(std::make_shared<FieldImpl>(
            fieldName, type, false, true, type == FieldType::FieldTypeText ? width : 0));
        columns.append({ i, type, native });
    }
    // Without a .prj, or with one that yields neither a known id nor any text, the table is
    // created with a null spatial reference.
    std::shared_ptr<SpatialReferenceImpl> spatialReference;
    const QByteArray prj = shapefileReadSmall(shapefileSideFile(base, QStringLiteral(".prj"))).trimmed();
    if (!prj.isEmpty()) {
        spatialReference = std::make_shared<SpatialReferenceImpl>(QString::fromUtf8(prj));
        if (spatialReference->wkid() <= 0 && spatialReference->wkText().isEmpty())
            spatialReference.reset();
    }

    if (!store->begin(tableName, fields, geometryType, hasZ, hasM, spatialReference, error))
        return false;
    // Taken apart from the shape count because the two files may disagree. Shapes without a .dbf
    // record get null attributes, and surplus .dbf records are ignored.
    const int records = DBFGetRecordCount(dbf.get());
    *fileRecords = entities;
    QVector<QVariant> values(columns.size());
    for (int record = 0; record < entities; ++record) {
        // The number is skipped and not reused: of three records with the second deleted, the rows
        // have ids 1 and 3. Editing relies on this to find a record from an id.
        if (record < records && DBFIsRecordDeleted(dbf.get(), record))
            continue;
        std::unique_ptr<SHPObject, ShpObjectDestroyer> shape(SHPReadObject(shp.get(), record));
        if (!shape) {
            *error = QStringLiteral("The shapefile's record %1 cannot be read").arg(record + 1);
            return false;
        }
        for (int c = 0; c < columns.size(); ++c) {
            const Column &column = columns.at(c);
            // The row buffer is reused for each record, so every column has to be assigned, null
            // included, or it would keep the previous record's value.
            QVariant &value = values[c];
            if (record >= records || DBFIsAttributeNULL(dbf.get(), record, column.index)) {
                value = QVariant();
                continue;
            }
            switch (column.type) {
            case FieldType::FieldTypeInt32:
                value = DBFReadIntegerAttribute(dbf.get(), record, column.index);
                break;
            case FieldType::FieldTypeFloat64:
                value = DBFReadDoubleAttribute(dbf.get(), record, column.index);
                break;
            // The .dbf holds eight digits: "20240305" becomes midnight UTC of 5 March 2024. Text
            // that is no date, such as blanks, becomes null.
            case FieldType::FieldTypeDate: {
                const char *text = DBFReadStringAttribute(dbf.get(), record, column.index);
                const QDate date = QDate::fromString(
                    QString::fromLatin1(text ? text : "").trimmed(), QStringLiteral("yyyyMMdd"));
                value = date.isValid() ? QVariant(QDateTime(date, QTime(0, 0), Qt::UTC)) : QVariant();
                break;
            }
            default: {
                const char *text = DBFReadStringAttribute(dbf.get(), record, column.index);
                QString decoded = codec->toUnicode(text ? text : "");
                // Fields are padded with spaces to their full width. Only the end is trimmed,
                // after decoding, so spaces inside the text remain.
                while (decoded.endsWith(QLatin1Char(' ')))
                    decoded.chop(1);
                value = decoded;
            }
            }
        }
        // The id is the record number plus one, the rule that spatialCandidates and editRecorded
        // both turn round.
        const GeometryModel model = shapefileModel(shape.get(), geometryType, hasZ, hasM);
        if (!store->insert(record + 1, values, &model, error))
            return false;
    }
    return store->finish(error);
}

namespace {

// The model as a shape of the file's type; a null shape for a model of no kind or no vertex.
SHPObject *shapefileShape(const GeometryModel &model, int shapeType)
{
    // Collects all parts into flat arrays, as shapelib wants them, with starts holding the index
    // of each part's first vertex. Two rings of 4 points are closed to 5 each, which gives starts
    // 0 and 5.
    QVector<int> starts;
    QVector<double> x, y, z, m;
    const bool polygon = shapefileGeometryType(shapeType) == GeometryType::GeometryTypePolygon;
    for (const GeometryModel::Path &part : model.parts()) {
        if (part.isEmpty())
            continue;
        // Taken before the part's vertices are added, so the current length is the part's first
        // index.
        starts.append(x.size());
        GeometryModel::Path path = part;
        // A shapefile's rings end where they begin.
        if (polygon && !(path.constLast() == path.constFirst()))
            path.append(path.constFirst());
        for (const Vertex &v : qAsConst(path)) {
            x.append(v.x);
            y.append(v.y);
            z.append(qIsNaN(v.z) ? 0.0 : v.z);
            // Below -1e38 is a shapefile's "no measure".
            m.append(qIsNaN(v.m) ? -1e39 : v.m);
        }
    }
    // A null shape keeps the record in place, so the .shp still has one entry for each .dbf
    // record.
    if (x.isEmpty() || model.type() != shapefileGeometryType(shapeType))
        return SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr);
    // Points and multipoints have no part list in a shapefile, so the collected starts are not
    // passed for them.
    const bool single = model.type() == GeometryType::GeometryTypePoint
        || model.type() == GeometryType::GeometryTypeMultipoint;
    return SHPCreateObject(shapeType, -1, single ? 0 : starts.size(), single ? nullptr : starts.constData(),
        nullptr, x.size(), x.constData(), y.constData(), shapefileHasZ(shapeType) ? z.constData() : nullptr,
        shapefileHasM(shapeType) ? m.constData() : nullptr);
}

} // namespace

// Copies of the .shp, .shx and .dbf that a call's edits are written to, open in shapelib.
struct ShapefileFeatureTableImpl::EditFiles
{
    // Path of the copies without a suffix; each file of the set adds its own.
    QString base;
    SHPHandle shp = nullptr;
    DBFHandle dbf = nullptr;
    // Each copy and the file it replaces.
    QList<QPair<QString, QString>> replaces;
    // The files being replaced, kept under a second copy name until the renames are done, so that a
    // rename failing after others succeeded can put the old files back.
    QStringList backups;

    // Only closes. Removing the files is a separate call, because after a failed undo they must
    // stay for the next load.
    ~EditFiles() { closeFiles(); }
    // May be called more than once, since the handles are cleared; the destructor runs it again
    // after every other path.
    void closeFiles()
    {
        if (shp)
            SHPClose(shp);
        if (dbf)
            DBFClose(dbf);
        shp = nullptr;
        dbf = nullptr;
    }
    // Drops the edit's files. It must not run while a journal naming them stands, or the next load
    // would refuse that journal.
    void remove()
    {
        closeFiles();
        for (const auto &entry : qAsConst(replaces))
            QFile::remove(entry.first);
        // Removed by name because the index copy may have been written in part before it was
        // listed in replaces.
        QFile::remove(base + QStringLiteral(".qix"));
        for (const QString &backup : qAsConst(backups))
            QFile::remove(backup);
    }
};

bool ShapefileFeatureTableImpl::schemaRead(QString *error)
{
    // Added features are appended as records: their ids follow the last record, a deleted one too.
    sqlite3 *db = database();
    // A table that is not editable or whose file has no records needs no numbering set.
    if (!editable() || m_fileRecords <= 0 || !db)
        return true;
    const QByteArray name = tableName().toUtf8();
    sqlite3_stmt *statement = nullptr;
    // SQLite keeps the last id of an AUTOINCREMENT table in sqlite_sequence, but has no entry for
    // it until the first insert. This adds one at 0 so that the update below finds a row.
    bool ok = sqlite3_prepare_v2(db,
                  "INSERT INTO sqlite_sequence (name, seq) SELECT ?1, 0 WHERE NOT EXISTS "
                  "(SELECT 1 FROM sqlite_sequence WHERE name = ?1)",
                  -1, &statement, nullptr)
            == SQLITE_OK
        && sqlite3_bind_text(statement, 1, name.constData(), name.size(), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    statement = nullptr;
    // Only ever raises the number. With 10 records of which the last is deleted, the store's last
    // id is 9; this makes it 10, so the next feature gets 11, the place its record is appended at.
    ok = ok
        && sqlite3_prepare_v2(db, "UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1 AND seq < ?2", -1,
               &statement, nullptr)
            == SQLITE_OK
        && sqlite3_bind_text(statement, 1, name.constData(), name.size(), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_bind_int64(statement, 2, m_fileRecords) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    if (!ok)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    return ok;
}

// Makes the working copies on the first edit of a batch. m_edit is set only when all three are
// copied and open; on any failure what was made is removed.
bool ShapefileFeatureTableImpl::beginFileEdit(QString *error)
{
    const QString base = shapefileBase(m_shapefilePath);
    const QString shx = shapefileSideFile(base, QStringLiteral(".shx"));
    const QString dbf = shapefileSideFile(base, QStringLiteral(".dbf"));
    if (!QFileInfo(m_shapefilePath).isFile() || shx.isEmpty() || dbf.isEmpty()) {
        *error = QStringLiteral("The shapefile's .shp, .shx or .dbf is gone");
        return false;
    }
    auto edit = std::make_unique<EditFiles>();
    const QFileInfo info(m_shapefilePath);
    // Named with a leading dot and twelve random hex digits, in the form shapefileCopyName
    // matches, so a crash leaves nothing that the next load cannot recognise. Being in the same
    // folder also lets rename replace the originals in one step.
    edit->base = info.absoluteDir().filePath(QLatin1Char('.') + info.completeBaseName()
        + QStringLiteral("-edit-") + QUuid::createUuid().toString(QUuid::Id128).left(12));
    // The copies have lower-case suffixes, which the name pattern requires, while the targets keep
    // the spelling found on disk.
    edit->replaces = { { edit->base + QStringLiteral(".shp"), m_shapefilePath },
        { edit->base + QStringLiteral(".shx"), shx }, { edit->base + QStringLiteral(".dbf"), dbf } };
    for (const auto &entry : qAsConst(edit->replaces)) {
        if (!QFile::copy(entry.second, entry.first)) {
            edit->remove();
            *error
                = QStringLiteral("Cannot copy %1 to write the edits").arg(QFileInfo(entry.second).fileName());
            return false;
        }
    }
    edit->shp = SHPOpen(QFile::encodeName(edit->base + QStringLiteral(".shp")).constData(), "r+b");
    edit->dbf = DBFOpen(QFile::encodeName(edit->base + QStringLiteral(".dbf")).constData(), "r+b");
    if (!edit->shp || !edit->dbf) {
        edit->remove();
        *error = QStringLiteral("Cannot open the shapefile to write the edits");
        return false;
    }
    // Marked only once nothing more can fail; editsFinished or editsUndone takes the mark back.
    m_edit = std::move(edit);
    shapefileMarkEditing(m_shapefilePath, 1);
    return true;
}

// Brings one change of the store into the copies. The store's row must already hold its new state,
// because writeRecord reads it from there.
bool ShapefileFeatureTableImpl::editRecorded(
    Qelvo::TerrikRuntime::EditOperation operation, FeatureImpl *, qint64 objectId, QString *error)
{
    if (!m_edit && !beginFileEdit(error))
        return false;
    // The counts come from the copies and so include records appended earlier in the batch.
    const int records = DBFGetRecordCount(m_edit->dbf);
    int entities = 0;
    SHPGetInfo(m_edit->shp, &entities, nullptr, nullptr, nullptr);
    // An added feature must land exactly on the next record. With 10 records in both files the
    // first add must have id 11 and the second 12; any other id would no longer lead back to its
    // record.
    if (operation == Qelvo::TerrikRuntime::EditOperation::EditOperationAdd) {
        if (objectId != qint64(records) + 1 || records != entities) {
            *error = QStringLiteral("The shapefile's records are not those the table read");
            return false;
        }
        return writeRecord(records, objectId, true, error);
    }
    if (objectId < 1 || objectId > records || objectId > entities) {
        *error = QStringLiteral("The feature's record is not in the shapefile");
        return false;
    }
    const int record = int(objectId - 1);
    // Only the .dbf carries the mark. The shape stays in the .shp and the record keeps its place,
    // so the ids after it do not shift; copyRecords passes it over on the next load.
    if (operation == Qelvo::TerrikRuntime::EditOperation::EditOperationDelete) {
        if (!DBFMarkRecordDeleted(m_edit->dbf, record, 1)) {
            *error = QStringLiteral("Cannot mark the shapefile's record %1 deleted").arg(objectId);
            return false;
        }
        return true;
    }
    return writeRecord(record, objectId, false, error);
}

// Writes the whole record, shape and attributes, from the store's row. With append the shape goes
// to the end of the .shp, and record is the number it gets there.
bool ShapefileFeatureTableImpl::writeRecord(int record, qint64 objectId, bool append, QString *error)
{
    sqlite3 *db = database();
    QString oidName;
    QString geometryName;
    for (const auto &field : fields()) {
        if (field->fieldType() == FieldType::FieldTypeOID)
            oidName = field->name();
        else if (field->fieldType() == FieldType::FieldTypeGeometry)
            geometryName = field->name();
    }
    const QByteArray sql = (QStringLiteral("SELECT * FROM ") + SqlText::quoted(tableName())
        + QStringLiteral(" WHERE ") + SqlText::quoted(oidName) + QStringLiteral(" = ?1"))
                               .toUtf8();
    sqlite3_stmt *raw = nullptr;
    if (!db || oidName.isEmpty() || sqlite3_prepare_v2(db, sql.constData(), -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("The table is closed");
        return false;
    }
    // From here on the statement is finalized on every return. The column pointers SQLite hands
    // out below are valid only while it stays on this row.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(raw, sqlite3_finalize);
    sqlite3_bind_int64(raw, 1, objectId);
    if (sqlite3_step(raw) != SQLITE_ROW) {
        *error = QStringLiteral("The feature's row is gone");
        return false;
    }
    int geometryColumn = -1;
    // Keyed in lower case so that a .dbf name is matched as SQLite would match it.
    QHash<QString, int> columnOf;
    for (int c = 0; c < sqlite3_column_count(raw); ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(raw, c));
        if (name == geometryName)
            geometryColumn = c;
        else
            columnOf.insert(name.toLower(), c);
    }

    DBFInfo *dbf = m_edit->dbf;
    SHPInfo *shp = m_edit->shp;
    int shapeType = 0;
    SHPGetInfo(shp, nullptr, &shapeType, nullptr, nullptr);
    GeometryModel model;
    // A row without a geometry leaves the model empty, which is written as a null shape.
    if (geometryColumn >= 0 && sqlite3_column_type(raw, geometryColumn) == SQLITE_BLOB) {
        const QByteArray blob(static_cast<const char *>(sqlite3_column_blob(raw, geometryColumn)),
            sqlite3_column_bytes(raw, geometryColumn));
        int srsId = 0;
        if (!GeoPackageGeometry::decode(blob, &model, &srsId))
            model = GeometryModel();
    }
    std::unique_ptr<SHPObject, ShpObjectDestroyer> shape(shapefileShape(model, shapeType));
    // A shapefile's outer rings run clockwise and its holes the other way.
    if (shape && shape->nSHPType != SHPT_NULL)
        SHPRewindObject(shp, shape.get());
    if (!shape || SHPWriteObject(shp, append ? -1 : record, shape.get()) < 0) {
        *error = QStringLiteral("Cannot write the shape of record %1").arg(record + 1);
        return false;
    }

    // Each .dbf field takes the store's column of its name; a second field of one name is left as it is.
    QTextCodec *codec = shapefileCodec(m_cpg);
    // Mirrors copyRecords, where the first field of a name became the column. Letting a second one
    // take that value too would overwrite data the table never showed.
    QStringList seen;
    for (int i = 0; i < DBFGetFieldCount(dbf); ++i) {
        char rawName[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        DBFGetFieldInfo(dbf, i, rawName, &width, &decimals);
        const char native = DBFGetNativeFieldType(dbf, i);
        const QString name = codec->toUnicode(rawName).trimmed();
        const int c = columnOf.value(name.toLower(), -1);
        if (name.isEmpty() || seen.contains(name, Qt::CaseInsensitive) || c < 0) {
            // An appended record has no earlier content, so fields without a column are set to
            // null. On an update they are left untouched.
            if (append && !DBFWriteNULLAttribute(dbf, record, i)) {
                *error = QStringLiteral("Cannot write record %1 of the .dbf").arg(record + 1);
                return false;
            }
            continue;
        }
        seen.append(name);
        bool written = true;
        if (sqlite3_column_type(raw, c) == SQLITE_NULL) {
            written = DBFWriteNULLAttribute(dbf, record, i);
        } else if (native == 'N' || native == 'F') {
            const double value = sqlite3_column_double(raw, c);
            // Infinity and NaN have no form in a .dbf number, so they are refused here and the
            // edit fails.
            written = std::isfinite(value) && DBFWriteDoubleAttribute(dbf, record, i, value);
        } else if (native == 'D') {
            // The store gives a date as ISO text and the field takes eight digits:
            // 2024-03-05T00:00:00Z is written as 20240305.
            const QString text
                = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, c)));
            QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
            const QDate date = when.isValid() ? when.toUTC().date() : QDate::fromString(text, Qt::ISODate);
            written = date.isValid()
                && DBFWriteStringAttribute(
                    dbf, record, i, date.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData());
        } else {
            const QByteArray text = codec->fromUnicode(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, c))));
            // The width counts bytes in the file's encoding and not characters: ten letters of
            // which one is an é make 11 bytes in UTF-8 and do not fit a field of 10. A zero byte
            // is refused because shapelib takes the text as a C string and would cut it there.
            written = text.size() <= width && !text.contains('\0')
                && (native == 'L'
                        ? DBFWriteLogicalAttribute(dbf, record, i, text.isEmpty() ? '?' : text.at(0))
                        : DBFWriteStringAttribute(dbf, record, i, text.constData()));
        }
        if (!written) {
            *error = QStringLiteral("The value of %1 does not fit the shapefile's field").arg(name);
            return false;
        }
    }
    return true;
}

// Puts back the old files of the first done renames, the last first. Each edited file goes back to its
// copy name before its old file returns, so that the journal's steps hold at every moment: a crash in
// between still leaves a set the next load can finish. False when a rename fails; what was undone stays.
bool ShapefileFeatureTableImpl::undoRenames(EditFiles *edit, int done)
{
    // When the third rename fails, done is 2 and the entries 1 and 0 are put back; the failed one
    // never changed its target.
    for (int j = done - 1; j >= 0; --j) {
        const QByteArray copy = QFile::encodeName(edit->replaces.at(j).first);
        const QByteArray target = QFile::encodeName(edit->replaces.at(j).second);
        if (std::rename(target.constData(), copy.constData()) != 0
            || std::rename(QFile::encodeName(edit->backups.at(j)).constData(), target.constData()) != 0)
            return false;
    }
    return true;
}

// Makes the batch permanent: closes the copies, rebuilds the index, keeps the old files reachable,
// writes the journal and then renames. Until the first rename a failure leaves the shapefile as it
// was. Without edits it does nothing and succeeds.
bool ShapefileFeatureTableImpl::editsFinished(QString *error)
{
    if (!m_edit)
        return true;
    // Taken out of the member, so however this ends the next edit starts with fresh copies.
    std::unique_ptr<EditFiles> edit = std::move(m_edit);
    const QString shapefilePath = m_shapefilePath;
    // A shared_ptr runs its deleter even for a null pointer, so every return below takes back the
    // mark set in beginFileEdit.
    const std::shared_ptr<void> unmark(
        nullptr, [shapefilePath](void *) { shapefileMarkEditing(shapefilePath, -1); });
    // Closing makes shapelib write its pending records and headers. It has to come before the
    // index is built and before the sizes are taken for the journal.
    edit->closeFiles();
    // A spatial index of the old shapes would send searches to the wrong records: it is built again.
    const QString base = shapefileBase(m_shapefilePath);
    const QString qix = shapefileSideFile(base, QStringLiteral(".qix"));
    if (!qix.isEmpty()) {
        std::unique_ptr<SHPInfo, ShpCloser> shp(
            SHPOpen(QFile::encodeName(edit->base + QStringLiteral(".shp")).constData(), "rb"));
        // Two dimensions, with depth 0 letting shapelib choose the depth from the number of
        // shapes. The tree is built from the edited copy, not from the file still in place.
        SHPTree *tree = shp ? SHPCreateTree(shp.get(), 2, 0, nullptr, nullptr) : nullptr;
        const bool written
            = tree && SHPWriteTree(tree, QFile::encodeName(edit->base + QStringLiteral(".qix")).constData());
        if (tree)
            SHPDestroyTree(tree);
        if (!written) {
            edit->remove();
            *error = QStringLiteral("Cannot build the shapefile's spatial index again");
            return false;
        }
        // Once listed, the index is backed up, journaled and renamed with the other files. A
        // shapefile without a .qix is not given one.
        edit->replaces.append({ edit->base + QStringLiteral(".qix"), qix });
    }

    // The old files stay reachable under copy names (a hard link, else a copy) until every rename is done.
    // They need not reach the disk: after a crash the journal finishes the edit and the load removes them.
    const QString backupBase
        = QFileInfo(edit->base)
              .absoluteDir()
              .filePath(QLatin1Char('.') + QFileInfo(m_shapefilePath).completeBaseName()
                  + QStringLiteral("-edit-") + QUuid::createUuid().toString(QUuid::Id128).left(12));
    for (const auto &entry : qAsConst(edit->replaces)) {
        // The suffix is the copy's lower-case one, so the backup matches the pattern for leftovers
        // even when the original is named roads.SHX.
        const QString backup = backupBase + QLatin1Char('.') + QFileInfo(entry.first).suffix();
        // Listed before it exists, so that remove also clears a backup that failed halfway; its
        // index is that of its entry in replaces, which undoRenames needs.
        edit->backups.append(backup);
        if (::link(QFile::encodeName(entry.second).constData(), QFile::encodeName(backup).constData()) != 0
            && !QFile::copy(entry.second, backup)) {
            edit->remove();
            *error
                = QStringLiteral("Cannot keep %1 to undo the edit").arg(QFileInfo(entry.second).fileName());
            return false;
        }
    }

    // The copies reach the disk before the journal names them, and the journal before the first rename:
    // a crash between two renames then leaves a set that the next load finishes.
    QByteArray journal = QByteArray(shapefileJournalHead) + '\n';
    bool synced = true;
    for (const auto &entry : qAsConst(edit->replaces)) {
        synced = synced && shapefileSync(entry.first);
        // One line for each file, for example .roads-edit-0123456789ab.shp, roads.shp and 2048
        // with tabs between. The size lets the next load tell a finished step from a foreign file.
        journal += QFile::encodeName(QFileInfo(entry.first).fileName()) + '\t'
            + QFile::encodeName(QFileInfo(entry.second).fileName()) + '\t'
            + QByteArray::number(QFileInfo(entry.first).size()) + '\n';
    }
    const QString journalPath = shapefileJournal(m_shapefilePath);
    // Written under a copy name first and then renamed, so the real journal name never shows a
    // half-written text. If a crash comes before that rename, the next load removes it as a
    // leftover.
    const QString journalPart = edit->base + QStringLiteral(".journal");
    {
        // The block closes the file before it is renamed.
        QFile file(journalPart);
        synced = synced && file.open(QIODevice::WriteOnly) && file.write(journal) == journal.size()
            && file.flush() && ::fsync(file.handle()) == 0;
    }
    const QString folder = QFileInfo(m_shapefilePath).absolutePath();
    // Nothing has been replaced at this point, so giving up only means removing the journal and
    // the copies.
    if (!synced
        || std::rename(QFile::encodeName(journalPart).constData(), QFile::encodeName(journalPath).constData())
            != 0
        || !shapefileSync(folder)) {
        QFile::remove(journalPart);
        QFile::remove(journalPath);
        edit->remove();
        *error = QStringLiteral("Cannot write the shapefile's edits to the disk");
        return false;
    }
    // rename replaces each file whole: a reader sees the old file or the new one.
    for (int i = 0; i < edit->replaces.size(); ++i) {
        const auto &entry = edit->replaces.at(i);
        if (std::rename(
                QFile::encodeName(entry.first).constData(), QFile::encodeName(entry.second).constData())
            != 0) {
            const QString file = QFileInfo(entry.second).fileName();
            // The index i is also the number of renames that succeeded, which is what undoRenames
            // expects.
            if (!undoRenames(edit.get(), i)) {
                // Part of the set is still replaced: the journal stays, so the next load finishes it.
                *error
                    = QStringLiteral("Cannot replace %1 with its edited copy; the edit is finished when the "
                                     "shapefile is opened again")
                          .arg(file);
                // The copies and backups are deliberately not removed here, since the journal
                // still names some of them.
                return false;
            }
            shapefileSync(folder);
            // The journal goes before the copies it names, with a sync on each side. If the copies
            // went first, a crash could leave a journal whose steps can no longer be checked, and
            // the next load would fail.
            QFile::remove(journalPath);
            shapefileSync(folder);
            edit->remove();
            *error = QStringLiteral("Cannot replace %1 with its edited copy").arg(file);
            return false;
        }
    }
    // The renames are on disk before the journal goes. Should the journal survive a crash, the
    // load finds every step done and just removes it.
    shapefileSync(folder);
    QFile::remove(journalPath);
    // The old files are dropped last, when nothing can need them any more.
    for (const QString &backup : qAsConst(edit->backups))
        QFile::remove(backup);
    return true;
}

// Drops the batch; the originals were never touched, as edits went only to the copies. The mark is
// taken back only when there was an edit, which keeps the count in step with beginFileEdit.
void ShapefileFeatureTableImpl::editsUndone()
{
    if (m_edit) {
        m_edit->remove();
        shapefileMarkEditing(m_shapefilePath, -1);
    }
    m_edit.reset();
}

} // namespace QGVImpl
