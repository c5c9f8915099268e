/*
 * Exposes the core's coordinate grids and the background grid to QML. Getters read the core object
 * directly and nothing is cached, so a wrapper can be made or dropped at any time without losing
 * settings. Property setters share one pattern: compare with the core, return if equal, otherwise
 * write and then signal. The factory turns a core grid into the wrapper for its kind, and the
 * typed accessors of the subclasses rely on that pairing, since they downcast without a check.
 */
#include "QmlTerrikGrid.h"

#include "BackgroundGridImpl.h"
#include "GridImpl.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "SymbolImpl.h"

#include <QQmlEngine>

#include <cmath>

namespace {

// Compares exactly, with no tolerance, so even a difference in the last bit is stored. NaN on
// either side counts as a change: writing NaN over NaN is stored and signalled again.
bool gridValueChanged(double current, double next)
{
    return current != next || std::isnan(current) || std::isnan(next);
}

// The static cast does not check the type, so the caller must have matched Impl to the grid's
// kind. The wrapper has no parent; JavaScript ownership is set explicitly so that the garbage
// collector can delete it even when it reaches QML through a property read. The core grid is
// shared, so deleting the wrapper only drops one reference.
template<typename Wrapper, typename Impl>
QmlTerrikGrid *gridWrapper(const std::shared_ptr<QGVImpl::GridImpl> &grid)
{
    auto *wrapper = new Wrapper(std::static_pointer_cast<Impl>(grid), nullptr);
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
    return wrapper;
}

} // namespace

// Does not test for null, yet the methods below dereference m_grid. Subclasses therefore
// substitute a new grid before calling this.
QmlTerrikGrid::QmlTerrikGrid(const std::shared_ptr<QGVImpl::GridImpl> &grid, QObject *parent)
    : QmlObject(parent)
    , m_grid(grid)
{ }

QmlTerrikGrid::~QmlTerrikGrid() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlTerrikGrid::rtObjectImplSP() const
{
    return m_grid;
}

bool QmlTerrikGrid::visible() const
{
    return m_grid->isVisible();
}

void QmlTerrikGrid::setVisible(bool visible)
{
    // Returning early on an equal value keeps two properties bound to each other from signalling
    // back and forth.
    if (visible == m_grid->isVisible())
        return;
    m_grid->setVisible(visible);
    emit visibleChanged();
}

double QmlTerrikGrid::labelOffset() const
{
    return m_grid->labelOffset();
}

void QmlTerrikGrid::setLabelOffset(double offset)
{
    if (!gridValueChanged(m_grid->labelOffset(), offset))
        return;
    m_grid->setLabelOffset(offset);
    emit labelOffsetChanged();
}

QmlEnums::GridLabelPosition QmlTerrikGrid::labelPosition() const
{
    // The core speaks plain integers, so the enumerators must keep the same numbers as the core;
    // the cast does not check the range.
    return static_cast<QmlEnums::GridLabelPosition>(m_grid->labelPosition());
}

void QmlTerrikGrid::setLabelPosition(QmlEnums::GridLabelPosition position)
{
    if (static_cast<int>(position) == m_grid->labelPosition())
        return;
    m_grid->setLabelPosition(static_cast<int>(position));
    emit labelPositionChanged();
}

bool QmlTerrikGrid::labelsVisible() const
{
    return m_grid->isLabelsVisible();
}

void QmlTerrikGrid::setLabelsVisible(bool visible)
{
    if (visible == m_grid->isLabelsVisible())
        return;
    m_grid->setLabelsVisible(visible);
    emit labelsVisibleChanged();
}

int QmlTerrikGrid::levelCount() const
{
    return m_grid->levelCount();
}

QmlEnums::GridType QmlTerrikGrid::gridType() const
{
    return static_cast<QmlEnums::GridType>(m_grid->gridType());
}

QmlSymbol *QmlTerrikGrid::lineSymbol(int level) const
{
    // The level goes to the core as given; no range check is made here against levelCount().
    return QmlSymbolFactory::create(m_grid->lineSymbol(level));
}

void QmlTerrikGrid::setLineSymbol(int level, QmlSymbol *lineSymbol)
{
    // A null symbol is passed on as null. Unlike the property setters, this neither compares nor
    // signals, so QML that shows the symbol has to ask for it again.
    m_grid->setLineSymbol(level, lineSymbol ? lineSymbol->rtSymbolImplSP() : nullptr);
}

QmlSymbol *QmlTerrikGrid::textSymbol(int level) const
{
    return QmlSymbolFactory::create(m_grid->textSymbol(level));
}

