#pragma once

#include "ObjectImpl.h"

#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>

namespace QGVImpl {

class LayerPicture;
class SymbolImpl;
struct ViewState;

// A coordinate grid over a map view: lines and labels at the level that fits the view's scale (the finest
// whose lines stay at least minimumSpacing DIPs apart), computed in WGS 84 or in UTM zone coordinates,
// densified and projected with PROJ into the view's spatial reference. Values from GeographicLib.
//
// Kinds and levels: latitude-longitude (0) every 10°, 5°, 1°, 30', 10', 1', lines labelled in decimal
// degrees ("50.5°N", "10°E") or degrees-minutes-seconds ("50°30'00\"N"); UTM (1) the zone and band cells
// labelled with their designation ("32U"), then lines every 100 km, 10 km and 1 km of the zone labelled
// with their easting or northing in metres ("500000mE", "5500000mN"), the designations kept; MGRS (2) and
// USNG (3) the zone cells, then the 100 km squares ("32UMA", USNG "32U MA"), then the 10 km and 1 km cells
// labelled with their reference: in kilometres-metres the digits of the level ("32UMA13", "32U MA 12 34"), in
// metres five digits each ("32UMA1000030000").
//
// Label positions: geographic (0) puts a line's label where the line meets the window's middle and a
// cell's at its centre, moved labelOffset DIPs right and up; the others place them inside the view,
// labelOffset DIPs in from its edges: a meridian or easting line's label where it crosses the bottom
// (bottom-left, bottom-right) or top edge (top-left, top-right), a parallel or northing line's where it
// crosses the left or right edge, both edges for all sides, the view's middle row or column for centre; a
// cell's label in that corner of the cell's visible part (its centre for centre and all sides).
// Lines draw with the level's line symbol (none: a thin dark grey line); labels with the level's text
// symbol, centred on their place (none: the default font in dark grey). Defaults: visible, labels
// visible, position geographic (0), offset 0, decimal degrees, kilometres-metres.
class GridImpl : public ObjectImpl
{
    Q_OBJECT

public:
    static constexpr double minimumSpacing = 80.0;

    ~GridImpl() override;

    virtual int gridType() const = 0;
    int levelCount() const { return m_lineSymbols.size(); }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    double labelOffset() const { return m_labelOffset; }
    void setLabelOffset(double offset);
    int labelPosition() const { return m_labelPosition; }
    void setLabelPosition(int position);
    bool isLabelsVisible() const { return m_labelsVisible; }
    void setLabelsVisible(bool visible);
    // Null out of range.
    std::shared_ptr<SymbolImpl> lineSymbol(int level) const;
    void setLineSymbol(int level, const std::shared_ptr<SymbolImpl> &symbol);
    std::shared_ptr<SymbolImpl> textSymbol(int level) const;
    void setTextSymbol(int level, const std::shared_ptr<SymbolImpl> &symbol);

    // The picture for one view; also records its labels for the test hook.
    std::shared_ptr<const LayerPicture> picture(const ViewState &view) const;

signals:
    void drawingChanged();

protected:
    explicit GridImpl(int levels);

    struct Line
    {
        // WGS 84 longitude, latitude pairs.
        QVector<QPointF> points;
    };
    struct Label
    {
        QString text;
        // Where a geographic label goes, in longitude and latitude.
        QPointF anchor;
        // The labelled line (an index into the lines; -1: a cell) and whether it runs north-south.
        int line = -1;
        bool meridian = false;
        // A cell's corners in longitude and latitude.
        QVector<QPointF> cell;
    };
    // The lines and labels of one level over the longitude-latitude window.
    virtual void build(
        int level, const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const = 0;
    // The level's spacing in degrees, to choose the level by.
    virtual double levelDegrees(int level) const = 0;
    // The point one spacing of the level east of the centre, in longitude and latitude.
    virtual QPointF levelStep(int level, const QPointF &centre) const;

    void changed() { emit drawingChanged(); }

private:
    bool m_visible = true;
    double m_labelOffset = 0.0;
    int m_labelPosition = 0;
    bool m_labelsVisible = true;
    QVector<std::shared_ptr<SymbolImpl>> m_lineSymbols;
    QVector<std::shared_ptr<SymbolImpl>> m_textSymbols;
};

class LatitudeLongitudeGridImpl : public GridImpl
{
    Q_OBJECT

public:
    LatitudeLongitudeGridImpl();
    ~LatitudeLongitudeGridImpl() override;
    int gridType() const override { return 0; }
    int labelFormat() const { return m_labelFormat; }
    void setLabelFormat(int format);

protected:
    void build(int level, const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const override;
    double levelDegrees(int level) const override;

private:
    int m_labelFormat = 0;
};

class UTMGridImpl : public GridImpl
{
    Q_OBJECT

public:
    UTMGridImpl();
    ~UTMGridImpl() override;
    int gridType() const override { return 1; }

protected:
    void build(int level, const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const override;
    double levelDegrees(int level) const override;
    QPointF levelStep(int level, const QPointF &centre) const override;
    // The metres between lines of a level (0: the zone level).
    static double levelMetres(int level);
    // The zone and band cells.
    void buildZones(const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const;
    // Lines every step metres in the coordinates of each zone the window meets; cells labels the cells
    // (through cellLabel), else the lines are labelled with their values.
    void buildMetric(
        double step, bool cells, const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const;
    // The label of the cell of the given size whose south-west corner is at x, y of the zone (northing
    // false in the southern hemisphere); empty: none.
    virtual QString cellLabel(int zone, bool north, double x, double y, double step) const;
};

class MGRSGridImpl : public UTMGridImpl
{
    Q_OBJECT

public:
    MGRSGridImpl();
    ~MGRSGridImpl() override;
    int gridType() const override { return 2; }
    int labelUnit() const { return m_labelUnit; }
    void setLabelUnit(int unit);

protected:
    void build(int level, const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const override;
    QString cellLabel(int zone, bool north, double x, double y, double step) const override;
    // The reference as the kind writes it, its digits given (digits per axis).
    virtual QString squareLabel(const QString &mgrs, int digits) const
    {
        Q_UNUSED(digits)
        return mgrs;
    }

private:
    int m_labelUnit = 0;
};

class USNGGridImpl : public MGRSGridImpl
{
    Q_OBJECT

public:
    USNGGridImpl();
    ~USNGGridImpl() override;
    int gridType() const override { return 3; }

protected:
    QString squareLabel(const QString &mgrs, int digits) const override;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GridImpl>)
