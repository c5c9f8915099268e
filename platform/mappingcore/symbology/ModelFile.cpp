/*
 * Checks that bytes hold a glTF, GLB or OBJ model and gathers its format, counts and bounding box
 * without building any geometry. ModelFile::read picks the reader from the first bytes: the GLB
 * magic number, an opening brace for glTF JSON, or else OBJ. A GLB file is walked chunk by chunk
 * and its JSON goes to the same readGltfJson that plain glTF uses. Each reader returns false with
 * a reason at the first fault it meets, and info may then be partly filled, so it counts only when
 * read returns true.
 */
#include "ModelFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QtEndian>

#include <cctype>
#include <cmath>

namespace QGVImpl {

namespace {

// Compared with the first four bytes read as a little-endian number, so the letter "g" (0x67) is
// the lowest byte.
constexpr quint32 GlbMagic = 0x46546C67; // "glTF"
constexpr quint32 GlbJsonChunk = 0x4E4F534A; // "JSON"
// Three 32-bit words: the magic number, the version and the total length.
constexpr int GlbHeaderSize = 12;
// Two 32-bit words: the length of the chunk's data, then its type.
constexpr int GlbChunkHeaderSize = 8;
// More vertices than any file within the size limit can hold as floats is a lie of the file.
constexpr double ModelMaximumAccessorCount = double(ModelFile::MaximumBytes);

const QString ModelNotAModel = QStringLiteral("not a glTF 2.0, GLB or OBJ model");

// Widens the bounds to take in another box. The first box is copied as it is, since there are no
// earlier bounds to merge with. Boxes from (0, 0, 0) to (1, 1, 1) and from (-2, 0, 0) to (0.5, 3,
// 1) together give (-2, 0, 0) to (1, 3, 1).
void modelExtend(ModelFileInfo *info, const QVector3D &low, const QVector3D &high)
{
    if (!info->hasBounds) {
        info->minimum = low;
        info->maximum = high;
        info->hasBounds = true;
        return;
    }
    info->minimum = QVector3D(
        qMin(info->minimum.x(), low.x()), qMin(info->minimum.y(), low.y()), qMin(info->minimum.z(), low.z()));
    info->maximum = QVector3D(qMax(info->maximum.x(), high.x()), qMax(info->maximum.y(), high.y()),
        qMax(info->maximum.z(), high.z()));
}

// Three finite numbers of a JSON array that float can hold.
bool modelVector3(const QJsonValue &value, QVector3D *out)
{
    // A missing member or one that is no array becomes an empty array and fails the size test.
    const QJsonArray array = value.toArray();
    if (array.size() != 3)
        return false;
    float xyz[3];
    for (int i = 0; i < 3; ++i) {
        // An element that is no number becomes NaN, which the finite test refuses. The limit lies
        // a little under the largest float, about 3.4e38, so the conversion below cannot overflow.
        const double d = array.at(i).toDouble(qQNaN());
        if (!std::isfinite(d) || std::fabs(d) > 3.0e38)
            return false;
        xyz[i] = float(d);
    }
    *out = QVector3D(xyz[0], xyz[1], xyz[2]);
    return true;
}

// A JSON number that is a whole index or count from 0 to limit.
bool modelWholeNumber(const QJsonValue &value, double limit, qint64 *out)
{
    // JSON numbers arrive as doubles, so 3.0 is accepted as 3 while 2.5, -1 and the string "3" are
    // refused. A limit below 0 refuses every value.
    const double d = value.toDouble(-1);
    if (!value.isDouble() || d < 0 || d > limit || std::floor(d) != d)
        return false;
    *out = qint64(d);
    return true;
}

// Reads the glTF JSON, whether it is a whole file or a chunk of a GLB. It leaves the format for
// the caller to set, as it cannot tell the two apart. Missing mesh or accessor arrays count as
// empty, so a file without meshes still reads, with no vertices and no bounds.
bool readGltfJson(const QByteArray &json, ModelFileInfo *info, QString *reason)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        *reason = QStringLiteral("the glTF JSON cannot be read: %1 at offset %2")
                      .arg(error.errorString())
                      .arg(error.offset);
        return false;
    }
    if (!document.isObject()) {
        *reason = QStringLiteral("the glTF JSON is not an object");
        return false;
    }
    const QJsonObject root = document.object();
    const QJsonValue version
        = root.value(QStringLiteral("asset")).toObject().value(QStringLiteral("version"));
    if (!version.isString()) {
        *reason = QStringLiteral("the glTF file names no asset version");
        return false;
    }
    const QStringList parts = version.toString().split(QLatin1Char('.'));
    // Any minor version of 2 passes, such as "2.1"; a bare "2" does not, as it has no second part.
    if (parts.size() != 2 || parts.at(0) != QLatin1String("2")) {
        *reason = QStringLiteral("glTF version %1 is not 2.0").arg(version.toString().left(32));
        return false;
    }
    const QJsonArray accessors = root.value(QStringLiteral("accessors")).toArray();
    const QJsonArray meshes = root.value(QStringLiteral("meshes")).toArray();
    info->meshCount = meshes.size();
    for (const QJsonValue &mesh : meshes) {
        const QJsonArray primitives = mesh.toObject().value(QStringLiteral("primitives")).toArray();
        for (const QJsonValue &primitive : primitives) {
            const QJsonValue position = primitive.toObject()
                                            .value(QStringLiteral("attributes"))
                                            .toObject()
                                            .value(QStringLiteral("POSITION"));
            // A primitive without positions is skipped rather than refused; its mesh still counts.
            if (position.isUndefined())
                continue;
            qint64 index = 0;
            // With no accessors the limit is -1, so any index is refused before the array is
            // touched.
            if (!modelWholeNumber(position, accessors.size() - 1, &index)) {
                *reason = QStringLiteral("a mesh names a POSITION accessor the file does not have");
                return false;
            }
            const QJsonObject accessor = accessors.at(int(index)).toObject();
            qint64 count = 0;
            if (!modelWholeNumber(
                    accessor.value(QStringLiteral("count")), ModelMaximumAccessorCount, &count)) {
                *reason = QStringLiteral("accessor %1 has no valid count").arg(index);
                return false;
            }
            // Counts what the primitives refer to, not distinct vertices: two primitives sharing
            // an accessor of 24 add 48.
            info->vertexCount += count;
            QVector3D low;
            QVector3D high;
            // Bounds come from the accessor's own min and max, without any node transform. If
            // either is missing or malformed, the vertices still count but the bounds stay as they
            // were.
            if (modelVector3(accessor.value(QStringLiteral("min")), &low)
                && modelVector3(accessor.value(QStringLiteral("max")), &high))
                modelExtend(info, low, high);
        }
    }
    return true;
}