void QmlTerrikGrid::setTextSymbol(int level, QmlSymbol *textSymbol)
{
    m_grid->setTextSymbol(level, textSymbol ? textSymbol->rtSymbolImplSP() : nullptr);
}

QmlLatitudeLongitudeGrid::QmlLatitudeLongitudeGrid(QObject *parent)
    : QmlLatitudeLongitudeGrid(std::make_shared<QGVImpl::LatitudeLongitudeGridImpl>(), parent)
{ }

// Replaces null with a new grid of the right kind, which keeps both m_grid non-null and the
// downcast below valid.
QmlLatitudeLongitudeGrid::QmlLatitudeLongitudeGrid(
    const std::shared_ptr<QGVImpl::LatitudeLongitudeGridImpl> &grid, QObject *parent)
    : QmlTerrikGrid(grid ? grid : std::make_shared<QGVImpl::LatitudeLongitudeGridImpl>(), parent)
{ }

QmlLatitudeLongitudeGrid::~QmlLatitudeLongitudeGrid() = default;

QGVImpl::LatitudeLongitudeGridImpl *QmlLatitudeLongitudeGrid::rtLatitudeLongitudeGridImpl() const
{
    // Valid because the constructor accepts only this kind of grid and m_grid is not reassigned in
    // this class.
    return static_cast<QGVImpl::LatitudeLongitudeGridImpl *>(m_grid.get());
}

QmlEnums::LatitudeLongitudeGridLabelFormat QmlLatitudeLongitudeGrid::labelFormat() const
{
    return static_cast<QmlEnums::LatitudeLongitudeGridLabelFormat>(
        rtLatitudeLongitudeGridImpl()->labelFormat());
}

void QmlLatitudeLongitudeGrid::setLabelFormat(QmlEnums::LatitudeLongitudeGridLabelFormat format)
{
    if (static_cast<int>(format) == rtLatitudeLongitudeGridImpl()->labelFormat())
        return;
    // Written before the signal, so a handler that reads labelFormat gets the new value.
    rtLatitudeLongitudeGridImpl()->setLabelFormat(static_cast<int>(format));
    emit labelFormatChanged();
}

QmlUTMGrid::QmlUTMGrid(QObject *parent)
    : QmlUTMGrid(std::make_shared<QGVImpl::UTMGridImpl>(), parent)
{ }

// Takes the base grid type, so the compiler does not verify the kind; the factory passes only
// grids of type 1.
QmlUTMGrid::QmlUTMGrid(const std::shared_ptr<QGVImpl::GridImpl> &grid, QObject *parent)
    : QmlTerrikGrid(grid ? grid : std::make_shared<QGVImpl::UTMGridImpl>(), parent)
{ }

QmlUTMGrid::~QmlUTMGrid() = default;

QmlMGRSGrid::QmlMGRSGrid(QObject *parent)
    : QmlMGRSGrid(std::make_shared<QGVImpl::MGRSGridImpl>(), parent)
{ }

// The typed parameter is what makes the unchecked cast in rtMGRSGridImpl() valid; widening it to
// the base type would break that.
QmlMGRSGrid::QmlMGRSGrid(const std::shared_ptr<QGVImpl::MGRSGridImpl> &grid, QObject *parent)
    : QmlTerrikGrid(grid ? grid : std::make_shared<QGVImpl::MGRSGridImpl>(), parent)
{ }

QmlMGRSGrid::~QmlMGRSGrid() = default;

QGVImpl::MGRSGridImpl *QmlMGRSGrid::rtMGRSGridImpl() const
{
    return static_cast<QGVImpl::MGRSGridImpl *>(m_grid.get());
}

QmlEnums::MGRSGridLabelUnit QmlMGRSGrid::labelUnit() const
{
    return static_cast<QmlEnums::MGRSGridLabelUnit>(rtMGRSGridImpl()->labelUnit());
}

void QmlMGRSGrid::setLabelUnit(QmlEnums::MGRSGridLabelUnit unit)
{
    // Compared as integers because the core holds the unit as one.
    if (static_cast<int>(unit) == rtMGRSGridImpl()->labelUnit())
        return;
    rtMGRSGridImpl()->setLabelUnit(static_cast<int>(unit));
    emit labelUnitChanged();
}

QmlUSNGGrid::QmlUSNGGrid(QObject *parent)
    : QmlUSNGGrid(std::make_shared<QGVImpl::USNGGridImpl>(), parent)
{ }

// Same scheme as the MGRS wrapper, but with its own core type; the two are not interchangeable.
QmlUSNGGrid::QmlUSNGGrid(const std::shared_ptr<QGVImpl::USNGGridImpl> &grid, QObject *parent)
    : QmlTerrikGrid(grid ? grid : std::make_shared<QGVImpl::USNGGridImpl>(), parent)
{ }

