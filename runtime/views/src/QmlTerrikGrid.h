/*
 * Declares the QML wrappers for coordinate grids and for the background grid. A common base
 * carries what the grid kinds share and holds the core grid; each subclass adds at most one label
 * setting and an accessor that returns the core grid under its real type. Code that has only a
 * core grid goes through the factory, which picks the subclass, while QML can create the concrete
 * kinds itself. The background grid stands apart: it shares no base with the others except
 * QmlObject.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QColor>

#include <memory>

namespace QGVImpl {
class BackgroundGridImpl;
class GridImpl;
class LatitudeLongitudeGridImpl;
class MGRSGridImpl;
class USNGGridImpl;
} // namespace QGVImpl

class QmlSymbol;

// A coordinate grid of a map view ("TerrikGrid", uncreatable); every value lives in the core's grid.
class QmlTerrikGrid : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(double labelOffset READ labelOffset WRITE setLabelOffset NOTIFY labelOffsetChanged)
    Q_PROPERTY(QmlEnums::GridLabelPosition labelPosition READ labelPosition WRITE setLabelPosition NOTIFY
            labelPositionChanged)
    Q_PROPERTY(bool labelsVisible READ labelsVisible WRITE setLabelsVisible NOTIFY labelsVisibleChanged)
    Q_PROPERTY(int levelCount READ levelCount CONSTANT)
    Q_PROPERTY(QmlEnums::GridType gridType READ gridType CONSTANT)

public:
    // The grid must not be null: it is stored unchecked and used by each accessor.
    QmlTerrikGrid(const std::shared_ptr<QGVImpl::GridImpl> &grid, QObject *parent);
    ~QmlTerrikGrid() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The raw accessors follow the constness of the wrapper; the shared one below gives a mutable
    // grid even from a const wrapper.
    virtual const QGVImpl::GridImpl *rtTerrikGridImpl() const { return m_grid.get(); }
    virtual QGVImpl::GridImpl *rtTerrikGridImpl() { return m_grid.get(); }
    std::shared_ptr<QGVImpl::GridImpl> rtTerrikGridImplSP() const { return m_grid; }

    bool visible() const;
    void setVisible(bool visible);
    double labelOffset() const;
    void setLabelOffset(double offset);
    QmlEnums::GridLabelPosition labelPosition() const;
    void setLabelPosition(QmlEnums::GridLabelPosition position);
    bool labelsVisible() const;
    void setLabelsVisible(bool visible);
    // Exposed as CONSTANT, so a binding does not read it again; the same holds for gridType.
    int levelCount() const;
    QmlEnums::GridType gridType() const;

    // Levels are per call, not properties, so no change signal exists for the symbols.
    Q_INVOKABLE QmlSymbol *lineSymbol(int level) const;
    Q_INVOKABLE void setLineSymbol(int level, QmlSymbol *lineSymbol);
    Q_INVOKABLE QmlSymbol *textSymbol(int level) const;
    Q_INVOKABLE void setTextSymbol(int level, QmlSymbol *textSymbol);

signals:
    void visibleChanged();
    void labelOffsetChanged();
    void labelPositionChanged();
    void labelsVisibleChanged();

protected:
    // Protected so that subclasses can downcast it. Each relies on the kind it was built with, so
    // it must never be pointed at a grid of another kind.
    std::shared_ptr<QGVImpl::GridImpl> m_grid;
};

// Adds the label format, which goes through the typed accessor because the base grid type does not
// offer it here.
class QmlLatitudeLongitudeGrid : public QmlTerrikGrid
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::LatitudeLongitudeGridLabelFormat labelFormat READ labelFormat WRITE setLabelFormat
            NOTIFY labelFormatChanged)

public:
    Q_INVOKABLE explicit QmlLatitudeLongitudeGrid(QObject *parent = nullptr);
    // Asking for the exact core type lets the compiler enforce what the accessor's cast assumes.
    QmlLatitudeLongitudeGrid(
        const std::shared_ptr<QGVImpl::LatitudeLongitudeGridImpl> &grid, QObject *parent);
    ~QmlLatitudeLongitudeGrid() override;

    QGVImpl::LatitudeLongitudeGridImpl *rtLatitudeLongitudeGridImpl() const;

    QmlEnums::LatitudeLongitudeGridLabelFormat labelFormat() const;
    void setLabelFormat(QmlEnums::LatitudeLongitudeGridLabelFormat format);

signals:
    void labelFormatChanged();
};

// Adds no setting of its own, so it needs no typed accessor; the separate class gives QML a
// distinct type to create.
class QmlUTMGrid : public QmlTerrikGrid
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit QmlUTMGrid(QObject *parent = nullptr);
    // Accepts the general grid type, so the caller is responsible for passing a UTM grid; null
    // gives a new one.
    QmlUTMGrid(const std::shared_ptr<QGVImpl::GridImpl> &grid, QObject *parent);
    ~QmlUTMGrid() override;
};

// Its label unit has its own enum type, separate from the similar property of the USNG grid.
class QmlMGRSGrid : public QmlTerrikGrid
{
    Q_OBJECT

    Q_PROPERTY(
        QmlEnums::MGRSGridLabelUnit labelUnit READ labelUnit WRITE setLabelUnit NOTIFY labelUnitChanged)

public:
    Q_INVOKABLE explicit QmlMGRSGrid(QObject *parent = nullptr);
    QmlMGRSGrid(const std::shared_ptr<QGVImpl::MGRSGridImpl> &grid, QObject *parent);
    ~QmlMGRSGrid() override;

    // Borrowed pointer to the same object as m_grid, under its real type.
    QGVImpl::MGRSGridImpl *rtMGRSGridImpl() const;

    QmlEnums::MGRSGridLabelUnit labelUnit() const;
    void setLabelUnit(QmlEnums::MGRSGridLabelUnit unit);

signals:
    void labelUnitChanged();
};

// A sibling of the MGRS grid and not derived from it, so a qobject_cast from one to the other
// gives null.
class QmlUSNGGrid : public QmlTerrikGrid
{
    Q_OBJECT

    Q_PROPERTY(
        QmlEnums::USNGGridLabelUnit labelUnit READ labelUnit WRITE setLabelUnit NOTIFY labelUnitChanged)

public:
    Q_INVOKABLE explicit QmlUSNGGrid(QObject *parent = nullptr);
    QmlUSNGGrid(const std::shared_ptr<QGVImpl::USNGGridImpl> &grid, QObject *parent);
    ~QmlUSNGGrid() override;

    QGVImpl::USNGGridImpl *rtUSNGGridImpl() const;

    QmlEnums::USNGGridLabelUnit labelUnit() const;
    void setLabelUnit(QmlEnums::USNGGridLabelUnit unit);

signals:
    void labelUnitChanged();
};

// Holds only a static function; the deleted constructor prevents instances.
class QmlGridFactory
{
public:
    QmlGridFactory() = delete;

    // A new wrapper of the grid's kind, owned by JavaScript; null for null or an unknown kind.
    static QmlTerrikGrid *create(const std::shared_ptr<QGVImpl::GridImpl> &grid);
};

// The chequer a map view shows where nothing else draws ("BackgroundGrid").
class QmlBackgroundGrid : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor gridLineColor READ gridLineColor WRITE setGridLineColor NOTIFY gridLineColorChanged)
    Q_PROPERTY(double gridLineWidth READ gridLineWidth WRITE setGridLineWidth NOTIFY gridLineWidthChanged)
    Q_PROPERTY(double gridSize READ gridSize WRITE setGridSize NOTIFY gridSizeChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged REVISION 3)

public:
    // Starts with a core grid of its own, so a grid declared in QML has working properties before
    // it is given to a surface.
    Q_INVOKABLE explicit QmlBackgroundGrid(QObject *parent = nullptr);
    QmlBackgroundGrid(const std::shared_ptr<QGVImpl::BackgroundGridImpl> &grid, QObject *parent);
    ~QmlBackgroundGrid() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // QmlSurface passes this shared pointer to its core surface, so later changes made through
    // this wrapper act on the very object that was handed over.
    std::shared_ptr<QGVImpl::BackgroundGridImpl> rtBackgroundGridImplSP() const { return m_grid; }

    QColor color() const;
    void setColor(const QColor &color);
    QColor gridLineColor() const;
    void setGridLineColor(const QColor &color);
    double gridLineWidth() const;
    void setGridLineWidth(double width);
    double gridSize() const;
    void setGridSize(double size);
    bool visible() const;
    void setVisible(bool visible);

signals:
    void colorChanged();
    void gridLineColorChanged();
    void gridLineWidthChanged();
    void gridSizeChanged();
    // Has the same revision as the visible property, so both appear together for QML that imports
    // a new enough version.
    Q_REVISION(3) void visibleChanged();

private:
    // Never null: both constructors end in the one that replaces null.
    std::shared_ptr<QGVImpl::BackgroundGridImpl> m_grid;
};
