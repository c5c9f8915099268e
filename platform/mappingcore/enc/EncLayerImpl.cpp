/*
 * Turns a loaded chart cell into features and draws them. loadContent() waits for the cell, then
 * takeCell() builds the features and sorts those with a geometry into m_drawn. For each view,
 * picture() filters that list by the current display settings, projects and places each geometry,
 * and hands symbols and texts to an EncPicture that paints on its own, without going back to the
 * layer. Settings changes and selection changes both emit drawingChanged().
 */
#include "EncLayerImpl.h"

#include "AttributeListImpl.h"
#include "EncCellImpl.h"
#include "EncDisplaySettingsImpl.h"
#include "EncEnvironmentSettingsImpl.h"
#include "EncFeatureImpl.h"
#include "EncPresentation.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "GdalAccess.h"
#include "GeometryImpl.h"
#include "GeometryModel.h"
#include "PointImpl.h"
#include "SimpleFillSymbolImpl.h"
#include "SimpleLineSymbolImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SpatialReferenceImpl.h"

#include <QPainter>

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

namespace {

// Builds the WGS 84 geometry that a chart object's shape calls for. It gives null for an object
// without a shape or whose first part is empty; such an object still becomes a feature but is not
// drawn.
std::shared_ptr<GeometryImpl> encGeometry(const ChartFeature &feature)
{
    const auto wgs84 = SpatialReferenceImpl::wgs84();
    if (feature.parts.isEmpty() || feature.parts.first().isEmpty())
        return nullptr;
    switch (feature.shape) {
    case ChartFeature::Points:
        // A single position becomes a plain point, and several, such as a group of soundings, one
        // multipoint.
        if (feature.parts.first().size() == 1)
            return std::make_shared<PointImpl>(feature.parts.first().first(), wgs84);
        return GeometryImpl::create(
            GeometryModel::multipoint(feature.parts.first(), GeometryModel::anyZ(feature.parts), false),
            wgs84);
    case ChartFeature::Lines:
        return GeometryImpl::create(
            GeometryModel::polyline(feature.parts, GeometryModel::anyZ(feature.parts), false), wgs84);
    case ChartFeature::Areas:
        return GeometryImpl::create(
            GeometryModel::polygon(feature.parts, GeometryModel::anyZ(feature.parts), false), wgs84);
    case ChartFeature::NoShape:
        break;
    }
    return nullptr;
}

// The chart objects' picture and their texts beside their points, in the view's DIPs.
class EncPicture : public LayerPicture
{
public:
    struct Text
    {
        QPointF at;
        QString text;
    };

    EncPicture(std::shared_ptr<const ElementPicture> elements, QVector<Text> texts, const QColor &textColor)
        : m_elements(std::move(elements))
        , m_texts(std::move(texts))
        , m_textColor(textColor)
    { }

    // Paints the elements first, so that the texts lie on top of them.
    void paint(QPainter &painter, const ViewState &view) const override
    {
        m_elements->paint(painter, view);
        if (m_texts.isEmpty())
            return;
        painter.save();
        // Text positions are in DIPs and the painter works in device pixels: at a ratio of 2, a
        // text at (100, 50) lands at pixel (200, 100) and the 11 pixel font comes out 22 pixels
        // high. The save and restore around it keep the scale, font and pen from reaching whatever
        // is painted next.
        painter.scale(view.ratio, view.ratio);
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(m_textColor);
        // Half the marker plus 2 DIPs, here 8 / 2 + 2 = 6, so the text of a point at (100, 50)
        // starts at (106, 44), right of and above the circle.
        const double gap = EncLayerImpl::PointMarkerSize / 2.0 + 2.0;
        for (const Text &text : m_texts)
            painter.drawText(text.at + QPointF(gap, -gap), text.text);
        painter.restore();
    }

private:
    std::shared_ptr<const ElementPicture> m_elements;
    QVector<Text> m_texts;
    QColor m_textColor;
};

// Points and lines take one colour each from the palette; only areas are told apart by object
// class.
QColor encColor(const EncFeatureImpl &feature, int dimension, const EncPresentation::Choices &choices,
    const EncPresentation::Palette &palette)
{
    if (dimension == 0)
        return palette.point;
    if (dimension == 1)
        return palette.line;
    const QString acronym = feature.acronym();
    if (acronym == QLatin1String("LNDARE"))
        return palette.land;
    if (acronym == QLatin1String("DEPARE") || acronym == QLatin1String("DRGARE")) {
        const auto attributes = feature.attributes();
        return EncPresentation::shadeColor(
            EncPresentation::depthShade(attributes->attributeValue(QStringLiteral("DRVAL1")),
                attributes->attributeValue(QStringLiteral("DRVAL2")), choices),
            palette);
    }
    // A transparent fill leaves just the outline of the area visible, so that areas beneath it
    // still show.
    return Qt::transparent;
}

// Gives 0 for points, 1 for lines and 2 for areas. The -1 for a missing geometry matches none of
// the passes in takeCell(), which keeps such features out of m_drawn.
int encDimension(const EncFeatureImpl &feature)
{
    return feature.geometry() ? feature.geometry()->model().dimension() : -1;
}

} // namespace

