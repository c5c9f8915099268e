#pragma once

#include "AnalysisImpl.h"

#include <QColor>

namespace QGVImpl {

// Base of the lines of sight: whether a target can be seen from an observer over the surface of the view's
// scene. Positions are in WGS 84 with z in metres above the ellipsoid.
//
// The straight 3D line from observer to target is sampled at half the finest cell of the surface's height
// grids (measured in each grid's own units); each sample takes the value of the cell holding it, from the
// first grid in source order that has one there. The target is Obstructed when the ground at a sample rises
// above the line, Visible otherwise; samples in the observer's or the target's own cell are not compared
// (the ends stand on their cells). Unknown outside any view, while an end is missing, or where no source has
// heights along the line. Recomputed when an end or the surface changes. The family's line width and
// colours are shared by every line of sight.
class LineOfSightImpl : public AnalysisImpl
{
    Q_OBJECT

public:
    struct Position
    {
        double lon = 0.0;
        double lat = 0.0;
        double z = 0.0;
    };

    ~LineOfSightImpl() override;

    static float lineWidth();
    static void setLineWidth(float width);
    static QColor visibleColor();
    static void setVisibleColor(const QColor &color);
    static QColor obstructedColor();
    static void setObstructedColor(const QColor &color);

    Qelvo::TerrikRuntime::LineOfSightTargetVisibility targetVisibility() const { return m_targetVisibility; }
    // Where along the line (0 at the observer, 1 at the target) it is first blocked; 1 when it is not.
    double obstructionFraction() const { return m_obstructionFraction; }
    // The ends as last computed; false while an end is missing.
    bool ends(Position *observer, Position *target) const;

signals:
    void targetVisibilityChanged(Qelvo::TerrikRuntime::LineOfSightTargetVisibility visibility);

protected:
    explicit LineOfSightImpl(Qelvo::TerrikRuntime::AnalysisType type);

    // The ends as the kind knows them; false while one is missing.
    virtual bool currentEnds(Position *observer, Position *target) const = 0;
    void recompute();
    void surfaceChanged() override { recompute(); }

private:
    Qelvo::TerrikRuntime::LineOfSightTargetVisibility m_targetVisibility
        = Qelvo::TerrikRuntime::LineOfSightTargetVisibility::LineOfSightTargetVisibilityUnknown;
    double m_obstructionFraction = 1.0;
    bool m_hasEnds = false;
    Position m_observer;
    Position m_target;
};

} // namespace QGVImpl
