/*
 * Reads the rows that a layer's table lets through and turns them into pictures for each frame.
 * Loading, edits and a new definition expression start an asynchronous query. Its answer fills the
 * drawn list, and drawingChanged then drops whatever was placed for the old drawing. The next
 * frame places the features again in the view's spatial reference, cuts tiles from them and lays
 * the labels over them; a heatmap renderer takes a path of its own. Selection and hidden features
 * are sets of object ids, applied while placing, so they outlive a new read of the rows.
 */
#include "FeatureLayerImpl.h"

#include "AttributeListImpl.h"
#include "DictionaryRendererImpl.h"
#include "ElementPicture.h"
#include "ElementTilePicture.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "FeatureImpl.h"
#include "FeatureTableImpl.h"
#include "GeometryImpl.h"
#include "HeatmapRendererImpl.h"
#include "LabelDefinitionImpl.h"
#include "LabelMaker.h"
#include "LayerPicture.h"
#include "LayerScenePropertiesImpl.h"
#include "MarkerSymbolImpl.h"
#include "QueryParametersImpl.h"
#include "RendererImpl.h"
#include "SimpleFillSymbolImpl.h"
#include "SimpleLineSymbolImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SpatialReferenceImpl.h"
#include "SymbolStyleImpl.h"
#include "TaskWatcherImpl.h"
#include "Utility.h"

#include <QPainter>
#include <QPainterPath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::GeometryType;
using Qelvo::TerrikRuntime::LoadStatus;
using Qelvo::TerrikRuntime::SelectionMode;

namespace {

// What a dictionary renderer's texts are drawn in.
TextStyle dictionaryTextStyle()
{
    TextStyle style;
    style.font.setPixelSize(12);
    style.color = Qt::black;
    style.haloColor = Qt::white;
    style.haloWidth = 1;
    return style;
}

// The room a point's symbol takes, which a label beside it keeps clear of.
qreal markerSide(const SymbolImpl *symbol)
{
    // The cast gives null for a null symbol as well as for line and fill symbols, so all of these
    // take no room and a label beside them starts from 0.
    const auto *marker = dynamic_cast<const MarkerSymbolImpl *>(symbol);
    return marker ? marker->extent() : 0;
}

// Used when there is no renderer or it has no symbol for a feature. Polygons, envelopes and any
// kind not listed fall through to the fill symbol.
std::shared_ptr<SymbolImpl> defaultFeatureSymbol(GeometryType type)
{
    switch (type) {
    case GeometryType::GeometryTypePoint:
    case GeometryType::GeometryTypeMultipoint:
        return std::make_shared<SimpleMarkerSymbolImpl>();
    case GeometryType::GeometryTypePolyline:
        return std::make_shared<SimpleLineSymbolImpl>();
    default:
        return std::make_shared<SimpleFillSymbolImpl>();
    }
}

// The layer's features as a heatmap renderer colours their density, made where it is painted.
class HeatmapPicture : public LayerPicture
{
public:
    // The points are already placed for the view the picture is made for, not map coordinates, so
    // a moved view needs a new picture.
    HeatmapPicture(std::shared_ptr<const HeatmapRendererImpl> renderer, QVector<QPointF> points)
        : m_renderer(std::move(renderer))
        , m_points(std::move(points))
    { }

    void paint(QPainter &painter, const ViewState &view) const override
    {
        // Only the size and pixel ratio come from the view given here; the points keep the places
        // they got in heatmapPicture.
        const QImage image = m_renderer->densityImage(m_points, view.pixelSize, view.ratio);
        if (!image.isNull())
            painter.drawImage(QPointF(0, 0), image);
    }

private:
    std::shared_ptr<const HeatmapRendererImpl> m_renderer;
    QVector<QPointF> m_points;
};

} // namespace

