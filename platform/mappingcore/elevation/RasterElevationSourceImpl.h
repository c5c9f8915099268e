#pragma once

#include "ElevationSourceImpl.h"

#include <QStringList>

namespace QGVImpl {

class EnvelopeImpl;

// Heights from local raster files, read through GDAL. Loading reads every file, on a worker, as one band of
// heights with a placement and a spatial reference (GeoTIFF, ASCII grid with its .prj, and the other file
// formats the core reads); a file that is missing, unreadable, of more bands or without a spatial reference
// fails the load with FileIOError naming the file and the reason. A source without files fails too.
//
// The full extent is the union of the files' extents in the first file's spatial reference. A query asks
// the files in their order; the first one with a value at the point answers.
class RasterElevationSourceImpl : public ElevationSourceImpl
{
    Q_OBJECT

public:
    RasterElevationSourceImpl();
    explicit RasterElevationSourceImpl(const QStringList &filePaths);
    ~RasterElevationSourceImpl() override;

    QStringList filePaths() const { return m_filePaths; }
    void setFilePaths(const QStringList &paths) { m_filePaths = paths; }
    std::shared_ptr<EnvelopeImpl> fullExtent() const { return m_fullExtent; }
    // Why a document's source may not read its files; loading then fails with it.
    void setRefusal(const QString &refusal) { m_refusal = refusal; }

    ElevationProbe probe(const ElevationPoint &point) override;

protected:
    void loadContent(const LoadDone &done) override;
    void cancelContent() override { ++m_loadRun; }

private:
    QStringList m_filePaths;
    QString m_refusal;
    QList<std::shared_ptr<const ElevationGrid>> m_grids;
    std::shared_ptr<EnvelopeImpl> m_fullExtent;
    int m_loadRun = 0;
};

} // namespace QGVImpl
