#include "ShapefileFeatureTableImpl.h"

#include "ErrorImpl.h"
#include "FieldImpl.h"
#include "LocalStore.h"
#include "ShapefileInfoImpl.h"
#include "SpatialReferenceImpl.h"
#include "TaskWatcherImpl.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextCodec>

#include <shapefil.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace QGVImpl {

using Qelvo::TerrikRuntime::FieldType;
using Qelvo::TerrikRuntime::GeometryType;

namespace {

// A .prj or .cpg is one line of text; a larger file is none.
constexpr qint64 shapefileSideFileMax = 64 * 1024;

struct ShpCloser
{
    void operator()(SHPInfo *handle) const { SHPClose(handle); }
};
struct DbfCloser
{
    void operator()(DBFInfo *handle) const { DBFClose(handle); }
};
struct ShpObjectDestroyer
{
    void operator()(SHPObject *object) const { SHPDestroyObject(object); }
};

// The side file of the shapefile with the suffix, in either case; empty when there is none.
QString shapefileSideFile(const QString &base, const QString &suffix)
{
    for (const QString &candidate : { base + suffix, base + suffix.toUpper() }) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

QByteArray shapefileReadSmall(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || file.size() > shapefileSideFileMax || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QTextCodec *shapefileCodec(const QByteArray &cpg)
{
    QByteArray name = cpg.trimmed();
    if (name.isEmpty())
        return QTextCodec::codecForName("UTF-8");
    bool numeric = false;
    name.toInt(&numeric);
    if (numeric)
        name = (name.startsWith("8859") ? "ISO-" : "windows-") + name;
    QTextCodec *codec = QTextCodec::codecForName(name);
    return codec ? codec : QTextCodec::codecForName("UTF-8");
}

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
    default:
        return GeometryType::GeometryTypeUnknown;
    }
}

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
    if (!shape || shape->nSHPType == SHPT_NULL || shape->nVertices <= 0
        || shapefileGeometryType(shape->nSHPType) != type)
        return GeometryModel();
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
    GeometryModel::Path all;
    all.reserve(shape->nVertices);
    for (int i = 0; i < shape->nVertices; ++i)
        all.append(vertex(i));
    switch (type) {
    case GeometryType::GeometryTypePoint:
        return GeometryModel::point(all.constFirst());
    case GeometryType::GeometryTypeMultipoint:
        return GeometryModel::multipoint(all, hasZ, hasM);
    default:
        break;
    }
    // Parts start at their indexes; shapelib has checked them against the vertex count.
    QVector<GeometryModel::Path> parts;
    const int partCount = std::max(1, shape->nParts);
    for (int p = 0; p < partCount; ++p) {
        const int start = shape->nParts > 0 ? shape->panPartStart[p] : 0;
        const int end = p + 1 < shape->nParts ? shape->panPartStart[p + 1] : shape->nVertices;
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

struct ShapefileMemoryFile
{
    QByteArray data;
    qint64 position = 0;
};

SAFile shapefileMemoryOpen(const char *name, const char *access)
{
    if (!access || std::strpbrk(access, "wa+"))
        return nullptr;
    QFile file(QFile::decodeName(name));
    if (file.size() > shapefileInMemoryMax || !file.open(QIODevice::ReadOnly))
        return nullptr;
    auto *memory = new ShapefileMemoryFile;
    memory->data = file.readAll();
    return reinterpret_cast<SAFile>(memory);
}

SAOffset shapefileMemoryRead(void *target, SAOffset size, SAOffset count, SAFile handle)
{
    auto *memory = reinterpret_cast<ShapefileMemoryFile *>(handle);
    if (!memory || size == 0)
        return 0;
    const qint64 left = std::max<qint64>(0, memory->data.size() - memory->position);
    const SAOffset items = std::min<SAOffset>(count, SAOffset(left) / size);
    if (items == 0)
        return 0;
    std::memcpy(target, memory->data.constData() + memory->position, items * size);
    memory->position += qint64(items * size);
    return items;
}

SAOffset shapefileMemoryWrite(void *, SAOffset, SAOffset, SAFile)
{
    return 0;
}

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
    if ((move > 0 && base > std::numeric_limits<qint64>::max() - move))
        return SAOffset(-1);
    const qint64 target = base + move;
    if (target < 0)
        return SAOffset(-1);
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

int shapefileMemoryClose(SAFile handle)
{
    delete reinterpret_cast<ShapefileMemoryFile *>(handle);
    return 0;
}

int shapefileMemoryRemove(const char *)
{
    return -1;
}

void shapefileMemoryError(const char *) { }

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

} // namespace

ShapefileFeatureTableImpl::ShapefileFeatureTableImpl()
    : ShapefileFeatureTableImpl(QString())
{ }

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

void ShapefileFeatureTableImpl::loadContent(const LoadDone &done)
{
    struct Copy
    {
        QString error;
        std::shared_ptr<LocalStore> store;
        bool spatialIndex = false;
    };
    const QString path = m_shapefilePath;
    QString base = path;
    if (base.endsWith(QLatin1String(".shp"), Qt::CaseInsensitive))
        base.chop(4);
    const QString tableName = QFileInfo(base).fileName();
    QPointer<ShapefileFeatureTableImpl> self(this);
    TaskWatcherImpl::startWork<Copy>(
        this,
        [path, base, tableName](const TaskCancel &) {
            Copy copy;
            copy.store = std::make_shared<LocalStore>();
            if (path.isEmpty() || !QFileInfo(path).isFile())
                copy.error = QStringLiteral("File not found");
            else
                copyRecords(path, copy.store.get(), tableName, &copy.error);
            const QString qix = shapefileSideFile(base, QStringLiteral(".qix"));
            copy.spatialIndex = copy.error.isEmpty() && !qix.isEmpty() && readSpatialIndex(qix);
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
            self->m_info
                = xml.isEmpty() ? nullptr : ShapefileInfoImpl::read(xml, QFileInfo(path).absolutePath());
            self->m_spatialIndexEnabled = copy.spatialIndex;
            self->m_store = copy.store;
            self->setStore(self->m_store->path(), tableName, false);
            self->FeatureTableImpl::loadContent(done);
        });
}

bool ShapefileFeatureTableImpl::readSpatialIndex(const QString &qix)
{
    // An index that shapelib opens and that answers a search over the whole file.
    QFile file(qix);
    const bool signature = file.open(QIODevice::ReadOnly) && file.read(3) == "SQT";
    file.close();
    SHPTreeDiskHandle tree
        = signature ? SHPOpenDiskTree(QFile::encodeName(qix).constData(), nullptr) : nullptr;
    if (!tree)
        return false;
    double lower[4] = { -1e300, -1e300, 0, 0 };
    double upper[4] = { 1e300, 1e300, 0, 0 };
    int found = 0;
    int *ids = SHPSearchDiskTreeEx(tree, lower, upper, &found);
    const bool answered = ids && found > 0;
    free(ids);
    SHPCloseDiskTree(tree);
    return answered;
}

bool ShapefileFeatureTableImpl::copyRecords(
    const QString &shapefilePath, LocalStore *store, const QString &tableName, QString *error)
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
        if (fieldName.isEmpty() || names.contains(fieldName, Qt::CaseInsensitive))
            continue;
        FieldType type = FieldType::FieldTypeText;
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
    std::shared_ptr<SpatialReferenceImpl> spatialReference;
    const QByteArray prj = shapefileReadSmall(shapefileSideFile(base, QStringLiteral(".prj"))).trimmed();
    if (!prj.isEmpty()) {
        spatialReference = std::make_shared<SpatialReferenceImpl>(QString::fromUtf8(prj));
        if (spatialReference->wkid() <= 0 && spatialReference->wkText().isEmpty())
            spatialReference.reset();
    }

    if (!store->begin(tableName, fields, geometryType, hasZ, hasM, spatialReference, error))
        return false;
    const int records = DBFGetRecordCount(dbf.get());
    QVector<QVariant> values(columns.size());
    for (int record = 0; record < entities; ++record) {
        std::unique_ptr<SHPObject, ShpObjectDestroyer> shape(SHPReadObject(shp.get(), record));
        if (!shape) {
            *error = QStringLiteral("The shapefile's record %1 cannot be read").arg(record + 1);
            return false;
        }
        for (int c = 0; c < columns.size(); ++c) {
            const Column &column = columns.at(c);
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
                while (decoded.endsWith(QLatin1Char(' ')))
                    decoded.chop(1);
                value = decoded;
            }
            }
        }
        const GeometryModel model = shapefileModel(shape.get(), geometryType, hasZ, hasM);
        if (!store->insert(record + 1, values, &model, error))
            return false;
    }
    return store->finish(error);
}

} // namespace QGVImpl