// The connections made here tie the layer's state together. The one that drops the placed elements
// is made in the constructor, so it runs before the slots of those who connect to the finished
// layer, and a listener that asks for a picture from its slot gets a new one.
FeatureLayerImpl::FeatureLayerImpl()
    : m_labelDefinitions(std::make_shared<LabelDefinitionListImpl>())
{
    // The filters are read again even with labels off, where that only clears them; the drawing
    // changes only when labels show.
    const auto definitionsChanged = [this] {
        readLabelFilters();
        if (m_labelsEnabled)
            emit drawingChanged();
    };
    connect(m_labelDefinitions.get(), &LabelDefinitionListImpl::labelDefinitionsChanged, this,
        definitionsChanged);
    // The end of loading arrives queued: the features are read once the layer reports it.
    connect(this, &LoadableImpl::loadStatusChanged, this, [this](LoadStatus status) {
        if (status == LoadStatus::LoadStatusLoaded)
            readDrawnFeatures();
    });
    // Whatever changes the drawing changes what is placed for it.
    connect(this, &LayerImpl::drawingChanged, this, [this] {
        // The projected geometries and m_elementsReference stay as they are: a new symbol or
        // selection does not move a feature, and drawnFeaturesIn needs the reference to place the
        // elements again without a view.
        m_elements.reset();
        m_elementFeatures.clear();
        m_tiles.clear();
    });
}

FeatureLayerImpl::FeatureLayerImpl(const std::shared_ptr<FeatureTableImpl> &table)
    : FeatureLayerImpl()
{
    setFeatureTable(table);
}

FeatureLayerImpl::~FeatureLayerImpl() = default;

// The old table's connections go first, so its edits no longer start reads here. Nothing is read
// at this point: the features come with the end of loading, an edit or a new expression.
void FeatureLayerImpl::setFeatureTable(const std::shared_ptr<FeatureTableImpl> &table)
{
    for (const auto &connection : qAsConst(m_tableConnections))
        disconnect(connection);
    m_tableConnections.clear();
    m_table = table;
    if (!table)
        return;
    // What the table's edits change is drawn again.
    const auto redraw = [this](const QUuid &, bool success) {
        // An edit that failed starts no read.
        if (success)
            readDrawnFeatures();
    };
    // The loop works because the six signals share one signature, task id and success; a signal
    // with other parameters needs a connection of its own.
    for (auto signal : { &FeatureTableImpl::addFeatureCompleted, &FeatureTableImpl::addFeaturesCompleted,
             &FeatureTableImpl::updateFeatureCompleted, &FeatureTableImpl::updateFeaturesCompleted,
             &FeatureTableImpl::deleteFeatureCompleted, &FeatureTableImpl::deleteFeaturesCompleted })
        m_tableConnections.append(connect(table.get(), signal, this, redraw));
}

// Before the layer has loaded this only stores the expression, since readDrawnFeatures returns
// early; the read at the end of loading then uses it.
void FeatureLayerImpl::setDefinitionExpression(const QString &expression)
{
    m_definitionExpression = expression;
    readDrawnFeatures();
}

// The early return spares the where clause queries when nothing changes. Switching labels off also
// goes through readLabelFilters, which empties the filters and makes answers still on their way
// count as old.
void FeatureLayerImpl::setLabelsEnabled(bool enabled)
{
    if (enabled == m_labelsEnabled)
        return;
    m_labelsEnabled = enabled;
    readLabelFilters();
    emit drawingChanged();
}

// The rows stay the same, so no query is needed; placeElements asks the new renderer for each
// symbol at the next frame.
void FeatureLayerImpl::setRenderer(const std::shared_ptr<RendererImpl> &renderer)
{
    m_renderer = renderer;
    emit drawingChanged();
}

void FeatureLayerImpl::resetRenderer()
{
    m_renderer.reset();
    emit drawingChanged();
}

// The colour is built into the placed elements, as is the width, so a change must emit
// drawingChanged to have them made again.
void FeatureLayerImpl::setSelectionColor(const QColor &color)
{
    m_selectionColor = color;
    emit drawingChanged();
}

void FeatureLayerImpl::setSelectionWidth(double width)
{
    m_selectionWidth = width;
    emit drawingChanged();
}

void FeatureLayerImpl::setFeatureVisible(const std::shared_ptr<FeatureImpl> &feature, bool visible)
{
    if (feature)
        setFeaturesVisible({ feature }, visible);
}