// Steps through the chunks of a GLB, testing each length against the bytes that remain before
// reading them. Only the first chunk is interpreted and it must be JSON; of later ones only the
// bounds are checked.
bool readGlb(const QByteArray &bytes, ModelFileInfo *info, QString *reason)
{
    // Does no range check itself: callers make sure that four bytes follow the offset.
    const auto word = [&bytes](qint64 offset) {
        return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData() + offset));
    };
    if (bytes.size() < GlbHeaderSize) {
        *reason = QStringLiteral("the GLB header is cut short");
        return false;
    }
    const quint32 version = word(4);
    if (version != 2) {
        *reason = QStringLiteral("GLB version %1 is not 2").arg(version);
        return false;
    }
    // Held in 64 bits, so the sums and differences below cannot wrap as 32-bit ones could. Bytes
    // beyond the declared length are ignored.
    const qint64 length = word(8);
    if (length > bytes.size()) {
        *reason = QStringLiteral("the GLB file is cut short: it declares %1 bytes and has %2")
                      .arg(length)
                      .arg(bytes.size());
        return false;
    }
    qint64 offset = GlbHeaderSize;
    bool first = true;
    while (offset < length) {
        if (length - offset < GlbChunkHeaderSize) {
            *reason = QStringLiteral("a GLB chunk header is cut short");
            return false;
        }
        const qint64 chunkLength = word(offset);
        const quint32 chunkType = word(offset + 4);
        const qint64 data = offset + GlbChunkHeaderSize;
        // Comparing with what is left, not adding to the offset first, keeps the test exact. With
        // a length of 100 and data at 20, a chunk of 80 just fits and one of 81 is refused.
        if (chunkLength > length - data) {
            *reason = QStringLiteral("a GLB chunk runs past the end of the file");
            return false;
        }
        if (first) {
            if (chunkType != GlbJsonChunk) {
                *reason = QStringLiteral("the first GLB chunk is not JSON");
                return false;
            }
            if (!readGltfJson(bytes.mid(int(data), int(chunkLength)), info, reason))
                return false;
            first = false;
        }
        offset = data + chunkLength;
    }
    // Still set when the declared length leaves no room for a chunk after the header.
    if (first) {
        *reason = QStringLiteral("the GLB file has no JSON chunk");
        return false;
    }
    info->format = ModelFileInfo::Format::Glb;
    return true;
}