QmlUSNGGrid::~QmlUSNGGrid() = default;

QGVImpl::USNGGridImpl *QmlUSNGGrid::rtUSNGGridImpl() const
{
    return static_cast<QGVImpl::USNGGridImpl *>(m_grid.get());
}

QmlEnums::USNGGridLabelUnit QmlUSNGGrid::labelUnit() const
{
    return static_cast<QmlEnums::USNGGridLabelUnit>(rtUSNGGridImpl()->labelUnit());
}

void QmlUSNGGrid::setLabelUnit(QmlEnums::USNGGridLabelUnit unit)
{
    // An unchanged unit causes neither a core write nor a signal.
    if (static_cast<int>(unit) == rtUSNGGridImpl()->labelUnit())
        return;
    rtUSNGGridImpl()->setLabelUnit(static_cast<int>(unit));
    emit labelUnitChanged();
}

// Makes a new wrapper on each call, so two calls for one grid give different objects that share
// the same core state.
QmlTerrikGrid *QmlGridFactory::create(const std::shared_ptr<QGVImpl::GridImpl> &grid)
{
    if (!grid)
        return nullptr;
    // The type number alone selects the cast, so each case must name the core class that reports
    // that number. A grid of type 2, for example, is cast to MGRSGridImpl and wrapped as
    // QmlMGRSGrid; a mismatch would make the later downcasts undefined.
    switch (grid->gridType()) {
    case 0:
        return gridWrapper<QmlLatitudeLongitudeGrid, QGVImpl::LatitudeLongitudeGridImpl>(grid);
    case 1:
        // Here the cast changes nothing, because the UTM wrapper accepts the base type.
        return gridWrapper<QmlUTMGrid, QGVImpl::GridImpl>(grid);
    case 2:
        return gridWrapper<QmlMGRSGrid, QGVImpl::MGRSGridImpl>(grid);
    case 3:
        return gridWrapper<QmlUSNGGrid, QGVImpl::USNGGridImpl>(grid);
    // A kind added to the core shows up as null in QML until it gets a case here.
    default:
        return nullptr;
    }
}

// Hands null to the constructor below, which then makes the core grid.
QmlBackgroundGrid::QmlBackgroundGrid(QObject *parent)
    : QmlBackgroundGrid(nullptr, parent)
{ }

// Makes sure m_grid is never null, which the accessors depend on.
QmlBackgroundGrid::QmlBackgroundGrid(
    const std::shared_ptr<QGVImpl::BackgroundGridImpl> &grid, QObject *parent)
    : QmlObject(parent)
    , m_grid(grid ? grid : std::make_shared<QGVImpl::BackgroundGridImpl>())
{ }

QmlBackgroundGrid::~QmlBackgroundGrid() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlBackgroundGrid::rtObjectImplSP() const
{
    return m_grid;
}

QColor QmlBackgroundGrid::color() const
{
    return m_grid->color();
}

void QmlBackgroundGrid::setColor(const QColor &color)
{
    // QColor equality includes the colour model, so a red given as HSV differs from the same red
    // held as RGB and is stored.
    if (color == m_grid->color())
        return;
    m_grid->setColor(color);
    emit colorChanged();
}

QColor QmlBackgroundGrid::gridLineColor() const
{
    return m_grid->gridLineColor();
}

void QmlBackgroundGrid::setGridLineColor(const QColor &color)
{
    if (color == m_grid->gridLineColor())
        return;
    m_grid->setGridLineColor(color);
    emit gridLineColorChanged();
}

double QmlBackgroundGrid::gridLineWidth() const
{
    return m_grid->gridLineWidth();
}

void QmlBackgroundGrid::setGridLineWidth(double width)
{
    // Uses the exact comparison above, so a width animated in tiny steps signals at each step.
    if (!gridValueChanged(m_grid->gridLineWidth(), width))
        return;
    m_grid->setGridLineWidth(width);
    emit gridLineWidthChanged();
}

double QmlBackgroundGrid::gridSize() const
{
    return m_grid->gridSize();
}

void QmlBackgroundGrid::setGridSize(double size)
{
    if (!gridValueChanged(m_grid->gridSize(), size))
        return;
    m_grid->setGridSize(size);
    emit gridSizeChanged();
}

bool QmlBackgroundGrid::visible() const
{
    return m_grid->isVisible();
}

void QmlBackgroundGrid::setVisible(bool visible)
{
    if (visible == m_grid->isVisible())
        return;
    m_grid->setVisible(visible);
    emit visibleChanged();
}
