#pragma once

#include "AnalysisImpl.h"

#include <QColor>
#include <QVector>

#include <memory>

namespace QGVImpl {

class ElevationGrid;

// Base of the viewsheds: what an observer sees of the surface of the view's scene inside a frustum.
//
// The observer stands at a WGS 84 position (z in metres above the ellipsoid) looking along a heading
// (clockwise from north) and a pitch (0 straight down, 90 at the horizon). The heights are the first height
// grid of the surface that has a value under the observer; GDAL's viewshed runs over it on a worker, the
// observer that far above the ground of its cell, targets on the ground, out to maxDistance (in the grid's
// units when it is projected; unlimited for a geographic grid, whose cells the frustum then limits). A cell
// counts as not analysed when it lies nearer than minDistance or farther than maxDistance (straight
// distance from the observer to the ground of the cell), outside the horizontal angle around the heading or
// outside the vertical angle around the pitch. Recomputed when the observer, the frustum or the surface
// changes; not computed outside any view, without an observer or without heights under it. The family's
// colours are shared by every viewshed.
class ViewshedImpl : public AnalysisImpl
{
    Q_OBJECT

public:
    struct Observer
    {
        double lon = 0.0;
        double lat = 0.0;
        double z = 0.0;
        double heading = 0.0;
        double pitch = 90.0;
    };

    ~ViewshedImpl() override;

    static QColor visibleColor();
    static void setVisibleColor(const QColor &color);
    static QColor obstructedColor();
    static void setObstructedColor(const QColor &color);
    static QColor frustumOutlineColor();
    static void setFrustumOutlineColor(const QColor &color);

    double horizontalAngle() const { return m_horizontalAngle; }
    void setHorizontalAngle(double angle);
    double verticalAngle() const { return m_verticalAngle; }
    void setVerticalAngle(double angle);
    double minDistance() const { return m_minDistance; }
    void setMinDistance(double distance);
    double maxDistance() const { return m_maxDistance; }
    void setMaxDistance(double distance);
    bool frustumOutlineVisible() const { return m_frustumOutlineVisible; }
    void setFrustumOutlineVisible(bool visible);

    // 0 visible, 1 obstructed, -1 not analysed or not computed, at a WGS 84 position.
    int stateAt(double lon, double lat) const;
    bool isComputed() const { return m_grid != nullptr; }
    // The observer as last computed; false without one.
    bool observer(Observer *observer) const;

signals:
    void viewshedComputed();

protected:
    explicit ViewshedImpl(Qelvo::TerrikRuntime::AnalysisType type);

    virtual bool currentObserver(Observer *observer) const = 0;
    void recompute();
    void surfaceChanged() override { recompute(); }

private:
    double m_horizontalAngle = 120.0;
    double m_verticalAngle = 90.0;
    double m_minDistance = 0.0;
    double m_maxDistance = 1000.0;
    bool m_frustumOutlineVisible = false;

    int m_run = 0;
    bool m_hasObserver = false;
    Observer m_observer;
    std::shared_ptr<const ElevationGrid> m_grid;
    QVector<quint8> m_cells;
};

} // namespace QGVImpl