// The set is built on the first call and shared afterwards. Matching is case-sensitive.
const QSet<QByteArray> &objStatements()
{
    // Geometry, grouping, display and free-form statements: a model may carry any of them.
    static const QSet<QByteArray> statements { "v", "vt", "vn", "vp", "f", "fo", "l", "p", "o", "g", "s",
        "mg", "usemtl", "mtllib", "usemap", "maplib", "cstype", "deg", "bmat", "step", "curv", "curv2",
        "surf", "parm", "trim", "hole", "scrv", "sp", "end", "con", "lod", "bevel", "c_interp", "d_interp",
        "shadow_obj", "trace_obj", "ctech", "stech", "call", "csh" };
    return statements;
}

// A vertex reference of a face, line or point: "i", "i/j", "i//k" or "i/j/k".
bool objReference(const QByteArray &token, qint64 vertexCount)
{
    const int slash = token.indexOf('/');
    bool ok = false;
    // Only the vertex index before the first slash is looked at; texture and normal indices are
    // not checked.
    const qint64 index = (slash < 0 ? token : token.left(slash)).toLongLong(&ok);
    if (!ok || index == 0)
        return false;
    // Indices start at 1, and negative ones count back from the latest vertex: after 10 vertices,
    // -1 is the tenth, -10 the first, and -11 is refused.
    return index > 0 ? index <= vertexCount : -index <= vertexCount;
}