// Null entries are skipped, and the signal goes out once for the whole list, so hiding 500
// features in one call drops the placed elements once instead of 500 times.
void FeatureLayerImpl::setFeaturesVisible(const QList<std::shared_ptr<FeatureImpl>> &features, bool visible)
{
    for (const auto &feature : features) {
        if (!feature)
            continue;
        if (visible)
            m_hidden.remove(feature->objectId());
        else
            m_hidden.insert(feature->objectId());
    }
    emit drawingChanged();
}

void FeatureLayerImpl::resetFeaturesVisible()
{
    m_hidden.clear();
    emit drawingChanged();
}

void FeatureLayerImpl::selectFeature(const std::shared_ptr<FeatureImpl> &feature)
{
    if (feature)
        selectFeatures({ feature });
}

// Adds to the selection and leaves what was selected before; an id already in the set stays there
// once.
void FeatureLayerImpl::selectFeatures(const QList<std::shared_ptr<FeatureImpl>> &features)
{
    for (const auto &feature : features) {
        if (feature)
            m_selected.insert(feature->objectId());
    }
    emit drawingChanged();
}

void FeatureLayerImpl::unselectFeature(const std::shared_ptr<FeatureImpl> &feature)
{
    if (feature)
        unselectFeatures({ feature });
}

void FeatureLayerImpl::unselectFeatures(const QList<std::shared_ptr<FeatureImpl>> &features)
{
    for (const auto &feature : features) {
        if (feature)
            m_selected.remove(feature->objectId());
    }
    emit drawingChanged();
}

void FeatureLayerImpl::clearSelection()
{
    m_selected.clear();
    emit drawingChanged();
}

// Runs a table query under a task of the layer's own: the caller gets the outer watcher, whose id
// differs from the table's, and cancelling it cancels the table's query. Without a table it
// returns null, and a query that did not start gives back the table's own watcher; in both cases
// deliver is never called.
std::shared_ptr<TaskWatcherImpl> FeatureLayerImpl::queryThen(
    const std::shared_ptr<QueryParametersImpl> &parameters,
    std::function<void(const QUuid &, const std::shared_ptr<FeatureQueryResultImpl> &)> deliver)
{
    if (!m_table)
        return nullptr;
    const auto inner = m_table->queryFeatures(parameters);
    if (!inner || !inner->isValid())
        return inner;
    auto outer = std::make_shared<TaskWatcherImpl>([inner] { inner->cancel(); });
    const QUuid innerId = inner->taskId();
    const QUuid outerId = outer->taskId();
    // Shared, because the slot must disconnect itself and the connection is known only after
    // connect returns. The slot also holds the outer watcher, so callers may drop theirs and still
    // get the answer. The connection is made after queryFeatures returns, so this relies on the
    // answer coming later than that.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_table.get(), &FeatureTableImpl::queryFeaturesCompleted, this,
        [outer, innerId, outerId, connection, deliver](
            const QUuid &taskId, const std::shared_ptr<FeatureQueryResultImpl> &result) {
            // The table sends this signal for each of its queries, also those of other callers, so
            // the id picks out the right answer.
            if (taskId != innerId)
                return;
            disconnect(*connection);
            // The result goes out before the watcher finishes, so whoever waits for the finish
            // finds the layer already up to date.
            deliver(outerId, result);
            outer->finish();
        });
    return outer;
}

std::shared_ptr<TaskWatcherImpl> FeatureLayerImpl::selectedFeatures()
{
    const QList<qint64> ids = m_selected.values();
    // With nothing selected or no table there is nothing to query, but the caller still gets a
    // watcher and a completed signal, here with an empty result that carries the table's fields,
    // geometry type and spatial reference when there is a table.
    if (ids.isEmpty() || !m_table) {
        auto table = m_table;
        return TaskWatcherImpl::start(this, [this, table](const QUuid &taskId) {
            auto empty = std::make_shared<FeatureQueryResultImpl>(
                table ? table->fields() : QList<std::shared_ptr<FieldImpl>>(),
                table ? table->geometryType() : GeometryType::GeometryTypeUnknown,
                table ? table->spatialReference() : nullptr, QList<std::shared_ptr<FeatureImpl>>());
            emit selectedFeaturesCompleted(taskId, empty);
        });
    }
    auto parameters = std::make_shared<QueryParametersImpl>();
    parameters->setObjectIds(ids);
    return queryThen(
        parameters, [this](const QUuid &taskId, const std::shared_ptr<FeatureQueryResultImpl> &result) {
            emit selectedFeaturesCompleted(taskId, result);
        });
}