EncLayerImpl::EncLayerImpl()
{
    connect(EncEnvironmentSettingsImpl::instance()->displaySettings().get(), &EncDisplaySettingsImpl::changed,
        this, &LayerImpl::drawingChanged);
}

EncLayerImpl::~EncLayerImpl() = default;

void EncLayerImpl::selectFeature(const std::shared_ptr<EncFeatureImpl> &feature)
{
    // Features are compared by pointer, so one kept from before a reload is no longer found here.
    // Selecting a feature twice neither adds it again nor causes a redraw.
    if (feature && m_features.contains(feature) && !m_selected.contains(feature)) {
        m_selected.append(feature);
        emit drawingChanged();
    }
}

void EncLayerImpl::clearSelection()
{
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    emit drawingChanged();
}

QList<std::shared_ptr<EncFeatureImpl>> EncLayerImpl::drawnFeatures() const
{
    // The settings are read at the time of the call, so the result can change without a reload.
    const auto choices = EncPresentation::Choices::current();
    QList<std::shared_ptr<EncFeatureImpl>> shown;
    for (const auto &feature : m_drawn) {
        if (choices.shows(EncPresentation::category(feature->acronym())))
            shown.append(feature);
    }
    return shown;
}

std::shared_ptr<SymbolImpl> EncLayerImpl::symbol(int dimension, const QColor &color, const QColor &outline)
{
    // This refers to the hash entry itself, which starts out null and is filled by the assignments
    // below. Nothing may insert into m_symbols before then, as a rehash could leave the reference
    // dangling. A new colour scheme adds entries and leaves the old symbols untouched for pictures
    // still using them.
    auto &made = m_symbols[{ dimension, { color.rgba(), outline.rgba() } }];
    if (made)
        return made;
    const auto line = [](const QColor &color, float width) {
        auto line = std::make_shared<SimpleLineSymbolImpl>();
        line->setColor(color);
        line->setWidth(width);
        return line;
    };
    if (dimension == 0) {
        auto marker = std::make_shared<SimpleMarkerSymbolImpl>();
        marker->setColor(color);
        marker->setSize(float(PointMarkerSize));
        marker->setStyle(Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleCircle);
        made = marker;
    } else if (dimension == 1) {
        made = line(color, 1.0f);
    } else {
        auto fill = std::make_shared<SimpleFillSymbolImpl>();
        fill->setColor(color);
        fill->setOutline(line(outline, 0.5f));
        made = fill;
    }
    return made;
}

