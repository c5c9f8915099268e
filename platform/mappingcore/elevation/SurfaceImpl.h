#pragma once

#include "ElevationGrid.h"
#include "LoadableImpl.h"

#include <QList>

#include <QString>
#include <QUuid>

#include <memory>

namespace QGVImpl {

class BackgroundGridImpl;
class ElevationSourceListImpl;
class PointImpl;
class TaskWatcherImpl;

// The ground of a scene: elevation sources, an exaggeration, an optional background grid.
//
// Loading loads every source; the surface loads even when some fail (those then answer nothing).
//
// locationToElevation: the point, taken in WGS 84 when it has no spatial reference, is projected with PROJ
// into each enabled, loaded source's spatial reference, in list order; the first value found is the
// answer: the value of the cell holding the point, as GDAL's location tool reports it. NoData, or outside
// every source, gives NaN; so does a null point. Exaggeration does not change the answer. The sources are
// read on a worker and the completion arrives queued; a tile cache source whose tiles are no heights
// reports an error and the query completes with NaN.
class SurfaceImpl : public LoadableImpl
{
    Q_OBJECT

public:
    SurfaceImpl();
    ~SurfaceImpl() override;

    std::shared_ptr<ElevationSourceListImpl> elevationSources() const { return m_elevationSources; }
    float elevationExaggeration() const { return m_elevationExaggeration; }
    void setElevationExaggeration(float exaggeration) { m_elevationExaggeration = exaggeration; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    std::shared_ptr<BackgroundGridImpl> backgroundGrid() const { return m_backgroundGrid; }
    void setBackgroundGrid(const std::shared_ptr<BackgroundGridImpl> &grid) { m_backgroundGrid = grid; }

    std::shared_ptr<TaskWatcherImpl> locationToElevation(const std::shared_ptr<PointImpl> &location);

    // The height grids of the enabled, loaded raster sources in list order (tiled sources keep none):
    // immutable, so a worker may read them.
    QList<std::shared_ptr<const ElevationGrid>> heightGrids() const;

signals:
    void locationToElevationCompleted(const QUuid &taskId, double elevation);

protected:
    void loadContent(const LoadDone &done) override;
    void cancelContent() override { ++m_loadRun; }

private:
    std::shared_ptr<ElevationSourceListImpl> m_elevationSources;
    float m_elevationExaggeration = 1.0f;
    bool m_enabled = true;
    QString m_name;
    std::shared_ptr<BackgroundGridImpl> m_backgroundGrid;
    int m_loadRun = 0;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::SurfaceImpl>)