// Reads the text line by line, checking each statement's name but looking into only vertices and
// the elements that refer to them. Bounds are kept in low and high and handed to info once the
// whole file has passed.
bool readObj(const QByteArray &bytes, ModelFileInfo *info, QString *reason)
{
    // A zero byte means binary data, which is turned away before any line is split.
    if (bytes.contains('\0')) {
        *reason = ModelNotAModel;
        return false;
    }
    QVector3D low;
    QVector3D high;
    int lineNumber = 0;
    int start = 0;
    while (start < bytes.size()) {
        int end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        ++lineNumber;
        // Simplifying also drops the carriage return of Windows line ends and leaves single
        // spaces, so the split below gives no empty tokens.
        const QByteArray line = bytes.mid(start, end - start).simplified();
        start = end + 1;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> tokens = line.split(' ');
        const QByteArray &statement = tokens.first();
        // This is what keeps arbitrary text from passing as a model, as OBJ has no signature to
        // test.
        if (!objStatements().contains(statement)) {
            *reason = QStringLiteral("%1 (line %2 begins with \"%3\")")
                          .arg(ModelNotAModel)
                          .arg(lineNumber)
                          .arg(QString::fromLatin1(statement.left(24)));
            return false;
        }
        if (statement == "v") {
            float xyz[3];
            // The statement and three coordinates make four tokens; further values on the line are
            // ignored.
            bool ok = tokens.size() >= 4;
            for (int i = 0; ok && i < 3; ++i) {
                const double d = tokens.at(i + 1).toDouble(&ok);
                ok = ok && std::isfinite(d) && std::fabs(d) <= 3.0e38;
                xyz[i] = ok ? float(d) : 0.0f;
            }
            if (!ok) {
                *reason = QStringLiteral("OBJ line %1: a vertex needs three numbers").arg(lineNumber);
                return false;
            }
            const QVector3D vertex(xyz[0], xyz[1], xyz[2]);
            // The first vertex starts both corners. Starting from zero would stretch the box to
            // the origin even for a model far from it.
            if (info->vertexCount == 0) {
                low = high = vertex;
            } else {
                low = QVector3D(
                    qMin(low.x(), vertex.x()), qMin(low.y(), vertex.y()), qMin(low.z(), vertex.z()));
                high = QVector3D(
                    qMax(high.x(), vertex.x()), qMax(high.y(), vertex.y()), qMax(high.z(), vertex.z()));
            }
            ++info->vertexCount;
        } else if (statement == "f" || statement == "fo" || statement == "l" || statement == "p") {
            // A point needs one vertex, a line two and a face three, so "f 1 2" is refused.
            const int needed = statement == "p" ? 1 : statement == "l" ? 2 : 3;
            if (tokens.size() - 1 < needed) {
                *reason = QStringLiteral("OBJ line %1: \"%2\" needs at least %3 vertices")
                              .arg(lineNumber)
                              .arg(QString::fromLatin1(statement))
                              .arg(needed);
                return false;
            }
            for (int i = 1; i < tokens.size(); ++i) {
                if (!objReference(tokens.at(i), info->vertexCount)) {
                    *reason = QStringLiteral("OBJ line %1: \"%2\" names no vertex of the file")
                                  .arg(lineNumber)
                                  .arg(QString::fromLatin1(tokens.at(i).left(24)));
                    return false;
                }
            }
            // Only "f" and "fo" begin with this letter among the four statements let in here.
            if (statement.startsWith('f'))
                ++info->faceCount;
        }
    }
    // Without a vertex, low and high hold no real bounds, so this test has to come before they are
    // passed on.
    if (info->vertexCount == 0) {
        *reason = QStringLiteral("the OBJ file has no vertex");
        return false;
    }
    info->format = ModelFileInfo::Format::Obj;
    // The whole file counts as one mesh, whatever objects or groups it names.
    info->meshCount = 1;
    modelExtend(info, low, high);
    return true;
}

} // namespace

namespace ModelFile {

// Both pointers must be valid. The reason is written only on failure. Emptiness and size are
// tested before any parsing, so an oversized file costs no work.
bool read(const QByteArray &bytes, ModelFileInfo *info, QString *reason)
{
    *info = ModelFileInfo();
    if (bytes.isEmpty()) {
        *reason = QStringLiteral("no data");
        return false;
    }
    if (bytes.size() > MaximumBytes) {
        *reason = QStringLiteral("larger than %1 MiB").arg(MaximumBytes / (1024 * 1024));
        return false;
    }
    // The length test guards the four-byte read for very short input.
    if (bytes.size() >= 4
        && qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData())) == GlbMagic)
        return readGlb(bytes, info, reason);
    int first = 0;
    // A byte order mark and leading blanks are passed over here only to find the first significant
    // character.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        first = 3;
    // The cast matters: isspace is undefined for the negative values that bytes above 127 have
    // where char is signed.
    while (first < bytes.size() && std::isspace(uchar(bytes.at(first))))
        ++first;
    if (first < bytes.size() && bytes.at(first) == '{') {
        if (!readGltfJson(bytes, info, reason))
            return false;
        info->format = ModelFileInfo::Format::Gltf;
        return true;
    }
    return readObj(bytes, info, reason);
}

} // namespace ModelFile

} // namespace QGVImpl