std::shared_ptr<const LayerPicture> EncLayerImpl::picture(const ViewState &view)
{
    if (loadStatus() != LoadStatus::LoadStatusLoaded || m_drawn.isEmpty() || view.pixelSize.isEmpty())
        return nullptr;
    // Read once, so that all features of one picture follow the same settings.
    const auto choices = EncPresentation::Choices::current();
    const EncPresentation::Palette &palette = EncPresentation::palette(choices.colorScheme);
    QVector<ElementPicture::Item> items;
    QVector<EncPicture::Text> texts;
    items.reserve(m_drawn.size());
    for (const auto &feature : qAsConst(m_drawn)) {
        if (!choices.shows(EncPresentation::category(feature->acronym())))
            continue;
        const auto geometry = m_projected.inView(feature.get(), feature->geometry(), view.spatialReference);
        if (!geometry)
            continue;
        ElementPicture::Item item;
        item.parts = ElementPicture::place(view, geometry);
        if (item.parts.parts.isEmpty())
            continue;
        const int dimension = encDimension(*feature);
        item.symbol = symbol(dimension, encColor(*feature, dimension, choices, palette), palette.areaOutline);
        item.selected = m_selected.contains(feature);
        items.append(item);
        QString text;
        // Only point features carry text, and a multipoint repeats it: three placed points give
        // three entries.
        if (item.parts.points && choices.showsText(EncPresentation::text(*feature, &text))) {
            for (const QPolygonF &part : qAsConst(item.parts.parts)) {
                for (const QPointF &point : part)
                    texts.append({ point, text });
            }
        }
    }
    m_projected.endPass();
    auto elements = std::make_shared<const ElementPicture>(std::move(items), QColor(0, 255, 255), 2.0);
    return std::make_shared<EncPicture>(std::move(elements), std::move(texts), palette.text);
}

void EncLayerImpl::loadContent(const LoadDone &done)
{
    if (!m_cell) {
        done(std::make_shared<ErrorImpl>(QStringLiteral("The ENC layer has no cell"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        return;
    }
    // Holds done by value because it may run from the cell's signal, after loadContent() has
    // returned. The status is checked again since doneLoading also follows a failed load.
    const auto finish = [this, done] {
        if (m_cell->loadStatus() != LoadStatus::LoadStatusLoaded) {
            done(m_cell->loadError() ? m_cell->loadError()
                                     : std::make_shared<ErrorImpl>(int(ErrorImpl::CodeUnknown)));
            return;
        }
        takeCell();
        done(nullptr);
    };
    const LoadStatus status = m_cell->loadStatus();
    if (status == LoadStatus::LoadStatusLoaded) {
        finish();
        return;
    }
    // Drops the connection of an earlier load still waiting, which would otherwise finish as well.
    disconnect(m_cellDone);
    // Connected before the load starts, because a cell can finish within the call and its signal
    // would be missed.
    m_cellDone = connect(m_cell.get(), &LoadableImpl::doneLoading, this, [this, finish] {
        disconnect(m_cellDone);
        finish();
    });
    // A cell that failed before is tried again, so reloading the layer can succeed once the cause
    // is gone.
    if (status == LoadStatus::LoadStatusFailedToLoad)
        m_cell->retryLoad();
    else
        m_cell->load();
}

void EncLayerImpl::takeCell()
{
    const auto content = m_cell->content();
    // A reload makes new feature objects, so the selection, drawing order and projections that
    // belong to the old ones go too.
    m_features.clear();
    m_selected.clear();
    m_drawn.clear();
    m_projected.clear();
    // A cell without content leaves the layer empty, yet the load still succeeds.
    if (!content)
        return;
    m_features.reserve(content->features.size());
    for (const ChartFeature &feature : content->features) {
        auto attributes = std::make_shared<AttributeListImpl>();
        attributes->coreSet(feature.attributes);
        m_features.append(
            std::make_shared<EncFeatureImpl>(feature.objectClass, attributes, encGeometry(feature)));
    }
    // Areas under lines under points, each in file order.
    for (int dimension = 2; dimension >= 0; --dimension) {
        // A file order of point P, area A, line L, area B is drawn as A, B, L, P.
        for (const auto &feature : qAsConst(m_features)) {
            if (encDimension(*feature) == dimension)
                m_drawn.append(feature);
        }
    }
    if (content->hasExtent)
        setFullExtentInternal(std::make_shared<EnvelopeImpl>(
            content->xMin, content->yMin, content->xMax, content->yMax, SpatialReferenceImpl::wgs84()));
    setSpatialReferenceInternal(SpatialReferenceImpl::wgs84());
}

} // namespace QGVImpl