// The selection changes when the answer arrives, not when this is called, so it works on what is
// selected by then. The drawing signal goes out before the completed one.
std::shared_ptr<TaskWatcherImpl> FeatureLayerImpl::selectFeatures(
    const std::shared_ptr<QueryParametersImpl> &parameters, SelectionMode mode)
{
    return queryThen(
        parameters, [this, mode](const QUuid &taskId, const std::shared_ptr<FeatureQueryResultImpl> &result) {
            QSet<qint64> found;
            if (result && result->iterator()) {
                for (const auto &feature : result->iterator()->features())
                    found.insert(feature->objectId());
            }
            // With 1 and 2 selected and 2 and 3 found, New leaves 2 and 3, Subtract leaves 1, and
            // the last branch leaves 1, 2 and 3. A null result counts as nothing found: New then
            // clears the selection and the others leave it alone.
            if (mode == SelectionMode::SelectionModeNew)
                m_selected = found;
            else if (mode == SelectionMode::SelectionModeSubtract)
                m_selected.subtract(found);
            else
                m_selected.unite(found);
            emit drawingChanged();
            emit selectFeaturesCompleted(taskId, result);
        });
}

void FeatureLayerImpl::loadContent(const LoadDone &done)
{
    if (!m_table) {
        done(std::make_shared<ErrorImpl>(QStringLiteral("The feature layer has no feature table to load."),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        return;
    }
    const auto table = m_table;
    // Shared by both ways to the end: a table that was loaded before and one that loads now. It
    // holds the table this load began with, so the extent and spatial reference come from that
    // one.
    const auto finish = [this, done, table](const std::shared_ptr<ErrorImpl> &error) {
        if (error) {
            done(std::make_shared<ErrorImpl>(
                QStringLiteral("The feature table failed to load: %1").arg(error->message()),
                error->extendedErrorType(), error->additionalMessage()));
            return;
        }
        setFullExtentInternal(table->extent());
        setSpatialReferenceInternal(table->spatialReference());
        done(nullptr);
    };
    if (table->loadStatus() == LoadStatus::LoadStatusLoaded) {
        finish(nullptr);
        return;
    }
    // Connected before the load is started below, so the end cannot be missed, and disconnected at
    // the first answer, so a later load of the same table does not call done a second time.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(table.get(), &LoadableImpl::doneLoading, this,
        [connection, finish](const std::shared_ptr<ErrorImpl> &error) {
            disconnect(*connection);
            finish(error);
        });
    if (table->loadStatus() == LoadStatus::LoadStatusFailedToLoad)
        table->retryLoad();
    else
        table->load();
}

// Does nothing before the layer has loaded. The old features stay in the drawing until the answer
// replaces them.
void FeatureLayerImpl::readDrawnFeatures()
{
    if (!m_table || loadStatus() != LoadStatus::LoadStatusLoaded)
        return;
    auto parameters = std::make_shared<QueryParametersImpl>();
    // The condition 1=1 holds for every row, so an empty expression draws the whole table.
    parameters->setWhereClause(
        m_definitionExpression.isEmpty() ? QStringLiteral("1=1") : m_definitionExpression);
    const auto watcher = queryThen(
        parameters, [this](const QUuid &taskId, const std::shared_ptr<FeatureQueryResultImpl> &result) {
            // When reads A and B start in turn, m_drawQuery holds B's id, so A's answer is dropped
            // whichever comes first.
            if (taskId != m_drawQuery)
                return;
            m_drawn = result && result->iterator() ? result->iterator()->features()
                                                   : QList<std::shared_ptr<FeatureImpl>>();
            // Projections are looked up by feature pointer, and the new list can hold other
            // objects. The label filters follow because an edit can change which rows pass a where
            // clause.
            m_projected.clear();
            readLabelFilters();
            emit drawingChanged();
        });
    // Without a watcher the id becomes null, which also shuts out the answers of earlier reads.
    m_drawQuery = watcher ? watcher->taskId() : QUuid();
}

void FeatureLayerImpl::readLabelFilters()
{
    // Counted up before the early return, so switching labels off also outdates running queries.
    // All queries of one round carry the same number: if three start under 5 and the definitions
    // change, the round under 6 makes all three answers void.
    const int serial = ++m_labelFilterSerial;
    m_labelFilters.clear();
    if (!m_labelsEnabled || !m_table || loadStatus() != LoadStatus::LoadStatusLoaded)
        return;
    for (const auto &definition : m_labelDefinitions->elements()) {
        if (!definition || definition->whereClause().trimmed().isEmpty())
            continue;
        auto parameters = std::make_shared<QueryParametersImpl>();
        parameters->setWhereClause(definition->whereClause());
        // Only the object ids are used.
        parameters->setReturnGeometry(false);
        queryThen(parameters,
            [this, serial, definition](const QUuid &, const std::shared_ptr<FeatureQueryResultImpl> &result) {
                if (serial != m_labelFilterSerial)
                    return;
                QSet<qint64> ids;
                if (result && result->iterator()) {
                    for (const auto &feature : result->iterator()->features())
                        ids.insert(feature->objectId());
                }
                // The key is a bare pointer, while the captured definition keeps the object alive
                // until the answer. Until the entry is there, frameLabels finds an empty set and
                // the definition labels nothing.
                m_labelFilters.insert(definition.get(), ids);
                emit drawingChanged();
            });
    }
}

// Null when there is nothing to draw. The heatmap branch comes first because it uses neither the
// placed elements nor the tiles.
std::shared_ptr<const LayerPicture> FeatureLayerImpl::picture(const ViewState &view)
{
    if (loadStatus() != LoadStatus::LoadStatusLoaded || m_drawn.isEmpty())
        return nullptr;
    const auto heatmap = std::dynamic_pointer_cast<HeatmapRendererImpl>(m_renderer);
    if (heatmap)
        return heatmapPicture(view, heatmap);
    const std::shared_ptr<SpatialReferenceImpl> &target = view.spatialReference;
    // Two null references count as the same. Otherwise equal references in different objects keep
    // the placed elements, so a view that only brings a new object for the same reference costs
    // nothing.
    if (!m_elements
        || !(target == m_elementsReference
            || (target && m_elementsReference && SpatialReferenceImpl::equal(target, m_elementsReference))))
        placeElements(target);
    // Can be empty although features were read, when they are all hidden or cannot be projected.
    if (m_elements->size() == 0)
        return nullptr;
    std::shared_ptr<ElementTiles> tiles;
    for (const auto &grid : qAsConst(m_tiles)) {
        if (grid->fits(m_elements, view)) {
            tiles = grid;
            break;
        }
    }
    if (!tiles) {
        // A new grid from this view's top left; a few are kept for the copies of a wrapped world.
        tiles = std::make_shared<ElementTiles>(
            m_elements, QPointF(view.left(), view.top()), view.resolution, view.ratio);
        m_tiles.prepend(tiles);
        // New grids go to the front, so a fifth one pushes out the one made first.
        while (m_tiles.size() > 4)
            m_tiles.removeLast();
    }
    auto picture = std::make_shared<ElementTilePicture>(tiles);
    // Labels are made for each frame and laid over the tiles, so they can follow the scale and the
    // view while the tiles are used again.
    picture->setLabels(frameLabels(view));
    return picture;
}

// Needs the elements to be placed for this view's reference, which picture does before calling it.
// A feature can get both definition labels and a dictionary text.
std::shared_ptr<const TextLabels> FeatureLayerImpl::frameLabels(const ViewState &view)
{
    const double scale = view.mapScale();
    LabelMaker labels(
        m_labelsEnabled ? m_labelDefinitions->elements() : QList<std::shared_ptr<LabelDefinitionImpl>>(),
        scale);
    // The index handed to the callback further down counts in this list, not in the layer's own
    // list of definitions.
    const QList<std::shared_ptr<LabelDefinitionImpl>> labelling = labels.definitions();
    const auto dictionary = std::dynamic_pointer_cast<DictionaryRendererImpl>(m_renderer);
    QStringList textFields;
    if (dictionary && dictionary->textVisible() && dictionary->dictionarySymbolStyle()
        && Utility::scaleInRange(
            scale, dictionary->textVisibilityMinScale(), dictionary->textVisibilityMaxScale()))
        textFields = dictionary->dictionarySymbolStyle()->textFieldNames();
    if (labelling.isEmpty() && textFields.isEmpty())
        return nullptr;
    const QMap<QString, QString> textOverrides
        = dictionary ? dictionary->textFieldOverrides() : QMap<QString, QString>();
    const TextStyle dictionaryText = dictionaryTextStyle();
    // Only the features this frame draws: the culled ones have no label either.
    const QVector<int> drawn
        = m_elements->within(view.left(), view.bottom(), view.right(), view.top(), view.resolution);
    for (const int i : drawn) {
        const auto &feature = m_elementFeatures.at(i);
        const auto geometry = m_projected.inView(feature.get(), feature->geometry(), view.spatialReference);
        if (!geometry)
            continue;
        const auto parts = ElementPicture::place(view, geometry);
        if (parts.parts.isEmpty() || parts.parts.first().isEmpty())
            continue;
        const auto attributes = feature->attributes();
        const auto value = [&attributes](const QString &field) {
            return attributes ? attributes->attributeValue(field) : QVariant();
        };
        const qreal side = markerSide(m_elements->element(i).symbol.get());
        const qint64 id = feature->objectId();
        labels.add(parts, value, side, [this, &labelling, id](int definition) {
            const LabelDefinitionImpl *labeller = labelling.at(definition).get();
            // A definition without a where clause labels every feature; one with a clause needs
            // the feature's id in the answer to its query.
            return labeller->whereClause().trimmed().isEmpty() || m_labelFilters.value(labeller).contains(id);
        });
        QStringList texts;
        for (const QString &field : qAsConst(textFields)) {
            // An override names another field to read in place of this one, and an empty override
            // leaves the field out: with name mapped to alias the text is alias's value, with name
            // mapped to an empty text there is none.
            const auto over = textOverrides.constFind(field);
            if (over != textOverrides.constEnd() && over->isEmpty())
                continue;
            const QString text
                = LabelExpression::valueText(value(over != textOverrides.constEnd() ? *over : field));
            if (!text.isEmpty())
                texts.append(text);
        }
        if (!texts.isEmpty()) {
            // Points take their first point, lines and areas the middle of the first part's
            // bounding box. With a marker side of 20 the text starts 12 to the right (20 / 2 + 2);
            // without a marker it starts 2 to the right.
            const QPointF at
                = parts.points ? parts.parts.first().first() : parts.parts.first().boundingRect().center();
            labels.addText(texts.join(QLatin1Char(' ')), dictionaryText, at + QPointF(side / 2 + 2, 0));
        }
    }
    return labels.take();
}

QList<std::shared_ptr<FeatureImpl>> FeatureLayerImpl::drawnFeaturesIn(
    double xMin, double yMin, double xMax, double yMax, double resolution)
{
    QList<std::shared_ptr<FeatureImpl>> features;
    if (loadStatus() != LoadStatus::LoadStatusLoaded || m_drawn.isEmpty())
        return features;
    // After drawingChanged and before the next frame there are no placed elements, so they are
    // placed here in the reference used last; the next frame in that reference uses them too.
    if (!m_elements)
        placeElements(m_elementsReference);
    for (const int i : m_elements->within(xMin, yMin, xMax, yMax, resolution))
        features.append(m_elementFeatures.at(i));
    return features;
}

// Walks the drawn features in their order, which is also the drawing order, and leaves out those
// that are null, hidden, without geometry or not projectable. The elements, their features, the
// reference and the tiles are replaced together so that they always belong to one placement.
void FeatureLayerImpl::placeElements(const std::shared_ptr<SpatialReferenceImpl> &reference)
{
    QVector<DrawnElements::Element> elements;
    elements.reserve(m_drawn.size());
    m_elementFeatures.clear();
    m_elementFeatures.reserve(m_drawn.size());
    // Copies, so that a symbol changed on the GUI thread never changes under the render thread; one
    // default symbol per kind of geometry.
    QHash<const SymbolImpl *, std::shared_ptr<SymbolImpl>> copies;
    QHash<int, std::shared_ptr<SymbolImpl>> defaults;
    for (const auto &feature : qAsConst(m_drawn)) {
        if (!feature || !feature->geometry() || m_hidden.contains(feature->objectId()))
            continue;
        const auto geometry = m_projected.inView(feature.get(), feature->geometry(), reference);
        if (!geometry)
            continue;
        DrawnElements::Element element;
        element.parts = DrawnElements::inMapUnits(geometry);
        if (element.parts.parts.isEmpty())
            continue;
        // A renderer may have no symbol for a feature; it then gets the default one, just as
        // without a renderer.
        element.symbol = m_renderer ? m_renderer->symbol(feature) : nullptr;
        if (!element.symbol) {
            const GeometryType type = feature->geometry()->geometryType();
            auto &made = defaults[static_cast<int>(type)];
            if (!made)
                made = defaultFeatureSymbol(type);
            element.symbol = made;
        } else {
            auto &copy = copies[element.symbol.get()];
            if (!copy)
                copy = element.symbol->clone();
            element.symbol = copy;
        }
        if (!element.symbol)
            continue;
        element.selected = m_selected.contains(feature->objectId());
        // Both lists grow together and only after the last check, so element i belongs to feature
        // i; a skip between the two would give labels and hits to the wrong feature.
        elements.append(std::move(element));
        m_elementFeatures.append(feature);
    }
    // Features no longer drawn (hidden) keep no projection.
    m_projected.endPass();
    // A new object replaces the old one instead of changing it, since pictures handed out earlier
    // may still be drawing from the old elements.
    m_elements
        = std::make_shared<const DrawnElements>(std::move(elements), m_selectionColor, m_selectionWidth);
    m_elementsReference = reference;
    m_tiles.clear();
}

// Goes through all drawn features for each frame without culling, so points outside the view are
// passed to the renderer as well.
std::shared_ptr<const LayerPicture> FeatureLayerImpl::heatmapPicture(
    const ViewState &view, const std::shared_ptr<HeatmapRendererImpl> &heatmap)
{
    const std::shared_ptr<SpatialReferenceImpl> &target = view.spatialReference;
    QVector<QPointF> heatPoints;
    for (const auto &feature : qAsConst(m_drawn)) {
        if (!feature || !feature->geometry() || m_hidden.contains(feature->objectId()))
            continue;
        const auto geometry = m_projected.inView(feature.get(), feature->geometry(), target);
        if (!geometry)
            continue;
        const auto parts = ElementPicture::place(view, geometry);
        // Each point counts, so a multipoint of five adds five. A line or area adds one point, the
        // middle of the box around all its parts: parts spanning 0 to 10 and 30 to 40 across give
        // 20.
        if (parts.points) {
            for (const QPolygonF &part : qAsConst(parts.parts))
                heatPoints += part;
        } else if (!parts.parts.isEmpty()) {
            QRectF bounds;
            for (const QPolygonF &part : qAsConst(parts.parts))
                bounds |= part.boundingRect();
            heatPoints.append(bounds.center());
        }
    }
    m_projected.endPass();
    // The clone keeps later changes to the layer's renderer out of a picture that is already
    // handed out.
    return std::make_shared<HeatmapPicture>(
        std::static_pointer_cast<const HeatmapRendererImpl>(heatmap->clone()), std::move(heatPoints));
}

// The getters read through the given result without a check, so it must not be null.
GeoprocessingFeatureSetImpl::GeoprocessingFeatureSetImpl(
    const std::shared_ptr<FeatureQueryResultImpl> &features)
    : m_features(features)
{ }

GeoprocessingFeatureSetImpl::~GeoprocessingFeatureSetImpl() = default;

} // namespace QGVImpl
