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
// Kinds and levels: latitude-longitude (0) every 10°, 5°, 1°, 30', 10', 1', labelled in decimal degrees
// ("50.5°N", "10°E") or degrees-minutes-seconds ("50°30'00\"N"); UTM (1) the zone and band cells labelled
// with their designation ("32U"); MGRS (2) and USNG (3) the zone cells, then the 100 km squares labelled
// "32UMA" (USNG "32U MA"). Lines draw with the level's line symbol (none: a thin dark grey line); labels in
// the core's default text style (text symbols are kept, not drawn), offset labelOffset DIPs. Defaults:
// visible, labels visible, position geographic (0), offset 0, decimal degrees, kilometres-metres.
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
        QPointF anchor;
    };
    // The lines and labels of one level over the longitude-latitude window.
    virtual void build(
        int level, const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const = 0;
    // The level's spacing in degrees, to choose the level by.
    virtual double levelDegrees(int level) const = 0;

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
    UTMGridImpl(int levels);
    void build(int level, const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const override;
    double levelDegrees(int level) const override;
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
    double levelDegrees(int level) const override;
    virtual QString squareLabel(const QString &mgrs) const { return mgrs; }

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
    QString squareLabel(const QString &mgrs) const override;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GridImpl>)
