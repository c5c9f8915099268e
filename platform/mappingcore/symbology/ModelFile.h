#pragma once

#include <QByteArray>
#include <QString>
#include <QVector3D>

namespace QGVImpl {

// What the core reads of a 3D model file for a model scene symbol. The format is told by the content, not
// by a name (an HTTP answer has none):
// - GLB: the 12-byte header ("glTF", version 2, the total length, which the data must hold whole), then
//   chunks of a 4-byte length and type, the first a JSON chunk read as below; every chunk must lie inside
//   the declared length.
// - glTF: a JSON object whose "asset" has a "version" of major 2 ("2.0"). Meshes count from "meshes"; the
//   vertices of every primitive's "POSITION" accessor add up, and the accessors' "min"/"max" give the
//   bounds. An accessor index the file does not have fails the read. External buffers are not fetched.
// - OBJ: text lines of the known statements; "v" with three finite numbers is a vertex, "f", "l" and "p"
//   name existing vertices (1-based, or negative from the last one). At least one vertex is needed.
// Anything else fails with the reason.
struct ModelFileInfo
{
    enum class Format { Gltf, Glb, Obj };

    Format format = Format::Gltf;
    int meshCount = 0;
    qint64 vertexCount = 0;
    qint64 faceCount = 0;
    // Only when the file gives them.
    bool hasBounds = false;
    QVector3D minimum;
    QVector3D maximum;
};

namespace ModelFile {

constexpr qint64 MaximumBytes = 64 * 1024 * 1024;

bool read(const QByteArray &bytes, ModelFileInfo *info, QString *reason);

} // namespace ModelFile

} // namespace QGVImpl
